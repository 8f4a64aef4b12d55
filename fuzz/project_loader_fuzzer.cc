// Project files: whatever loads must save and load again to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/app/project_file.h"
#include "abi/xml_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::unique_ptr<XmlNode> tree =
      host::ParseProject("fuzz.prj", std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!tree) return 0;
  std::unique_ptr<XmlNode> again = host::ParseProject("again.prj", host::SerializeProject(*tree), &error);
  if (!again || !host::SameTree(*tree, *again)) std::abort();
  return 0;
}

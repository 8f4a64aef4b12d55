#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "os/dynamic_library.h"
#include "os/paths.h"

namespace os {
namespace {

bool EndsWithDll(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".dll";
}

}  // namespace

void* LoadDynamicLibrary(std::string_view windows_name) {
  if (windows_name.empty()) return nullptr;
  std::string path = ToPosixPath(windows_name);
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (EndsWithDll(path)) {
    path.replace(path.size() - 4, 4, ".so");
  } else if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    path += ".so";  // the system loader adds the library suffix to a name without one
  }
  // A name without a folder must still come from the current folder, not from the loader's
  // search path, or another library of the same name could be picked up.
  if (path.find('/') == std::string::npos) path = "./" + path;
  return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindSymbol(void* library, const char* name) {
  if (library == nullptr || name == nullptr) return nullptr;
  return ::dlsym(library, name);
}

void FreeDynamicLibrary(void* library) {
  if (library != nullptr) ::dlclose(library);
}

std::string ProgramFile() {
  char self[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  return ToWindowsPath(std::string(self, static_cast<size_t>(n)));
}

std::string ModuleFileOf(const void* address) {
  Dl_info info;
  if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "";
  char resolved[PATH_MAX];
  if (::realpath(info.dli_fname, resolved) == nullptr) return "";
  return ToWindowsPath(resolved);
}

}  // namespace os

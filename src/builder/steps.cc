// Each step made from the part of the builder's state it needs, for one call: a test that
// swaps the file system or the tool chain between calls is followed at once.
#include <cstdarg>

#include "builder/build_log.h"
#include "builder/builder.h"
#include "builder/clean_step.h"
#include "builder/compile_step.h"
#include "builder/dependency_scan.h"
#include "builder/memory_summary.h"
#include "builder/message_translation.h"

// Rebuilt from the builder's fields on every call, so a step always sees their current values. The
// braces follow OutputLayout's member order, so a new member there needs its place here too.
OutputLayout Builder::Layout() const {
  return OutputLayout{output_folder, intermediate_folder, output_file_name, debug_file_name,
                      output_type, toolchain_generation};
}

LinkTools Builder::Tools() const {
  return LinkTools{linker_command, librarian_command, toolchain_folder};
}

// composing_only is handed on as the log's quiet flag: while it is set, nothing reaches the host.
void Builder::Print(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  BuildLog(host(), composing_only).PrintList(format, arguments);
  va_end(arguments);
}

std::string Builder::Translate(const char* text, int32_t length) {
  return MessageTranslation(project_path, project_folder, error_count, warning_count)
      .Translate(text, length);
}

// The scan is built for this one call and shares the builder's dependencies with the step.
int32_t Builder::NeedsCompile(XmlNode* file) {
  BuildLog log(host(), composing_only);
  DependencyScan scan(*this, compiler_command, dependencies);
  return CompileStep(*this, compiler_command, ObjectFolder(), scan, log).NeedsCompile(file);
}

// The log given to LinkStep is always quiet, and LinkStep works on a copy of produced, so this
// const method leaves the builder's own products unchanged.
std::string Builder::LinkedFile() const {
  BuildLog log(host(), true);
  const OutputLayout layout = Layout();
  const LinkTools tools = Tools();
  LinkProducts products = produced;
  return LinkStep(*this, layout, tools, products, log).LinkedFile();
}

int32_t Builder::ShowMemorySummary(const std::string& path) {
  BuildLog log(host(), composing_only);
  return MemorySummary(*fs, log).Show(path);
}

std::string Builder::UniqueObjectName(const std::string& source_path) const {
  return ::UniqueObjectName(project_root, source_path);
}

void Builder::Clean() {
  const OutputLayout layout = Layout();
  CleanStep(*this, layout).Run();
}

// While suppress_file_walk is nonzero the dependency table is left as it stands.
void Builder::FillDependencies() {
  if (suppress_file_walk != 0) return;
  DependencyScan(*this, compiler_command, dependencies).Fill();
}

int32_t Builder::ScanFile(const std::string& relative_path) {
  return DependencyScan(*this, compiler_command, dependencies).Scan(relative_path);
}

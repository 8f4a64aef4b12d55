/*
 * Finds the folder holding the Pravex plug-in and runs a session with it. Start converts the paths
 * to Windows form, enters the host folder, loads the plug-in and its make library, installs the
 * host's entries, picks the start device and initialises the plug-in with info_. info_ points at
 * the session's own fields. The other methods fetch a slot from the plug-in's table and call it;
 * when the slot is empty they do nothing or return a failure value. UseProject must come before
 * Start for the project's device and driver settings to count.
 */
#include "host/app/host_session.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "host/app/host_slots.h"
#include "host/app/project_host_data.h"
#include "abi/xml_node.h"
#include "os/dynamic_library.h"
#include "os/file_system.h"
#include "os/paths.h"

namespace host {
namespace {

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// A null table yields null, so callers test a single pointer.
template <typename Fn>
Fn Slot(void** table, int slot) {
  return table != nullptr ? SlotAs<Fn>(table, slot) : nullptr;
}

}  // namespace

std::vector<std::string> HostFolderCandidates() {
  std::vector<std::string> candidates;
  char self[PATH_MAX];
  // readlink writes no terminator; the n bytes read build the string, and a failure gives no
  // candidates.
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return candidates;
  std::string folder(self, static_cast<size_t>(n));
  // Drops the program name: /opt/p/bin/pravex gives /opt/p/bin, whose parent /opt/p yields the
  // second candidate /opt/p/lib/pravex.
  folder.erase(folder.rfind('/'));
  // The build tree keeps the command inside the host folder; an installation puts it in
  // bin/ and the host folder in lib/pravex/ beside it.
  candidates.push_back(folder);
  std::string prefix = folder.substr(0, folder.rfind('/'));
  candidates.push_back(prefix + "/lib/pravex");
  return candidates;
}

std::string FindHostFolder() {
  for (const std::string& folder : HostFolderCandidates()) {
    // Candidates are tried in order, so the build tree wins over an installation.
    if (FileExists(folder + "/Pravex.so")) return folder;
  }
  return "";
}

bool HostSession::Start(const std::string& host_folder, const std::string& project_path,
                        std::string* error) {
  // An empty folder is what FindHostFolder returns when no candidate holds the plug-in, so the
  // message names every place looked, joined by " and ".
  if (host_folder.empty()) {
    std::string looked;
    for (const std::string& folder : HostFolderCandidates()) {
      looked += (looked.empty() ? "" : " and ") + folder;
    }
    *error = "the plug-in Pravex.so is not in " + looked + "; reinstall pravex";
    return false;
  }
  host_folder_ = os::ToWindowsPath(host_folder);
  // Adds a backslash unless the last separator is already the final character; the empty test
  // comes first so size() - 1 cannot wrap.
  if (host_folder_.empty() || os::LastSeparator(host_folder_) != host_folder_.size() - 1) host_folder_ += '\\';
  project_path_ = os::ToWindowsPath(project_path);

  // The plug-in loads its make library relative to the current folder while it loads.
  if (!os::RealFileSystem().SetCurrentFolder(host_folder_)) {
    *error = "cannot enter the host folder " + host_folder;
    return false;
  }
  // Loaded by a relative name, which is why the host folder was made current first.
  void* library = os::LoadDynamicLibrary("Pravex.dll");
  if (library == nullptr) {
    // dlerror may return null, and then the message ends after the path.
    const char* why = ::dlerror();
    *error = "cannot load the plug-in " + host_folder + "/Pravex.so" + (why ? std::string(": ") + why : "");
    return false;
  }
  auto get_interface = reinterpret_cast<GetInterfaceFn>(os::FindSymbol(library, "GetInterface"));
  // A missing GetInterface and a null table both fail Start.
  table_ = get_interface ? get_interface() : nullptr;
  if (table_ == nullptr) {
    *error = "the plug-in " + host_folder + "/Pravex.so has no interface";
    return false;
  }
  // Filled before the initialise slot runs, so the host entries are present from the plug-in's
  // first call.
  FillHostSlots(table_);

  // The make library was loaded by the plug-in; this finds the same instance.
  if (void* make = os::LoadDynamicLibrary("Build\\OrmMake.dll")) {
    // Not finding the make library is not an error; SourceCommand and the observers then do
    // nothing.
    make_library_ = make;
    if (auto set_table = reinterpret_cast<void (*)(void**)>(os::FindSymbol(make, "OrmMakeSetHostTable"))) {
      set_table(table_);
    }
  }

  // Passed the POSIX form, because DeviceDatabase::Open appends "/Tarvic.so" to it.
  ChooseStartDevice(host_folder);
  std::string tool_bin = host_folder_ + "sdcc\\bin";
  // snprintf truncates to the fixed array and always terminates it.
  std::snprintf(device_info_.folder, sizeof device_info_.folder, "%s", tool_bin.c_str());

  // info_ holds raw pointers into this session's members, so the session must live, and those
  // strings stay unchanged, as long as the plug-in uses info_.
  info_.value1 = 0;
  info_.host_folder = host_folder_.c_str();
  info_.project_path = project_path_.c_str();
  info_.text4 = text4_.c_str();
  info_.six_values = six_values_;
  info_.clock = &clock_;
  info_.device = &device_;
  info_.device_info = &device_info_;
  info_.toolchain_item = "ToolChains";
  auto initialize = Slot<InitializeFn>(table_, kSlotInitialize);
  // A missing initialise slot and a zero result fail alike.
  if (initialize == nullptr || initialize(&info_) == 0) {
    *error = "the plug-in refused to start";
    return false;
  }
  if (auto register_name = Slot<RegisterNameFn>(table_, kSlotRegisterName)) {
    // Each driver's settings text kept in the project is handed back after initialisation.
    for (const auto& [driver, text] : DriverSettingsOf(root_)) {
      register_name(driver.c_str(), text.c_str());
    }
  }
  return true;
}

// Only stores the pointer and name; root must stay valid while the session uses it.
void HostSession::UseProject(XmlNode* root, const std::string& configuration) {
  root_ = root;
  configuration_ = configuration;
}

XmlNode* HostSession::ActiveConfiguration() const {
  // Compares each Configurations child's Name; a null root, no Configurations element or no match
  // gives null.
  XmlNode* configurations = root_ != nullptr ? root_->FindChild("Configurations") : nullptr;
  for (XmlNode* child = configurations ? configurations->first_child() : nullptr; child;
       child = child->next_sibling()) {
    const char* name = child->GetAttribute("Name");
    if (name != nullptr && configuration_ == name) return child;
  }
  return nullptr;
}

// The configuration's device, with its facts from the device database; a configuration that
// names none starts with the classic 8052. A device the database does not know keeps its
// name without facts.
void HostSession::ChooseStartDevice(const std::string& host_folder) {
  // A configuration without a device, or no active configuration at all, becomes Intel 8052.
  ConfigurationDevice named = DeviceOf(ActiveConfiguration());
  if (named.name.empty()) named = {"Intel", "8052"};
  DeviceDatabase database;
  std::string problem;
  std::optional<DeviceInfo> found;
  // A database that fails to open is not an error; its problem text is discarded.
  if (database.Open(host_folder, &problem)) found = database.Find(named.vendor, named.name);
  // device_ points into device_info_copy_ and device_properties_array_, so neither may change or
  // reallocate afterwards; the trailing null ends the list.
  device_info_copy_ = found ? *found : DeviceInfo{named.vendor, named.name, {}};
  device_properties_array_.clear();
  for (const std::string& property : device_info_copy_.properties) {
    device_properties_array_.push_back(property.c_str());
  }
  device_properties_array_.push_back(nullptr);
  device_ = DeviceRecord{};
  device_.vendor = device_info_copy_.vendor.c_str();
  device_.name = device_info_copy_.name.c_str();
  device_.properties = device_properties_array_.data();
  device_.item_name = "ToolChains";
  std::snprintf(device_info_.device_name, sizeof device_info_.device_name, "%s", device_.name);
  // The clock the plug-in gives new configurations: the device's, in MHz.
  if (uint32_t hz = device_info_copy_.ClockHz(); hz != 0 && root_ == nullptr) clock_ = hz * 0.000001;
}

void HostSession::SelectConfiguration(XmlNode* root, const std::string& name) {
  if (auto select = Slot<SelectConfigurationFn>(table_, kSlotSelectConfiguration)) {
    select(root, name.c_str());
  }
}

void HostSession::NodeAdded(XmlNode* node) {
  if (auto added = Slot<NodeAddedFn>(table_, kSlotNodeAdded)) added(node);
}

bool HostSession::Build(bool rebuild) {
  auto build = Slot<BuildFn>(table_, kSlotBuild);
  return build != nullptr && build(rebuild ? 1 : 0) != 0;
}

bool HostSession::CompileFile(XmlNode* file) {
  auto compile = Slot<CompileFileFn>(table_, kSlotCompileFile);
  return compile != nullptr && compile(file) != 0;
}

void HostSession::Clean() {
  if (auto clean = Slot<CleanFn>(table_, kSlotClean)) clean();
}

int32_t HostSession::ShowSettings(XmlNode* node) {
  auto show = Slot<ShowSettingsFn>(table_, kSlotShowSettings);
  if (show == nullptr) return 0;
  // Discards any device reported earlier, so only this sheet's choice is recorded.
  TakeSelectedDevice();  // only what this sheet chooses counts
  XmlNode* configuration = ActiveConfiguration();
  const char* clk = configuration ? configuration->GetAttribute("CLK") : nullptr;
  const char* code = configuration ? configuration->GetAttribute("CodeSTR") : nullptr;
  // Values taken before the sheet runs, handed to RecordDevice together with the newly chosen
  // device.
  std::string clk_before = clk ? clk : "", code_before = code ? code : "";
  int32_t level = show(node);
  if (std::optional<DeviceInfo> chosen = TakeSelectedDevice()) {
    RecordDevice(configuration, *chosen, clk_before, code_before);
  }
  // Runs after every sheet, whether or not a device was chosen, so texts stored through slot 12
  // reach the project.
  KeepDriverSettings(root_, DriverSettings());
  return level;
}

std::vector<std::string> HostSession::Dependencies(const std::string& source) {
  std::vector<std::string> headers;
  auto lookup = Slot<LookupFileFn>(table_, kSlotLookupFile);
  if (lookup == nullptr) return headers;
  // The lookup refuses a text that does not fit; leave ample room for long paths.
  std::vector<char> buffer(8192, '\0');
  // first is 1 on the first call and 0 after; the lookup returning 0 ends the list, and empty
  // results are skipped.
  for (int32_t first = 1;
       lookup(source.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()), first) != 0;
       first = 0) {
    // Forcing the last byte to NUL keeps a completely filled buffer terminated.
    buffer.back() = '\0';
    if (buffer[0] != '\0') headers.push_back(buffer.data());
  }
  return headers;
}

}  // namespace host

namespace host {

std::string HostSession::SourceCommand(XmlNode* file) {
  if (make_library_ == nullptr || file == nullptr) return "";
  // The make library's own table is fetched on each call; a missing export or table gives "".
  auto make_table = reinterpret_cast<void** (*)()>(os::FindSymbol(make_library_, "OrmMakeTable"));
  void** table = make_table ? make_table() : nullptr;
  auto command = Slot<FileCommandFn>(table, kMakeFileCommand);
  if (command == nullptr) return "";
  // Asked as the make library asks to compare commands: composed only, nothing run or marked.
  ThreeWordText* text = command(kCommandQueryWord1, kCommandQueryWord2, file, 1);
  // Uses text->length, so the command need not be NUL-terminated; a null record or text gives "".
  return text != nullptr && text->text != nullptr ? std::string(text->text, text->length) : "";
}

void HostSession::ObserveToolOutput(void (*observer)(const char* text, int32_t length)) {
  if (make_library_ == nullptr) return;
  auto observe = reinterpret_cast<void (*)(ToolOutputFn)>(
      os::FindSymbol(make_library_, "OrmMakeObserveOutput"));
  // Without the make library or this export the observer is not installed, and nothing reports it.
  if (observe != nullptr) observe(observer);
}

void HostSession::ObservePlan(void (*planner)(int32_t sources)) {
  if (make_library_ == nullptr) return;
  auto observe = reinterpret_cast<void (*)(void (*)(int32_t))>(
      os::FindSymbol(make_library_, "OrmMakeObservePlan"));
  if (observe != nullptr) observe(planner);
}

}  // namespace host

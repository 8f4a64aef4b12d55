/*
 * Builds the plug-in's outward face: one process-wide BuildEngine and extern "C" trampolines that
 * forward each call from the host or the make library to it. Each trampoline runs inside a
 * catch-all guard and answers a neutral value on any exception. GetInterface writes the trampoline
 * addresses into the engine's plugin_table and into three make_table slots, then returns
 * plugin_table. PluginSourceLookup stays out of the table: PrepareDebug hands it to the debugger
 * through the debug block. On Windows, GetInterface also installs the desktop UI services.
 */
#include <cstdint>

#include "plugin/build_engine.h"
#include "plugin/entry_points.h"
#include "abi/interface.h"
#ifdef _WIN32
#include "ui/win32/desktop_ui_services.h"
#endif

class XmlNode;

BuildEngine& Engine() {
  // A function-local static is built on the first call, once, even if calls race, and destroyed at
  // exit, when its destructor frees the make library.
  static BuildEngine engine;
  return engine;
}

namespace {

// The engine loads the make library when the plug-in is loaded, before the host's first call,
// as the host expects of the plug-in's application object.
[[maybe_unused]] BuildEngine& engine_at_load = Engine();

// The host may not be C++ and must never see an exception: every trampoline catches
// everything and answers with the neutral result.
template <typename Body>
auto Guarded(Body body, decltype(body()) failure) noexcept -> decltype(body()) {
  // The failure value has the body's own result type, so each trampoline states its neutral
  // answer: 0, or null for a command text.
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// The same guard for bodies with no result.
template <typename Body>
void GuardedVoid(Body body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

extern "C" {

int32_t InitializeEntry(HostInitInfo* info) {
  return Guarded([&] { return Engine().Initialize(info); }, 0);
}

void NodeAddedEntry(XmlNode* node) {
  GuardedVoid([&] { Engine().NodeAdded(node); });
}

void SelectConfigurationEntry(XmlNode* root, const char* name) {
  GuardedVoid([&] { Engine().SelectConfiguration(root, name); });
}

int32_t ShowSettingsEntry(XmlNode* node) {
  return Guarded([&] { return Engine().ShowSettings(node); }, 0);
}

// The same function fills a make_table slot, so both tables share one do-nothing entry.
int32_t NoOperationEntry(void) { return 0; }

int32_t BuildEntry(int32_t rebuild) {
  return Guarded([&] { return Engine().Build(rebuild); }, 0);
}

int32_t CompileFileEntry(XmlNode* file) {
  return Guarded([&] { return Engine().CompileFile(file); }, 0);
}

// The four words pass on unchanged. Without a forward target the answer is 0.
intptr_t MakeForwardEntry(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  return Guarded(
      [&]() -> intptr_t {
        auto target = SlotAs<MakeForwardFn>(Engine().make_table, kMakeForwardTarget);
        return target ? target(a, b, c, d) : 0;
      },
      intptr_t{0});
}

void CleanEntry(void) {
  GuardedVoid([&] { Engine().Clean(); });
}

void NotifyEntry(int32_t code, const char* text) {
  GuardedVoid([&] { Engine().Notify(code, text); });
}

int32_t PrepareDebugEntry(DebugLaunchRecord* record) {
  return Guarded([&] { return Engine().PrepareDebug(record); }, 0);
}

void RegisterNameEntry(const char* key, const char* value) {
  GuardedVoid([&] { Engine().RegisterName(key, value); });
}

int32_t LookupFileEntry(const char* path, char* buffer, int32_t size, int32_t first) {
  return Guarded([&] { return Engine().LookupFile(path, buffer, size, first); }, 0);
}

int32_t LookupIncludeEntry(char* buffer, int32_t size, int32_t first) {
  return Guarded([&] { return Engine().LookupInclude(buffer, size, first); }, 0);
}

int32_t LookupSourceEntry(char* buffer, int32_t size, int32_t first) {
  return Guarded([&] { return Engine().LookupSource(buffer, size, first); }, 0);
}

ThreeWordText* FileCommandEntry(void* word1, void* word2, XmlNode* element,
                                int32_t out_of_date) {
  // Only the exact pair of query words selects QueryCommand. Any other words run FileCommand with
  // out_of_date.
  bool query = word1 == kCommandQueryWord1 && word2 == kCommandQueryWord2;
  return Guarded([&] { return query ? Engine().QueryCommand(element)
                                    : Engine().FileCommand(element, out_of_date); },
                 static_cast<ThreeWordText*>(nullptr));
}

void ToolOutputEntry(const char* text, int32_t length) {
  GuardedVoid([&] { Engine().ToolOutput(text, length); });
}

}  // extern "C"

template <typename Fn>
void* SlotValue(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

}  // namespace

// It has C linkage but no export mark, so the plug-in does not export it.
extern "C" int32_t PluginSourceLookup(const char* module, int32_t length, char* buffer,
                                      int32_t size) {
  return Guarded([&] { return Engine().SourceLookup(module, length, buffer, size); }, 0);
}

// Every call writes the same addresses into the same slots and returns the same table, so repeated
// calls leave both tables unchanged.
extern "C" void** GetInterface(void) {
  // Written on every call, in the order the host has always seen them written.
  BuildEngine& engine = Engine();
  // The table belongs to the process-wide engine and lives as long as it does.
  void** table = engine.plugin_table;
  table[kSlotInitialize] = SlotValue(&InitializeEntry);
  table[kSlotNodeAdded] = SlotValue(&NodeAddedEntry);
  table[kSlotRegisterName] = SlotValue(&RegisterNameEntry);
  table[kSlotMakeForward] = SlotValue(&MakeForwardEntry);
  table[kSlotSelectConfiguration] = SlotValue(&SelectConfigurationEntry);
  table[kSlotShowSettings] = SlotValue(&ShowSettingsEntry);
  table[kSlotBuild] = SlotValue(&BuildEntry);
  table[kSlotCompileFile] = SlotValue(&CompileFileEntry);
  table[kSlotPrepareDebug] = SlotValue(&PrepareDebugEntry);
  table[kSlotNotify] = SlotValue(&NotifyEntry);
  table[kSlotNoOperation] = SlotValue(&NoOperationEntry);
  table[kSlotLookupFile] = SlotValue(&LookupFileEntry);
  table[kSlotLookupInclude] = SlotValue(&LookupIncludeEntry);
  table[kSlotLookupSource] = SlotValue(&LookupSourceEntry);
  table[kSlotClean] = SlotValue(&CleanEntry);
  // Only these three make_table slots are written here. The library's entry fills the others.
  engine.make_table[kMakeFileCommand] = SlotValue(&FileCommandEntry);
  engine.make_table[kMakeToolOutput] = SlotValue(&ToolOutputEntry);
  engine.make_table[kMakeNoOperation] = SlotValue(&NoOperationEntry);
#ifdef _WIN32
  // Loaded by a Windows host, the plug-in owns a desktop: its dialogs are real windows.
  ui::SetDefaultUiServices(&ui::win32::Desktop());
#endif
  return table;
}

// Records and entry points shared with the host, its make library, its preference store, its
// device database and debug drivers. Field order and kinds are the binary interface: integers
// are int32_t, texts and pointers are pointers (4 bytes in the 32-bit Windows build).
#pragma once

#include <cstddef>
#include <cstdint>

class XmlNode;

extern "C" {

// An owned text of three pointer-sized words.
struct ThreeWordText {
  char* text;
  size_t size;    // allocated bytes (length + 1)
  size_t length;
};

struct DeviceRecord {
  const char* vendor;          // 0
  const char* name;            // 1
  void* field2;                // 2
  const char* const* properties;  // 3: null-terminated "NAME=value" texts
  void* field4;                // 4
  void* field5;                // 5
  const char* item_name;       // 6
};

struct HostDeviceInfo {
  char device_name[260];   // 0
  int32_t value1;          // 260
  int32_t value2;          // 264
  int32_t value3;          // 268
  char text1[260];         // 272
  char text2[260];         // 532
  char folder[260];        // 792: the folder the include lookups derive from
};
static_assert(offsetof(HostDeviceInfo, text1) == 272);
static_assert(offsetof(HostDeviceInfo, folder) == 792);

struct HostInitInfo {
  int32_t value1;                 // 1: kept when non-zero
  const char* host_folder;        // 2: with a trailing "\"
  const char* project_path;       // 3: may be null
  const char* text4;              // 4
  int32_t* six_values;            // 5: six integers
  double* clock;                  // 6: device clock in MHz
  DeviceRecord* device;           // 7: the selected device
  HostDeviceInfo* device_info;    // 8
  const char* toolchain_item;     // 9: preference item holding the tool-chain list
};

struct MakeProjectInfo {
  ThreeWordText compiler;
  ThreeWordText second_compiler;
  ThreeWordText assembler;
  ThreeWordText linker;
  ThreeWordText project_folder;   // with its trailing "\"
  ThreeWordText host_folder;
  ThreeWordText device_text;
  ThreeWordText toolchain_name;   // "SDCC"
  XmlNode* root;
};

struct OptiItem {
  const char* value;
  intptr_t has_value;
  void (*release)(OptiItem* item);
};

struct OptiSectionRequest {
  const char* section_name;
};

// The preference store's table; entries 0 and 4 are the ones the plug-in uses.
typedef void* (*OptiOpenSectionFn)(OptiSectionRequest* request, int32_t mode);
typedef OptiItem* (*OptiReadItemFn)(void* section, const char* item_name);
typedef void** (*GetOptiFn)(void);
enum { kOptiOpenSection = 0, kOptiReadItem = 4 };

// Byte offsets in the 32-bit build: 0, 8, 12, 16, 20, 24, 2072, 2332.
struct DebugLaunchRecord {
  int32_t debug_type;        // 0
  int32_t reserved4;         // 4
  int32_t sw_load;           // 8
  int32_t sw_run_to_main;    // 12
  int32_t hw_load;           // 16
  int32_t hw_run_to_main;    // 20
  char driver_name[2048];    // 24
  char output_path[260];     // 2072
  void* debug_block;         // 2332 (2336 in 64-bit builds)
};
static_assert(offsetof(DebugLaunchRecord, driver_name) == 24);
static_assert(offsetof(DebugLaunchRecord, output_path) == 2072);
static_assert(sizeof(void*) != 4 || offsetof(DebugLaunchRecord, debug_block) == 2332);
static_assert(sizeof(void*) != 8 || offsetof(DebugLaunchRecord, debug_block) == 2336);
static_assert(sizeof(void*) != 4 || sizeof(DebugLaunchRecord) == 2336);
static_assert(sizeof(void*) != 4 || offsetof(MakeProjectInfo, root) == 96);
static_assert(sizeof(void*) != 4 || sizeof(ThreeWordText) == 12);
static_assert(sizeof(void*) != 4 || sizeof(OptiItem) == 12);

typedef int32_t (*SourceLookupFn)(const char* module, int32_t length, char* buffer, int32_t size);

// Plug-in slots.
typedef int32_t (*InitializeFn)(HostInitInfo* info);
typedef void (*NodeAddedFn)(XmlNode* node);
typedef void (*SelectConfigurationFn)(XmlNode* root, const char* name);
typedef int32_t (*ShowSettingsFn)(XmlNode* node);
typedef int32_t (*NoOperationFn)(void);
typedef int32_t (*BuildFn)(int32_t rebuild);
typedef int32_t (*CompileFileFn)(XmlNode* file);
typedef intptr_t (*MakeForwardFn)(intptr_t a, intptr_t b, intptr_t c, intptr_t d);
typedef void (*CleanFn)(void);
typedef void (*NotifyFn)(int32_t code, const char* text);
typedef int32_t (*PrepareDebugFn)(DebugLaunchRecord* record);
typedef void (*RegisterNameFn)(const char* key, const char* value);
typedef int32_t (*LookupFileFn)(const char* path, char* buffer, int32_t size, int32_t first);
typedef int32_t (*LookupFoldersFn)(char* buffer, int32_t size, int32_t first);

// Host slots.
typedef void (*StoreDriverSettingsFn)(const char* driver, const char* text);
typedef void (*ReplaceNodeFn)(XmlNode* live, XmlNode* copy);
typedef XmlNode* (*GetOrCreateChildFn)(XmlNode* parent, const char* name, int32_t zero);
typedef int32_t (*RunProcessFn)(const char* command, const char* folder, char* buffer,
                                int32_t size, int32_t* length);
typedef void (*WriteOutputFn)(const char* text, int32_t zero);
typedef void (*DeviceSelectedFn)(DeviceRecord* device);

// Make library slots and the plug-in's make callbacks.
typedef void (*MakeOpenProjectFn)(MakeProjectInfo* info);
typedef int32_t (*MakeCompileFileFn)(const char* configuration, XmlNode* file);
typedef int32_t (*MakeBuildFn)(const char* configuration, int32_t rebuild_all);
typedef ThreeWordText* (*FileCommandFn)(void* word1, void* word2, XmlNode* element,
                                        int32_t out_of_date);
// Our make library passes these as FileCommand's two leading words to learn the command an
// element would get, to compare it with the one that made its output: the plug-in then only
// composes it, and prints, runs, scans and marks nothing.
inline void* const kCommandQueryWord1 = reinterpret_cast<void*>(0x50525658);
inline void* const kCommandQueryWord2 = reinterpret_cast<void*>(0x434d4451);
typedef void (*ToolOutputFn)(const char* text, int32_t length);
typedef void (*OrmMakeEntryFn)(void** make_table);

// Device database and debug drivers.
typedef void* (*CreateDeviceBrowserFn)(const char* vendor, const char* device, int32_t value,
                                       const char* item_name, void* parent);
typedef DeviceRecord* (*GetSelectedDeviceFn)(void);
typedef int32_t (*DeviceDbGetInterfaceFn)(void** device_db_table);
typedef int32_t (*DllUv3CapFn)(int32_t code, void* data);

typedef void** (*GetInterfaceFn)(void);

// What a debug driver's DllUv3Cap is handed to show its settings: the setup block (code 11)
// or the setup record (code 1). Both answer 8051 to the query that selects them (12, 2).
enum {
  kDriverIsForSdcc = 8051,
  kDriverQueryBlock = 12,
  kDriverSetupBlock = 11,
  kDriverQueryRecord = 2,
  kDriverSetupRecord = 1,
};
enum {
  kDriverBlockSize = 7652,
  kDriverBlockText = 1300,         // the settings text, NUL-terminated
  kDriverBlockTextSize = 1284,
  kDriverBlockProjectPath = 2584,  // pointer to the project path text
  kDriverBlockText5072 = 5072,     // 64 bytes, an empty text
  kDriverBlockText5136 = 5136,     // 2516 bytes, an empty text
};
// The setup block as a record, so that the compiler checks the offsets drivers rely on. In
// 64-bit builds the project path pointer takes four more of the unused bytes after it.
struct DriverSetupBlock {
  unsigned char unused0[kDriverBlockText];
  char text[kDriverBlockTextSize];     // 1300
  const char* project_path;            // 2584
  unsigned char unused1[kDriverBlockText5072 - kDriverBlockProjectPath - sizeof(void*)];
  char text5072[64];                   // 5072
  char text5136[kDriverBlockSize - kDriverBlockText5136];  // 5136
};
static_assert(offsetof(DriverSetupBlock, text) == 1300);
static_assert(offsetof(DriverSetupBlock, project_path) == 2584);
static_assert(offsetof(DriverSetupBlock, text5072) == 5072);
static_assert(offsetof(DriverSetupBlock, text5136) == 5136);
static_assert(sizeof(void*) != 4 || sizeof(DriverSetupBlock) == 7652);

struct DriverSetupRecord {
  int32_t host_value1;   // 0: HostInitInfo field 1
  char* library_name;    // 1: a 260-byte buffer
  void* module;          // 2: the loaded driver library
  int32_t buffer_size;   // 3: 4096, the size of settings
  int32_t zero4;         // 4
  char* settings;        // 5: the settings text, read back after the call
  int32_t zero6;         // 6
};

}  // extern "C"

enum PluginSlot {
  kSlotInitialize = 0,
  kSlotNodeAdded = 1,
  kSlotSelectConfiguration = 2,
  kSlotShowSettings = 3,
  kSlotNoOperation = 4,
  kSlotBuild = 5,
  kSlotCompileFile = 6,
  kSlotMakeForward = 7,
  kSlotClean = 8,
  kSlotNotify = 9,
  kSlotPrepareDebug = 10,
  kSlotRegisterName = 11,
  kSlotStoreDriverSettings = 12,
  kSlotReplaceNode = 13,
  kSlotGetOrCreateChild = 14,
  kSlotRunProcess = 16,
  kSlotWriteOutput = 17,
  kSlotLookupFile = 20,
  kSlotLookupInclude = 21,
  kSlotLookupSource = 22,
  kSlotDeviceSelected = 23,
  kPluginTableSize = 24,
};

enum MakeSlot {
  kMakeNameText = 0,       // 0..2: owned text "SDCC"
  kMakeModule = 3,         // 3, 4: the make library's handle
  kMakeOpenProject = 6,
  kMakeCompileFile = 8,
  kMakeBuild = 9,
  kMakeForwardTarget = 10,
  kMakeNoOperation = 11,
  kMakeFileCommand = 12,
  kMakeToolOutput = 13,
  kMakeTableSize = 14,
};

// Typed view of a table slot; a slot the host left empty reads as null.
template <typename Fn>
inline Fn SlotAs(void* const* table, int slot) {
  return reinterpret_cast<Fn>(table[slot]);
}

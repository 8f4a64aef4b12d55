/*
 * Implements the host entries the plug-in calls through its table, and the process-wide state they
 * share. A single HostState, built on first use, holds the output sink, the process observer, the
 * drivers' settings and the last reported device. The Set functions, DriverSettings and
 * TakeSelectedDevice are the session's side of that state. FillHostSlots writes the entry
 * addresses into the plug-in's table, which must already be large enough for each slot index.
 */
#include "host/app/host_slots.h"

#include <cstdio>
#include <cstring>

#include "os/encoding.h"
#include "os/process.h"
#include "abi/xml_node.h"

namespace host {
namespace {

struct HostState {
  std::function<void(std::string_view)> sink;
  std::function<void(const std::string&, const std::string&)> process_observer;
  std::map<std::string, std::string> driver_settings;
  std::optional<DeviceInfo> device;
};

// Function-local static, built on the first call and shared by every entry and the session.
HostState& State() {
  static HostState state;
  return state;
}

// The plug-in ends its lines with "\r\n"; a terminal or a log wants "\n".
std::string WithoutCarriageReturns(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a \r directly before \n is dropped: "a\r\nb\r" becomes "a\nb\r".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    result += text[i];
  }
  return result;
}


}  // namespace

void ReplaceNode(XmlNode* live, XmlNode* copy) {
  // Attributes are set one by one, so attributes present only on live remain.
  if (live == nullptr || copy == nullptr || live == copy) return;
  for (XmlAttribute* attribute = copy->FirstAttribute(); attribute;
       attribute = copy->NextAttribute(attribute)) {
    // Unnamed attributes are skipped.
    if (!attribute->name.IsSet()) continue;
    live->SetAttribute(attribute->name.c_str(), attribute->value.data());
  }
}

XmlNode* GetOrCreateChild(XmlNode* parent, const char* name, int32_t /*zero*/) {
  if (parent == nullptr || name == nullptr) return nullptr;
  if (XmlNode* child = parent->FindChild(name)) return child;
  XmlNode* child = new XmlNode(name);
  parent->AppendChild(child);
  return child;
}

int32_t RunProcess(const char* command, const char* folder, char* buffer, int32_t size,
                   int32_t* length) {
  // Buffer and length are cleared first, so a null command still leaves them defined.
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  if (length != nullptr) *length = 0;
  if (command == nullptr) return 0;
  os::ProcessResult result = os::RunProcess(command, folder ? folder : "");
  size_t copied = 0;
  if (buffer != nullptr && size > 0) {
    // size - 1 leaves room for the NUL: size 4 with output "hello" copies "hel".
    copied = std::min(result.output.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, result.output.data(), copied);
    buffer[copied] = '\0';
  }
  // A started program with exit code 0 to 127 counts as run to its end; negative or 128 and above
  // does not.
  bool completed = result.started && result.exit_code >= 0 && result.exit_code < 128;
  // The observer gets the whole output, not the truncated copy, after the program has ended.
  if (State().process_observer) State().process_observer(command, result.output);
  if (length != nullptr) {
    *length = completed ? static_cast<int32_t>(copied) : (result.started ? result.exit_code : 127);
  }
  return completed ? 1 : 0;
}

void PrintToTerminal(std::string_view gbk) {
  // Carriage returns go before the encoding conversion; the flush shows text at once.
  std::string text = os::GbkToTerminal(WithoutCarriageReturns(gbk));
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void WriteOutput(const char* text, int32_t /*zero*/) {
  if (text == nullptr) return;
  if (State().sink) {
    // The sink sees the text up to its first NUL; the second argument is ignored.
    State().sink(text);
  } else {
    PrintToTerminal(text);
  }
}

void StoreDriverSettings(const char* driver, const char* text) {
  if (driver == nullptr) return;
  // A repeated driver overwrites its earlier text; a null text is stored as "".
  State().driver_settings[driver] = text ? text : "";
}

void DeviceSelected(DeviceRecord* device) {
  if (device == nullptr) return;
  DeviceInfo chosen;
  if (device->vendor) chosen.vendor = device->vendor;
  if (device->name) chosen.name = device->name;
  for (const char* const* p = device->properties; p != nullptr && *p != nullptr; ++p) {
    chosen.properties.push_back(*p);
  }
  // Replaces any report not yet taken.
  State().device = std::move(chosen);
}

void FillHostSlots(void** plugin_table) {
  plugin_table[kSlotStoreDriverSettings] = reinterpret_cast<void*>(&StoreDriverSettings);
  plugin_table[kSlotReplaceNode] = reinterpret_cast<void*>(&ReplaceNode);
  plugin_table[kSlotGetOrCreateChild] = reinterpret_cast<void*>(&GetOrCreateChild);
  plugin_table[kSlotRunProcess] = reinterpret_cast<void*>(&RunProcess);
  plugin_table[kSlotWriteOutput] = reinterpret_cast<void*>(&WriteOutput);
  plugin_table[kSlotDeviceSelected] = reinterpret_cast<void*>(&DeviceSelected);
}

void SetOutputSink(std::function<void(std::string_view)> sink) { State().sink = std::move(sink); }

void SetProcessObserver(std::function<void(const std::string&, const std::string&)> observer) {
  State().process_observer = std::move(observer);
}

const std::map<std::string, std::string>& DriverSettings() { return State().driver_settings; }
std::optional<DeviceInfo> TakeSelectedDevice() {
  // Moving from an optional leaves it engaged with a moved-from value, hence the explicit reset.
  std::optional<DeviceInfo> device = std::move(State().device);
  State().device.reset();
  return device;
}

}  // namespace host

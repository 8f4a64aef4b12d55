// The host's entries in the plug-in's table (slots 12, 13, 14, 16, 17, 23), as the command-line
// host provides them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "abi/interface.h"
#include "host/app/device_database.h"

namespace host {

// Slot 13: takes the copy's attribute values into the live node. Children are not copied:
// the plug-in relies only on the attributes, and it keeps the copy's children to itself.
void ReplaceNode(XmlNode* live, XmlNode* copy);
// Slot 14: the first child of that name, appended when there is none.
XmlNode* GetOrCreateChild(XmlNode* parent, const char* name, int32_t zero);
// Slot 16: runs the command line without a shell in `folder` (the current folder when null
// or empty). The buffer receives as much of the output as fits, NUL-terminated, and *length
// its length. Non-zero when the program ran to its end, whatever its exit code; when it
// could not start or was killed, 0 and *length holds the exit status (127 for a program that
// could not be started, 128 + the signal number).
int32_t RunProcess(const char* command, const char* folder, char* buffer, int32_t size,
                   int32_t* length);
// Slot 17: build output, to the output sink.
void WriteOutput(const char* text, int32_t zero);
// Slot 12: kept in memory for the session; the session keeps them in the project.
void StoreDriverSettings(const char* driver, const char* text);
// Slot 23: the record is copied at once, for it belongs to the device database the plug-in
// releases when its sheet ends. A null record chooses nothing.
void DeviceSelected(DeviceRecord* device);

// Puts the host's entries into the plug-in's table.
void FillHostSlots(void** plugin_table);

// Where WriteOutput sends its (GBK) text; the default converts it for the terminal and
// writes it to standard output.
// What WriteOutput does without a sink: the text to standard output, line ends as a
// terminal wants them.
void PrintToTerminal(std::string_view gbk);

void SetOutputSink(std::function<void(std::string_view gbk)> sink);

// Sees what each program RunProcess runs for the plug-in printed, before the plug-in has it.
void SetProcessObserver(
    std::function<void(const std::string& command, const std::string& output)> observer);

const std::map<std::string, std::string>& DriverSettings();
// The device the plug-in last reported, taken: the next call gives nothing until the plug-in
// reports again.
std::optional<DeviceInfo> TakeSelectedDevice();

}  // namespace host

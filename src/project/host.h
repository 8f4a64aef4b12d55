// What the plug-in asks of the host while it builds or shows settings. The plug-in object
// reaches the host through the slot table the host filled; tests use one fake.
#pragma once

#include <cstdint>

class XmlNode;
struct DeviceRecord;

enum class HostButtons { kOk, kYesNo };
enum class HostIcon { kNone, kInformation };
inline constexpr int32_t kHostAnswerOk = 1;
inline constexpr int32_t kHostAnswerYes = 6;
inline constexpr int32_t kHostAnswerNo = 7;

class Host {
 public:
  virtual ~Host() = default;
  // The host takes the copy's values over into the live node it owns.
  virtual void ReplaceNode(XmlNode* live, XmlNode* copy) = 0;
  // Null when the host cannot give one.
  virtual XmlNode* GetOrCreateChild(XmlNode* parent, const char* name) = 0;
  virtual void WriteOutput(const char* text) = 0;
  // Runs a command line in a folder; its output, NUL-terminated, lands in buffer. Gives the
  // host's status (1 when the program ran), or -1 when the host offers no process runner.
  virtual int32_t RunProcess(const char* command, const char* folder, char* buffer,
                             int32_t size, int32_t* length) = 0;
  // Gives kHostAnswerOk, kHostAnswerYes or kHostAnswerNo.
  virtual int32_t MessageBox(const char* text, const char* caption, HostButtons buttons,
                             HostIcon icon) = 0;
  // A debug driver's new settings text, for the host to keep (the driver's library name in
  // lower case). A host that keeps none ignores it.
  virtual void StoreDriverSettings(const char* /*driver*/, const char* /*text*/) {}
  // The device chosen in the settings sheet (the device database's record, or null). A host
  // that does not follow the choice ignores it.
  virtual void DeviceSelected(DeviceRecord* /*device*/) {}
};

// The host as the plug-in meets it: the slots the host wrote into the plug-in table. A slot the
// host left empty does nothing (or answers nothing); message boxes go through the dialog
// framework's services.
#pragma once

#include "project/host.h"

class SlotTableHost : public Host {
 public:
  explicit SlotTableHost(void** plugin_table) : table_(plugin_table) {}

  void ReplaceNode(XmlNode* live, XmlNode* copy) override;
  XmlNode* GetOrCreateChild(XmlNode* parent, const char* name) override;
  void WriteOutput(const char* text) override;
  int32_t RunProcess(const char* command, const char* folder, char* buffer, int32_t size,
                     int32_t* length) override;
  int32_t MessageBox(const char* text, const char* caption, HostButtons buttons,
                     HostIcon icon) override;
  void StoreDriverSettings(const char* driver, const char* text) override;
  void DeviceSelected(DeviceRecord* device) override;

 private:
  void** table_;
};

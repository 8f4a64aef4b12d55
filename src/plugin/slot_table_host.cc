/*
 * Forwards each Host call to the function the host stored at a fixed slot of the plug-in table.
 * The slot is read on every call, so a slot written after construction is still used. An empty
 * slot makes a call do nothing or give null. MessageBox alone ignores the table and uses the
 * dialog framework.
 */
#include "plugin/slot_table_host.h"

#include "abi/interface.h"
#include "ui/framework/ui_services.h"

void SlotTableHost::ReplaceNode(XmlNode* live, XmlNode* copy) {
  if (auto fn = SlotAs<ReplaceNodeFn>(table_, kSlotReplaceNode)) fn(live, copy);
}

XmlNode* SlotTableHost::GetOrCreateChild(XmlNode* parent, const char* name) {
  auto fn = SlotAs<GetOrCreateChildFn>(table_, kSlotGetOrCreateChild);
  return fn ? fn(parent, name, 0) : nullptr;
}

void SlotTableHost::WriteOutput(const char* text) {
  if (auto fn = SlotAs<WriteOutputFn>(table_, kSlotWriteOutput)) fn(text, 0);
}

int32_t SlotTableHost::RunProcess(const char* command, const char* folder, char* buffer,
                                  int32_t size, int32_t* length) {
  auto fn = SlotAs<RunProcessFn>(table_, kSlotRunProcess);
  // Without a runner the out-parameters are still cleared, so a caller reading buffer or length
  // sees empty output together with the -1.
  if (fn == nullptr) {
    if (length != nullptr) *length = 0;
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return -1;
  }
  return fn(command, folder, buffer, size, length);
}

int32_t SlotTableHost::MessageBox(const char* text, const char* caption, HostButtons buttons,
                                  HostIcon icon) {
  // Any button set other than yes/no becomes OK, and any icon other than information becomes none.
  return ui::CurrentUiServices().MessageBox(
      text, caption, buttons == HostButtons::kYesNo ? ui::MessageButtons::kYesNo : ui::MessageButtons::kOk,
      icon == HostIcon::kInformation ? ui::MessageIcon::kInformation : ui::MessageIcon::kNone);
}

void SlotTableHost::StoreDriverSettings(const char* driver, const char* text) {
  if (auto fn = SlotAs<StoreDriverSettingsFn>(table_, kSlotStoreDriverSettings)) fn(driver, text);
}

void SlotTableHost::DeviceSelected(DeviceRecord* device) {
  if (auto fn = SlotAs<DeviceSelectedFn>(table_, kSlotDeviceSelected)) fn(device);
}

// The debug driver for SDCC's s51 simulator. It speaks the setup-block form of the settings
// dialog: asked code 12 it answers 8051, and code 11 shows its dialog on the block's text.
#include <cstdint>
#include <cstring>
#include <string>

#include "host/driver/s51_settings_dialog.h"
#include "abi/export.h"
#include "abi/interface.h"
#include "ui/framework/ui_services.h"

extern "C" PRAVEX_EXPORT int32_t DllUv3Cap(int32_t code, void* data) {
  if (code == kDriverQueryBlock) return kDriverIsForSdcc;
  if (code != kDriverSetupBlock || data == nullptr) return 0;
  auto* block = static_cast<unsigned char*>(data);
  char* text = reinterpret_cast<char*>(block + kDriverBlockText);
  const char* path = nullptr;
  std::memcpy(&path, block + kDriverBlockProjectPath, sizeof path);
  s51::SettingsDialog dialog(std::string(text, strnlen(text, kDriverBlockTextSize)),
                             path != nullptr ? path : "");
  if (dialog.DoModal() != ui::kIdOk) return 0;
  std::string settings = dialog.settings().substr(0, kDriverBlockTextSize - 1);
  std::memcpy(text, settings.c_str(), settings.size() + 1);
  return 1;
}

// The settings dialog of the s51 simulator driver. Its settings text is the s51 command-line
// options the debugger starts the simulator with: "-t CPU" (the simulated CPU type), "-X
// FREQUENCY" (the crystal) and whatever further options the user adds.
#pragma once

#include <string>

#include "res/dialog_template.h"
#include "ui/framework/dialog.h"

namespace s51 {

class SettingsDialog : public ui::Dialog {
 public:
  static constexpr int kCpuType = 101;
  static constexpr int kCrystal = 102;  // MHz
  static constexpr int kOther = 103;
  static constexpr int kProject = 104;

  static const res::DialogTemplate& Template();

  SettingsDialog(std::string settings, std::string project_path);

  bool OnInitDialog() override;
  void OnOK() override;

  // The text as the dialog leaves it: changed only by OK.
  const std::string& settings() const { return settings_; }

 private:
  std::string settings_;
  std::string project_path_;
};

// The crystal of "-X" in MHz as the dialog shows it ("11.0592" for "11.0592M" or
// "11059200"); empty for a value that is not a frequency.
std::string CrystalMhz(const std::string& option_value);

}  // namespace s51

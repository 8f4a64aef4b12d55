/*
 * Drives the settings dialog through a test driver. One run reads an option text into the fields
 * and gets the edited text back on OK. Another checks that Cancel, and OK with a crystal that is
 * not a frequency, both leave settings() as given. The last checks CrystalMhz on Hz, kHz, MHz and
 * other input.
 */
#include "host/driver/s51_settings_dialog.h"

#include <gtest/gtest.h>

#include "testing/sheet_driver.h"

namespace s51 {
namespace {

using Dialog = SettingsDialog;

TEST(S51SettingsDialog, ShowsTheOptionsAndWritesThemBackOnOk) {
  // "-t8052" tests the attached value, and "-X 11059200" tests the separate value given in plain
  // Hz. "--xram-size 1024" must come back as one field of two words.
  Dialog dialog("-t8052 -X 11059200 --xram-size 1024", "Z:\\p\\demoDebug.xmp");
  ui::DialogDriver drive(dialog);
  EXPECT_EQ(drive.Text(Dialog::kCpuType), "8052");
  EXPECT_EQ(drive.Text(Dialog::kCrystal), "11.0592");
  EXPECT_EQ(drive.Text(Dialog::kOther), "--xram-size 1024");
  EXPECT_EQ(drive.Text(Dialog::kProject), "工程: Z:\\p\\demoDebug.xmp");

  ASSERT_TRUE(drive.ChooseItem(Dialog::kCpuType, "DS390"));
  // The field is cleared first, because typed characters add to what is there, as the "12x" case
  // below relies on.
  ASSERT_TRUE(drive.ClearField(Dialog::kCrystal));
  ASSERT_TRUE(drive.TypeChars(Dialog::kCrystal, "24"));
  drive.PressOk();
  EXPECT_EQ(dialog.result(), ui::kIdOk);
  // The crystal "24" gains its "M", and the other options follow unchanged.
  EXPECT_EQ(dialog.settings(), "-t DS390 -X 24M --xram-size 1024");
}

TEST(S51SettingsDialog, CancelAndBadCrystalLeaveTheTextAlone) {
  Dialog cancelled("", "");
  ui::DialogDriver drive(cancelled);
  EXPECT_EQ(drive.Text(Dialog::kCpuType), "8051");  // an empty text starts from the classic part
  ASSERT_TRUE(drive.TypeChars(Dialog::kCrystal, "12"));
  drive.PressCancel();
  EXPECT_EQ(cancelled.settings(), "");

  Dialog bad("-t 8051 -X 12M", "");
  ui::DialogDriver again(bad);
  ASSERT_TRUE(again.TypeChars(Dialog::kCrystal, "x"));  // "12x" is no frequency
  again.PressOk();
  // The refused OK keeps the dialog open, shows exactly one message and leaves the text as it
  // came.
  EXPECT_FALSE(bad.IsEnded());
  ASSERT_EQ(again.messages().size(), 1u);
  EXPECT_EQ(bad.settings(), "-t 8051 -X 12M");
}

TEST(S51SettingsDialog, CrystalReadsHzKilohertzAndMegahertz) {
  EXPECT_EQ(CrystalMhz("11059200"), "11.0592");
  EXPECT_EQ(CrystalMhz("24M"), "24");
  EXPECT_EQ(CrystalMhz("32768k"), "32.768");
  EXPECT_EQ(CrystalMhz("fast"), "");
  // "G" is not an accepted unit, so the result is empty.
  EXPECT_EQ(CrystalMhz("12G"), "");
}

}  // namespace
}  // namespace s51

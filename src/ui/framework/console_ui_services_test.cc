/*
 * Checks the console services by writing to temporary files and reading them back. Non-interactive
 * message boxes print one UTF-8 line and return the default, and interactive ones parse input
 * lines one per call. A property sheet is listed and then cancelled, and installed services come
 * before the program's default.
 */
#include "ui/framework/console_ui_services.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ui/framework/property_page.h"
#include "ui/framework/property_sheet.h"

namespace ui {
namespace {

// Rewinds first, because after writing the position is at the end of the file.
std::string ReadAll(std::FILE* f) {
  std::rewind(f);
  std::string text;
  int c;
  while ((c = std::fgetc(f)) != EOF) text.push_back(static_cast<char>(c));
  return text;
}

TEST(ConsoleUiServicesTest, MessageIsOneUtf8LineAndDefaultAnswerWithoutTerminal) {
  std::FILE* out = std::tmpfile();
  // interactive is false, so no prompt is printed and stdin is never read.
  ConsoleUiServices console(stdin, out, false);
  EXPECT_EQ(console.MessageBox("请选择正确的编译工具链！", "提示", MessageButtons::kOk,
                               MessageIcon::kInformation),
            kIdOk);
  // The trailing newline is dropped and the inner one becomes a blank, as the expected output
  // shows; kYesNo without a terminal answers No.
  EXPECT_EQ(console.MessageBox("a\nb\n", "c", MessageButtons::kYesNo, MessageIcon::kQuestion),
            kIdNo);
  EXPECT_FALSE(console.OpenFileDialog({}));
  EXPECT_FALSE(console.BrowseForFolder("t", "i"));
  // Only the two message lines appear, because the file and folder requests print nothing when not
  // interactive.
  EXPECT_EQ(ReadAll(out), reinterpret_cast<const char*>(u8"提示: 请选择正确的编译工具链！\nc: a b\n"));
  std::fclose(out);
}

TEST(ConsoleUiServicesTest, TerminalAnswersAreRead) {
  std::FILE* in = std::tmpfile();
  // One line per call: yes, an empty line that takes the default No, c for cancel, and a folder
  // path; the last MessageBox then meets end of input.
  std::fputs("yes\n\nc\n/tmp/x\n", in);
  std::rewind(in);
  std::FILE* out = std::tmpfile();
  ConsoleUiServices console(in, out, true);
  EXPECT_EQ(console.MessageBox("t", "c", MessageButtons::kYesNo, MessageIcon::kNone), kIdYes);
  EXPECT_EQ(console.MessageBox("t", "c", MessageButtons::kYesNo, MessageIcon::kNone), kIdNo);
  EXPECT_EQ(console.MessageBox("t", "c", MessageButtons::kOkCancel, MessageIcon::kNone),
            kIdCancel);
  auto folder = console.BrowseForFolder("t", "");
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->path, "/tmp/x");
  EXPECT_EQ(folder->display_name, "x");
  // End of input: the default button.
  EXPECT_EQ(console.MessageBox("t", "c", MessageButtons::kOk, MessageIcon::kNone), kIdOk);
  std::fclose(in);
  std::fclose(out);
}

TEST(ConsoleUiServicesTest, SheetIsListedInUtf8AndCancelled) {
  std::FILE* listing = std::tmpfile();
  ConsoleUiServices console(stdin, stderr, false);
  // The listing goes to a temporary file instead of stdout so the rendered text can be read back.
  console.set_listing(listing);
  PropertySheet sheet("设置");
  PropertyPage page(163);
  sheet.AddPage(&page);
  sheet.Create();
  EXPECT_EQ(console.RunModal(sheet), kIdCancel);
  EXPECT_TRUE(sheet.IsEnded());
  // rfind(text, 0) == 0 checks only that the listing begins with the title line and the tabs line.
  EXPECT_EQ(ReadAll(listing).rfind(reinterpret_cast<const char*>(u8"设置\ntabs: [目标设备]\n"), 0),
            0u);
  std::fclose(listing);
}

// A program with a desktop (the Windows plug-in) replaces only the default: services that a
// test or a scripted run installs still answer, and taking the default away restores the
// console.
TEST(ConsoleUiServicesTest, InstalledServicesComeBeforeTheProgramsDefault) {
  ConsoleUiServices desktop(stdin, stderr, false), scripted(stdin, stderr, false);
  // Captures the services current before any default is set, so the test can check later that
  // clearing the default brings them back.
  UiServices& console = CurrentUiServices();
  SetDefaultUiServices(&desktop);
  EXPECT_EQ(&CurrentUiServices(), &desktop);
  {
    // Installed services take over only for this block and give way to the default again when
    // scope is destroyed.
    ScopedUiServices scope(scripted);
    EXPECT_EQ(&CurrentUiServices(), &scripted);
  }
  EXPECT_EQ(&CurrentUiServices(), &desktop);
  SetDefaultUiServices(nullptr);
  EXPECT_EQ(&CurrentUiServices(), &console);
}

}  // namespace
}  // namespace ui

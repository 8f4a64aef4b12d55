/*
 * Runs the UI services on a text console. Each message box becomes one UTF-8 line on the output
 * stream, and when the streams are interactive a line read from the input answers it. ReadLine is
 * the only source of answers and gives nothing when not interactive or at end of input, so callers
 * fall back to the default button or to a cancelled choice. GBK text is shown as UTF-8, and typed
 * paths are turned back into GBK. Dialogs are cancelled at once; a sheet may be worked by a script
 * first, then listed and cancelled.
 */
#include "ui/framework/console_ui_services.h"

#include <unistd.h>

#include <cctype>

#include "os/encoding.h"
#include "os/paths.h"
#include "ui/framework/dialog.h"
#include "ui/framework/property_sheet.h"
#include "ui/framework/sheet_render.h"
#include "ui/framework/sheet_script.h"

namespace ui {

namespace {

// Passes each byte through unsigned char so that tolower never gets a negative value from a high
// byte; the answer words compared below are all ASCII.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Strips blanks, tabs and line ends from both ends, so " yes\r" gives "yes"; an empty or all-blank
// text gives an empty string.
std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// The hint printed after the message line, naming the words that ParseAnswer accepts for these
// buttons.
const char* Prompt(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk: return " [Enter]";
    case MessageButtons::kOkCancel: return " [OK/cancel]";
    case MessageButtons::kYesNo: return " [yes/No]";
    case MessageButtons::kYesNoCancel: return " [yes/No/cancel]";
  }
  // Reached only for a value outside the listed enumerators, which then prints no hint.
  return "";
}

// Unknown words take the default button.
int ParseAnswer(const std::string& word, MessageButtons buttons) {
  // Matching happens after trimming and lowering, so " YES " counts as yes. With kYesNoCancel, "c"
  // gives kIdCancel, but "ok" falls through to the default, because OK is accepted only when the
  // buttons offer no yes.
  std::string answer = Lower(Trim(word));
  bool has_yes = buttons == MessageButtons::kYesNo || buttons == MessageButtons::kYesNoCancel;
  bool has_cancel =
      buttons == MessageButtons::kOkCancel || buttons == MessageButtons::kYesNoCancel;
  if (has_yes && (answer == "y" || answer == "yes")) return kIdYes;
  if (has_yes && (answer == "n" || answer == "no")) return kIdNo;
  if (has_cancel && (answer == "c" || answer == "cancel")) return kIdCancel;
  if (!has_yes && (answer == "o" || answer == "ok")) return kIdOk;
  return DefaultAnswer(buttons);
}

}  // namespace

// Caption and text are converted separately and then joined. Trailing line ends are dropped first,
// so text "a\nb\n" with caption "c" gives "c: a b" with no trailing blank; each inner \r or \n
// becomes one blank, so a \r\n pair gives two.
std::string FormatMessageLine(const std::string& gbk_text, const std::string& gbk_caption) {
  std::string line = os::GbkToUtf8(gbk_caption) + ": " + os::GbkToUtf8(gbk_text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

// Interactive only when standard input and standard error are both terminals, so piped or
// redirected runs print their messages and take defaults without waiting.
ConsoleUiServices::ConsoleUiServices()
    : ConsoleUiServices(stdin, stderr, isatty(STDIN_FILENO) && isatty(STDERR_FILENO)) {}

ConsoleUiServices::ConsoleUiServices(std::FILE* in, std::FILE* out, bool interactive)
    : in_(in), out_(out), interactive_(interactive) {}

// Reads one line byte by byte and drops the newline. A last line without a newline is still
// returned, and an empty line gives an empty string; nullopt means end of input with nothing read,
// or no terminal.
std::optional<std::string> ConsoleUiServices::ReadLine() {
  if (!interactive_) return std::nullopt;
  std::string line;
  int c;
  while ((c = std::fgetc(in_)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  if (c == EOF && line.empty()) return std::nullopt;
  return line;
}

int ConsoleUiServices::MessageBox(const std::string& text, const std::string& caption,
                                  MessageButtons buttons, MessageIcon) {
  std::string line = FormatMessageLine(text, caption);
  // Without a terminal the line is printed and the default answer is returned without reading
  // anything.
  if (!interactive_) {
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
    return DefaultAnswer(buttons);
  }
  // The prompt stays on the message's line and is flushed so it shows before the blocking read.
  std::fprintf(out_, "%s%s ", line.c_str(), Prompt(buttons));
  std::fflush(out_);
  auto answer = ReadLine();
  return answer ? ParseAnswer(*answer, buttons) : DefaultAnswer(buttons);
}

// The bell is sent only to a terminal, and the icon kind makes no difference.
void ConsoleUiServices::Beep(MessageIcon) {
  if (interactive_) {
    std::fputc('\a', out_);
    std::fflush(out_);
  }
}

std::optional<std::vector<std::string>> ConsoleUiServices::OpenFiles(
    const OpenFileRequest& request) {
  if (!interactive_) return std::nullopt;
  std::fprintf(out_, "%s (file path, empty to cancel): ",
               os::GbkToUtf8(request.title.empty() ? "Open" : request.title).c_str());
  std::fflush(out_);
  auto line = ReadLine();
  if (!line || Trim(*line).empty()) return std::nullopt;
  // Exactly one path is returned, trimmed and turned into GBK; the console cannot choose several
  // files.
  return std::vector<std::string>{os::Utf8ToGbk(Trim(*line))};
}

std::optional<FolderChoice> ConsoleUiServices::BrowseForFolder(const std::string& title,
                                                               const std::string& initial) {
  if (!interactive_) return std::nullopt;
  std::fprintf(out_, "%s [%s] (folder, empty to cancel): ", os::GbkToUtf8(title).c_str(),
               os::GbkToUtf8(initial).c_str());
  std::fflush(out_);
  auto line = ReadLine();
  if (!line || Trim(*line).empty()) return std::nullopt;
  // The display name is the part after the last separator, so "/tmp/x" gives "x"; a path ending in
  // a separator gives an empty name.
  std::string path = os::Utf8ToGbk(Trim(*line));
  size_t slash = os::LastSeparator(path);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return FolderChoice{path, name};
}

// Cancels through the dialog's own virtual OnCancel, so an override runs and result() reports what
// it set.
int ConsoleUiServices::RunModal(Dialog& dialog) {
  dialog.OnCancel();
  return dialog.result();
}

int ConsoleUiServices::RunModal(PropertySheet& sheet) {
  // A script from the pravex command works the sheet first; a stopped one lists nothing.
  std::optional<bool> scripted = RunSheetScriptFromEnvironment(sheet, out_);
  // nullopt, which means no script ran, is treated like a script that completed, so the sheet is
  // still listed.
  if (listing_ != nullptr && scripted.value_or(true)) {
    std::fputs(os::GbkToUtf8(RenderSheet(sheet)).c_str(), listing_);
    std::fflush(listing_);
  }
  // A script may already have ended the sheet. Otherwise the sheet is cancelled here, so the
  // result is from whichever ending came first.
  if (!sheet.IsEnded()) sheet.PressCancel();
  return sheet.result();
}

}  // namespace ui

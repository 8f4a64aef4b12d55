/*
 * Keeps a map from output path to the command that last made it. It is stored as a text file: a
 * header line, then one escaped "output TAB command" line per record. Load fixes the path and
 * reads the file, and Record and Forget change the map and set changed_. Save writes only when
 * changed_ is set, into a temporary file that is then moved over the old one. Parse drops what it
 * cannot read instead of failing, so damage only loses records.
 */
#include "host/make/command_log.h"

#include "os/file_system.h"

namespace make {
namespace {

// Text that does not begin with exactly this line parses as no records.
constexpr const char kHeader[] = "# pravex commands 1\n";

// One record a line: output, a tab, command. Both are escaped, so that no value can end its
// record early or run into the next one.
std::string Escape(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      // Escaping the backslash itself keeps a literal backslash-n in a command distinct from an
      // escaped newline. The only raw tab is then the separator and the only raw newline is the
      // record's end.
      case '\\': escaped += "\\\\"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      case '\t': escaped += "\\t"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

bool Unescape(const std::string& text, std::string* plain) {
  plain->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      *plain += text[i];
      continue;
    }
    // A backslash at the very end, or one followed by any other character, makes the field
    // unreadable, and Parse drops the line.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': *plain += '\\'; break;
      case 'n': *plain += '\n'; break;
      case 'r': *plain += '\r'; break;
      case 't': *plain += '\t'; break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

std::string CommandLog::Serialize(const std::map<std::string, std::string>& records) {
  std::string text = kHeader;
  for (const auto& [output, command] : records) {
    text += Escape(output) + "\t" + Escape(command) + "\n";
  }
  return text;
}

std::map<std::string, std::string> CommandLog::Parse(const std::string& text) {
  std::map<std::string, std::string> records;
  if (text.rfind(kHeader, 0) != 0) return records;
  // sizeof counts the terminating NUL, hence the -1.
  size_t start = sizeof kHeader - 1;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without its end was cut while being written.
    if (end == std::string::npos) break;
    std::string line = text.substr(start, end - start);
    start = end + 1;
    size_t tab = line.find('\t');
    std::string output, command;
    // Lines with no tab, a bad escape or an empty output are skipped. If an output appears twice,
    // the later line wins.
    if (tab == std::string::npos || !Unescape(line.substr(0, tab), &output) ||
        !Unescape(line.substr(tab + 1), &command) || output.empty()) {
      continue;
    }
    records[output] = command;
  }
  return records;
}

void CommandLog::Load(const std::string& folder) {
  // An empty folder names the file relative to the current folder.
  path_ = folder.empty() ? std::string(kFileName) : folder + "\\" + kFileName;
  records_.clear();
  changed_ = false;
  std::string text;
  // A missing or unreadable file leaves the log empty, so CommandOf finds no command for any
  // output.
  if (os::RealFileSystem().ReadFile(path_, &text)) records_ = Parse(text);
}

bool CommandLog::Save() {
  // Nothing changed, or Load never ran: no disk access, and success.
  if (!changed_ || path_.empty()) return true;
  // Written aside and moved into place: an interrupted save leaves the old log whole.
  os::FileSystem& fs = os::RealFileSystem();
  std::string temporary = path_ + ".new";
  if (!fs.WriteFile(temporary, Serialize(records_)) || !fs.Move(temporary, path_)) {
    // On failure the temporary file goes and changed_ stays set, so a later Save tries again.
    fs.Delete(temporary);
    return false;
  }
  changed_ = false;
  return true;
}

std::string CommandLog::CommandOf(const std::string& output) const {
  auto found = records_.find(output);
  return found == records_.end() ? std::string() : found->second;
}

void CommandLog::Record(const std::string& output, const std::string& command) {
  auto found = records_.find(output);
  // An unchanged command does not set changed_, so a build that reruns nothing writes nothing.
  if (found != records_.end() && found->second == command) return;
  records_[output] = command;
  changed_ = true;
}

void CommandLog::Forget(const std::string& output) {
  // erase returns how many records it removed; forgetting an unknown output changes nothing.
  if (records_.erase(output) != 0) changed_ = true;
}

}  // namespace make

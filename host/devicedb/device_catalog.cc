/*
 * Parses device data text line by line into a Catalog, all or nothing: the first bad line returns
 * an empty list and a message naming the file and the line number. Blank lines and lines starting
 * with '#' are skipped but still counted. A text with no device lines also yields an error.
 * LoadCatalog reads the file through os::RealFileSystem and hands its text to ParseCatalog.
 */
#include "host/devicedb/device_catalog.h"

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <utility>

#include "os/file_system.h"

namespace tarvic {
namespace {

std::string Trim(const std::string& text) {
  // Strips spaces, tabs and carriage returns, so CRLF files parse; an all-blank field gives "".
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// Splits on every '|' and keeps empty fields: "a||b" gives three fields with an empty middle, and
// a line with no bar gives one field.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t bar = line.find('|', start);
    // When bar is npos, a substr length of npos takes the rest of the line.
    fields.push_back(Trim(line.substr(start, bar == std::string::npos ? bar : bar - start)));
    if (bar == std::string::npos) return fields;
    start = bar + 1;
  }
}

// The plug-in finds a property by its name followed by one separator character, so a
// property needs a name made of letters, digits and "_", then "=".
bool IsProperty(const std::string& field) {
  size_t equals = field.find('=');
  // An '=' in the first position, as in "=x", leaves no name and is refused.
  if (equals == std::string::npos || equals == 0) return false;
  for (size_t i = 0; i < equals; ++i) {
    unsigned char c = static_cast<unsigned char>(field[i]);
    if (!std::isalnum(c) && c != '_') return false;
  }
  return true;
}

bool IsCpuProperty(const std::string& field) {
  // At least one character must follow "CPU=".
  return field.size() > 4 && field.compare(0, 4, "CPU=") == 0;
}

std::string LineError(const std::string& file_name, int line, const char* what) {
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "第 %d 行", line);
  return "设备数据文件 " + file_name + " " + prefix + "格式错误：" + what;
}

}  // namespace

Catalog ParseCatalog(const std::string& text, const std::string& file_name) {
  Catalog catalog;
  std::set<std::pair<std::string, std::string>> seen;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // The count includes skipped lines, so the message names the line as it stands in the file.
    ++number;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = SplitFields(line);
    const char* problem = nullptr;
    if (fields.size() < 3) {
      problem = "需要 生产商 | 器件 | 属性";
    } else if (fields[0].empty() || fields[1].empty()) {
      problem = "生产商或器件名为空";
    } else if (!seen.insert({fields[0], fields[1]}).second) {
      problem = "器件重复";
    }
    DeviceEntry entry;
    bool has_cpu = false;
    // The loop stops after the first bad property, and that field's message is reported.
    for (size_t i = 2; problem == nullptr && i < fields.size(); ++i) {
      if (!IsProperty(fields[i])) problem = "属性应为 名称=值";
      has_cpu |= IsCpuProperty(fields[i]);
      entry.properties.push_back(fields[i]);
    }
    if (problem == nullptr && !has_cpu) problem = "缺少 CPU 属性";
    if (problem != nullptr) {
      // Half a list would offer devices that may not be what the file meant.
      return Catalog{{}, LineError(file_name, number, problem)};
    }
    entry.vendor = fields[0];
    entry.name = fields[1];
    catalog.devices.push_back(std::move(entry));
  }
  // A text of only comments and blank lines is an error too, though no single line is wrong.
  if (catalog.devices.empty()) catalog.error = "设备数据文件 " + file_name + " 中没有器件";
  return catalog;
}

Catalog LoadCatalog(const std::string& path) {
  std::string text;
  if (!os::RealFileSystem().ReadFile(path, &text)) {
    return Catalog{{}, "无法读取设备数据文件 " + path};
  }
  return ParseCatalog(text, path);
}

}  // namespace tarvic

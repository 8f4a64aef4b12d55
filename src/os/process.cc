#include "os/process.h"

namespace os {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A GBK lead byte: its second byte may be the one of "\" or of a quote's neighbours, and
// belongs to the character, as it does when Windows splits the line in UTF-16.
bool IsGbkLead(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 0x81 && byte <= 0xFE;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  size_t i = 0;
  // Leading blanks are skipped, as process creation does before it reads the program name.
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i == line.size()) return args;

  // The program name: up to the closing quote, or up to the first blank; no escapes.
  std::string program;
  if (line[i] == '"') {
    ++i;
    while (i < line.size() && line[i] != '"') program += line[i++];
    if (i < line.size()) ++i;
  } else {
    while (i < line.size() && !IsBlank(line[i])) program += line[i++];
  }
  args.push_back(std::move(program));

  // The other arguments. `quotes` counts a run of quotes: 1 means inside a quoted part; a
  // third quote in a run (as in "a""b") yields a literal quote and leaves the quoted part.
  std::string arg;
  bool in_arg = false;
  int quotes = 0;
  size_t backslashes = 0;
  while (i < line.size()) {
    char c = line[i];
    if (IsBlank(c) && quotes == 0) {
      arg.append(backslashes, '\\');
      backslashes = 0;
      if (in_arg) args.push_back(std::move(arg));
      arg.clear();
      in_arg = false;
      ++i;
      continue;
    }
    in_arg = true;
    if (IsGbkLead(c) && i + 1 < line.size()) {
      arg.append(backslashes, '\\');
      backslashes = 0;
      arg.append(line.substr(i, 2));
      i += 2;
      continue;
    }
    if (c == '\\') {
      ++backslashes;
      ++i;
      continue;
    }
    if (c != '"') {
      arg.append(backslashes, '\\');
      backslashes = 0;
      arg += c;
      ++i;
      continue;
    }
    // A quote: 2n backslashes before it give n backslashes and the quote delimits; 2n+1 give
    // n backslashes and a literal quote.
    arg.append(backslashes / 2, '\\');
    bool literal = backslashes % 2 == 1;
    backslashes = 0;
    ++i;
    if (literal) {
      arg += '"';
      continue;
    }
    ++quotes;
    while (i < line.size() && line[i] == '"') {
      if (++quotes == 3) {
        arg += '"';
        quotes = 0;
      }
      ++i;
    }
    if (quotes == 2) quotes = 0;
  }
  arg.append(backslashes, '\\');
  if (in_arg) args.push_back(std::move(arg));
  return args;
}

}  // namespace os

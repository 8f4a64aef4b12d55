// The build's output window: every line a step prints goes through here to the host.
#pragma once

#include <cstdarg>

class Host;

class BuildLog {
 public:
  // A quiet log prints nothing: a command composed only to be compared must leave no trace.
  BuildLog(Host& host, bool quiet) : host_(host), quiet_(quiet) {}

  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void PrintList(const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));

 private:
  Host& host_;
  bool quiet_;
};

// Runs tools with CreateProcessW. The command line goes to the program exactly as the plug-in
// built it (converted to UTF-16): the program splits it itself, and no shell ever sees it.
#include <windows.h>

#include <string>

#include "os/process.h"
#include "os/win32/wide_text.h"

namespace os {
namespace {

struct OwnedHandle {
  HANDLE handle = nullptr;
  ~OwnedHandle() { Close(); }
  void Close() {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    handle = nullptr;
  }
};

void ReadAll(HANDLE pipe, std::string* output) {
  char buffer[65536];
  DWORD read = 0;
  // Ends when the last writer, the tool or a program it started, has closed the pipe.
  while (::ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    output->append(buffer, read);
  }
}

}  // namespace

std::vector<std::string> MapCommandLine(std::string_view command_line,
                                        std::string_view /*working_folder*/) {
  return SplitCommandLine(command_line);
}

ProcessResult RunProcess(std::string_view command_line, std::string_view working_folder) {
  ProcessResult result;
  if (SplitCommandLine(command_line).empty()) return result;

  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  OwnedHandle read_end, write_end, null_input;
  if (!::CreatePipe(&read_end.handle, &write_end.handle, &inherit, 0)) return result;
  // Only the child's ends are inherited; our read end must not keep the pipe open in it.
  ::SetHandleInformation(read_end.handle, HANDLE_FLAG_INHERIT, 0);
  null_input.handle = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherit, OPEN_EXISTING, 0, nullptr);

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input.handle;
  startup.hStdOutput = write_end.handle;
  startup.hStdError = write_end.handle;

  std::wstring line = GbkToWide(command_line);  // CreateProcessW may write into it
  std::wstring folder = GbkToWide(working_folder);
  PROCESS_INFORMATION process = {};
  BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                  nullptr, folder.empty() ? nullptr : folder.c_str(), &startup,
                                  &process);
  write_end.Close();
  null_input.Close();
  if (!started) return result;
  result.started = true;

  ReadAll(read_end.handle, &result.output);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 0;
  if (::GetExitCodeProcess(process.hProcess, &exit_code)) {
    result.exit_code = static_cast<int>(exit_code);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return result;
}

}  // namespace os

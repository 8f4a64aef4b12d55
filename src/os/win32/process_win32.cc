// Runs tools with CreateProcessW. The command line goes to the program exactly as the plug-in
// built it (converted to UTF-16): the program splits it itself, and no shell ever sees it.
// Each tool runs in a job object, so that a time limit or a cancel stops the programs it
// started as well.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "os/process.h"
#include "os/win32/wide_text.h"

namespace os {
namespace {

std::atomic<double> default_timeout{0};
std::atomic<bool> cancelled{false};

// The jobs of the tools running now, for CancelProcesses.
std::mutex jobs_mutex;
std::set<HANDLE>& RunningJobs() {
  static std::set<HANDLE> jobs;
  return jobs;
}

struct OwnedHandle {
  HANDLE handle = nullptr;
  ~OwnedHandle() { Close(); }
  void Close() {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    handle = nullptr;
  }
};

class JobRegistration {
 public:
  explicit JobRegistration(HANDLE job) : job_(job) {
    std::lock_guard<std::mutex> lock(jobs_mutex);
    RunningJobs().insert(job_);
  }
  ~JobRegistration() {
    std::lock_guard<std::mutex> lock(jobs_mutex);
    RunningJobs().erase(job_);
  }

 private:
  HANDLE job_;
};

bool Drain(HANDLE pipe, std::string* output) {
  DWORD available = 0;
  if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
  char buffer[65536];
  while (available > 0) {
    DWORD read = 0;
    DWORD want = available < sizeof buffer ? available : sizeof buffer;
    if (!::ReadFile(pipe, buffer, want, &read, nullptr) || read == 0) return false;
    output->append(buffer, read);
    available -= read;
  }
  return true;
}

// Collects output while the program runs; ends when it ends (a background child that keeps
// the pipe open is not waited for), runs past `timeout_seconds` or the runs are cancelled.
void Supervise(HANDLE process, HANDLE job, HANDLE pipe, double timeout_seconds,
               ProcessResult* result) {
  ULONGLONG start = ::GetTickCount64();
  for (;;) {
    Drain(pipe, &result->output);
    if (::WaitForSingleObject(process, 10) == WAIT_OBJECT_0) {
      // CancelProcesses may have ended it through its job: that is a cancel, not an exit.
      result->cancelled = cancelled.load();
      break;
    }
    bool late = timeout_seconds > 0 &&
                static_cast<double>(::GetTickCount64() - start) > timeout_seconds * 1000;
    if (late || cancelled.load()) {
      result->timed_out = late;
      result->cancelled = !late;
      ::TerminateJobObject(job, 1);
      ::TerminateProcess(process, 1);
      ::WaitForSingleObject(process, INFINITE);
      break;
    }
  }
  Drain(pipe, &result->output);
}

}  // namespace

std::vector<std::string> MapCommandLine(std::string_view command_line,
                                        std::string_view /*working_folder*/) {
  return SplitCommandLine(command_line);
}

void SetProcessTimeout(double seconds) { default_timeout = seconds; }

void CancelProcesses() {
  cancelled = true;
  std::lock_guard<std::mutex> lock(jobs_mutex);
  for (HANDLE job : RunningJobs()) ::TerminateJobObject(job, 1);
}

bool ProcessesCancelled() { return cancelled.load(); }

void ResetCancel() { cancelled = false; }

ProcessResult RunProcess(std::string_view command_line, std::string_view working_folder,
                         double timeout_seconds) {
  ProcessResult result;
  if (cancelled.load()) {
    result.cancelled = true;
    return result;
  }
  if (SplitCommandLine(command_line).empty()) return result;
  if (timeout_seconds <= 0) timeout_seconds = default_timeout.load();

  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  OwnedHandle read_end, write_end, null_input, job;
  if (!::CreatePipe(&read_end.handle, &write_end.handle, &inherit, 0)) return result;
  // Only the child's ends are inherited; our read end must not keep the pipe open in it.
  ::SetHandleInformation(read_end.handle, HANDLE_FLAG_INHERIT, 0);
  null_input.handle = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherit, OPEN_EXISTING, 0, nullptr);
  job.handle = ::CreateJobObjectW(nullptr, nullptr);
  if (job.handle == nullptr) return result;
  JobRegistration registration(job.handle);

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input.handle;
  startup.hStdOutput = write_end.handle;
  startup.hStdError = write_end.handle;

  std::wstring line = GbkToWide(command_line);  // CreateProcessW may write into it
  std::wstring folder = GbkToWide(working_folder);
  PROCESS_INFORMATION process = {};
  // Suspended until it is in its job, so nothing it starts can escape the job.
  BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                  CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                                  folder.empty() ? nullptr : folder.c_str(), &startup, &process);
  write_end.Close();
  null_input.Close();
  if (!started) return result;
  ::AssignProcessToJobObject(job.handle, process.hProcess);
  ::ResumeThread(process.hThread);
  result.started = true;

  Supervise(process.hProcess, job.handle, read_end.handle, timeout_seconds, &result);
  DWORD exit_code = 0;
  if (::GetExitCodeProcess(process.hProcess, &exit_code)) {
    result.exit_code = static_cast<int>(exit_code);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return result;
}

}  // namespace os

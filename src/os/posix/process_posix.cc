// Runs tools as POSIX processes. The command line is split with the Windows rules and each
// argument is handed to the program as it is; no shell ever sees it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "os/file_system.h"
#include "os/paths.h"
#include "os/platform.h"
#include "os/process.h"
#include "os/encoding.h"

extern char** environ;

namespace os {
namespace {

bool PathExists(const std::string& posix_path) {
  struct stat st;
  return ::stat(posix_path.c_str(), &st) == 0;
}

bool IsExecutableFile(const std::string& posix_path) {
  struct stat st;
  return ::stat(posix_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(posix_path.c_str(), X_OK) == 0;
}

bool EndsWithExe(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".exe";
}

// Whether an executable `name` (no folder) is found on PATH.
bool OnSearchPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    if (folder.empty()) folder = ".";
    if (IsExecutableFile(folder + "/" + name)) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

std::string InFolder(const std::string& folder, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return folder + "/" + path;
}

// Maps the program path: separators and drive, and a ".exe" the POSIX tool does not carry.
std::string MapProgram(const std::string& program, const std::string& folder) {
  std::string mapped = ToPosixPath(program);
  if (!EndsWithExe(mapped) || std::strcmp(kExeSuffix, "") != 0) return mapped;
  std::string bare = mapped.substr(0, mapped.size() - 4);
  if (mapped.find('/') == std::string::npos) {
    return !OnSearchPath(mapped) && OnSearchPath(bare) ? bare : mapped;
  }
  if (!PathExists(InFolder(folder, mapped)) && PathExists(InFolder(folder, bare))) return bare;
  return mapped;
}

// Position of the first drive letter followed by ":\" in `arg`, npos when there is none.
size_t FindDrivePath(const std::string& arg) {
  for (size_t i = 0; i + 2 < arg.size(); ++i) {
    if (std::isalpha(static_cast<unsigned char>(arg[i])) && arg[i + 1] == ':' && arg[i + 2] == '\\') {
      return i;
    }
  }
  return std::string::npos;
}

// The first "\" of a GBK text that is not the second byte of a two-byte character.
size_t FirstSeparator(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x81 && c <= 0xFE) {
      ++i;
    } else if (c == '\\') {
      return i;
    }
  }
  return std::string::npos;
}

// A relative Windows path is recognised when it starts with ".\" or "..\", or when its first
// component exists in the working folder; other backslashes (escapes in a user's command)
// are left alone.
bool LooksLikeRelativePath(const std::string& text, const std::string& folder) {
  size_t separator = FirstSeparator(text);
  if (separator == std::string::npos) return false;
  if (text.rfind(".\\", 0) == 0 || text.rfind("..\\", 0) == 0) return true;
  std::string first = text.substr(0, separator);
  return !first.empty() && PathExists(folder + "/" + GbkToUtf8(first));
}

std::string MapArgument(const std::string& arg, const std::string& folder) {
  size_t drive = FindDrivePath(arg);
  // Arguments are GBK inside and UTF-8 for the program; paths convert as they map.
  if (drive != std::string::npos) return GbkToUtf8(arg.substr(0, drive)) + ToPosixPath(arg.substr(drive));
  // The value of a switch: "-Iinc\x", "--out=Debug\x".
  size_t start = 0;
  if (!arg.empty() && arg[0] == '-') {
    size_t eq = arg.find('=');
    start = eq != std::string::npos ? eq + 1 : std::min<size_t>(2, arg.size());
    if (!LooksLikeRelativePath(arg.substr(start), folder)) start = std::string::npos;
  } else if (!LooksLikeRelativePath(arg, folder)) {
    start = std::string::npos;
  }
  if (start == std::string::npos) return GbkToUtf8(arg);
  return GbkToUtf8(arg.substr(0, start)) + ToPosixPath(arg.substr(start));
}

std::string PosixWorkingFolder(std::string_view working_folder) {
  if (!working_folder.empty()) return ToPosixPath(working_folder);
  return ToPosixPath(RealFileSystem().CurrentFolder());
}

std::atomic<bool> g_cancelled{false};
std::atomic<int64_t> g_timeout_ms{0};

int64_t NowMs() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Reads what the pipe holds now; false once it is closed.
bool ReadAvailable(int fd, std::string* output) {
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      output->append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && errno == EAGAIN;
  }
}

int ExitCodeOf(int status) {
  if (status == -1) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Stops the whole group: the tool and whatever it started. A polite signal first, so a
// tool can remove its half-written files; the group is gone for good a moment later.
void StopGroup(pid_t pid, int* status) {
  ::kill(-pid, SIGTERM);
  for (int i = 0; i < 20; ++i) {
    if (::waitpid(pid, status, WNOHANG) == pid) {
      ::kill(-pid, SIGKILL);
      return;
    }
    ::usleep(10000);
  }
  ::kill(-pid, SIGKILL);
  while (::waitpid(pid, status, 0) < 0 && errno == EINTR) {
  }
}

// Collects the output until the program ends, then what is left in the pipe; stops the
// program's group when the deadline passes or the run is cancelled.
void Collect(pid_t pid, int fd, int64_t deadline_ms, ProcessResult* result) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  bool open = true;
  int status = 0;
  for (;;) {
    pid_t waited = ::waitpid(pid, &status, WNOHANG);
    if (waited == pid) break;
    if (waited < 0 && errno != EINTR) {
      status = -1;  // not ours to wait for any more: nothing is known of its end
      break;
    }
    if (g_cancelled.load() || (deadline_ms > 0 && NowMs() >= deadline_ms)) {
      result->cancelled = g_cancelled.load();
      result->timed_out = !result->cancelled;
      StopGroup(pid, &status);
      break;
    }
    // Woken by output, by the end of the output, or after a while to look at the clock and
    // the program; a program whose output is closed is waited for in short steps.
    struct pollfd poller = {fd, POLLIN, 0};
    int wait_ms = 50;
    if (open) {
      if (::poll(&poller, 1, wait_ms) > 0) open = ReadAvailable(fd, &result->output);
    } else {
      ::usleep(wait_ms * 1000 / 10);
    }
  }
  // A background child may hold the pipe open for ever; take only what is there now.
  if (open) ReadAvailable(fd, &result->output);
  result->exit_code = ExitCodeOf(status);
}

}  // namespace

std::vector<std::string> MapCommandLine(std::string_view command_line,
                                        std::string_view working_folder) {
  std::vector<std::string> args = SplitCommandLine(command_line);
  if (args.empty()) return args;
  std::string folder = PosixWorkingFolder(working_folder);
  args[0] = MapProgram(args[0], folder);
  for (size_t i = 1; i < args.size(); ++i) args[i] = MapArgument(args[i], folder);
  return args;
}

void SetProcessTimeout(double seconds) {
  g_timeout_ms.store(seconds > 0 ? static_cast<int64_t>(seconds * 1000) : 0);
}

void CancelProcesses() { g_cancelled.store(true); }
bool ProcessesCancelled() { return g_cancelled.load(); }
void ResetCancel() { g_cancelled.store(false); }

ProcessResult RunProcess(std::string_view command_line, std::string_view working_folder,
                         double timeout_seconds) {
  ProcessResult result;
  if (g_cancelled.load()) {
    result.cancelled = true;
    return result;
  }
  std::vector<std::string> args = MapCommandLine(command_line, working_folder);
  if (args.empty() || args[0].empty()) return result;
  std::string folder = working_folder.empty() ? std::string() : ToPosixPath(working_folder);
  int64_t limit_ms = timeout_seconds > 0 ? static_cast<int64_t>(timeout_seconds * 1000)
                                         : g_timeout_ms.load();

  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) return result;
  // Started without copying this process (which may be large and many-threaded): the
  // system's spawn reports a program that cannot start, or a folder that cannot be entered,
  // as its result.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_adddup2(&actions, output[1], 2);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A group of its own, so that stopping it stops what it started too; default signal
  // handling, whatever this process set up for itself.
  sigset_t defaults, none;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                            POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  int error = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (error != 0) {
    ::close(output[0]);
    return result;
  }
  result.started = true;
  Collect(pid, output[0], limit_ms > 0 ? NowMs() + limit_ms : 0, &result);
  ::close(output[0]);
  // The tool speaks the system's UTF-8; the plug-in reads GBK.
  result.output = Utf8ToGbk(result.output);
  return result;
}

}  // namespace os

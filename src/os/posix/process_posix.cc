// Runs tools as POSIX processes. The command line is split with the Windows rules and each
// argument is handed to execvp as it is; no shell ever sees it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "os/file_system.h"
#include "os/paths.h"
#include "os/platform.h"
#include "os/process.h"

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

// A relative Windows path is recognised when it starts with ".\" or "..\", or when its first
// component exists in the working folder; other backslashes (escapes in a user's command)
// are left alone.
bool LooksLikeRelativePath(const std::string& text, const std::string& folder) {
  if (text.find('\\') == std::string::npos) return false;
  if (text.rfind(".\\", 0) == 0 || text.rfind("..\\", 0) == 0) return true;
  std::string first = text.substr(0, text.find('\\'));
  return !first.empty() && PathExists(folder + "/" + first);
}

std::string MapArgument(const std::string& arg, const std::string& folder) {
  size_t drive = FindDrivePath(arg);
  if (drive != std::string::npos) return arg.substr(0, drive) + ToPosixPath(arg.substr(drive));
  // The value of a switch: "-Iinc\x", "--out=Debug\x".
  size_t start = 0;
  if (!arg.empty() && arg[0] == '-') {
    size_t eq = arg.find('=');
    start = eq != std::string::npos ? eq + 1 : std::min<size_t>(2, arg.size());
    if (!LooksLikeRelativePath(arg.substr(start), folder)) start = std::string::npos;
  } else if (!LooksLikeRelativePath(arg, folder)) {
    start = std::string::npos;
  }
  if (start == std::string::npos) return arg;
  return arg.substr(0, start) + ToPosixPath(arg.substr(start));
}

std::string PosixWorkingFolder(std::string_view working_folder) {
  if (!working_folder.empty()) return ToPosixPath(working_folder);
  return ToPosixPath(RealFileSystem().CurrentFolder());
}

void ReadAll(int fd, std::string* output) {
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    output->append(buffer, static_cast<size_t>(n));
  }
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

ProcessResult RunProcess(std::string_view command_line, std::string_view working_folder) {
  ProcessResult result;
  std::vector<std::string> args = MapCommandLine(command_line, working_folder);
  if (args.empty() || args[0].empty()) return result;
  std::string folder = working_folder.empty() ? std::string() : ToPosixPath(working_folder);

  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int output[2], status_pipe[2];
  if (::pipe2(output, O_CLOEXEC) != 0) return result;
  if (::pipe2(status_pipe, O_CLOEXEC) != 0) {
    ::close(output[0]);
    ::close(output[1]);
    return result;
  }
  int null_input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

  pid_t pid = ::fork();
  if (pid == 0) {
    // Child: only async-signal-safe calls from here on.
    int error = 0;
    if (null_input >= 0) ::dup2(null_input, 0);
    ::dup2(output[1], 1);
    ::dup2(output[1], 2);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
      error = errno;
    } else {
      ::execvp(argv[0], argv.data());
      error = errno;
    }
    ssize_t ignored = ::write(status_pipe[1], &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }
  ::close(output[1]);
  ::close(status_pipe[1]);
  if (null_input >= 0) ::close(null_input);
  if (pid < 0) {
    ::close(output[0]);
    ::close(status_pipe[0]);
    return result;
  }

  // The status pipe closes on a successful exec; otherwise it carries the child's errno.
  int error = 0;
  ssize_t n;
  do {
    n = ::read(status_pipe[0], &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  ::close(status_pipe[0]);
  result.started = n == 0;

  ReadAll(output[0], &result.output);
  ::close(output[0]);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  if (result.started) {
    if (WIFEXITED(status)) {
      result.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      result.exit_code = 128 + WTERMSIG(status);
    }
  }
  return result;
}

}  // namespace os

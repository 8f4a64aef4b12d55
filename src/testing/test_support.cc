/*
 * Provides the shared test helpers. These are a scratch folder that restores the current folder
 * and removes itself, a setter for file write times, and folder links. It can also start a program
 * and collect its output. On each platform, output goes to an unnamed temporary file that the
 * child inherits as standard output and error. That file is rewound and read once the child has
 * exited.
 */
#include "testing/test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the child gets this process's environment.
extern char** environ;
#endif

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace test_support {
namespace {

#ifdef _WIN32
// Quotes an argument so that the program's command-line splitter gives it back unchanged.
std::wstring Quoted(const std::wstring& arg) {
  // An argument with no space, tab or quote passes as it is; an empty one still gets quotes so it
  // is not lost.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: a\"b becomes "a\\\"b", the three backslashes giving
    // back one backslash and a literal quote.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // Trailing backslashes are doubled so they do not escape the closing quote, e.g. "C:\my dir\\".
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// A file for a child's output, deleted when the last handle closes.
HANDLE CaptureFile() {
  // Inheritable, so the child started with handle inheritance on can write through it.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  wchar_t folder[MAX_PATH], name[MAX_PATH];
  if (::GetTempPathW(MAX_PATH, folder) == 0 || ::GetTempFileNameW(folder, L"pvx", 0, name) == 0) {
    return INVALID_HANDLE_VALUE;
  }
  // With FILE_FLAG_DELETE_ON_CLOSE the temporary file vanishes once this handle and the child's
  // copy are closed.
  return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string ReadBack(HANDLE file) {
  std::string text;
  // The child wrote through the same file object, so its position sits at the end of the output;
  // it must be rewound before reading.
  if (file == INVALID_HANDLE_VALUE || ::SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0) {
    return text;
  }
  char buffer[65536];
  DWORD n = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  return text;
}

std::wstring Wide(const std::string& text) { return std::filesystem::path(text).wstring(); }
#else

// An anonymous file for a child's output: read back after the child ended, so a chatty
// program can never block on a full pipe.
int CaptureFile() {
  char name[] = "/tmp/pravex-output-XXXXXX";
  // mkstemp replaces the XXXXXX in name and opens the new file.
  int fd = ::mkstemp(name);
  // Unlinked at once: the file has no name, but it lives on while a descriptor refers to it.
  if (fd >= 0) ::unlink(name);
  return fd;
}

std::string ReadBack(int fd) {
  std::string text;
  // The child's dup2'd descriptor shares this offset, which its writes left at the end, so rewind
  // first.
  if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return text;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}
#endif

}  // namespace

// Under /tmp on POSIX; on Windows in the user's temporary folder, named in Windows form.
TestFolder::TestFolder(const std::string& prefix) : saved_(std::filesystem::current_path()) {
#ifdef _WIN32
  // Tries up to 100 random suffixes of at most six digits; create_directory returns false for one
  // that exists, and any error ends the loop with path_ empty.
  std::random_device random;
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  for (int attempt = 0; attempt < 100 && !error; ++attempt) {
    std::filesystem::path candidate = temp / (prefix + "-" + std::to_string(random() % 1000000));
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
  }
#else
  std::string name = "/tmp/" + prefix + "-XXXXXX";
  // mkdtemp fills in the XXXXXX inside name itself; on failure path_ stays empty.
  if (::mkdtemp(name.data()) != nullptr) path_ = name;
#endif
}

TestFolder::~TestFolder() {
  std::error_code ignored;
  // Restored first, so the process no longer stands inside the folder that is about to be removed.
  std::filesystem::current_path(saved_, ignored);
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

// Spelled out rather than taken from the platform layer, so that tests which do not link it
// can use this too; on POSIX the folder is absolute, which is drive Z:.
std::string TestFolder::Win(const std::string& name) const {
#ifdef _WIN32
  std::string path = path_;
#else
  // "/tmp/pravex-test-ab12cd" becomes "Z:\tmp\pravex-test-ab12cd" after the slashes are turned.
  std::string path = "Z:" + path_;
#endif
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  // Only the folder part is converted, so name should already use backslashes.
  return name.empty() ? path : path + "\\" + name;
}

void TestFolder::Write(const std::string& name, const std::string& contents) const {
  std::error_code ignored;
  // Errors are ignored; a failed folder shows up as a failed write below.
  std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path(), ignored);
  // The temporary stream is flushed and closed at the end of this statement.
  std::ofstream(Path(name), std::ios::binary) << contents;
}

std::string TestFolder::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TestFolder::Exists(const std::string& name) const {
  std::error_code ignored;
  return std::filesystem::exists(Path(name), ignored);
}

bool SetWriteTime(const std::string& path, int64_t seconds, int64_t nanoseconds) {
#ifdef _WIN32
  // 100-nanosecond steps since 1601.
  const int64_t ticks = (seconds + 11644473600LL) * 10000000LL + nanoseconds / 100;
  // FILETIME holds the tick count split into low and high 32-bit halves.
  FILETIME time = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  // FILE_FLAG_BACKUP_SEMANTICS lets folders be opened as well as files.
  HANDLE file = ::CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The null creation and access times leave those untouched.
  bool set = ::SetFileTime(file, nullptr, nullptr, &time) != 0;
  ::CloseHandle(file);
  return set;
#else
  // The first entry is the access time, left alone by UTIME_OMIT; the second is the write time.
  struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), static_cast<long>(nanoseconds)}};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
#endif
}

bool MakeFolderLink(const std::string& target, const std::string& link) {
  std::error_code error;
  // The error_code overload reports failure instead of throwing.
  std::filesystem::create_directory_symlink(target, link, error);
  return !error;
}

#ifdef _WIN32
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& folder, bool merge_error) {
  std::wstring line = Quoted(Wide(program));
  for (const std::string& arg : args) line += L" " + Quoted(Wide(arg));
  HANDLE out = CaptureFile();
  // When merged, there is no second file, and standard error shares out.
  HANDLE err = merge_error ? INVALID_HANDLE_VALUE : CaptureFile();
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = out;
  startup.hStdError = merge_error ? out : err;
  PROCESS_INFORMATION process = {};
  std::wstring work = Wide(folder);
  RunResult result;
  // The process is started only if the capture files opened; otherwise exit_code stays -1 and the
  // reads below give empty text.
  if (out != INVALID_HANDLE_VALUE && (merge_error || err != INVALID_HANDLE_VALUE) &&
      ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       work.empty() ? nullptr : work.c_str(), &startup, &process)) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code)) result.exit_code = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  result.out = ReadBack(out);
  // ReadBack of an invalid handle gives empty text, which makes err empty when merged.
  result.err = ReadBack(err);
  if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
  if (err != INVALID_HANDLE_VALUE) ::CloseHandle(err);
  return result;
}
#else
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& folder, bool merge_error) {
  // The program becomes argv[0]; words is not resized after this, so the data() pointers stay
  // valid.
  std::vector<std::string> words = args;
  words.insert(words.begin(), program);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int out = CaptureFile();
  int err = merge_error ? -1 : CaptureFile();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A non-standard extension; without a folder the child starts in the current one.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  // Descriptors 1 and 2 may both point at out, and then the child's writes interleave in one file.
  posix_spawn_file_actions_adddup2(&actions, merge_error ? out : err, 2);
  RunResult result;
  pid_t pid;
  if (out >= 0 && (merge_error || err >= 0) &&
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    // Retried when a signal interrupts the wait, so status comes from the child's real end.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal gives -1, as does one that never started.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = ReadBack(out);
  result.err = ReadBack(err);
  if (out >= 0) ::close(out);
  if (err >= 0) ::close(err);
  return result;
}
#endif

std::string PravexCommand() {
  const char* build = std::getenv("PRAVEX_BUILD_DIR");
  // Without the variable this is "./host/pravex", relative to the current folder.
  return std::string(build ? build : ".") + "/host/pravex";
}

ExampleCopy::ExampleCopy(const std::string& example, const std::string& prefix)
    : folder_(prefix) {
  const char* source = std::getenv("PRAVEX_SOURCE_DIR");
  // Leaves ok_ false when the source tree is unknown or the scratch folder was not made.
  if (source == nullptr || folder_.posix().empty()) return;
  std::error_code error;
  std::filesystem::copy(std::filesystem::path(source) / "examples" / example, folder_.posix(),
                        std::filesystem::copy_options::recursive, error);
  ok_ = !error;
}

RunResult ExampleCopy::Pravex(const std::vector<std::string>& args) const {
  // Standard error stays separate from out.
  return RunProgram(PravexCommand(), args, folder_.posix());
}

}  // namespace test_support

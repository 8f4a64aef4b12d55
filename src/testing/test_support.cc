#include "testing/test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace test_support {
namespace {

// An anonymous file for a child's output: read back after the child ended, so a chatty
// program can never block on a full pipe.
int CaptureFile() {
  char name[] = "/tmp/pravex-output-XXXXXX";
  int fd = ::mkstemp(name);
  if (fd >= 0) ::unlink(name);
  return fd;
}

std::string ReadBack(int fd) {
  std::string text;
  if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return text;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

}  // namespace

TestFolder::TestFolder(const std::string& prefix) : saved_(std::filesystem::current_path()) {
  std::string name = "/tmp/" + prefix + "-XXXXXX";
  if (::mkdtemp(name.data()) != nullptr) path_ = name;
}

TestFolder::~TestFolder() {
  std::error_code ignored;
  std::filesystem::current_path(saved_, ignored);
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

// Spelled out rather than taken from the platform layer, so that tests which do not link it
// can use this too; the folder is absolute, which is drive Z:.
std::string TestFolder::Win(const std::string& name) const {
  std::string path = "Z:" + path_;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return name.empty() ? path : path + "\\" + name;
}

void TestFolder::Write(const std::string& name, const std::string& contents) const {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path(), ignored);
  std::ofstream(Path(name), std::ios::binary) << contents;
}

std::string TestFolder::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TestFolder::Exists(const std::string& name) const {
  return ::access(Path(name).c_str(), F_OK) == 0;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& folder, bool merge_error) {
  std::vector<std::string> words = args;
  words.insert(words.begin(), program);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int out = CaptureFile();
  int err = merge_error ? -1 : CaptureFile();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, merge_error ? out : err, 2);
  RunResult result;
  pid_t pid;
  if (out >= 0 && (merge_error || err >= 0) &&
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = ReadBack(out);
  result.err = ReadBack(err);
  if (out >= 0) ::close(out);
  if (err >= 0) ::close(err);
  return result;
}

std::string PravexCommand() {
  const char* build = std::getenv("PRAVEX_BUILD_DIR");
  return std::string(build ? build : ".") + "/host/pravex";
}

}  // namespace test_support

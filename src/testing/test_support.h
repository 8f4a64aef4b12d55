// What the tests of several folders share: a scratch folder that cleans up after itself, and
// starting a program (the pravex command above all) with its output captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// A folder under /tmp, removed with everything in it at the end; the process's current
// folder is restored too, since some tests change it.
class TestFolder {
 public:
  explicit TestFolder(const std::string& prefix = "pravex-test");
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // Empty when the folder could not be made.
  const std::string& posix() const { return path_; }
  // The POSIX path of a name inside the folder ("a/b.c").
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  // The Windows form of a name inside the folder ("a\b.c").
  std::string Win(const std::string& name = "") const;
  // Missing folders on the way are made.
  void Write(const std::string& name, const std::string& contents) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::filesystem::path saved_;
  std::string path_;
};

struct RunResult {
  int exit_code = -1;  // -1 when it could not start or did not exit normally
  std::string out;
  std::string err;     // empty when merged into out
};

// Starts `program` with `args` in `folder` (empty: the current one), standard input from
// /dev/null, and waits for it. With merge_error standard error goes into out as it comes.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& folder = "", bool merge_error = false);

// The pravex command of the build tree ($PRAVEX_BUILD_DIR/host/pravex).
std::string PravexCommand();

}  // namespace test_support

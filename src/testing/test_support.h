// What the tests of several folders share: a scratch folder that cleans up after itself, and
// starting a program (the pravex command above all) with its output captured.
#pragma once

#include <cstdint>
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

// Sets the file's last write time to `seconds` since the epoch plus `nanoseconds`, as finely
// as the system keeps it (the C++ library's own call keeps only whole seconds on Windows).
bool SetWriteTime(const std::string& path, int64_t seconds, int64_t nanoseconds = 0);

// A symbolic link at `link` to the folder `target` (POSIX paths of the test folder); false
// where the system refuses: Windows makes them only with a privilege.
bool MakeFolderLink(const std::string& target, const std::string& link);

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

// A scratch copy of one of examples/ (found through $PRAVEX_SOURCE_DIR) for the pravex command
// to work on, as a user's own project folder.
class ExampleCopy {
 public:
  ExampleCopy(const std::string& example, const std::string& prefix);
  // False when the source tree is unknown or the copy failed.
  bool ok() const { return ok_; }
  TestFolder& folder() { return folder_; }
  // pravex with `args`, started in the copy.
  RunResult Pravex(const std::vector<std::string>& args) const;

 private:
  TestFolder folder_;
  bool ok_ = false;
};

// Arguments are typed in the terminal's encoding, UTF-8 here; plain literals would be GBK.
inline std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace test_support

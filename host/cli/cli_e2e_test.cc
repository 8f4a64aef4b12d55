// Builds a small 8051 project with the real SDCC tools through the pravex command.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

struct Result {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class CliBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/pravex-build-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    folder_ = folder;
    const char* build = std::getenv("PRAVEX_BUILD_DIR");
    pravex_ = std::string(build ? build : ".") + "/host/pravex";
    ::mkdir((folder_ + "/src").c_str(), 0755);
    Write("src/util.h", "unsigned char add(unsigned char a, unsigned char b);\n");
    Write("src/util.c",
          "#include \"util.h\"\n"
          "unsigned char add(unsigned char a, unsigned char b) { return a + b; }\n");
    Write("src/main.c",
          "#include <8052.h>\n#include \"util.h\"\n"
          "void main(void) { P1 = add(1, 2); while (1) ; }\n");
    Write("src/boot.asm",
          "\t.module boot\n\t.globl _twice\n\t.area CSEG (CODE)\n_twice:\n\tnop\n\tret\n");
  }
  void TearDown() override {
    std::string command = "rm -rf " + folder_;
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  Result Pravex(std::vector<std::string> args) {
    args.insert(args.begin(), pravex_);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string out = folder_ + "/.out", err = folder_ + "/.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    Result result;
    if (posix_spawn(&pid, pravex_.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = Read(".out");
    result.err = Read(".err");
    return result;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void Write(const std::string& name, const std::string& contents) {
    std::ofstream(folder_ + "/" + name, std::ios::binary) << contents;
  }
  bool Exists(const std::string& name) { return ::access((folder_ + "/" + name).c_str(), F_OK) == 0; }
  // Marks a file as changed without waiting for the clock to move on.
  void TouchLater(const std::string& name) {
    time_t later = std::time(nullptr) + 60;
    utimbuf times{later, later};
    ::utime((folder_ + "/" + name).c_str(), &times);
  }

  std::string folder_;
  std::string pravex_;
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(CliBuildTest, BuildsOnlyWhatChangedAndReportsFailures) {
  ASSERT_EQ(Pravex({"new", "demo.prj"}).exit_code, 0);
  ASSERT_EQ(Pravex({"add", "demo.prj", "src/main.c", "src/util.c", "src/boot.asm", "src/util.h"}).exit_code, 0);

  Result first = Pravex({"build", "demo.prj"});
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  EXPECT_TRUE(Contains(first.out, "Compiling main.c...")) << first.out;
  EXPECT_TRUE(Contains(first.out, "Compiling util.c..."));
  EXPECT_TRUE(Contains(first.out, "Assembling .\\src\\boot.asm...") || Contains(first.out, "Assembling"));
  EXPECT_TRUE(Contains(first.out, "demo.hex created - 0 error(s), 0 warning(s)"));
  EXPECT_FALSE(Contains(first.out, "\r"));
  EXPECT_TRUE(Exists("Debug/demo.hex"));
  EXPECT_TRUE(Exists("Debug/main.rel"));
  EXPECT_TRUE(Exists("Debug/boot.rel"));

  Result again = Pravex({"build", "demo.prj"});
  ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
  EXPECT_FALSE(Contains(again.out, "Compiling")) << again.out;
  EXPECT_FALSE(Contains(again.out, "Linking")) << again.out;

  // Both sources include util.h; the headers learnt in the first run were kept in the project.
  TouchLater("src/util.h");
  Result header = Pravex({"build", "demo.prj"});
  ASSERT_EQ(header.exit_code, 0) << header.out << header.err;
  EXPECT_TRUE(Contains(header.out, "Compiling main.c...")) << header.out;
  EXPECT_TRUE(Contains(header.out, "Compiling util.c..."));
  EXPECT_TRUE(Contains(header.out, "Linking"));

  Result compile = Pravex({"compile", "demo.prj", "src/main.c"});
  EXPECT_EQ(compile.exit_code, 0) << compile.out << compile.err;

  Write("src/util.c", "#include \"util.h\"\nunsigned char add(unsigned char a) { return b; }\n");
  TouchLater("src/util.c");
  std::string project = Read("demo.prj");
  Result broken = Pravex({"build", "demo.prj"});
  EXPECT_NE(broken.exit_code, 0);
  EXPECT_EQ(broken.err, "pravex: build failed\n");
  EXPECT_TRUE(Contains(broken.out, "error")) << broken.out;
  EXPECT_TRUE(Contains(broken.out, "Target not created")) << broken.out;

  Result cleaned = Pravex({"clean", "demo.prj"});
  EXPECT_EQ(cleaned.exit_code, 0) << cleaned.err;
  EXPECT_FALSE(Exists("Debug/main.rel"));
}

}  // namespace

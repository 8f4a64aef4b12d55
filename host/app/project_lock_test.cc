/*
 * Runs ProjectLock against real files: a second holder reached through a linked folder, a waiter
 * handed the lock after the holder deletes its file, and a forked holder killed mid-hold. It also
 * covers a lock file that cannot be created.
 */
#include "host/app/project_lock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace {

TEST(ProjectLock, OneHolderAtATimeAndTheSystemFreesItWhenTheHolderDies) {
  test_support::TestFolder folder{"pravex-lock"};
  ASSERT_FALSE(folder.posix().empty());
  folder.Write("real/demo.prj", "x");
  ASSERT_EQ(::symlink(folder.Path("real").c_str(), folder.Path("link").c_str()), 0);
  std::string project = folder.Path("real/demo.prj");
  std::string error;

  host::ProjectLock first, second;
  ASSERT_TRUE(first.Acquire(project, &error)) << error;
  EXPECT_TRUE(folder.Exists("real/demo.prj.lock"));
  // Another name of the same file meets the same lock.
  EXPECT_FALSE(second.TryAcquire(folder.Path("link/demo.prj"), &error));
  EXPECT_TRUE(error.empty()) << error;

  // A waiter gets the lock once the holder lets go, even though the holder deletes the lock
  // file as it does.
  bool waited = false;
  // The callback runs before the blocking wait. Releasing here deletes the file the waiter opened,
  // so Lock has to reopen the new file.
  ASSERT_TRUE(second.Acquire(project, &error, [&] {
    waited = true;
    first.Release();
  })) << error;
  EXPECT_TRUE(waited);
  second.Release();
  EXPECT_FALSE(folder.Exists("real/demo.prj.lock"));

  int ready[2];
  // The pipe tells the parent that the child holds the lock, so the first TryAcquire cannot run
  // too early.
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    host::ProjectLock held;
    std::string ignored;
    if (held.Acquire(project, &ignored)) (void)!::write(ready[1], "1", 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_FALSE(first.TryAcquire(project, &error));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(first.TryAcquire(project, &error)) << error;
  ::close(ready[0]);
  ::close(ready[1]);

  // The folder does not exist, so open fails.
  EXPECT_FALSE(second.Acquire(folder.Path("no/such/demo.prj"), &error));
  EXPECT_NE(error.find("cannot lock"), std::string::npos) << error;
}

}  // namespace

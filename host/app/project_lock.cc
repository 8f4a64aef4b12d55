#include "host/app/project_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/app/project_file.h"

namespace host {

std::string ProjectLock::LockPathOf(const std::string& project) {
  std::string file = FileBehindLinks(project);
  size_t slash = file.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  // A linked folder leads to the same lock as the real one.
  if (char* real = ::realpath(folder.c_str(), nullptr)) {
    folder = real;
    std::free(real);
  }
  return (folder == "/" ? "" : folder) + "/" + name + ".lock";
}

bool ProjectLock::Acquire(const std::string& project, std::string* error,
                          const std::function<void()>& waiting) {
  return Lock(project, true, error, waiting);
}

bool ProjectLock::TryAcquire(const std::string& project, std::string* error) {
  return Lock(project, false, error, nullptr);
}

bool ProjectLock::Lock(const std::string& project, bool wait, std::string* error,
                       const std::function<void()>& waiting) {
  Release();
  std::string path = LockPathOf(project);
  bool told = false;
  for (;;) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      *error = "cannot lock " + project + " (" + path + "): " + std::strerror(errno);
      return false;
    }
    int got = ::flock(fd, LOCK_EX | LOCK_NB);
    if (got != 0 && errno == EWOULDBLOCK) {
      if (!wait) {
        ::close(fd);
        return false;
      }
      if (!told && waiting) waiting();
      told = true;
      while ((got = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
      }
    }
    if (got != 0) {
      *error = "cannot lock " + project + " (" + path + "): " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    // The holder before us deletes the file as it lets go; a lock on a file that no longer
    // has the name locks nothing, so start again on the new one.
    struct stat locked, named;
    if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
        locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
      fd_ = fd;
      path_ = path;
      return true;
    }
    ::close(fd);
  }
}

void ProjectLock::Release() {
  if (fd_ < 0) return;
  // Deleted while still locked, so nobody takes a lock on it in between.
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace host

// One pravex at a time per project: a lock file beside the project file, locked with flock so
// that the system releases it when the process ends, however it ends.
#pragma once

#include <functional>
#include <string>

namespace host {

class ProjectLock {
 public:
  ProjectLock() = default;
  ~ProjectLock() { Release(); }
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;

  // Locks the project file at `project` (POSIX path; it need not exist yet). When another
  // process holds the lock, `waiting` is called once and the lock is awaited. False with a
  // one-line reason when the lock file cannot be made.
  bool Acquire(const std::string& project, std::string* error,
               const std::function<void()>& waiting = nullptr);
  // Locks only when nobody else holds the lock; false (and no error) when somebody does.
  bool TryAcquire(const std::string& project, std::string* error);
  void Release();
  bool held() const { return fd_ >= 0; }
  // "demo.prj.lock" beside the file the project's links end in, so every name of one project
  // file shares one lock.
  static std::string LockPathOf(const std::string& project);

 private:
  bool Lock(const std::string& project, bool wait, std::string* error,
            const std::function<void()>& waiting);
  int fd_ = -1;
  std::string path_;
};

}  // namespace host

// Runs the build's commands, up to a number at once, each on a thread of its own. Only the
// calling thread talks to the plug-in: it starts jobs and receives them back finished, in the
// order it started them, so each tool's output is shown whole and in a stable order.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "os/process.h"

namespace make {

struct Job {
  std::string command;
  std::string folder;  // where it runs (Windows form), the current folder when it was handed out
  std::string target;         // the file it makes; "" when none is known
  bool check_target = false;  // whether the target must be there, not empty, when it ends
  // Set by the runner:
  os::ProcessResult result;
  bool failed = false;
  std::string failure;  // the error line the tool did not write itself ("" when none)
};

class JobRunner {
 public:
  // `finish` is called on the calling thread for each job, in start order.
  JobRunner(int max_running, double timeout_seconds, std::function<void(Job&)> finish);
  ~JobRunner();  // waits for every job
  JobRunner(const JobRunner&) = delete;
  JobRunner& operator=(const JobRunner&) = delete;

  // Blocks until fewer than the maximum run; finishes what is done meanwhile.
  void WaitForSlot();
  void Start(std::unique_ptr<Job> job);
  void WaitAll();
  // Whether a job has failed, also one not yet finished: no new work after that.
  bool AnyFailed();

 private:
  struct Entry {
    std::unique_ptr<Job> job;
    std::thread thread;
    bool done = false;
  };
  void FinishReady(std::unique_lock<std::mutex>& lock);
  void Run(Entry* entry);

  const int max_running_;
  const double timeout_seconds_;
  std::function<void(Job&)> finish_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<Entry>> entries_;
  int running_ = 0;
  bool any_failed_ = false;
};

// Judges a finished run: a program that could not start, was stopped, ended with a status
// other than 0, or left its target missing or empty has failed.
void JudgeJob(Job* job);

}  // namespace make

/*
 * Runs each Job's command on a thread of its own, judges the result and hands finished jobs back
 * to the calling thread in start order. Start counts the job as running and queues it; its thread
 * runs the process, then marks it done, lowers running_ and signals changed_ under mutex_.
 * WaitForSlot and WaitAll take done entries only from the front of the queue, then join the thread
 * and call finish_ with the lock released. A job that ends early therefore waits behind an earlier
 * one still running.
 */
#include "host/make/job_runner.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "os/file_system.h"
#include "os/paths.h"

namespace make {
namespace {

// The base name of the first argument, used in error lines; an empty command gives "the tool".
std::string ProgramName(const std::string& command) {
  std::vector<std::string> args = os::SplitCommandLine(command);
  if (args.empty()) return "the tool";
  const std::string& program = args.front();
  size_t slash = os::LastSeparator(program);
  return slash == std::string::npos ? program : program.substr(slash + 1);
}

// Whether the plug-in counts an error in the output already: it looks for the word in any
// letter case.
bool MentionsError(const std::string& output) {
  std::string lower;
  lower.reserve(output.size());
  // Converting through unsigned char keeps tolower defined for bytes above 127.
  for (char c : output) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("error") != std::string::npos;
}

}  // namespace

void JudgeJob(Job* job) {
  const os::ProcessResult& result = job->result;
  const std::string program = ProgramName(job->command);
  // Failed until a branch proves otherwise; only the last branch clears it.
  job->failed = true;
  // Cancel and time-out are checked before the exit code, since a stopped process still leaves
  // some exit code.
  if (result.cancelled) {
    job->failure = "error: " + program + " was stopped: the build was cancelled";
  } else if (result.timed_out) {
    job->failure = "error: " + program + " ran too long and was stopped";
  } else if (!result.started) {
    std::vector<std::string> args = os::SplitCommandLine(job->command);
    // Names the whole first argument, not the base name, so the path that could not start is
    // visible.
    job->failure = "error: cannot start " + (args.empty() ? program : args.front());
  } else if (result.exit_code > 128 || result.exit_code < 0) {
    job->failure = "error: " + program + " was killed" +
                   (result.exit_code > 128 ? " by signal " + std::to_string(result.exit_code - 128)
                                           : std::string());
  } else if (result.exit_code != 0) {
    // When the tool's output already contains "error", the job still fails but gets no extra line.
    job->failure = MentionsError(result.output)
                       ? std::string()
                       : "error: " + program + " ended with exit code " +
                             std::to_string(result.exit_code);
  } else if (job->check_target && os::RealFileSystem().Size(job->target) <= 0) {
    // A full disk can leave an empty object behind a tool that says all went well.
    job->failure = "error: " + program + " did not write " + job->target;
  } else {
    job->failed = false;
  }
}

// A maximum below 1 becomes 1.
JobRunner::JobRunner(int max_running, double timeout_seconds, std::function<void(Job&)> finish)
    : max_running_(max_running < 1 ? 1 : max_running),
      timeout_seconds_(timeout_seconds),
      finish_(std::move(finish)) {}

// Waiting here means no thread outlives the runner, and finish_ is called for every job.
JobRunner::~JobRunner() { WaitAll(); }

void JobRunner::Run(Entry* entry) {
  Job& job = *entry->job;
  // The process runs without the lock; only the bookkeeping below takes it.
  job.result = os::RunProcess(job.command, job.folder, timeout_seconds_);
  JudgeJob(&job);
  std::lock_guard<std::mutex> lock(mutex_);
  entry->done = true;
  --running_;
  // Set when the job ends, before finish_ sees it, so AnyFailed also reports jobs not yet handed
  // back.
  if (job.failed) any_failed_ = true;
  changed_.notify_all();
}

void JobRunner::FinishReady(std::unique_lock<std::mutex>& lock) {
  // Only the front is taken, which keeps start order.
  while (!entries_.empty() && entries_.front()->done) {
    std::unique_ptr<Entry> entry = std::move(entries_.front());
    entries_.pop_front();
    // The entry is already off the queue, so no other call handles it. Unlocking lets other jobs
    // report in during the join and finish_.
    lock.unlock();
    entry->thread.join();
    finish_(*entry->job);
    lock.lock();
  }
}

void JobRunner::WaitForSlot() {
  std::unique_lock<std::mutex> lock(mutex_);
  FinishReady(lock);
  // The loop covers spurious wake-ups. Slots count running_, so a job that is done but not yet
  // handed back frees its slot.
  while (running_ >= max_running_) {
    changed_.wait(lock);
    FinishReady(lock);
  }
}

void JobRunner::Start(std::unique_ptr<Job> job) {
  auto entry = std::make_unique<Entry>();
  entry->job = std::move(job);
  // The Entry stays owned by entries_ until FinishReady joins its thread, so raw stays valid for
  // Run.
  Entry* raw = entry.get();
  std::lock_guard<std::mutex> lock(mutex_);
  ++running_;
  entries_.push_back(std::move(entry));
  // thread is assigned under the lock, and Run takes the lock before marking done. FinishReady
  // therefore cannot join before the thread object is set.
  raw->thread = std::thread([this, raw] { Run(raw); });
}

void JobRunner::WaitAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  FinishReady(lock);
  // Returns only when every job has been handed back.
  while (!entries_.empty()) {
    changed_.wait(lock);
    FinishReady(lock);
  }
}

bool JobRunner::AnyFailed() {
  // Worker threads write any_failed_, so reading it needs the lock.
  std::lock_guard<std::mutex> lock(mutex_);
  return any_failed_;
}

}  // namespace make

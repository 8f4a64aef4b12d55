/*
 * Builds s51's command line and runs it as a child process, streaming its UART through a pipe to
 * standard output until the simulator ends or the timeout passes. The child reads its console from
 * a pipe the parent holds open and silent, and gets /dev/null for standard output and error and
 * the UART pipe's write end as fd 3. It runs in its own process group, so a timeout can kill it
 * together with its children. The parent closes its copies of the child's pipe ends right after
 * spawning; a read of 0 bytes then means every writer has gone.
 */
#include "host/cli/simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace cli {
namespace {

// Monotonic seconds, so a change of the wall clock neither shortens nor extends the timeout.
double Now() {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

std::vector<std::string> SimulatorArguments(const SimulatorRun& run, const std::string& uart_path) {
  char clock[64];
  // "%g" drops trailing zeros: 11.0592 gives "11.0592M" and 12 gives "12M".
  std::snprintf(clock, sizeof clock, "%gM", run.clock_mhz);
  return {run.simulator, "-t", run.cpu, "-X", clock, "-I", "if=xram[0xffff]",
          "-S", "out=" + uart_path, "-G", run.hex};
}

std::string SimulatorCpuType(const std::string& device_name) {
  std::string upper;
  // The name is uppercased so markers match either case.
  for (char c : device_name) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  struct Family {
    const char* marker;
    const char* cpu;
  };
  // Most specific first: a DS390 is no 8052, an 89C52 is.
  static const Family families[] = {
      {"DS390", "DS390"}, {"DS80C390", "DS390"}, {"DS400", "DS390F"}, {"XC88", "XC88X"},
      {"C521", "C521"},   {"517", "517"},        {"515", "515"},      {"89C51R", "C52"},
      {"251", "251"},     {"52", "C52"},          {"54", "C52"},       {"58", "C52"},
      {"51", "C51"},      {"31", "51"},           {"32", "52"},
  };
  // The first marker contained anywhere in the name wins. "AT89C52" first matches "52" and gives
  // C52; "AT89C2051" contains none of the earlier markers and matches "51", giving C51.
  for (const Family& family : families) {
    if (upper.find(family.marker) != std::string::npos) return family.cpu;
  }
  // Used when no marker appears in the name.
  return "8052";
}

SimulatorResult RunInSimulator(const SimulatorRun& run) {
  SimulatorResult result;
  int uart[2];
  // On failure the result keeps started false, so the caller can tell a run that never began.
  if (::pipe2(uart, O_CLOEXEC) != 0) return result;
  // s51 quits when its console reads the end of its input, long before a program is done;
  // its input stays open, and silent, until the run ends.
  int console[2];
  if (::pipe2(console, O_CLOEXEC) != 0) {
    ::close(uart[0]);
    ::close(uart[1]);
    return result;
  }
  // The simulator writes its UART to the pipe as fd 3; everything else of it is silenced.
  std::vector<std::string> arguments = SimulatorArguments(run, "/dev/fd/3");
  std::vector<char*> argv;
  // The argv pointers point into arguments, which stays alive until after the spawn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, console[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, uart[1], 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A group id of 0 makes the child lead a new group numbered by its own pid, which kill(-pid)
  // later addresses.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  // Searches PATH for the simulator program; a nonzero return is an error number, not -1.
  int failed = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(uart[1]);
  ::close(console[0]);
  if (failed != 0) {
    ::close(uart[0]);
    ::close(console[1]);
    return result;
  }
  result.started = true;

  // The deadline is fixed once, so time spent writing output counts against the timeout.
  double deadline = Now() + run.timeout_seconds;
  bool open = true;
  while (open) {
    double left = deadline - Now();
    if (left <= 0) {
      result.timed_out = true;
      break;
    }
    pollfd wanted{uart[0], POLLIN, 0};
    // The +1 ms keeps a remainder under one millisecond from becoming a zero timeout and a busy
    // loop: 0.0004 s left becomes 1 ms.
    int ready = ::poll(&wanted, 1, static_cast<int>(left * 1000) + 1);
    // An interrupted poll is retried; any other error ends the loop without marking a timeout.
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    char buffer[4096];
    ssize_t n = ::read(uart[0], buffer, sizeof buffer);
    // A read of 0 means the simulator closed fd 3, usually because it exited.
    if (n <= 0) {
      open = false;  // the simulator ended
      break;
    }
    std::fwrite(buffer, 1, static_cast<size_t>(n), stdout);
    std::fflush(stdout);
  }
  ::close(uart[0]);
  ::close(console[1]);
  // Only a timed-out run is killed. The whole group goes, so children the simulator started do not
  // outlive it.
  if (result.timed_out) ::kill(-pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // exit_code stays -1 when the simulator was ended by a signal, including the SIGKILL above.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

}  // namespace cli

// What the pravex command adds to a build run: the make library's job count and time limit,
// and stopping the build on SIGINT or SIGTERM.
#pragma once

namespace cli {

class BuildControl {
 public:
  // Call once the plug-in (and with it the make library) is loaded. jobs 0: one per core;
  // timeout_seconds 0: no limit.
  BuildControl(int jobs, int timeout_seconds);
  ~BuildControl();  // the signals' earlier handling comes back
  BuildControl(const BuildControl&) = delete;
  BuildControl& operator=(const BuildControl&) = delete;

  // Whether a signal stopped the build: the running tools were stopped with everything they
  // started, their half-written files removed, and the project must not be saved.
  static bool Interrupted();
};

}  // namespace cli

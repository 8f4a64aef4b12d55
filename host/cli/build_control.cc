#include "host/cli/build_control.h"

#include <dlfcn.h>
#include <signal.h>

#include <atomic>
#include <string>

#include "host/app/host_session.h"
#include "os/process.h"

namespace cli {
namespace {

volatile sig_atomic_t g_interrupted = 0;
void (*g_cancel_make)() = nullptr;
struct sigaction g_previous[2];
constexpr int kSignals[2] = {SIGINT, SIGTERM};

// Only flags are set here; the threads that wait for the tools see them within moments and
// stop the tools' process groups. A second signal ends pravex at once (the handler resets).
void OnSignal(int) {
  g_interrupted = 1;
  os::CancelProcesses();  // the plug-in's own runs (scans, assembler) go through this copy
  if (g_cancel_make != nullptr) g_cancel_make();
}

// The make library the plug-in loaded; it is never loaded a second time here.
void* LoadedMakeLibrary() {
  std::string path = host::FindHostFolder() + "/Build/OrmMake.so";
  return ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
}

}  // namespace

BuildControl::BuildControl(int jobs, int timeout_seconds) {
  g_interrupted = 0;
  os::ResetCancel();
  os::SetProcessTimeout(timeout_seconds);
  if (void* make = LoadedMakeLibrary()) {
    if (auto set_options =
            reinterpret_cast<void (*)(int32_t, int32_t)>(::dlsym(make, "OrmMakeSetOptions"))) {
      set_options(jobs, timeout_seconds);
    }
    g_cancel_make = reinterpret_cast<void (*)()>(::dlsym(make, "OrmMakeCancel"));
    ::dlclose(make);  // only the reference taken above; the plug-in keeps its own
  }
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int i = 0; i < 2; ++i) ::sigaction(kSignals[i], &action, &g_previous[i]);
}

BuildControl::~BuildControl() {
  for (int i = 0; i < 2; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
  g_cancel_make = nullptr;
}

bool BuildControl::Interrupted() { return g_interrupted != 0; }

}  // namespace cli

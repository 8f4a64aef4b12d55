// The "调试" dialog's ids, shared by its template and its page.
#pragma once

namespace res {

struct DebugDialog {
  static constexpr int kTemplateId = 309;
  static constexpr int kSimulator = 1423;
  static constexpr int kEmulator = 1424;
  static constexpr int kSimLoad = 1426;
  static constexpr int kSimRunToMain = 1451;
  static constexpr int kDriver = 1522;
  static constexpr int kDriverSettings = 1523;
  static constexpr int kDriverLoad = 1427;
  static constexpr int kDriverRunToMain = 1452;
};

}  // namespace res

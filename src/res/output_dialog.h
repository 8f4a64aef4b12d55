// The "输出" dialog's ids, shared by its template and its page.
#pragma once

namespace res {

struct OutputDialog {
  static constexpr int kTemplateId = 107;
  static constexpr int kFolder = 1066;
  static constexpr int kName = 1067;
  static constexpr int kChooseFolder = 1068;
  static constexpr int kExecutable = 1023;
  static constexpr int kLibrary = 1069;
  static constexpr int kDebugInfo = 1070;
  static constexpr int kFormat = 1144;
};

}  // namespace res

// The "属性" dialog's ids, shared by its template and its page.
#pragma once

namespace res {

struct FileConfigDialog {
  static constexpr int kTemplateId = 116;
  static constexpr int kPath = 1025;
  static constexpr int kType = 1008;
  static constexpr int kSize = 1027;
  static constexpr int kDate = 1028;
  static constexpr int kIncludeInBuild = 1121;
  static constexpr int kUseOwnSettings = 1122;
  static constexpr int kMemoryLists[3] = {1010, 1011, 1012};
};

}  // namespace res

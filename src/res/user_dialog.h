// The "用户" dialog's ids, shared by its template and its page.
#pragma once

namespace res {

struct UserDialog {
  static constexpr int kTemplateId = 110;
  // The six commands in key order: BfC #1, BfC #2, BfB #1, BfB #2, AfB #1, AfB #2.
  static constexpr int kCommands = 6;
  static constexpr int kCheckIds[kCommands] = {1009, 1011, 1015, 1030, 1033, 1036};
  static constexpr int kEditIds[kCommands] = {1017, 1018, 1028, 1031, 1034, 1037};
  static constexpr int kBrowseIds[kCommands] = {1016, 1019, 1029, 1032, 1035, 1038};
};

}  // namespace res

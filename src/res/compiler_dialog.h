// The "C/C++" dialog's ids, shared by its template and its page.
#pragma once

#include "res/tool_rows.h"

namespace res {

struct CompilerDialog : IncludeRow, MiscRow {
  static constexpr int kTemplateId = 111;
  static constexpr int kDefinitions = 1095;
  static constexpr int kUndefinitions = 1120;
  static constexpr int kStandard = 1008;
  // In the order of the Language list's first nine values.
  static constexpr int kLanguage[9] = {1019, 1103, 1102, 1101, 1015, 1023, 1022, 1036, 1033};
  static constexpr int kGoal = 1025;
  static constexpr int kOptimise[7] = {1026, 1027, 1028, 1032, 1031, 1029, 1030};
  static constexpr int kIncludeButton = 1108;
  static constexpr int kPreview = 1107;
};

}  // namespace res

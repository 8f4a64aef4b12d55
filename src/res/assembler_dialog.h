// The "ASM" dialog's ids, shared by its template and its page.
#pragma once

#include "res/tool_rows.h"

namespace res {

struct AssemblerDialog : IncludeRow, MiscRow {
  static constexpr int kTemplateId = 115;
  static constexpr int kDefinitions = 1095;
  static constexpr int kUndefinitions = 1112;
  static constexpr int kLanguage[4] = {1113, 1016, 1020, 1114};
  static constexpr int kIncludeButton = 1110;
  static constexpr int kPreview = 1006;
};

}  // namespace res

// The include folder list dialog's ids, shared by its template and its dialog class.
#pragma once

namespace res {

struct PathListDialog {
  static constexpr int kTemplateId = 1004;
  static constexpr int kIdCaptionBar = 1110;
  static constexpr int kIdList = 1109;
};

}  // namespace res

// The "列表" dialog's ids, shared by its template and its page.
#pragma once

namespace res {

struct ListingDialog {
  static constexpr int kTemplateId = 109;
  static constexpr int kFolder = 1074;
  static constexpr int kChooseFolder = 1075;
  static constexpr int kAsmListing = 1076;
  static constexpr int kLstFile = 1001;
  static constexpr int kRelFile = 1002;
  static constexpr int kSymFile = 1003;
  static constexpr int kNumberBaseLabel = 1005;
  static constexpr int kNumberBase = 1004;  // hidden; carries Asm field 2
  static constexpr int kCListing = 1078;
  static constexpr int kLinkListing = 1079;
};

}  // namespace res

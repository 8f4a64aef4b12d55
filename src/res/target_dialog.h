// The "目标设备" dialog's ids, shared by its template and its page.
#pragma once

namespace res {

struct TargetDialog {
  static constexpr int kTemplateId = 163;
  static constexpr int kDeviceName = 1242;
  static constexpr int kClock = 1563;
  static constexpr int kDataModel = 1564;
  static constexpr int kVendor = 1129;
  static constexpr int kFamily = 1131;
  static constexpr int kRam = 1133;
  static constexpr int kFlash = 1134;
  // Start and length of code #0..#2, then of data #0..#2.
  static constexpr int kRegionIds[6][2] = {{1011, 1012}, {1573, 1013}, {1574, 1014},
                                           {1016, 1017}, {1578, 1018}, {1579, 1019}};
};

}  // namespace res

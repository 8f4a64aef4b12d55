// Pages that edit the project configuration: target, output, listing, user commands,
// debug, device.
#include "res/debug_dialog.h"
#include "res/device_dialog.h"
#include "res/dialog_template.h"
#include "res/listing_dialog.h"
#include "res/output_dialog.h"
#include "res/target_dialog.h"
#include "res/user_dialog.h"

namespace res {

// Each page builder fills one DialogTemplate with the ids from its header struct, so a page's code
// finds the same ids that were placed here; a control's order in `controls` is its order in the
// built template.
DialogTemplate MakeTargetDialog() {
  using Ids = TargetDialog;
  DialogTemplate d{Ids::kTemplateId, "目标设备", 330, 215, {}};
  // A reference, so each push_back adds to the `controls` of `d`, which the empty braces above
  // started as an empty list.
  auto& c = d.controls;
  c.push_back(Group("基本信息", 7, 4, 316, 62));
  c.push_back(Text(Ids::kDeviceName, "Philips 89c58", 14, 14, 150));
  c.push_back(Text(Ids::kVendor, "生产商:", 14, 26, 150));
  c.push_back(Text(Ids::kFamily, "内核类型:", 14, 38, 150));
  c.push_back(Text(Ids::kRam, "RAM:", 170, 26, 145));
  c.push_back(Text(Ids::kFlash, "Flash:", 170, 38, 145));
  c.push_back(Label("时钟频率(MHz):", 7, 72, 60));
  c.push_back(Edit(Ids::kClock, 70, 72, 60));
  c.push_back(Label("数据存储模式:", 140, 72, 55));
  c.push_back(DropList(Ids::kDataModel, 198, 72, 125,
                       {"小模式：变量位于 DATA", "压缩模式：变量位于PDATA",
                        "大模式：变量位于XDATA"}));
  // Code regions on the left, external data regions on the right, three rows of start and
  // length each.
  struct Box {
    const char* caption;
    int x;
    // Points at a row of TargetDialog::kRegionIds; `ids[i][0]` is row i's start field and
    // `ids[i][1]` its length field.
    const int (*ids)[2];
    const char* labels[3];
  };
  // The code box starts at row 0 of kRegionIds and the data box at row 3, so their three rows
  // cover rows 0..2 and 3..5; for example, data row i = 1 uses {1578, 1018}.
  const Box boxes[2] = {
      {"代码存储器(Code)", 7, &Ids::kRegionIds[0],
       {"代码存储器#0:", "代码存储器#1:", "代码存储器#2:"}},
      {"数据存储器(Xdata)", 168, &Ids::kRegionIds[3],
       {"数据存储器#0:", "数据存储器#1:", "数据存储器#2:"}},
  };
  for (const Box& box : boxes) {
    c.push_back(Group(box.caption, box.x, 90, 155, 70));
    c.push_back(Label("起始:", box.x + 63, 100, 40));
    c.push_back(Label("长度:", box.x + 108, 100, 40));
    for (int i = 0; i < 3; ++i) {
      // Three rows 15 apart, at y 112, 127 and 142, under the start and length headings at y 100.
      int y = 112 + i * 15;
      c.push_back(Label(box.labels[i], box.x + 5, y, 56));
      // Start fields line up under "起始:" at box.x + 63 and length fields under "長度" at box.x +
      // 108, so the headings and fields move together with box.x (7 or 168).
      c.push_back(Edit(box.ids[i][0], box.x + 63, y, 42));
      c.push_back(Edit(box.ids[i][1], box.x + 108, y, 42));
    }
  }
  return d;
}

DialogTemplate MakeOutputDialog() {
  using Ids = OutputDialog;
  DialogTemplate d{Ids::kTemplateId, "输出", 330, 215, {}};
  auto& c = d.controls;
  c.push_back(Group("输出文件", 7, 4, 316, 50));
  c.push_back(Label("目标文件输出文件夹:", 14, 16, 80));
  // Read-only, so the folder can be set only through the kChooseFolder button beside it.
  c.push_back(Edit(Ids::kFolder, 96, 16, 170, kReadOnly));
  c.push_back(Button(Ids::kChooseFolder, "选择…", 270, 15, 46));
  c.push_back(Label("输出文件名:", 14, 34, 80));
  c.push_back(Edit(Ids::kName, 96, 34, 170));
  // kGroup on the first radio and again on the check below keeps kExecutable and kLibrary as one
  // set of two.
  c.push_back(Radio(Ids::kExecutable, "创建可执行文件:%s", 14, 62, 300, kGroup));
  c.push_back(Radio(Ids::kLibrary, "创建库文件:%s", 14, 76, 300));
  c.push_back(Check(Ids::kDebugInfo, "调试信息", 14, 94, 100, kGroup));
  c.push_back(Label("输出文件格式", 14, 110, 60));
  c.push_back(DropList(Ids::kFormat, 76, 110, 120, {"None", "Intel HEX文件(.hex)"}));
  return d;
}

DialogTemplate MakeListingDialog() {
  using Ids = ListingDialog;
  DialogTemplate d{Ids::kTemplateId, "列表", 330, 215, {}};
  auto& c = d.controls;
  c.push_back(Label("列表文件输出文件夹:", 7, 8, 80));
  c.push_back(Edit(Ids::kFolder, 90, 8, 176, kReadOnly));
  c.push_back(Button(Ids::kChooseFolder, "选择…", 270, 7, 46));
  c.push_back(Check(Ids::kAsmListing, "汇编列表(&A):%s", 7, 30, 300));
  c.push_back(Check(Ids::kLstFile, "列表输出文件（LST）", 20, 44, 200));
  c.push_back(Check(Ids::kRelFile, "目标输出文件（REL）", 20, 56, 200));
  c.push_back(Check(Ids::kSymFile, "符号输出文件（SYM）", 20, 68, 200));
  // The number-base label and its combo are both hidden.
  c.push_back(Text(Ids::kNumberBaseLabel, "listing类型", 20, 82, 50, kHidden));
  c.push_back(Combo(Ids::kNumberBase, 74, 82, 100,
                    {"十进制listing", "八进制listing", "十六进制listing"}, kHidden | kSorted));
  // The C and link listing checks start out disabled.
  c.push_back(Check(Ids::kCListing, "&C 编译列表:%s", 7, 100, 300, kDisabled));
  c.push_back(Check(Ids::kLinkListing, "连接列表(&i):%s", 7, 114, 300, kDisabled));
  return d;
}

DialogTemplate MakeUserDialog() {
  using Ids = UserDialog;
  DialogTemplate d{Ids::kTemplateId, "用户", 330, 215, {}};
  auto& c = d.controls;
  const char* const boxes[3] = {"汇编或者编译C/C++文件前", "构建工程之前", "构建工程之后"};
  const char* const rows[2] = {"运行用户程序#1", "运行用户程序#2"};
  for (int b = 0; b < 3; ++b) {
    // Boxes 66 apart at top 4, 70 and 136; inside each, the two rows sit 12 and 36 below the top.
    int top = 4 + b * 66;
    c.push_back(Group(boxes[b], 7, top, 316, 60));
    for (int r = 0; r < 2; ++r) {
      int y = top + 12 + r * 24;
      // Box b and row r give command 0..5 in the order of UserDialog's id arrays; for example, the
      // second program after the build (b = 2, r = 1) is command 5, with check 1036, edit 1037 and
      // browse 1038.
      int command = b * 2 + r;
      c.push_back(Check(Ids::kCheckIds[command], rows[r], 14, y, 120));
      c.push_back(Edit(Ids::kEditIds[command], 14, y + 11, 250));
      c.push_back(Button(Ids::kBrowseIds[command], "选择…", 270, y + 10, 46));
    }
  }
  return d;
}

DialogTemplate MakeDebugDialog() {
  using Ids = DebugDialog;
  DialogTemplate d{Ids::kTemplateId, "调试", 330, 215, {}};
  auto& c = d.controls;
  c.push_back(Radio(Ids::kSimulator, "使用软件仿真", 7, 8, 150, kGroup));
  c.push_back(Radio(Ids::kEmulator, "使用仿真器", 168, 8, 100));
  // The hidden load check carries kGroup, which ends the set of two radios above it.
  c.push_back(Check(Ids::kSimLoad, "启动时加载调试文件", 14, 26, 140, kHidden | kGroup));
  c.push_back(Check(Ids::kSimRunToMain, "运行到 main()", 14, 40, 140));
  // The driver list is given no items here.
  c.push_back(DropList(Ids::kDriver, 168, 24, 100));
  c.push_back(Button(Ids::kDriverSettings, "设置", 272, 23, 44));
  c.push_back(Check(Ids::kDriverLoad, "启动时加载调试文件", 175, 42, 140));
  c.push_back(Check(Ids::kDriverRunToMain, "运行到 main()", 175, 56, 140));
  return d;
}

DialogTemplate MakeDeviceDialog() {
  // The device database's browser window fills the page.
  return DialogTemplate{DeviceDialog::kTemplateId, "选择CPU", 387, 215, {}};
}

}  // namespace res

// Pages that edit the project configuration: target, output, listing, user commands,
// debug, device.
#include "res/dialog_template.h"

namespace res {

DialogTemplate MakeTargetDialog() {
  DialogTemplate d{163, "目标设备", 330, 215, {}};
  auto& c = d.controls;
  c.push_back(Group("基本信息", 7, 4, 316, 62));
  c.push_back(Text(1242, "Philips 89c58", 14, 14, 150));
  c.push_back(Text(1129, "生产商:", 14, 26, 150));
  c.push_back(Text(1131, "内核类型:", 14, 38, 150));
  c.push_back(Text(1133, "RAM:", 170, 26, 145));
  c.push_back(Text(1134, "Flash:", 170, 38, 145));
  c.push_back(Label("时钟频率(MHz):", 7, 72, 60));
  c.push_back(Edit(1563, 70, 72, 60));
  c.push_back(Label("数据存储模式:", 140, 72, 55));
  c.push_back(DropList(1564, 198, 72, 125,
                       {"小模式：变量位于 DATA", "压缩模式：变量位于PDATA",
                        "大模式：变量位于XDATA"}));
  // Code regions on the left, external data regions on the right, three rows of start and
  // length each.
  struct Box {
    const char* caption;
    int x;
    int ids[3][2];
    const char* labels[3];
  };
  const Box boxes[2] = {
      {"代码存储器(Code)", 7, {{1011, 1012}, {1573, 1013}, {1574, 1014}},
       {"代码存储器#0:", "代码存储器#1:", "代码存储器#2:"}},
      {"数据存储器(Xdata)", 168, {{1016, 1017}, {1578, 1018}, {1579, 1019}},
       {"数据存储器#0:", "数据存储器#1:", "数据存储器#2:"}},
  };
  for (const Box& box : boxes) {
    c.push_back(Group(box.caption, box.x, 90, 155, 70));
    c.push_back(Label("起始:", box.x + 63, 100, 40));
    c.push_back(Label("长度:", box.x + 108, 100, 40));
    for (int i = 0; i < 3; ++i) {
      int y = 112 + i * 15;
      c.push_back(Label(box.labels[i], box.x + 5, y, 56));
      c.push_back(Edit(box.ids[i][0], box.x + 63, y, 42));
      c.push_back(Edit(box.ids[i][1], box.x + 108, y, 42));
    }
  }
  return d;
}

DialogTemplate MakeOutputDialog() {
  DialogTemplate d{107, "输出", 330, 215, {}};
  auto& c = d.controls;
  c.push_back(Group("输出文件", 7, 4, 316, 50));
  c.push_back(Label("目标文件输出文件夹:", 14, 16, 80));
  c.push_back(Edit(1066, 96, 16, 170, kReadOnly));
  c.push_back(Button(1068, "选择…", 270, 15, 46));
  c.push_back(Label("输出文件名:", 14, 34, 80));
  c.push_back(Edit(1067, 96, 34, 170));
  c.push_back(Radio(1023, "创建可执行文件:%s", 14, 62, 300, kGroup));
  c.push_back(Radio(1069, "创建库文件:%s", 14, 76, 300));
  c.push_back(Check(1070, "调试信息", 14, 94, 100, kGroup));
  c.push_back(Label("输出文件格式", 14, 110, 60));
  c.push_back(DropList(1144, 76, 110, 120, {"None", "Intel HEX文件(.hex)"}));
  return d;
}

DialogTemplate MakeListingDialog() {
  DialogTemplate d{109, "列表", 330, 215, {}};
  auto& c = d.controls;
  c.push_back(Label("列表文件输出文件夹:", 7, 8, 80));
  c.push_back(Edit(1074, 90, 8, 176, kReadOnly));
  c.push_back(Button(1075, "选择…", 270, 7, 46));
  c.push_back(Check(1076, "汇编列表(&A):%s", 7, 30, 300));
  c.push_back(Check(1001, "列表输出文件（LST）", 20, 44, 200));
  c.push_back(Check(1002, "目标输出文件（REL）", 20, 56, 200));
  c.push_back(Check(1003, "符号输出文件（SYM）", 20, 68, 200));
  c.push_back(Text(1005, "listing类型", 20, 82, 50, kHidden));
  c.push_back(Combo(1004, 74, 82, 100, {"十进制listing", "八进制listing", "十六进制listing"},
                    kHidden | kSorted));
  c.push_back(Check(1078, "&C 编译列表:%s", 7, 100, 300, kDisabled));
  c.push_back(Check(1079, "连接列表(&i):%s", 7, 114, 300, kDisabled));
  return d;
}

DialogTemplate MakeUserDialog() {
  DialogTemplate d{110, "用户", 330, 215, {}};
  auto& c = d.controls;
  struct Row {
    int check, edit, browse;
    const char* text;
  };
  struct Box {
    const char* caption;
    Row rows[2];
  };
  const Box boxes[3] = {
      {"汇编或者编译C/C++文件前",
       {{1009, 1017, 1016, "运行用户程序#1"}, {1011, 1018, 1019, "运行用户程序#2"}}},
      {"构建工程之前",
       {{1015, 1028, 1029, "运行用户程序#1"}, {1030, 1031, 1032, "运行用户程序#2"}}},
      {"构建工程之后",
       {{1033, 1034, 1035, "运行用户程序#1"}, {1036, 1037, 1038, "运行用户程序#2"}}},
  };
  for (int b = 0; b < 3; ++b) {
    int top = 4 + b * 66;
    c.push_back(Group(boxes[b].caption, 7, top, 316, 60));
    for (int r = 0; r < 2; ++r) {
      int y = top + 12 + r * 24;
      const Row& row = boxes[b].rows[r];
      c.push_back(Check(row.check, row.text, 14, y, 120));
      c.push_back(Edit(row.edit, 14, y + 11, 250));
      c.push_back(Button(row.browse, "选择…", 270, y + 10, 46));
    }
  }
  return d;
}

DialogTemplate MakeDebugDialog() {
  DialogTemplate d{309, "调试", 330, 215, {}};
  auto& c = d.controls;
  c.push_back(Radio(1423, "使用软件仿真", 7, 8, 150, kGroup));
  c.push_back(Radio(1424, "使用仿真器", 168, 8, 100));
  c.push_back(Check(1426, "启动时加载调试文件", 14, 26, 140, kHidden | kGroup));
  c.push_back(Check(1451, "运行到 main()", 14, 40, 140));
  c.push_back(DropList(1522, 168, 24, 100));
  c.push_back(Button(1523, "设置", 272, 23, 44));
  c.push_back(Check(1427, "启动时加载调试文件", 175, 42, 140));
  c.push_back(Check(1452, "运行到 main()", 175, 56, 140));
  return d;
}

DialogTemplate MakeDeviceDialog() {
  // The device database's browser window fills the page.
  return DialogTemplate{1002, "选择CPU", 387, 215, {}};
}

}  // namespace res

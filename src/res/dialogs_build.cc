// Pages that edit tool settings at project, group and file level: compiler, assembler,
// linker, file properties.
#include "res/assembler_dialog.h"
#include "res/compiler_dialog.h"
#include "res/dialog_template.h"
#include "res/file_config_dialog.h"
#include "res/linker_dialog.h"
#include "res/path_list_dialog.h"

namespace res {

namespace {

// The include folder row: the read-only list and the button that opens the path list.
void AddIncludeRow(std::vector<ControlTemplate>& c, int y, int button_id) {
  // The label spans 7..43, the edit 45..295 and the button 298..323. The button is 14 high against
  // the edit's 12, so starting it at y-1 centres it (y-1..y+13 around y..y+12).
  c.push_back(Label("包含路径", 7, y, 36));
  // The list is read-only here because it is edited in the path list dialog that the button opens.
  // Every dialog with this row shares the IncludeRow id.
  c.push_back(Edit(IncludeRow::kInclude, 45, y, 250, kReadOnly));
  c.push_back(Button(button_id, "…", 298, y - 1, 25));
}

// Further switches, then the read-only preview of the switches the tool gets.
void AddMiscAndPreview(std::vector<ControlTemplate>& c, int y, const char* preview_label,
                       int preview_id, int preview_height) {
  c.push_back(Label("其它控制", 7, y, 36));
  c.push_back(Edit(MiscRow::kMisc, 45, y, 278));
  c.push_back(Label(preview_label, 7, y + 16, 60));
  // With the compiler's y of 148, the label sits at 164 and the preview spans 175..209, inside the
  // 215-unit height.
  c.push_back(MultiLineEdit(preview_id, 7, y + 27, 316, preview_height, kReadOnly | kVScroll));
}

}  // namespace

DialogTemplate MakeCompilerDialog() {
  using Ids = CompilerDialog;
  // Aggregate order: id, caption, width, height, then an empty control list.
  DialogTemplate d{Ids::kTemplateId, "C/C++", 330, 215, {}};
  auto& c = d.controls;
  c.push_back(Label("定义", 7, 6, 36));
  c.push_back(Edit(Ids::kDefinitions, 45, 6, 120));
  c.push_back(Label("取消定义", 170, 6, 36));
  c.push_back(Edit(Ids::kUndefinitions, 208, 6, 115, kDisabled));
  c.push_back(Label("C语言标准:", 7, 22, 40));
  c.push_back(DropList(Ids::kStandard, 50, 22, 140,
                       {"仅C89标准", "C89标准和SDCC扩展（默认）", "仅C99标准（不完全）",
                        "C99标准和SDCC扩展（不完全）"}));
  const char* const language[9] = {
      "禁止无关紧要的警告",       "将所有警告报告为错误",
      "short类型为8位",           "默认char型为无符号",
      "允许“$”字符作为标识符",   "Integer和Long库被编译为可重入的",
      "所有函数被编译成可重入的", "搜索路径不包含标准头文件目录",
      "读XRAM时用MOVC代替MOVX",
  };
  // Each check is paired with its id by index, so kLanguage must list ids in the same order as
  // these texts. Rows step 10 units from 38, so the ninth spans 118..128, just above the include
  // row at 132.
  for (int i = 0; i < 9; ++i) {
    c.push_back(Check(Ids::kLanguage[i], language[i], 7, 38 + i * 10, 155));
  }
  c.push_back(Label("优化重点：", 168, 22, 40));
  c.push_back(DropList(Ids::kGoal, 210, 22, 113,
                       {"最小代码长度", "最短执行时间", "默认", "调试（禁止优化）"}));
  const char* const optimise[7] = {
      "禁止覆盖任何参数和本地变量优化", "禁止GCSE优化",
      "禁止标号优化",                   "禁止逆向循环优化",
      "禁止peep-hole优化",              "禁止循环不变量优化",
      "禁止循环归纳优化",
  };
  // The second column at x 168 runs seven rows, and its last one spans 98..108.
  for (int i = 0; i < 7; ++i) {
    c.push_back(Check(Ids::kOptimise[i], optimise[i], 168, 38 + i * 10, 155));
  }
  AddIncludeRow(c, 132, Ids::kIncludeButton);
  AddMiscAndPreview(c, 148, "编译控制字符串", Ids::kPreview, 34);
  return d;
}

DialogTemplate MakeAssemblerDialog() {
  using Ids = AssemblerDialog;
  DialogTemplate d{Ids::kTemplateId, "ASM", 330, 215, {}};
  auto& c = d.controls;
  c.push_back(Group("预处理符号定义", 7, 4, 316, 30));
  c.push_back(Label("定义", 14, 15, 30));
  c.push_back(Edit(Ids::kDefinitions, 46, 15, 115));
  c.push_back(Label("取消定义", 168, 15, 36));
  c.push_back(Edit(Ids::kUndefinitions, 206, 15, 110, kDisabled));
  c.push_back(Group("语言/代码生成", 7, 38, 316, 62));
  const char* const language[4] = {"给文件添加行号和调试信息", "未定义symbols作为全局symbols",
                                    "所有的用户symbols都是全局的symbols", "禁止列出分页标记"};
  for (int i = 0; i < 4; ++i) {
    // The checks step 12 units from 50, so the fourth spans 86..96, inside the frame that runs
    // from 38 to 100.
    c.push_back(Check(Ids::kLanguage[i], language[i], 14, 50 + i * 12, 200));
  }
  AddIncludeRow(c, 108, Ids::kIncludeButton);
  // The preview spans 151..201.
  AddMiscAndPreview(c, 124, "汇编控制字符串", Ids::kPreview, 50);
  return d;
}

DialogTemplate MakeLinkerDialog() {
  using Ids = LinkerDialog;
  DialogTemplate d{Ids::kTemplateId, "连接", 330, 215, {}};
  auto& c = d.controls;
  c.push_back(Check(Ids::kUseTarget, "使用目标框的存储器规划", 7, 4, 120));
  c.push_back(Check(Ids::kNoStandardLibrary, "不使用标准库", 130, 4, 80));
  c.push_back(Label("禁止警告编号：", 212, 4, 56));
  c.push_back(Edit(Ids::kWarnings, 270, 4, 53));
  c.push_back(Group("连接器定位", 7, 18, 316, 78));
  struct Field {
    int id;
    const char* label;
  };
  const Field fields[11] = {
      {Ids::kXramStart, "XRAM开始地址:"},     {Ids::kXramLength, "XRAM长度:"},
      {Ids::kIramLength, "IRAM长度:"},        {Ids::kXstackStart, "XSTACK开始地址："},
      {Ids::kStackStart, "STACK开始地址："},  {Ids::kCodeStart, "code开始地址："},
      {Ids::kCodeLength, "code长度："},       {Ids::kDataStart, "data开始地址："},
      {Ids::kDataLength, "data长度："},       {Ids::kCodeSegment, "代码段名："},
      {Ids::kConstSegment, "常量段名："},
  };
  // This makes three columns 104 units apart and rows 16 units apart. For i = 10 the column is 1
  // and the row is 3, so x = 116 and y = 76. The label spans 116..172 and the edit 174..216,
  // ending at 88, inside the frame that ends at 96 (18 + 78). The third column's edit ends at 320.
  for (int i = 0; i < 11; ++i) {
    int column = i % 3, row = i / 3;
    int x = 12 + column * 104, y = 28 + row * 16;
    c.push_back(Label(fields[i].label, x, y, 56));
    c.push_back(Edit(fields[i].id, x + 58, y, 42));
  }
  c.push_back(Group("库文件配置", 7, 98, 316, 38));
  c.push_back(Label("包含库文件：", 12, 108, 50));
  c.push_back(Edit(Ids::kLibraryFiles, 64, 108, 225));
  // As in the include row, each button starts one unit above its 12-unit edit.
  c.push_back(Button(Ids::kLibraryFilesButton, "…", 292, 107, 25));
  c.push_back(Label("包含库路径：", 12, 122, 50));
  c.push_back(Edit(Ids::kLibraryFolders, 64, 122, 225, kReadOnly));
  c.push_back(Button(Ids::kLibraryFoldersButton, "…", 292, 121, 25));
  // The preview spans 169..209.
  AddMiscAndPreview(c, 142, "连接控制字符串", Ids::kPreview, 40);
  return d;
}

DialogTemplate MakeFileConfigDialog() {
  using Ids = FileConfigDialog;
  DialogTemplate d{Ids::kTemplateId, "属性", 330, 215, {}};
  auto& c = d.controls;
  c.push_back(Label("路径:", 7, 8, 40));
  c.push_back(Edit(Ids::kPath, 50, 8, 273, kReadOnly));
  c.push_back(Label("文件类型:", 7, 26, 40));
  c.push_back(DropList(Ids::kType, 50, 26, 120,
                       {"C语言源文件", "汇编文件", "C++源文件", "头文件", "库文件", "目标文件",
                        "文本文件", "其它文件"}));
  c.push_back(Label("大小:", 7, 44, 40));
  c.push_back(Edit(Ids::kSize, 50, 44, 120, kReadOnly));
  c.push_back(Label("最后修改:", 7, 62, 40));
  c.push_back(Edit(Ids::kDate, 50, 62, 120, kReadOnly));
  // kThreeState gives these boxes a third, mixed state.
  c.push_back(Check(Ids::kIncludeInBuild, "创建目标（工程）时包含", 7, 84, 150, kThreeState));
  c.push_back(Check(Ids::kUseOwnSettings, "使用当前编译参数", 7, 98, 150, kThreeState));
  c.push_back(Group("存储器分布", 180, 22, 143, 66));
  const char* const memory_lists[3] = {"代码/常量:", "初始化零区:", "其他数据:"};
  for (int i = 0; i < 3; ++i) {
    c.push_back(Label(memory_lists[i], 186, 34 + i * 16, 50));
    // The three memory lists start empty and disabled.
    c.push_back(DropList(Ids::kMemoryLists[i], 238, 34 + i * 16, 80, {}, kDisabled));
  }
  return d;
}

DialogTemplate MakePathListDialog() {
  using Ids = PathListDialog;
  // This dialog is 315 wide, and its controls end at 308 (7 + 301).
  DialogTemplate d{Ids::kTemplateId, "包含头文件路径", 315, 196, {}};
  auto& c = d.controls;
  // No helper makes an owner-draw button, so the bar is filled in by hand. Its text stays empty
  // and its style stays 0.
  ControlTemplate bar;
  bar.id = Ids::kIdCaptionBar;
  bar.kind = ControlKind::kOwnerDrawButton;
  bar.rect = {7, 7, 301, 14};
  c.push_back(bar);
  // The list starts at 21, directly under the bar's bottom edge (7 + 14).
  c.push_back(List(Ids::kIdList, 7, 21, 301, 146, kVScroll));
  // The shared ids 1 and 2 are used here, and OK carries kDefault.
  c.push_back(Button(kIdOkButton, "确定", 198, 175, 50, kDefault));
  c.push_back(Button(kIdCancelButton, "取消", 258, 175, 50));
  return d;
}

}  // namespace res

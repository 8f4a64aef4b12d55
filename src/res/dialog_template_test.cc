/*
 * Checks the dialog registry against a list of expected ids and captions. It also checks that
 * every addressable control id is unique within its dialog and that each control ends inside the
 * dialog's size. Spot checks then confirm the kinds, style bits, texts and items of single
 * controls.
 */
#include "res/dialog_template.h"

#include <set>

#include <gtest/gtest.h>

namespace res {
namespace {

TEST(DialogTemplateTest, EveryDialogIsKnownWithItsCaption) {
  const struct {
    int id;
    const char* caption;
  } cases[] = {{163, "目标设备"}, {111, "C/C++"}, {115, "ASM"},   {113, "连接"},
               {107, "输出"},     {109, "列表"},  {309, "调试"},  {110, "用户"},
               {116, "属性"},     {1002, "选择CPU"}, {1004, "包含头文件路径"}};
  for (const auto& c : cases) {
    const DialogTemplate* dialog = FindDialogTemplate(c.id);
    ASSERT_NE(dialog, nullptr) << c.id;
    EXPECT_EQ(dialog->caption, c.caption) << c.id;
    EXPECT_GT(dialog->width, 0);
  }
  EXPECT_EQ(FindDialogTemplate(4711), nullptr);
  // The count must equal the cases, so the registry may hold no dialog beyond the eleven listed.
  EXPECT_EQ(AllDialogTemplates().size(), std::size(cases));
}

TEST(DialogTemplateTest, ControlIdsAreUniqueAndInsideTheDialog) {
  for (const DialogTemplate* dialog : AllDialogTemplates()) {
    std::set<int> ids;
    for (const ControlTemplate& control : dialog->controls) {
      // Labels and frames all share kStaticId, so only addressable ids must be unique.
      if (control.id != kStaticId) {
        EXPECT_TRUE(ids.insert(control.id).second) << dialog->id << " repeats " << control.id;
      }
      // Only the right and bottom edges are compared. For example, the compiler preview starts at
      // x 7 with width 316 and ends at 323, which is within 330.
      EXPECT_LE(control.rect.x + control.rect.width, dialog->width) << dialog->id << "/" << control.id;
      EXPECT_LE(control.rect.y + control.rect.height, dialog->height) << dialog->id << "/" << control.id;
    }
  }
}

TEST(DialogTemplateTest, KindsStylesAndTextsAsTheDialogsNeedThem) {
  const DialogTemplate& compiler = *FindDialogTemplate(111);
  EXPECT_TRUE(compiler.Find(1120)->style & kDisabled);
  EXPECT_EQ(compiler.Find(1015)->text, "允许“$”字符作为标识符");
  // Masking and comparing with all three bits requires every one of them to be set.
  EXPECT_EQ(compiler.Find(1107)->style & (kMultiLine | kReadOnly | kVScroll),
            kMultiLine | kReadOnly | kVScroll);
  // 1025 is the compiler's optimisation goal list, built with four items.
  ASSERT_EQ(compiler.Find(1025)->items.size(), 4u);
  EXPECT_EQ(compiler.Find(1025)->items[3], "调试（禁止优化）");

  const ControlTemplate& listing_base = *FindDialogTemplate(109)->Find(1004);
  EXPECT_EQ(listing_base.kind, ControlKind::kComboBox);
  // Comparing under this mask also requires kDropDownList to be clear, so the box must be an
  // editable combo that is hidden and sorted.
  EXPECT_EQ(listing_base.style & (kHidden | kSorted | kDropDownList), kHidden | kSorted);

  const DialogTemplate& file = *FindDialogTemplate(116);
  EXPECT_TRUE(file.Find(1121)->style & kThreeState);
  EXPECT_TRUE(file.Find(1012)->style & kDisabled);
  EXPECT_EQ(FindDialogTemplate(309)->Find(1426)->style & kHidden, kHidden);
  EXPECT_EQ(FindDialogTemplate(107)->Find(1069)->kind, ControlKind::kRadio);
  EXPECT_EQ(FindDialogTemplate(1004)->Find(1109)->kind, ControlKind::kListBox);
  // The device dialog's template must stay empty, because its page embeds the browser window.
  EXPECT_TRUE(FindDialogTemplate(1002)->controls.empty());
  // GBK bytes of "默认" etc. arrive through the execution character set.
  EXPECT_EQ(FindDialogTemplate(163)->caption, "\xC4\xBF\xB1\xEA\xC9\xE8\xB1\xB8");
}

}  // namespace
}  // namespace res

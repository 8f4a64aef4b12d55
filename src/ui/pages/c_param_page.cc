/*
 * Edits a clone of an SDCC_CParam section: each control change is written into the clone at once
 * and the switch preview is rebuilt from it. Only at apply is the live section replaced and its
 * owner marked for rebuild. At file level the check boxes become three-state and both combo boxes
 * gain an entry that defers to the enclosing level. The optimisation switches are disabled while
 * the goal, set directly or inherited, is the debug goal. SetUp must come before the page is
 * shown.
 */
#include "ui/pages/c_param_page.h"

#include <cstdio>

#include "cmdline/compiler_options.h"
#include "project/project_session.h"
#include "ui/framework/ui_services.h"
#include "ui/pages/folder_choice.h"

namespace {

// The entry added at file level to both combo boxes; it lands after their fixed entries.
constexpr char kInherit[] = "*默认上一级";
// Goal index 3 disables the optimisation switches; index 4 is the deferring entry, present only at
// file level.
constexpr int kGoalDebug = 3;
constexpr int kGoalInherit = 4;

std::string Attribute(const XmlNode* node, const char* key) {
  const char* value = node ? node->GetAttribute(key) : nullptr;
  return value ? value : "";
}

}  // namespace

bool PassesDefinitionFilter(int character) {
  // Compared as a signed byte: every byte of a GBK character is refused.
  signed char c = static_cast<signed char>(character);
  // Backspace passes, so deleting still works; '=' and '-' are refused, so typing "A=1" leaves
  // "A1".
  return c == ui::kVkBack || c == '.' || c == ' ' || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

CCParamPage::CCParamPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {
  // Each handler follows the same order: read the controls into the members, write the one changed
  // attribute into the working copy, then call MarkModified, which redraws the preview from the
  // copy.
  On(ui::Notification::kChange, kDefinitions, [this] {
    UpdateData(true);
    if (copy_) copy_->SetAttribute("Def", definitions_.c_str());
    MarkModified();
  });
  On(ui::Notification::kChange, kMisc, [this] {
    UpdateData(true);
    if (copy_) copy_->SetAttribute("Misc", misc_.c_str());
    MarkModified();
  });
  On(ui::Notification::kSelChange, kStandard, [this] {
    UpdateData(true);
    if (copy_) copy_->SetAttributeInt("CStd", GetCurSel(kStandard));
    MarkModified();
  });
  for (int id : kLanguage) {
    On(ui::Notification::kClicked, id, [this] {
      UpdateData(true);
      WriteLanguage();
      MarkModified();
    });
  }
  for (int id : kOptimise) {
    On(ui::Notification::kClicked, id, [this] {
      UpdateData(true);
      // The goal is read again because WriteOpt stores it as the first Opt field, ahead of the
      // switches.
      goal_ = GetCurSel(kGoal);
      WriteOpt();
      MarkModified();
    });
  }
  On(ui::Notification::kSelChange, kGoal, [this] { OnGoalChange(); });
  On(ui::Notification::kClicked, kIncludeButton, [this] { OnIncludeButton(); });
}

CCParamPage::~CCParamPage() = default;

void CCParamPage::SetUp(XmlNode* owner, XmlNode* section, XmlNode* third, XmlNode* configuration,
                        bool project_level) {
  owner_ = owner;
  section_ = section;
  copy_.reset(section ? section->Clone() : nullptr);
  third_ = third;
  owned_third_.reset(project_level ? nullptr : third);
  configuration_ = configuration;
  project_level_ = project_level;
}

void CCParamPage::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(kDefinitions, definitions_);
  dx.Text(kMisc, misc_);
  dx.Text(kPreview, preview_);
  dx.Text(kInclude, include_);
  for (int i = 0; i < 9; ++i) dx.Check(kLanguage[i], checks_[i]);
  for (int i = 0; i < 7; ++i) dx.Check(kOptimise[i], checks_[9 + i]);
}

bool CCParamPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  if (!project_level_) {
    // With auto three-state boxes a click cycles 1, 2, 0 and back to 1, where 2 defers to the
    // enclosing level.
    for (int id : kLanguage) ModifyStyle(id, 0, res::kAuto | res::kThreeState);
    for (int id : kOptimise) ModifyStyle(id, 0, res::kAuto | res::kThreeState);
    AddString(kStandard, kInherit);
    AddString(kGoal, kInherit);
  }
  Load();
  return true;
}

bool CCParamPage::OnSetActive() {
  preview_ = Preview(nullptr);
  UpdateData(false);
  return PropertyPage::OnSetActive();
}

std::string CCParamPage::Preview(int32_t* goal) {
  return BuildCompilerOptions(engine_.defaults, owner_, copy_.get(), third_, configuration_, goal);
}

void CCParamPage::Load() {
  definitions_ = Attribute(copy_.get(), "Def");
  misc_ = Attribute(copy_.get(), "Misc");
  // The undefinitions text goes straight to the control, outside DoDataExchange, so only Load
  // refreshes it.
  SetDlgItemText(kUndefinitions, Attribute(copy_.get(), "uDef"));
  int32_t standard = 0;
  if (copy_) copy_->GetAttributeInt("CStd", &standard);
  SetCurSel(kStandard, standard);
  if (const char* language = copy_ ? copy_->GetAttribute("Language") : nullptr) {
    int* c = checks_;
    std::sscanf(language, "%d,%d,%d,%d,%d,%d,%d,%d,%d", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5],
                &c[6], &c[7], &c[8]);
  }
  // A section without Opt keeps what the page shows.
  if (const char* opt = copy_ ? copy_->GetAttribute("Opt") : nullptr) {
    // Opt holds the goal first and then the seven switches: "3,1,0,0,0,0,1,1" gives goal 3 and
    // switches 1,0,0,0,0,1,1.
    int* c = checks_ + 9;
    std::sscanf(opt, "%d,%d,%d,%d,%d,%d,%d,%d", &goal_, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5],
                &c[6]);
  }
  // A goal still at -1, meaning no Opt was read, shows entry 2.
  SetCurSel(kGoal, goal_ == -1 ? 2 : goal_);
  // Passing effective_goal_ lets the option builder report the goal resolved through the enclosing
  // levels. It must run before ApplyEnableRule, which reads that goal.
  preview_ = Preview(&effective_goal_);
  ApplyEnableRule();
  include_ = Attribute(copy_.get(), "Inc");
  UpdateData(false);
}

void CCParamPage::ApplyEnableRule() {
  // Example: a file-level goal 4 under a configuration whose Opt starts with 3 gives an effective
  // goal of 3, so the switches are disabled.
  bool enabled =
      !(goal_ == kGoalDebug || (goal_ == kGoalInherit && effective_goal_ == kGoalDebug));
  for (int id : kOptimise) EnableItem(id, enabled);
  switches_enabled_ = enabled ? 1 : 0;
}

void CCParamPage::MarkModified() {
  SetModified(true);
  // Sets both the sheet's flag and modified_, which OnApply checks before it touches the live
  // section.
  modified_ = true;
  preview_ = Preview(nullptr);
  UpdateData(false);
}

void CCParamPage::WriteLanguage() {
  char text[128];
  const int* c = checks_;
  std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d,%d,%d,%d", c[0], c[1], c[2], c[3], c[4],
                c[5], c[6], c[7], c[8]);
  if (copy_) copy_->SetAttribute("Language", text);
}

void CCParamPage::WriteOpt() {
  char text[128];
  const int* c = checks_ + 9;
  std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d,%d,%d", goal_, c[0], c[1], c[2], c[3],
                c[4], c[5], c[6]);
  if (copy_) copy_->SetAttribute("Opt", text);
}

void CCParamPage::OnGoalChange() {
  UpdateData(true);
  goal_ = GetCurSel(kGoal);
  WriteOpt();
  // The enclosing levels decide what "*默认上一级" means; ask them with the goal just written,
  // not with the one the page opened with.
  Preview(&effective_goal_);
  ApplyEnableRule();
  MarkModified();
}

void CCParamPage::OnIncludeButton() {
  UpdateData(true);
  std::optional<std::string> folders = EditIncludeFolders(engine_, Attribute(copy_.get(), "Inc"));
  // A cancelled dialog returns nothing, so the copy stays as it was and the page is not marked
  // modified.
  if (!folders) return;
  include_ = *folders;
  if (copy_) copy_->SetAttribute("Inc", include_.c_str());
  MarkModified();
}

bool CCParamPage::PreTranslateMessage(const ui::Message& message) {
  if (message.kind == ui::MessageKind::kChar && message.target_id == kDefinitions) {
    // Returning true swallows the keystroke before the field sees it.
    return !PassesDefinitionFilter(message.key);
  }
  return PropertyPage::PreTranslateMessage(message);
}

void CCParamPage::RestoreDefaults() {
  if (copy_) {
    // File-level defaults are all 2 or the deferring index 4, so every choice falls back to the
    // enclosing level. uDef is not reset.
    copy_->SetAttribute("Language", project_level_ ? "0,0,0,0,0,0,0,0,0" : "2,2,2,2,2,2,2,2,2");
    copy_->SetAttribute("Def", "");
    copy_->SetAttribute("CStd", project_level_ ? "1" : "4");
    copy_->SetAttribute("Opt", project_level_ ? "3,1,0,0,0,0,1,1" : "4,2,2,2,2,2,2,2");
    copy_->SetAttribute("Misc", "");
    copy_->SetAttribute("Inc", "");
  }
  MarkModified();
  Load();
}

bool CCParamPage::OnApply() {
  if (modified_ && copy_ && section_) {
    // The one attribute written on a live element directly: the build's mark.
    if (owner_) owner_->SetAttributeInt("Rebuild", 1);
    engine_.ReplaceNode(section_, copy_.get());
    engine_.NoteChangeLevel(2);
    // Cleared so that a second apply without edits leaves the live section alone.
    modified_ = false;
  }
  return PropertyPage::OnApply();
}

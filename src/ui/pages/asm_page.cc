/*
 * Assembler settings page that edits a clone of a section node. Each handler writes the edit into
 * copy_'s attributes and calls MarkModified, which flags the page and rebuilds the command-line
 * preview from engine defaults, first, second, copy and configuration. SetUp supplies the nodes
 * that OnInitDialog and Load then read. Apply swaps the live section for the copy through the
 * engine and sets Rebuild on second at configuration level, or on a cloned project root at project
 * level.
 */
#include "ui/pages/asm_page.h"

#include <cstdio>

#include "cmdline/assembler_options.h"
#include "project/project_session.h"
#include "ui/framework/ui_services.h"
#include "ui/pages/folder_choice.h"
#include "ui/pages/c_param_page.h"

namespace {

std::string Attribute(const XmlNode* node, const char* key) {
  // A null node and a missing attribute both give an empty string.
  const char* value = node ? node->GetAttribute(key) : nullptr;
  return value ? value : "";
}

}  // namespace

CAsmPage::CAsmPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {
  On(ui::Notification::kChange, kDefinitions, [this] {
    // With no section there is no copy, so the edit only marks the page modified.
    if (copy_) copy_->SetAttribute("Def", GetDlgItemText(kDefinitions).c_str());
    MarkModified();
  });
  for (int id : kLanguage) {
    On(ui::Notification::kClicked, id, [this] {
      // Pulls the four check states into checks_ and stores them as text, for example "1,0,2,0".
      UpdateData(true);
      char text[64];
      std::snprintf(text, sizeof text, "%d,%d,%d,%d", checks_[0], checks_[1], checks_[2],
                    checks_[3]);
      if (copy_) copy_->SetAttribute("Language", text);
      MarkModified();
    });
  }
  On(ui::Notification::kChange, kMisc, [this] {
    UpdateData(true);
    if (copy_) copy_->SetAttribute("Misc", misc_.c_str());
    MarkModified();
  });
  On(ui::Notification::kClicked, kIncludeButton, [this] { OnIncludeButton(); });
}

CAsmPage::~CAsmPage() = default;

void CAsmPage::SetUp(XmlNode* first, XmlNode* second, XmlNode* section, XmlNode* configuration,
                     bool project_level) {
  first_ = first;
  // At configuration level the page takes ownership of first and frees it with itself; at project
  // level first is only borrowed.
  owned_first_.reset(project_level ? nullptr : first);
  second_ = second;
  section_ = section;
  // Edits go to this clone; the live tree changes only on Apply.
  copy_.reset(section ? section->Clone() : nullptr);
  configuration_ = configuration;
  project_level_ = project_level;
}

void CAsmPage::DoDataExchange(ui::DataExchange& dx) {
  for (int i = 0; i < 4; ++i) dx.Check(kLanguage[i], checks_[i]);
  dx.Text(kPreview, preview_);
  dx.Text(kMisc, misc_);
  dx.Text(kInclude, include_);
}

bool CAsmPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  if (!project_level_) {
    // Gives the language boxes the automatic three-state style, so each click cycles 0, 1, 2.
    // RestoreDefaults sets 2 for them at this level.
    for (int id : kLanguage) ModifyStyle(id, 0, res::kAuto | res::kThreeState);
  }
  Load();
  return true;
}

bool CAsmPage::OnSetActive() {
  // Rebuilt on each activation because the preview reads nodes beyond this page's copy.
  preview_ = Preview();
  UpdateData(false);
  return PropertyPage::OnSetActive();
}

std::string CAsmPage::Preview() {
  return BuildAssemblerOptions(engine_.defaults, first_, second_, copy_.get(), configuration_);
}

void CAsmPage::Load() {
  SetDlgItemText(kDefinitions, Attribute(copy_.get(), "Def"));
  SetDlgItemText(kUndefinitions, Attribute(copy_.get(), "uDef"));
  // Without a Language attribute checks_ keeps its previous values; sscanf fills only the fields
  // it parses.
  if (const char* language = copy_ ? copy_->GetAttribute("Language") : nullptr) {
    std::sscanf(language, "%d,%d,%d,%d", &checks_[0], &checks_[1], &checks_[2], &checks_[3]);
  }
  misc_ = Attribute(copy_.get(), "Misc");
  preview_ = Preview();
  include_ = Attribute(copy_.get(), "Inc");
  UpdateData(false);
}

void CAsmPage::MarkModified() {
  SetModified(true);
  modified_ = true;
  preview_ = Preview();
  UpdateData(false);
}

void CAsmPage::OnIncludeButton() {
  UpdateData(true);
  std::optional<std::string> folders = EditIncludeFolders(engine_, Attribute(copy_.get(), "Inc"));
  if (!folders) return;
  include_ = *folders;
  if (copy_) copy_->SetAttribute("Inc", include_.c_str());
  MarkModified();
}

bool CAsmPage::PreTranslateMessage(const ui::Message& message) {
  if (message.kind == ui::MessageKind::kChar && message.target_id == kDefinitions) {
    // Returning true consumes the character, so one the filter rejects never reaches the edit.
    return !PassesDefinitionFilter(message.key);
  }
  return PropertyPage::PreTranslateMessage(message);
}

void CAsmPage::RestoreDefaults() {
  if (copy_) {
    copy_->SetAttribute("Language", project_level_ ? "0,0,0,0" : "2,2,2,2");
    copy_->SetAttribute("Misc", "");
    copy_->SetAttribute("Inc", "");
    copy_->SetAttribute("Def", "");
  }
  // MarkModified runs before Load, so the restored copy is both flagged for Apply and shown again
  // in the controls.
  MarkModified();
  Load();
}

bool CAsmPage::OnApply() {
  // Nothing is written unless an edit happened and both the copy and the live section exist.
  if (modified_ && copy_ && section_) {
    if (!project_level_) {
      // The one attribute written on a live element directly: the build's mark.
      if (second_) second_->SetAttributeInt("Rebuild", 1);
    } else if (XmlNode* project = engine_.project_root) {
      // At project level the root is cloned, marked and replaced through the engine rather than
      // edited in place.
      std::unique_ptr<XmlNode> marked(project->Clone());
      marked->SetAttributeInt("Rebuild", 1);
      engine_.ReplaceNode(project, marked.get());
    }
    engine_.ReplaceNode(section_, copy_.get());
    engine_.NoteChangeLevel(2);
    // Cleared so a second Apply with no new edit does not replace the section again.
    modified_ = false;
  }
  return PropertyPage::OnApply();
}

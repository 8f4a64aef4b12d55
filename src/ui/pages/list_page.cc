/*
 * Edits a clone of the SDCC_List node and hands it to the engine on apply. The assembler box, its
 * three file boxes and the number-base list all run through OnAsmChanged, which rewrites Asm as
 * five comma-separated integers. Load reads Path and Asm back from the copy to relabel the boxes,
 * set the checks and enable the file boxes. It runs again after each folder choice and after
 * defaults.
 */
#include "ui/pages/list_page.h"

#include <cstdio>

#include "project/project_session.h"
#include "ui/pages/folder_choice.h"

namespace {

constexpr char kDefaultFolder[] = ".\\DebugRel";
constexpr char kDefaultAsm[] = "1,2,1,1,1";

}  // namespace

CListPage::CListPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {
  for (int id : {kAsmListing, kLstFile, kRelFile, kSymFile}) {
    On(ui::Notification::kClicked, id, [this] { OnAsmChanged(); });
  }
  On(ui::Notification::kSelChange, kNumberBase, [this] { OnAsmChanged(); });
  for (int id : {kCListing, kLinkListing}) {
    // These two boxes only mark the page; their state never reaches the copy.
    On(ui::Notification::kClicked, id, [this] { MarkModified(); });
  }
  On(ui::Notification::kClicked, kChooseFolder, [this] { OnChooseFolder(); });
}

CListPage::~CListPage() = default;

void CListPage::SetUp(XmlNode* list) {
  live_ = list;
  // A null section leaves no copy, and Load then does nothing.
  copy_.reset(list ? list->Clone() : nullptr);
}

void CListPage::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(kFolder, folder_);
  for (int i = 0; i < kBoxes; ++i) dx.Check(kBoxIds[i], check_[i]);
}

bool CListPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  Load();
  return true;
}

void CListPage::MarkModified() {
  SetModified(true);
  modified_ = true;
}

void CListPage::EnableFileBoxes() {
  for (int id : {kLstFile, kRelFile, kSymFile}) EnableItem(id, check_[kAsm] != 0);
}

void CListPage::Load() {
  if (!copy_) return;
  const char* path = copy_->GetAttribute("Path");
  folder_ = path ? path : "";
  // The folder goes in as stored: only a chosen folder ends with the "\" that separates it
  // from the file pattern.
  SetDlgItemText(kAsmListing, "汇编列表(&A):" + folder_ + "*.lst");
  SetDlgItemText(kCListing, "&C 编译列表:" + folder_ + "*.lst");
  SetDlgItemText(kLinkListing, "连接列表(&i):" + folder_ + ".map");

  if (const char* asm_value = copy_->GetAttribute("Asm")) {
    int base = 0;
    // Values missing from a short Asm keep what check_ already holds (0 on first load), and the
    // base stays 0: "1" turns on the assembler box only.
    std::sscanf(asm_value, "%d,%d,%d,%d,%d", &check_[kAsm], &base, &check_[kLst], &check_[kRel],
                &check_[kSym]);
    SetCurSel(kNumberBase, base);
  } else {
    SetCurSel(kNumberBase, 0);
  }
  int32_t c_listing = 0, link_listing = 0;
  copy_->GetAttributeInt("CLan", &c_listing);
  copy_->GetAttributeInt("Link", &link_listing);
  check_[kC] = c_listing;
  // Copied into check_ so the exchange shows them; nothing writes them back.
  check_[kLink] = link_listing;
  EnableFileBoxes();
  UpdateData(false);
}

void CListPage::OnAsmChanged() {
  // Pulls the clicked state into check_ before formatting. A selection the list cannot show reads
  // as -1 and is written that way, so base 3 becomes -1.
  UpdateData(true);
  char value[64];
  std::snprintf(value, sizeof value, "%d,%d,%d,%d,%d", check_[kAsm], GetCurSel(kNumberBase),
                check_[kLst], check_[kRel], check_[kSym]);
  if (copy_) copy_->SetAttribute("Asm", value);
  EnableFileBoxes();
  MarkModified();
}

void CListPage::OnChooseFolder() {
  std::optional<std::string> chosen = ChooseProjectFolder(engine_, folder_);
  if (!chosen) return;
  folder_ = *chosen;
  if (copy_) copy_->SetAttribute("Path", folder_.c_str());
  UpdateData(false);
  MarkModified();
  // Reloads from the copy so the box labels show the new folder.
  Load();
}

void CListPage::RestoreDefaults() {
  folder_ = kDefaultFolder;
  if (copy_) {
    copy_->SetAttribute("Path", kDefaultFolder);
    // Only Path and Asm are reset; CLan and Link keep their stored values.
    copy_->SetAttribute("Asm", kDefaultAsm);
  }
  MarkModified();
  Load();
}

bool CListPage::OnApply() {
  if (modified_ && copy_) {
    engine_.ReplaceNode(live_, copy_.get());
    engine_.NoteChangeLevel(1);
    // Cleared so a second apply without new edits replaces nothing.
    modified_ = false;
  }
  return PropertyPage::OnApply();
}

/*
 * Linker tab of the project sheet: it works on a clone of the live linker section and shows a
 * preview of the linker command line. Every control handler pulls the control texts into members,
 * writes the changed key into the clone, and then calls MarkModified, which enables Apply, sets
 * modified_ and rebuilds the preview. The nine address fields are stored as four comma lists of
 * hexadecimal or decimal numbers, in which -1 marks an unset field. Apply replaces the live
 * section with the clone only after some change.
 */
#include "ui/pages/link_page.h"

#include <cstdio>
#include <tuple>

#include "cmdline/linker_options.h"
#include "project/project_session.h"
#include "ui/controls/numeric_input.h"
#include "ui/controls/path_list_dlg.h"
#include "ui/framework/ui_services.h"

namespace {

// The order fixes each field's index into address_ and into the kLists ranges: 0–2 Ram, 3–4
// Xstack, 5–6 Code and 7–8 Data.
constexpr int kAddressIds[9] = {CLinkPage::kXramStart,   CLinkPage::kXramLength,
                                CLinkPage::kIramLength,  CLinkPage::kXstackStart,
                                CLinkPage::kStackStart,  CLinkPage::kCodeStart,
                                CLinkPage::kCodeLength,  CLinkPage::kDataStart,
                                CLinkPage::kDataLength};

// The stored lists and the address fields (indexes into kAddressIds) each is made of.
struct ListKey {
  // Attribute name of the stored list.
  const char* key;
  // Index in kAddressIds of the list's first field.
  int first;
  // Number of fields in the list, at most three, matching the three numbers the parsers read.
  int count;
};
// The four ranges cover indexes 0 to 8 without overlap, so each address field belongs to exactly
// one list.
constexpr ListKey kLists[4] = {{"Ram", 0, 3}, {"Xstack", 3, 2}, {"Code", 5, 2}, {"Data", 7, 2}};

// Gives -1 for an id that is not an address field.
int AddressIndex(int id) {
  for (int i = 0; i < 9; ++i) {
    if (kAddressIds[i] == id) return i;
  }
  return -1;
}

// An index outside every range, -1 among them, falls back to the Ram list.
const ListKey& ListOf(int index) {
  for (const ListKey& list : kLists) {
    if (index >= list.first && index < list.first + list.count) return list;
  }
  return kLists[0];
}

// Gives "" both for a null node and for a missing key, so Load shows empty fields when there is no
// linker section.
std::string Attribute(const XmlNode* node, const char* key) {
  const char* value = node ? node->GetAttribute(key) : nullptr;
  return value ? value : "";
}

}  // namespace

CLinkPage::CLinkPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {
  // Load runs again after the write, since UseDef decides whether the Xram and Code fields are
  // enabled.
  On(ui::Notification::kClicked, kUseTarget, [this] {
    UpdateData(true);
    if (copy_) copy_->SetAttributeInt("UseDef", IsDlgButtonChecked(kUseTarget));
    MarkModified();
    Load();
  });
  On(ui::Notification::kClicked, kNoStandardLibrary, [this] {
    UpdateData(true);
    if (copy_) copy_->SetAttributeInt("Lib", IsDlgButtonChecked(kNoStandardLibrary));
    MarkModified();
  });
  // Registers a change handler that writes only when a copy exists, because the write lambdas
  // dereference copy_ without a check; MarkModified runs either way.
  auto on_text = [this](int id, auto write) {
    On(ui::Notification::kChange, id, [this, write] {
      UpdateData(true);
      if (copy_) write();
      MarkModified();
    });
  };
  on_text(kMisc, [this] { copy_->SetAttribute("Misc", misc_.c_str()); });
  // Both segment fields store one "code,const" text: a code segment "A" with an empty const
  // segment gives "A,".
  auto write_segments = [this] {
    copy_->SetAttribute("Seg", (code_segment_ + "," + const_segment_).c_str());
  };
  on_text(kCodeSegment, write_segments);
  on_text(kConstSegment, write_segments);
  on_text(kWarnings, [this] { copy_->SetAttribute("DWarm", warnings_.c_str()); });
  on_text(kLibraryFiles, [this] { copy_->SetAttribute("LibFile", library_files_.c_str()); });
  // While typing, each address field rewrites its whole list; on leaving, the field's text is
  // normalised and compared with the stored value.
  for (int id : kAddressIds) {
    on_text(id, [this, id] { WriteAddressList(id); });
    On(ui::Notification::kKillFocus, id, [this, id] { OnAddressLeft(id); });
  }
  On(ui::Notification::kClicked, kLibraryFoldersButton,
     [this] { OnPathButton("Path", ui::CPathListDlg::kModeFolders); });
  On(ui::Notification::kClicked, kLibraryFilesButton, [this] { OnPathButton("LibFile", 0); });
}

CLinkPage::~CLinkPage() = default;

void CLinkPage::SetUp(XmlNode* configuration, XmlNode* linker, XmlNode* output) {
  configuration_ = configuration;
  linker_ = linker;
  copy_.reset(linker ? linker->Clone() : nullptr);
  output_ = output;
}

void CLinkPage::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(kPreview, preview_);
  dx.Text(kMisc, misc_);
  dx.Text(kCodeSegment, code_segment_);
  dx.Text(kConstSegment, const_segment_);
  dx.Text(kWarnings, warnings_);
  for (int i = 0; i < 9; ++i) dx.Text(kAddressIds[i], address_[i]);
  dx.Text(kLibraryFolders, library_folders_);
  dx.Text(kLibraryFiles, library_files_);
}

bool CLinkPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  Load();
  return true;
}

// Recomputed each time the tab is shown, because the preview also reads the configuration and
// output nodes, which this page does not edit.
bool CLinkPage::OnSetActive() {
  preview_ = Preview();
  UpdateData(false);
  return PropertyPage::OnSetActive();
}

std::string CLinkPage::Preview() {
  return BuildLinkerOptions(engine_.defaults, configuration_, copy_.get(), output_);
}

// UseDef 1 disables the Xram and Code start and length fields. Each list is read with %i, so
// hexadecimal and decimal are both accepted, and every value read is shown as 0x%04x: Ram
// "0x100,-1,128" shows "0x0100", leaves the second field untouched and shows "0x0080". A shorter
// or unreadable list leaves the missing values at -1.
void CLinkPage::Load() {
  int32_t use_target = 0, no_library = 0;
  if (copy_) {
    copy_->GetAttributeInt("UseDef", &use_target);
    copy_->GetAttributeInt("Lib", &no_library);
  }
  CheckDlgButton(kUseTarget, use_target == 1 ? ui::kChecked : ui::kUnchecked);
  for (int id : {kXramStart, kXramLength, kCodeStart, kCodeLength}) EnableItem(id, use_target != 1);
  CheckDlgButton(kNoStandardLibrary, no_library);
  warnings_ = Attribute(copy_.get(), "DWarm");
  for (const ListKey& list : kLists) {
    int values[3] = {-1, -1, -1};
    std::string text = Attribute(copy_.get(), list.key);
    std::sscanf(text.c_str(), "%i,%i,%i", &values[0], &values[1], &values[2]);
    for (int i = 0; i < list.count; ++i) {
      if (values[i] == -1) continue;  // an unset value leaves the field as it is
      char shown[16];
      std::snprintf(shown, sizeof shown, "0x%04x", static_cast<unsigned>(values[i]));
      address_[list.first + i] = shown;
    }
  }
  // The segments are split at the first comma: "A,B" gives code "A" and const "B".
  std::string segments = Attribute(copy_.get(), "Seg");
  size_t comma = segments.find(',');
  code_segment_ = segments.substr(0, comma);
  const_segment_ = comma == std::string::npos ? segments : segments.substr(comma + 1);
  misc_ = Attribute(copy_.get(), "Misc");
  library_files_ = Attribute(copy_.get(), "LibFile");
  library_folders_ = Attribute(copy_.get(), "Path");
  preview_ = Preview();
  UpdateData(false);
}

// modified_ is what lets OnApply replace the live section; SetModified only enables the sheet's
// Apply button.
void CLinkPage::MarkModified() {
  SetModified(true);
  modified_ = 1;
  preview_ = Preview();
  UpdateData(false);
}

// Joins every field of the list the given field belongs to, writing an empty field as -1: Code
// fields "0x0000" and "" give "0x0000,-1". The text goes into the copy whenever it differs from
// the stored text, but the result is true only when the number of values read or one of the
// numbers differs.
bool CLinkPage::WriteAddressList(int field_id) {
  const ListKey& list = ListOf(AddressIndex(field_id));
  std::string value;
  for (int i = 0; i < list.count; ++i) {
    const std::string& text = address_[list.first + i];
    value += (i ? "," : "") + (text.empty() ? std::string("-1") : text);
  }
  if (!copy_) return false;
  // "0" and "0x0000" are the same address: only a different value is a change.
  auto values = [](const std::string& text) {
    int v[3] = {-1, -1, -1};
    int read = std::sscanf(text.c_str(), "%i,%i,%i", &v[0], &v[1], &v[2]);
    return std::make_tuple(read, v[0], v[1], v[2]);
  };
  std::string stored = Attribute(copy_.get(), list.key);
  if (stored == value) return false;
  copy_->SetAttribute(list.key, value.c_str());
  return values(stored) != values(value);
}

// Normalises the left field's text and shows it before writing, so that the comparison in
// WriteAddressList sees the normalised form.
void CLinkPage::OnAddressLeft(int field_id) {
  UpdateData(true);
  std::string& text = address_[AddressIndex(field_id)];
  text = ui::NormaliseAddress(text);
  UpdateData(false);
  // Leaving a field whose value stays as stored changes nothing.
  if (WriteAddressList(field_id)) MarkModified();
}

// The dialog starts from the copy's stored text for the key, not from the field. Only OK writes
// the result, both into the field's member and into the copy.
void CLinkPage::OnPathButton(const char* key, int mode) {
  UpdateData(true);
  ui::CPathListDlg dialog(
      "包含文件路径", Attribute(copy_.get(), key), mode,
      [this](const std::string& path) { return engine_.MakeRelativePath(path); },
      engine_.project_folder);
  // Cancel takes every change in the dialog back.
  if (dialog.DoModal() != ui::kIdOk) return;
  std::string result = dialog.GetPathList();
  (mode == ui::CPathListDlg::kModeFolders ? library_folders_ : library_files_) = result;
  if (copy_) copy_->SetAttribute(key, result.c_str());
  MarkModified();
}

// The fields are cleared first; then the defaults are written into the copy: every address list
// -1, a lone "," for Seg, UseDef 1 and Lib 0. Load then leaves the address fields empty and
// disables the Xram and Code fields.
void CLinkPage::RestoreDefaults() {
  preview_.clear();
  misc_.clear();
  code_segment_.clear();
  const_segment_.clear();
  warnings_.clear();
  for (std::string& text : address_) text.clear();
  library_folders_.clear();
  library_files_.clear();
  UpdateData(false);
  if (copy_) {
    copy_->SetAttribute("DWarm", "");
    copy_->SetAttribute("Ram", "-1,-1,-1");
    copy_->SetAttribute("Code", "-1,-1");
    copy_->SetAttribute("Xstack", "-1,-1");
    copy_->SetAttribute("Data", "-1,-1");
    copy_->SetAttribute("Seg", ",");
    copy_->SetAttribute("LibFile", "");
    copy_->SetAttribute("Path", "");
    copy_->SetAttribute("Misc", "");
    copy_->SetAttributeInt("UseDef", 1);
    copy_->SetAttributeInt("Lib", 0);
  }
  MarkModified();
  Load();
}

// Nothing is replaced without a change since the last Apply; the change level noted here is 1,
// while the file and debug pages note 3.
bool CLinkPage::OnApply() {
  if (modified_ && copy_ && linker_) {
    engine_.ReplaceNode(linker_, copy_.get());
    engine_.NoteChangeLevel(1);
    modified_ = 0;
  }
  return PropertyPage::OnApply();
}

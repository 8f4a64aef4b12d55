/*
 * Edits a clone of SDCC_Output and hands it to the engine on apply. The folder and base name share
 * OutName as "0," followed by their joined path. Load splits that text into the two fields,
 * relabels the radio buttons and sets the kind, debug and format controls. Each handler writes one
 * key of the copy and refreshes the labels, and apply notes level 2 only when the debug box ended
 * up changed.
 */
#include "ui/pages/output_page.h"

#include <utility>

#include "project/project_session.h"
#include "os/paths.h"
#include "project/stored_paths.h"
#include "ui/pages/folder_choice.h"

namespace {

// Longer output names are not stored.
constexpr size_t kMaxNameLength = 260;
constexpr char kDefaultFolder[] = ".\\DebugRel";

// A folder chosen in the browser already ends with "\"; a second one would make the output
// path differ from the one the folder and name fields show.
std::string Join(const std::string& folder, const std::string& name) {
  // Example: ".\bin\" and "demo" join as ".\bin\demo", while ".\Debug" gets the separator added,
  // giving ".\Debug\demo"; an empty folder also gets the added "\".
  if (!folder.empty() && os::LastSeparator(folder) == folder.size() - 1) return folder + name;
  return folder + "\\" + name;
}

}  // namespace

COutputPage::COutputPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {
  On(ui::Notification::kClicked, kExecutable, [this] { OnKindClicked(0); });
  On(ui::Notification::kClicked, kLibrary, [this] { OnKindClicked(1); });
  On(ui::Notification::kClicked, kDebugInfo, [this] { OnDebugInfoClicked(); });
  On(ui::Notification::kClicked, kChooseFolder, [this] { OnChooseFolder(); });
  On(ui::Notification::kSelChange, kFormat, [this] { OnFormatChanged(); });
  On(ui::Notification::kChange, kName, [this] { OnNameChanged(); });
  On(ui::Notification::kKillFocus, kName, [] {});
}

COutputPage::~COutputPage() = default;

void COutputPage::SetUp(XmlNode* output, std::string default_output_name) {
  live_ = output;
  copy_.reset(output ? output->Clone() : nullptr);
  default_output_name_ = std::move(default_output_name);
}

void COutputPage::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(kFolder, folder_);
  dx.Text(kName, name_);
}

bool COutputPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  Load();
  // Load writes straight into the controls; this pulls the texts into folder_ and name_, which the
  // name and folder handlers join.
  UpdateData(true);
  return true;
}

void COutputPage::MarkModified() {
  SetModified(true);
  modified_ = true;
}

void COutputPage::SetRadioTexts(const std::string& folder_and_name) {
  SetDlgItemText(kExecutable, "创建可执行文件:" + folder_and_name + ".cdb");
  SetDlgItemText(kLibrary, "创建库文件:" + folder_and_name + ".lib");
}

void COutputPage::Load() {
  if (!copy_) return;
  // The stored text always starts with "0,"; anything shorter has no folder or name.
  const char* out_name = copy_->GetAttribute("OutName");
  std::string rest = out_name ? out_name : "";
  // Example: "0,.\Debug\demo" leaves ".\Debug\demo", while "0" and "0," both leave nothing.
  rest = rest.size() > 2 ? rest.substr(2) : "";
  const bool has_folder = os::LastSeparator(rest) != std::string::npos;
  // Without a separator the whole rest shows as the folder as well as the name, so "0,demo" shows
  // "demo" in both fields.
  SetDlgItemText(kFolder, has_folder ? std::string(PathFolder(rest)) : rest);
  SetDlgItemText(kName, std::string(PathFileName(rest)));
  SetRadioTexts(rest);

  int32_t out_type = 0, debug_info = 0, format = 0;
  copy_->GetAttributeInt("OutType", &out_type);
  copy_->GetAttributeInt("DBGInfo", &debug_info);
  copy_->GetAttributeInt("OutFormat", &format);
  CheckDlgButton(kDebugInfo, debug_info != 0 ? ui::kChecked : ui::kUnchecked);
  // Values above 1 show as the second format but stay stored as they are: OutFormat 5 remains 5
  // until the list changes.
  SetCurSel(kFormat, format > 1 ? 1 : format);
  bool library = out_type == 1;
  CheckRadioButton(kExecutable, kLibrary, library ? kLibrary : kExecutable);
  EnableItem(kDebugInfo, !library);
  EnableItem(kFormat, !library);
}

void COutputPage::OnKindClicked(int out_type) {
  if (copy_) copy_->SetAttributeInt("OutType", out_type);
  // Reloading sets the radio buttons and enables or disables the debug box and format list for the
  // new kind.
  Load();
  MarkModified();
}

void COutputPage::OnDebugInfoClicked() {
  if (copy_) copy_->SetAttributeInt("DBGInfo", IsDlgButtonChecked(kDebugInfo));
  debug_toggled_ = !debug_toggled_;
  MarkModified();
}

void COutputPage::OnFormatChanged() {
  if (copy_) copy_->SetAttributeInt("OutFormat", GetCurSel(kFormat));
  MarkModified();
}

void COutputPage::OnNameChanged() {
  std::string text = GetDlgItemText(kName);
  // Text equal to name_, as right after UpdateData(false), stores nothing. Text over 260
  // characters is ignored, so OutName and name_ keep the last accepted name.
  if (text == name_ || text.size() > kMaxNameLength) return;
  UpdateData(true);
  if (copy_) copy_->SetAttribute("OutName", ("0," + Join(folder_, name_)).c_str());
  MarkModified();
  SetRadioTexts(Join(folder_, name_));
}

void COutputPage::OnChooseFolder() {
  std::optional<std::string> chosen = ChooseProjectFolder(engine_, folder_);
  if (!chosen) return;
  folder_ = *chosen;  // ends with "\"
  if (copy_) copy_->SetAttribute("OutName", ("0," + Join(folder_, name_)).c_str());
  SetRadioTexts(Join(folder_, name_));
  // Pushes the chosen folder and the current name into the fields.
  UpdateData(false);
  MarkModified();
}

void COutputPage::RestoreDefaults() {
  name_ = default_output_name_;
  UpdateData(false);
  if (copy_) {
    copy_->SetAttributeInt("OutType", 0);
    copy_->SetAttributeInt("DBGInfo", 1);
    copy_->SetAttributeInt("OutFormat", 1);
  }
  CheckDlgButton(kLibrary, ui::kUnchecked);
  folder_ = kDefaultFolder;
  UpdateData(false);
  // The default folder has no trailing separator, so Join adds one: "0,.\DebugRel\demo".
  if (copy_) copy_->SetAttribute("OutName", ("0," + Join(folder_, name_)).c_str());
  MarkModified();
  Load();
}

bool COutputPage::OnApply() {
  if (modified_ && copy_) {
    engine_.ReplaceNode(live_, copy_.get());
    // An even number of debug clicks leaves DBGInfo as it was, so only level 1 is noted.
    engine_.NoteChangeLevel(debug_toggled_ ? 2 : 1);
    modified_ = false;
  }
  return PropertyPage::OnApply();
}

#include "ui/pages/user_page.h"

#include <cstdio>
#include <cstring>

#include "project/project_session.h"
#include "ui/framework/ui_services.h"

namespace {

constexpr const char* kKeys[3] = {"BfC", "BfB", "AfB"};
constexpr char kNoCommands[] = "0,<>#0,<>";
constexpr char kFilter[] = "Executables (*.exe; *.bat)|*.exe;*.bat|All Files (*.*)|*.*||";

bool IsLeadByte(int c) { return c >= 0x81 && c <= 0xFE; }

bool Storable(const std::string& command) {
  return command.size() <= CUserPage::kMaxCommandLength &&
         command.find('>') == std::string::npos;
}

// Reads one key into two flags and two commands. Flags the text does not reach keep their
// value; commands it does not reach are empty.
void ParseKey(const char* value, int* flags, std::string* commands) {
  char first[256] = {}, second[256] = {};
  if (std::strchr(value, '>') != nullptr) {
    // Each text starts with the "<" the conversion takes along.
    int read = std::sscanf(value, "%d,%255[^>]>#%d,%255[^>]>", &flags[0], first, &flags[1],
                           second);
    commands[0] = read >= 2 ? first + 1 : "";
    commands[1] = read >= 4 ? second + 1 : "";
  } else {
    // The older form, with the commands in parentheses.
    int read = std::sscanf(value, "%d,(%255[^)])#%d,(%255[^)])", &flags[0], first, &flags[1],
                           second);
    commands[0] = read >= 2 ? first : "";
    commands[1] = read >= 4 ? second : "";
  }
}

std::string FormatKey(const int* flags, const std::string* commands) {
  return std::to_string(flags[0]) + ",<" + commands[0] + ">#" + std::to_string(flags[1]) +
         ",<" + commands[1] + ">";
}

}  // namespace

CUserPage::CUserPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {
  for (int i = 0; i < kCommands; ++i) {
    On(ui::Notification::kClicked, kCheckIds[i], [this] { MarkChanged(); });
    On(ui::Notification::kClicked, kBrowseIds[i], [this, i] { OnBrowse(i); });
    // A typed command counts as a change, or OK would drop it.
    On(ui::Notification::kChange, kEditIds[i], [this] { MarkChanged(); });
  }
}

CUserPage::~CUserPage() = default;

void CUserPage::SetUp(XmlNode* user) {
  live_ = user;
  copy_.reset(user ? user->Clone() : nullptr);
}

void CUserPage::DoDataExchange(ui::DataExchange& dx) {
  for (int i = 0; i < kCommands; ++i) {
    dx.Check(kCheckIds[i], enabled_[i]);
    dx.Text(kEditIds[i], command_[i]);
  }
}

bool CUserPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  Load();
  return true;
}

void CUserPage::MarkChanged() {
  SetModified(true);
  changed_ = true;
}

void CUserPage::Load() {
  for (int k = 0; k < 3; ++k) {
    command_[k * 2].clear();
    command_[k * 2 + 1].clear();
    const char* value = copy_ ? copy_->GetAttribute(kKeys[k]) : nullptr;
    if (value != nullptr) ParseKey(value, enabled_ + k * 2, command_ + k * 2);
  }
  UpdateData(false);
}

bool CUserPage::AcceptsChar(int id, int key) {
  if (drop_trail_byte_) {
    drop_trail_byte_ = false;
    return false;
  }
  if (expect_trail_byte_) {
    expect_trail_byte_ = false;
    return true;  // room for it was checked with its first byte
  }
  if (key == ui::kVkBack || key < 0x20) return true;
  size_t length = GetDlgItemText(id).size();
  if (IsLeadByte(key)) {
    if (length + 2 > kMaxCommandLength) {
      drop_trail_byte_ = true;
      return false;
    }
    expect_trail_byte_ = true;
    return true;
  }
  return key != '>' && length + 1 <= kMaxCommandLength;
}

bool CUserPage::PreTranslateMessage(const ui::Message& message) {
  if (message.kind == ui::MessageKind::kChar) {
    for (int id : kEditIds) {
      if (id == message.target_id) return !AcceptsChar(id, message.key);
    }
  }
  return PropertyPage::PreTranslateMessage(message);
}

void CUserPage::OnBrowse(int command) {
  ui::OpenFileRequest request;
  request.filter = kFilter;
  request.hide_read_only = true;
  request.file_must_exist = true;
  std::optional<std::string> chosen = ui::CurrentUiServices().OpenFileDialog(request);
  std::string result = chosen ? *chosen : command_[command];
  if (result == command_[command]) return;
  if (!Storable(result)) {
    // Stored as it is, it would not load back as the same command.
    ui::CurrentUiServices().MessageBox("用户程序不能含有\">\"，也不能超过254个字节。", "提示",
                                       ui::MessageButtons::kOk, ui::MessageIcon::kExclamation);
    return;
  }
  UpdateData(true);
  command_[command] = result;
  MarkChanged();
  UpdateData(false);
}

void CUserPage::RestoreDefaults() {
  if (copy_) {
    for (const char* key : kKeys) copy_->SetAttribute(key, kNoCommands);
  }
  MarkChanged();
  Load();
}

bool CUserPage::OnApply() {
  if (changed_ && copy_) {
    // Typed text reaches the members when the page is left; read it here too, so what is
    // stored is what the edits show.
    if (IsCreated()) UpdateData(true);
    for (int k = 0; k < 3; ++k) {
      copy_->SetAttribute(kKeys[k], FormatKey(enabled_ + k * 2, command_ + k * 2).c_str());
    }
    engine_.ReplaceNode(live_, copy_.get());
    engine_.NoteChangeLevel(3);
    changed_ = false;
  }
  return PropertyPage::OnApply();
}

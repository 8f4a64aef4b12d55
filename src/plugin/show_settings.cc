// The settings entry of the plug-in table.
#include "plugin/build_engine.h"
#include "project/project_layout.h"
#include "abi/xml_node.h"
#include "ui/sheet/pravex_dlg.h"

int32_t BuildEngine::ShowSettings(XmlNode* node) {
  NoteChangeLevel(0);
  if (CheckConfiguration() == 0) return 0;
  std::string caption =
      std::string("SDCC for 8051 目标工程配置\"") + active_configuration_name + "\"";
  bool full_opt = false;
  {
    CPravexDlg sheet(*this, node, caption);
    // Whether the user pressed OK or Cancel, the pages have applied what they were going to.
    sheet.DoModal();
    full_opt = sheet.c_param_page().OptimisationSwitchesEnabled();
  }
  if (node != nullptr && !node->NameIs(kProjectElement)) {
    defaults.UpdateLocalConfigure(node, full_opt);
  }
  return change_level;
}

// The "选择CPU" dialog's id, shared by its template and its page. The template has no
// controls: the page embeds the device browser window, whose controls are the browser's own.
#pragma once

namespace res {

struct DeviceDialog {
  static constexpr int kTemplateId = 1002;
};

}  // namespace res

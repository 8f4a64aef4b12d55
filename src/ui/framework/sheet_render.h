// A property sheet or dialog as plain text (GBK, like every text of the plug-in), for
// the pravex command's settings listing and for readable test failures:
//
//   <title>
//   tabs: <tab> | [<tab in front>] | ...
//   == <tab>
//     <label>: <value> [x] (disabled)
//
// Labels are the static text that precedes a control in the template; check boxes and
// radios show [ ], [x] or [-]; lists show their selected item; hidden controls and
// frames are left out.
#pragma once

#include <string>

#include "ui/framework/dialog.h"
#include "ui/framework/property_sheet.h"

namespace ui {

// Creates the window of every page that has none yet (without bringing it to the front),
// so every tab has values to show.
std::string RenderSheet(PropertySheet& sheet);
std::string RenderDialog(const Dialog& dialog);

}  // namespace ui

// Checks run when the user leaves a numeric field of the settings pages.
#pragma once

#include <string>

namespace ui {

class Dialog;

// What CheckFloatInput returns when it accepted nothing: a reserved bit pattern
// (0x84291618), compared by bits because it is an ordinary, if tiny, float.
float RejectedFloat();
bool IsRejectedFloat(float value);

// Validates the decimal number in an edit (a clock in MHz): accepted values above 0 and up
// to 1000 are written back as "%1.4f" and returned; otherwise the previous value comes back
// into the edit and RejectedFloat() is returned, with a message when the text is no
// positive, finite number.
float CheckFloatInput(Dialog& dialog, int edit_id, float previous);

// An address or size typed in decimal, 0x hexadecimal or 0 octal, as "0x%04x"; the
// empty text stays empty; a text that is no number raises a message and gives "".
std::string NormaliseAddress(const std::string& text);

}  // namespace ui

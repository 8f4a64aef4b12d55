// Owned texts in the three-word form the make library expects (pointer, size, length).
#pragma once

#include <string>

#include "abi/interface.h"

// A heap copy of text; release it with FreeThreeWordText.
ThreeWordText MakeThreeWordText(const std::string& text);
void FreeThreeWordText(ThreeWordText* text);

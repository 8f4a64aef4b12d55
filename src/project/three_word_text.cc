/*
 * Makes a heap copy of a string as a pointer, a size counting the terminator and a length without
 * it; freeing deletes the copy and zeroes the record.
 */
#include "project/three_word_text.h"

#include <cstring>

ThreeWordText MakeThreeWordText(const std::string& text) {
  ThreeWordText result{};
  result.text = new char[text.size() + 1];
  std::memcpy(result.text, text.c_str(), text.size() + 1);
  result.size = text.size() + 1;
  result.length = text.size();
  return result;
}

void FreeThreeWordText(ThreeWordText* text) {
  if (text == nullptr) return;
  delete[] text->text;
  *text = ThreeWordText{};
}

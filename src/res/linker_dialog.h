// The "连接" dialog's ids, shared by its template and its page.
#pragma once

#include "res/tool_rows.h"

namespace res {

struct LinkerDialog : MiscRow {
  static constexpr int kTemplateId = 113;
  static constexpr int kUseTarget = 1035;
  static constexpr int kNoStandardLibrary = 1018;
  static constexpr int kWarnings = 1034;
  static constexpr int kCodeSegment = 1020;
  static constexpr int kConstSegment = 1021;
  static constexpr int kLibraryFiles = 1038;
  static constexpr int kLibraryFilesButton = 1039;
  static constexpr int kLibraryFolders = 1016;
  static constexpr int kLibraryFoldersButton = 1017;
  static constexpr int kPreview = 1093;
  // The nine address fields, grouped by the list they are stored in: Ram, Xstack, Code, Data.
  static constexpr int kXramStart = 1007, kXramLength = 1008, kIramLength = 1014;
  static constexpr int kXstackStart = 1009, kStackStart = 1010;
  static constexpr int kCodeStart = 1011, kCodeLength = 1012;
  static constexpr int kDataStart = 1013, kDataLength = 1015;
};

}  // namespace res

// Rows the tool dialogs (compiler, assembler, linker) share, with the same ids in each.
#pragma once

namespace res {

// The read-only include folder list; its "…" button differs from dialog to dialog.
struct IncludeRow {
  static constexpr int kInclude = 1105;
};

// Further switches typed by hand.
struct MiscRow {
  static constexpr int kMisc = 1106;
};

}  // namespace res

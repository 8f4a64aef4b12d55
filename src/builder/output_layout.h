// Where a build of the active configuration puts its files, and which linker writes them.
#pragma once

#include <cstdint>
#include <string>

struct OutputLayout {
  std::string output_folder;        // the program or the library
  std::string intermediate_folder;  // objects, listings and the linker's own files
  std::string output_file_name;     // with its extension
  std::string debug_file_name;
  int32_t output_type = 0;          // 0 a program, 1 a library
  // 3: the linker is told where to write and names its files after the output; 2: it names
  // them after the first object.
  int32_t toolchain_generation = 3;

  const std::string& ObjectFolder() const { return intermediate_folder; }
};

// The files a generation 2 linker writes, named after the first object (path without
// extension, program file, debug file).
struct LinkProducts {
  std::string stem, hex, debug;
};

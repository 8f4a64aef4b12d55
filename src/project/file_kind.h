// What a project file is, judged by the extension of its path.
#pragma once

#include <cstdint>
#include <string>

// The FileType numbers the file properties page shows.
enum FileType : int32_t {
  kFileNoExtension = 0,
  kFileC = 1,
  kFileAssembler = 2,
  kFileCpp = 3,
  kFileHeader = 4,
  kFileOther = 5,
  kFileLibrary = 10,
};

// The extension is the text from the last "." to the end, compared without regard to case.
FileType ClassifyPath(const std::string& path);

// C, C++ and assembler sources produce an object file.
inline bool HasObjectFile(FileType type) {
  return type == kFileC || type == kFileAssembler || type == kFileCpp;
}

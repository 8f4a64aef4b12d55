// Naming files the way the project file stores them, and taking Windows-form path text apart.
// One rule for the plug-in and the host alike: a path names the same file on both sides.
#pragma once

#include <string>
#include <string_view>

// The path of `file` relative to `folder`, both Windows-form absolute paths, in the form the
// project stores: ".\src\main.c" inside the folder, "..\lib\x.c" beside it. A file on another
// drive cannot be named relative to the folder and is stored as it is.
std::string RelativeStoredPath(const std::string& folder, const std::string& file);

// A stored path made absolute (the dependency lookups are keyed with this text, byte for byte):
// a path with a drive stays, one with "..\" is appended to the folder as it is, ".\" is
// dropped. `folder` ends with "\".
std::string ResolveStoredPath(const std::string& folder, const std::string& path);

// The parts of a Windows-form path. The extension is the text after the last "." of the file
// name; a "." in a folder's name is no extension.
std::string_view PathFolder(std::string_view path);     // "" without a "\"
// Everything up to and including the last "\" ("" without one): the folder a name is put in.
std::string_view PathFolderWithSeparator(std::string_view path);
std::string_view PathFileName(std::string_view path);
std::string_view PathExtension(std::string_view path);  // without its "."; "" without one
std::string_view PathWithoutExtension(std::string_view path);

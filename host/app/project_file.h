// Project files on disk: the XML form of the project tree. The file is GBK; its bytes go into
// the tree unchanged, and everything the tree holds (elements, attributes, their order) comes
// back out unchanged.
#pragma once

#include <memory>
#include <string>

class XmlNode;

namespace host {

// The tree of the project file at `path` (a POSIX path), or null with a one-line reason in
// *error when the file cannot be read, is not well-formed XML, or its root is not a
// HalvardProject element.
// Files that are not regular files (a folder, a FIFO, a device), larger than
// kMaxProjectFileSize or nesting elements too deep are refused too.
std::unique_ptr<XmlNode> LoadProjectFile(const std::string& path, std::string* error);

// The two halves of LoadProjectFile: reading the file's bytes, and the tree of a text (`path`
// only names it in the reason).
bool ReadProjectText(const std::string& path, std::string* contents, std::string* error);
std::unique_ptr<XmlNode> ParseProject(const std::string& path, const std::string& contents,
                                      std::string* error);

// A project of thousands of files is a few megabytes.
constexpr long long kMaxProjectFileSize = 64LL << 20;

// True when the two trees hold the same elements, tags and attributes in the same order.
bool SameTree(const XmlNode& a, const XmlNode& b);

// Deletes a tree of any depth without recursing.
void DeleteTree(XmlNode* root);

// The file text for a tree: XML declaration naming GBK, one element per line.
std::string SerializeProject(const XmlNode& root);

// Writes the tree to `path` through a temporary file in the same folder that replaces the old
// file only when it was written completely, so a failure never leaves a damaged project.
bool SaveProjectFile(const std::string& path, const XmlNode& root, std::string* error);

// Replaces `path` with `contents` atomically (temporary file, flush to disk, rename). A new
// file gets the usual permissions; an existing one keeps its own; a symbolic link stays and
// the file it names is replaced. Temporary files an interrupted save left beside the file are
// removed first, so callers that may run at once must hold the project's lock. With replace
// false an existing file is an error and stays as it is.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* error,
                         bool replace = true);

// The file a chain of symbolic links at `path` ends in; `path` itself when it is no link or
// the chain is broken.
std::string FileBehindLinks(const std::string& path);

// Deletes the temporary files of saves of `path` that never finished.
void RemoveStaleSaves(const std::string& path);

}  // namespace host

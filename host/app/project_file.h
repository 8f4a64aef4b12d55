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
std::unique_ptr<XmlNode> LoadProjectFile(const std::string& path, std::string* error);

// The file text for a tree: XML declaration naming GBK, one element per line.
std::string SerializeProject(const XmlNode& root);

// Writes the tree to `path` through a temporary file in the same folder that replaces the old
// file only when it was written completely, so a failure never leaves a damaged project.
bool SaveProjectFile(const std::string& path, const XmlNode& root, std::string* error);

// Replaces `path` with `contents` atomically (temporary file, flush to disk, rename). A new
// file gets the usual permissions; an existing one keeps its own. With replace false an
// existing file is an error and stays as it is.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* error,
                         bool replace = true);

}  // namespace host

#include "host/app/project_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "abi/xml_node.h"

namespace host {
namespace {

// pugixml reads and writes the file as Latin-1 and holds UTF-8 inside; going through these
// two keeps every GBK byte as it is, whatever the byte sequence.
std::string Utf8FromBytes(const char* bytes) {
  std::string text;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes); *p; ++p) {
    if (*p < 0x80) {
      text += static_cast<char>(*p);
    } else {
      text += static_cast<char>(0xC0 | (*p >> 6));
      text += static_cast<char>(0x80 | (*p & 0x3F));
    }
  }
  return text;
}

std::string BytesFromUtf8(const char* text) {
  std::string bytes;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p >= 0xC0 && *p < 0xC4 && (p[1] & 0xC0) == 0x80) {
      bytes += static_cast<char>(((*p & 0x03) << 6) | (p[1] & 0x3F));
      ++p;
    } else {
      bytes += static_cast<char>(*p);
    }
  }
  return bytes;
}

// Groups nest in a real project a handful of levels deep. Deeper nesting is refused when the
// file is read, so that no walk over the tree, the plug-in's included, meets a depth that
// could exhaust its stack.
constexpr int kMaxDepth = 1000;

// Copies the element tree below `source` into `target`; false when it nests too deep. Walks
// with an explicit stack, so the depth the file holds costs no stack of ours.
bool CopyIn(const pugi::xml_node& source, XmlNode* target) {
  struct Level {
    pugi::xml_node next;  // the next child of the source element still to copy
    XmlNode* node;
  };
  std::vector<Level> stack;
  auto enter = [&stack](const pugi::xml_node& element, XmlNode* node) {
    for (const pugi::xml_attribute& attribute : element.attributes()) {
      // Appended as stored: even a repeated name keeps its place and value.
      node->AppendAttribute(BytesFromUtf8(attribute.name()).c_str(),
                            BytesFromUtf8(attribute.value()).c_str());
    }
    stack.push_back({element.first_child(), node});
  };
  enter(source, target);
  while (!stack.empty()) {
    Level& level = stack.back();
    pugi::xml_node child = level.next;
    if (!child) {
      stack.pop_back();
      continue;
    }
    level.next = child.next_sibling();
    if (child.type() != pugi::node_element) continue;
    if (stack.size() >= kMaxDepth) return false;
    XmlNode* node = new XmlNode(BytesFromUtf8(child.name()).c_str());
    level.node->AppendChild(node);
    enter(child, node);
  }
  return true;
}

void CopyOut(const XmlNode& source, pugi::xml_node target) {
  struct Level {
    const XmlNode* next;
    pugi::xml_node element;
  };
  std::vector<Level> stack;
  auto enter = [&stack](const XmlNode& node, pugi::xml_node element) {
    for (XmlAttribute* attribute = node.FirstAttribute(); attribute;
         attribute = node.NextAttribute(attribute)) {
      element.append_attribute(Utf8FromBytes(attribute->name.c_str()).c_str())
          .set_value(Utf8FromBytes(attribute->value.c_str()).c_str());
    }
    stack.push_back({node.first_child(), element});
  };
  enter(source, target);
  while (!stack.empty()) {
    Level& level = stack.back();
    const XmlNode* child = level.next;
    if (child == nullptr) {
      stack.pop_back();
      continue;
    }
    level.next = child->next_sibling();
    enter(*child, level.element.append_child(Utf8FromBytes(child->NameText()).c_str()));
  }
}

bool SameAttributes(const XmlNode& a, const XmlNode& b) {
  XmlAttribute* x = a.FirstAttribute();
  XmlAttribute* y = b.FirstAttribute();
  for (; x && y; x = a.NextAttribute(x), y = b.NextAttribute(y)) {
    if (std::strcmp(x->name.c_str(), y->name.c_str()) != 0 ||
        std::strcmp(x->value.c_str(), y->value.c_str()) != 0) {
      return false;
    }
  }
  return x == nullptr && y == nullptr;
}

std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Names a save's temporary file, so that one left by an interrupted save is known as such.
const char kSaveSuffix[] = ".pravex-save-";

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::unique_ptr<XmlNode> LoadProjectFile(const std::string& path, std::string* error) {
  std::string contents;
  if (!ReadProjectText(path, &contents, error)) return nullptr;
  return ParseProject(path, contents, error);
}

bool ReadProjectText(const std::string& path, std::string* contents, std::string* error) {
  // Without O_NONBLOCK opening a FIFO waits for a writer that may never come.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = SystemError("cannot open", path);
    return false;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    *error = SystemError("cannot read", path);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *error = path + (S_ISDIR(info.st_mode) ? " is a folder, not a project file"
                                           : " is not a regular file, not a project file");
    ::close(fd);
    return false;
  }
  if (info.st_size > kMaxProjectFileSize) {
    *error = path + " is larger than " + std::to_string(kMaxProjectFileSize >> 20) +
             " MB, too large for a project file";
    ::close(fd);
    return false;
  }
  contents->clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = SystemError("cannot read", path);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    contents->append(buffer, static_cast<size_t>(n));
    // A file that grows while it is read is held to the same limit.
    if (contents->size() > static_cast<size_t>(kMaxProjectFileSize)) {
      *error = path + " is larger than " + std::to_string(kMaxProjectFileSize >> 20) +
               " MB, too large for a project file";
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

std::unique_ptr<XmlNode> ParseProject(const std::string& path, const std::string& contents,
                                      std::string* error) {
  pugi::xml_document document;
  pugi::xml_parse_result parsed =
      document.load_buffer(contents.data(), contents.size(), pugi::parse_default, pugi::encoding_latin1);
  if (!parsed) {
    *error = path + " is not a valid project file: " + parsed.description() + " at byte " +
             std::to_string(parsed.offset);
    return nullptr;
  }
  pugi::xml_node root = document.document_element();
  if (std::strcmp(root.name(), "HalvardProject") != 0) {
    *error = path + " is not a valid project file: the root element is not HalvardProject";
    return nullptr;
  }
  auto tree = std::make_unique<XmlNode>("HalvardProject");
  if (!CopyIn(root, tree.get())) {
    *error = path + " is not a valid project file: its elements nest more than " +
             std::to_string(kMaxDepth) + " levels deep";
    // Taken apart level by level: deleting the tree whole would recurse as deep.
    DeleteTree(tree.release());
    return nullptr;
  }
  return tree;
}

bool SameTree(const XmlNode& a, const XmlNode& b) {
  std::vector<std::pair<const XmlNode*, const XmlNode*>> stack{{&a, &b}};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    if (std::strcmp(x->NameText(), y->NameText()) != 0 || x->tag() != y->tag() ||
        !SameAttributes(*x, *y)) {
      return false;
    }
    const XmlNode* p = x->first_child();
    const XmlNode* q = y->first_child();
    for (; p && q; p = p->next_sibling(), q = q->next_sibling()) stack.push_back({p, q});
    if (p || q) return false;
  }
  return true;
}

void DeleteTree(XmlNode* root) {
  // Children are unlinked leaves first, so no destructor below has children left to recurse
  // into.
  XmlNode* node = root;
  while (node != nullptr) {
    if (XmlNode* child = node->last_child()) {
      node = child;
      continue;
    }
    XmlNode* parent = node->parent();
    if (parent != nullptr) parent->RemoveChild(node);
    delete node;
    node = parent;
  }
}

std::string SerializeProject(const XmlNode& root) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("GBK");
  CopyOut(root, document.append_child(Utf8FromBytes(root.NameText()).c_str()));
  std::ostringstream text;
  document.save(text, "\t", pugi::format_default, pugi::encoding_latin1);
  return text.str();
}

bool SaveProjectFile(const std::string& path, const XmlNode& root, std::string* error) {
  return WriteFileAtomically(path, SerializeProject(root), error);
}

std::string FileBehindLinks(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string target = real;
  std::free(real);
  return target;
}

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* error,
                         bool replace) {
  // Replacing a link by a file would leave the file it names as it was.
  const std::string target = replace ? FileBehindLinks(path) : path;
  RemoveStaleSaves(target);
  std::string temporary = target + kSaveSuffix + "XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    *error = SystemError("cannot create a temporary file beside", path);
    return false;
  }
  auto fail = [&](const std::string& what) {
    *error = SystemError(what, path);
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  };
  struct stat existing;
  mode_t mode;
  if (::stat(target.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) return fail("cannot set the permissions of");
  for (size_t written = 0; written < contents.size();) {
    ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write");
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot write");
  if (::close(fd) != 0) {
    *error = SystemError("cannot write", path);
    ::unlink(temporary.c_str());
    return false;
  }
  // link() refuses an existing name, so a file that appeared meanwhile is not overwritten.
  if (replace ? ::rename(temporary.c_str(), target.c_str()) != 0
              : ::link(temporary.c_str(), target.c_str()) != 0) {
    *error = errno == EEXIST ? path + " exists already" : SystemError("cannot replace", path);
    ::unlink(temporary.c_str());
    return false;
  }
  if (!replace) ::unlink(temporary.c_str());
  // The rename itself must reach the disk too.
  int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

void RemoveStaleSaves(const std::string& path) {
  std::string folder = FolderOf(path);
  std::string prefix = path.substr(path.rfind('/') + 1) + kSaveSuffix;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    // mkstemp's six characters follow the prefix; nothing else is ours.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      stale.push_back(folder + "/" + name);
    }
  }
  ::closedir(dir);
  for (const std::string& name : stale) {
    struct stat info;
    if (::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(name.c_str());
  }
}

}  // namespace host

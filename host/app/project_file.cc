#include "host/app/project_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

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

void CopyIn(const pugi::xml_node& source, XmlNode* target) {
  for (const pugi::xml_attribute& attribute : source.attributes()) {
    // Appended as stored: even a repeated name keeps its place and value.
    target->AppendAttribute(BytesFromUtf8(attribute.name()).c_str(),
                            BytesFromUtf8(attribute.value()).c_str());
  }
  for (const pugi::xml_node& child : source.children()) {
    if (child.type() != pugi::node_element) continue;
    XmlNode* node = new XmlNode(BytesFromUtf8(child.name()).c_str());
    target->AppendChild(node);
    CopyIn(child, node);
  }
}

void CopyOut(const XmlNode& source, pugi::xml_node target) {
  for (XmlAttribute* attribute = source.FirstAttribute(); attribute;
       attribute = source.NextAttribute(attribute)) {
    target.append_attribute(Utf8FromBytes(attribute->name.c_str()).c_str())
        .set_value(Utf8FromBytes(attribute->value.c_str()).c_str());
  }
  for (const XmlNode* child = source.first_child(); child; child = child->next_sibling()) {
    CopyOut(*child, target.append_child(Utf8FromBytes(child->NameText()).c_str()));
  }
}

std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::unique_ptr<XmlNode> LoadProjectFile(const std::string& path, std::string* error) {
  // A folder opens as an empty stream here; say what it is rather than "not valid XML".
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    *error = path + " is a folder, not a project file";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = SystemError("cannot open", path);
    return nullptr;
  }
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *error = SystemError("cannot read", path);
    return nullptr;
  }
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
  CopyIn(root, tree.get());
  return tree;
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

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* error,
                         bool replace) {
  std::string temporary = path + ".XXXXXX";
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
  if (::stat(path.c_str(), &existing) == 0) {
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
  if (replace ? ::rename(temporary.c_str(), path.c_str()) != 0
              : ::link(temporary.c_str(), path.c_str()) != 0) {
    *error = errno == EEXIST ? path + " exists already" : SystemError("cannot replace", path);
    ::unlink(temporary.c_str());
    return false;
  }
  if (!replace) ::unlink(temporary.c_str());
  // The rename itself must reach the disk too.
  int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

}  // namespace host

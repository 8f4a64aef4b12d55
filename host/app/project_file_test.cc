/*
 * Tests the project file functions against files in a scratch folder. A load must keep every
 * element, attribute and byte of a GBK file, and saving and reloading must reproduce the same
 * text. Unreadable, malformed, special, oversized or too deeply nested files must be refused with
 * a one-line reason and left untouched. SameTree must notice each kind of difference. Atomic
 * writes must keep permissions, write through symbolic links, refuse existing files when not
 * replacing, and remove only their own leftover temporary files.
 */
#include "host/app/project_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/test_support.h"
#include "abi/xml_node.h"

namespace {

class ProjectFileTest : public ::testing::Test {
 protected:
  // The scratch folder must exist, or every path built on folder_ would point elsewhere.
  void SetUp() override { ASSERT_FALSE(folder_.empty()); }
  std::string Write(const std::string& name, const std::string& contents) {
    scratch_.Write(name, contents);
    return scratch_.Path(name);
  }
  // Read in binary, so GBK bytes and line ends are compared exactly as stored.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Skipping names that start with a dot drops "." and "..", so the list holds only the files the
  // tests made or expect.
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder_.c_str());
    while (dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
  }

  test_support::TestFolder scratch_{"pravex-project"};
  // Declared after scratch_ because members are initialized in declaration order, and this
  // initializer needs scratch_ already built.
  std::string folder_ = scratch_.posix();
};

// Elements and attributes the host does not know, in an order of their own, with GBK bytes
// ("你好") and characters that need escaping.
const char kProject[] =
    "<?xml version=\"1.0\" encoding=\"GBK\"?>\n"
    "<HalvardProject Zeta=\"1\" Name=\"demo\" Alpha=\"\xC4\xE3\xBA\xC3\">\n"
    "  <Unknown b=\"2\" a=\"1\"/>\n"
    "  <Configurations><Configuration Name=\"\xC4\xE3 &amp; &lt;x&gt; &quot;q&quot;\" Line=\"a&#10;b\"/></Configurations>\n"
    "  <Files><Filter Name=\"g\"><File RelativePath=\".\\a.c\"/></Filter><Extra/></Files>\n"
    "</HalvardProject>\n";

// Indents two spaces per level and brackets each value, so empty values, spaces and newlines
// inside a value stay visible in the expected text.
std::string Describe(const XmlNode& node, int depth = 0) {
  std::string text(depth * 2, ' ');
  text += node.NameText();
  for (XmlAttribute* a = node.FirstAttribute(); a; a = node.NextAttribute(a)) {
    text += " " + std::string(a->name.c_str()) + "=[" + a->value.c_str() + "]";
  }
  text += "\n";
  for (const XmlNode* child = node.first_child(); child; child = child->next_sibling()) {
    text += Describe(*child, depth + 1);
  }
  return text;
}

// The expected text shows that attributes keep the file's order rather than being sorted, that
// entities such as &amp; and &#10; arrive decoded, and that the high bytes are unchanged.
TEST_F(ProjectFileTest, RoundTripKeepsEverythingTheTreeHolds) {
  std::string error;
  auto tree = host::LoadProjectFile(Write("demo.prj", kProject), &error);
  ASSERT_TRUE(tree) << error;
  const std::string expected =
      "HalvardProject Zeta=[1] Name=[demo] Alpha=[\xC4\xE3\xBA\xC3]\n"
      "  Unknown b=[2] a=[1]\n"
      "  Configurations\n"
      "    Configuration Name=[\xC4\xE3 & <x> \"q\"] Line=[a\nb]\n"
      "  Files\n"
      "    Filter Name=[g]\n"
      "      File RelativePath=[.\\a.c]\n"
      "    Extra\n";
  EXPECT_EQ(Describe(*tree), expected);

  std::string saved = folder_ + "/copy.prj";
  ASSERT_TRUE(host::SaveProjectFile(saved, *tree, &error)) << error;
  std::string text = Read(saved);
  // rfind with start 0 can only match at position 0, so this checks that the saved text begins
  // with the declaration.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"GBK\"?>", 0), 0u) << text;
  // The attribute bytes must reach the file as they are, not re-encoded.
  EXPECT_NE(text.find("Alpha=\"\xC4\xE3\xBA\xC3\""), std::string::npos) << text;

  auto again = host::LoadProjectFile(saved, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(Describe(*again), expected);
  // Serializing the reloaded tree gives the saved text again, so a second load and save cycle
  // changes nothing.
  EXPECT_EQ(host::SerializeProject(*again), text);
}

TEST_F(ProjectFileTest, BadFilesAreRefusedWithAReasonAndLeftAlone) {
  struct Case {
    const char* name;
    const char* contents;  // null: the file does not exist
    const char* reason;
  };
  // The empty file fails in the parser, not when it is read, because it is a regular file within
  // the size limit.
  const Case cases[] = {
      {"missing.prj", nullptr, "cannot open"},
      {"broken.prj", "<HalvardProject><Files></HalvardProject>", "is not a valid project file"},
      {"empty.prj", "", "is not a valid project file"},
      {"other.prj", "<Project/>", "root element is not HalvardProject"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = folder_ + "/" + c.name;
    if (c.contents != nullptr) Write(c.name, c.contents);
    std::string error;
    EXPECT_FALSE(host::LoadProjectFile(path, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The reason must be one line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    if (c.contents != nullptr) {
      // A failed load must leave the file's bytes as they were.
      EXPECT_EQ(Read(path), c.contents);
    }
  }
  // What is no regular file is refused before it is read: a FIFO would wait for a writer,
  // a device never end.
  struct Special {
    std::string path;
    const char* reason;
  };
  ASSERT_EQ(::mkdir((folder_ + "/folder.prj").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((folder_ + "/fifo.prj").c_str(), 0644), 0);
  std::string huge = Write("huge.prj", "<HalvardProject/>");
  // truncate makes a sparse file one byte over the limit without writing 64 MB, and the size from
  // fstat rejects it before any read.
  ASSERT_EQ(::truncate(huge.c_str(), host::kMaxProjectFileSize + 1), 0);
  const Special specials[] = {
      {folder_ + "/folder.prj", "folder.prj is a folder, not a project file"},
      {folder_ + "/fifo.prj", "fifo.prj is not a regular file"},
      {"/dev/zero", "/dev/zero is not a regular file"},
      {huge, "huge.prj is larger than 64 MB"},
  };
  for (const Special& special : specials) {
    std::string error;
    EXPECT_FALSE(host::LoadProjectFile(special.path, &error));
    EXPECT_NE(error.find(special.reason), std::string::npos) << error;
  }
}

TEST_F(ProjectFileTest, DeepNestingIsRefusedAndModestNestingLoads) {
  // nested(d) puts d Filter elements inside Files inside the root, so the deepest element is at
  // level d + 2, counting the root as 1.
  auto nested = [](int depth) {
    std::string text = "<HalvardProject><Files>";
    for (int i = 0; i < depth; ++i) text += "<Filter>";
    for (int i = 0; i < depth; ++i) text += "</Filter>";
    return text + "</Files></HalvardProject>";
  };
  std::string error;
  // CopyIn refuses a new element once its stack already holds 1000 levels, long before 100000
  // Filters.
  EXPECT_FALSE(host::ParseProject("deep.prj", nested(100000), &error));
  EXPECT_NE(error.find("deep.prj is not a valid project file: its elements nest more than 1000"),
            std::string::npos)
      << error;
  // With 900 Filters, the last check in CopyIn sees 901 levels, below the limit.
  std::unique_ptr<XmlNode> tree = host::ParseProject("ok.prj", nested(900), &error);
  ASSERT_TRUE(tree) << error;
  std::unique_ptr<XmlNode> again =
      host::ParseProject("ok.prj", host::SerializeProject(*tree), &error);
  ASSERT_TRUE(again) << error;
  EXPECT_TRUE(host::SameTree(*tree, *again));
  // Released and taken apart by DeleteTree because destroying the tree through the pointer would
  // recurse about 900 calls deep.
  host::DeleteTree(tree.release());
}

TEST_F(ProjectFileTest, SameTreeSeesEveryDifference) {
  std::string error;
  std::unique_ptr<XmlNode> base = host::ParseProject("a", kProject, &error);
  ASSERT_TRUE(base) << error;
  std::unique_ptr<XmlNode> copy(base->Clone());
  EXPECT_TRUE(host::SameTree(*base, *copy));
  // Under Files the first child is the Filter and its first child the File, as in kProject.
  XmlNode* file = copy->FindChild("Files")->first_child()->first_child();
  file->SetAttribute("RelativePath", ".\\b.c");
  EXPECT_FALSE(host::SameTree(*base, *copy));
  file->SetAttribute("RelativePath", ".\\a.c");
  // The value is restored first, so the only difference left is the extra attribute, which makes
  // the attribute lists differ in length.
  file->SetAttribute("Rebuild", "1");
  EXPECT_FALSE(host::SameTree(*base, *copy));
  // Each check starts from a fresh clone so that earlier edits cannot cause the difference.
  copy.reset(base->Clone());
  copy->FindChild("Files")->AppendChild(new XmlNode("Extra"));
  EXPECT_FALSE(host::SameTree(*base, *copy));
  copy.reset(base->Clone());
  // Only the tag differs here; name, attributes and children are equal.
  copy->FindChild("Unknown")->set_tag(3);
  EXPECT_FALSE(host::SameTree(*base, *copy));
}

TEST_F(ProjectFileTest, SaveReplacesTheFileWholeAndKeepsItsPermissions) {
  std::string path = Write("demo.prj", "old contents");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  std::string error;
  ASSERT_TRUE(host::WriteFileAtomically(path, "new contents", &error)) << error;
  EXPECT_EQ(Read(path), "new contents");
  struct stat info;
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The existing mode is copied onto the temporary file before the rename, so 0640 survives the
  // replacement.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"demo.prj"});  // no temporary file left

  // Creating refuses an existing file and leaves it alone.
  EXPECT_FALSE(host::WriteFileAtomically(path, "created", &error, false));
  EXPECT_NE(error.find("exists already"), std::string::npos) << error;
  EXPECT_EQ(Read(path), "new contents");
  // A new name is created through link, after which the temporary name is removed.
  ASSERT_TRUE(host::WriteFileAtomically(folder_ + "/fresh.prj", "created", &error, false)) << error;
  EXPECT_EQ(Read(folder_ + "/fresh.prj"), "created");
  ASSERT_EQ(::unlink((folder_ + "/fresh.prj").c_str()), 0);

  // mkstemp fails when the folder is missing; the reason must name the path that was asked for.
  EXPECT_FALSE(host::WriteFileAtomically(folder_ + "/no/such/demo.prj", "x", &error));
  EXPECT_NE(error.find("no/such/demo.prj"), std::string::npos);
  // A failed write creates nothing in the folder.
  EXPECT_EQ(Entries(), std::vector<std::string>{"demo.prj"});
}

TEST_F(ProjectFileTest, SaveWritesThroughLinksAndClearsWhatAnInterruptedSaveLeft) {
  std::string real = Write("real.prj", "old");
  // chain.prj points to link.prj, which points to real.prj; realpath resolves the whole chain, so
  // the rename lands on real.prj.
  ASSERT_EQ(::symlink("real.prj", (folder_ + "/link.prj").c_str()), 0);
  ASSERT_EQ(::symlink("link.prj", (folder_ + "/chain.prj").c_str()), 0);
  // Left by a save that was killed, and a user's file that only looks alike.
  Write("real.prj.pravex-save-a1B2c3", "half a project");
  // "notes" has five characters, not the six mkstemp adds, so RemoveStaleSaves keeps this file,
  // and "a1B2c3" is removed.
  Write("real.prj.pravex-save-notes", "the user's");
  Write("real.prj.backup", "the user's");
  std::string error;
  ASSERT_TRUE(host::WriteFileAtomically(folder_ + "/chain.prj", "new", &error)) << error;
  EXPECT_EQ(Read(real), "new");
  struct stat info;
  ASSERT_EQ(::lstat((folder_ + "/chain.prj").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  std::vector<std::string> entries = Entries();
  std::sort(entries.begin(), entries.end());
  // Both links remain links and the user's look-alike files remain; the list is sorted because
  // readdir's order is not fixed.
  EXPECT_EQ(entries, (std::vector<std::string>{"chain.prj", "link.prj", "real.prj",
                                               "real.prj.backup", "real.prj.pravex-save-notes"}));
}

}  // namespace

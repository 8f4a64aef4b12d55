/*
 * Tests the setting keys against a configuration as a user left it. The fixture builds one project
 * configuration node with its sections and one C file node with its own sections, and Project()
 * and File() wrap them in a SettingScope. The tests check five things: each key reads back in the
 * form `set` takes, values turn into the exact sheet steps a user would take, bad values are
 * refused with "key=" at the start of the message, keys exist only on their own sheet, and values
 * already held are recognised. Every test is table driven and streams the key into its failure
 * message.
 */
#include "host/cli/setting_keys.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abi/xml_node.h"
#include "host/cli/commands.h"

namespace cli {
namespace {

// Creates a node with the given name, sets each attribute pair in the order given, appends it
// under parent and returns it; the fixture never uses the returned pointer.
XmlNode* Child(XmlNode* parent, const char* name,
               std::vector<std::pair<const char*, const char*>> attributes) {
  XmlNode* node = new XmlNode(name);
  for (const auto& [key, value] : attributes) node->SetAttribute(key, value);
  parent->AppendChild(node);
  return node;
}

// A configuration as a user left it: set values in every section the keys read.
class SettingKeysTest : public ::testing::Test {
 protected:
  // Stores the values as the project file holds them, not in their read-back form. For example,
  // CLK "11.059200" is read by the clock key as "11.0592", and CStd "3" is read by std as
  // "sdcc99".
  SettingKeysTest() {
    configuration_ = std::make_unique<XmlNode>("Configuration");
    for (auto [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"Name", "Debug"}, {"DSTType", "2"}, {"CLK", "11.059200"},
             {"CodeSTR", "0x0000,0x8000#-1,-1#-1,-1"}, {"DataSTR", "-1,-1#0x8000,0x0800#-1,-1"},
             {"VENDOR", "Atmel"}, {"DEVICE", "AT89C52"}}) {
      configuration_->SetAttribute(key, value);
    }
    // OutName "0,.\\out\\fw" is read by the output key as "out/fw": the leading field is dropped
    // and the backslashes become slashes.
    Child(configuration_.get(), "SDCC_Output",
          {{"OutName", "0,.\\out\\fw"}, {"OutType", "0"}, {"DBGInfo", "1"}, {"OutFormat", "1"}});
    // In each "flag,<command>" entry, a flag of 0 reads as an empty command. BfB gives "gen.sh"
    // because its second entry is off, AfB gives ";b c", and BfC gives "".
    Child(configuration_.get(), "SDCC_User",
          {{"BfC", "0,<>#0,<>"}, {"BfB", "1,<gen.sh>#0,<old.sh>"}, {"AfB", "0,<a>#1,<b c>"}});
    // Inc separates folders with '|' here, and include reads them back as "inc;drivers".
    Child(configuration_.get(), "SDCC_CParam",
          {{"Def", "FAST DEBUG"}, {"Inc", "inc|drivers"}, {"Misc", "--stack-auto"},
           {"Opt", "0,1,0,0,0,0,1,1"}, {"CStd", "3"}});
    Child(configuration_.get(), "SDCC_AsmParam", {{"Misc", "-g"}, {"Inc", ""}});
    Child(configuration_.get(), "SDCC_Linker",
          {{"Path", "lib;vendor"}, {"LibFile", "m.lib"}, {"Misc", "--xram-size 2048"}});
    file_ = std::make_unique<XmlNode>("File");
    file_->SetAttribute("RelativePath", ".\\isr.c");
    file_->SetAttribute("FileType", "1");
    // IncBld "0" and UseLocl "1" read as in-build "off" and own-settings "on".
    Child(file_.get(), "SDCC_FileCfg", {{"IncBld", "0"}, {"UseLocl", "1"}});
    // This section's Opt and CStd read as "inherit" for the file scope, unlike the project's.
    Child(file_.get(), "SDCC_CParam", {{"Opt", "4,2,2,2,2,2,2,2"}, {"CStd", "4"}, {"Inc", ""}});
  }

  // The Windows-form project folder is what the output key makes a folder answer absolute against,
  // as in "answer Z:\\home\\me\\fw\\build".
  SettingScope Project() {
    SettingScope scope;
    scope.configuration = configuration_.get();
    scope.project_folder = "Z:\\home\\me\\fw";
    return scope;
  }
  // Builds on the project scope, adding the file's kind and node. Because this file's kind has no
  // ASM page, asflags is refused here.
  SettingScope File() {
    SettingScope scope = Project();
    scope.kind = ScopeOfFile(*file_);
    scope.element = file_.get();
    return scope;
  }

  // The scopes hold raw pointers into these two trees, so both must live for the whole test.
  std::unique_ptr<XmlNode> configuration_, file_;
};

TEST_F(SettingKeysTest, ReadsEveryKeyInTheFormSetTakes) {
  struct Case {
    bool file;
    const char* key;
    const char* value;
  } cases[] = {
      {false, "device", "Atmel/AT89C52"}, {false, "model", "large"},
      {false, "clock", "11.0592"},         {false, "code", "0x0000,0x8000"},
      {false, "xdata", ";0x8000,0x0800"},  {false, "output", "out/fw"},
      {false, "type", "program"},          {false, "format", "hex"},
      {false, "debug-info", "on"},         {false, "include", "inc;drivers"},
      {false, "define", "FAST DEBUG"},     {false, "std", "sdcc99"},
      {false, "optimize", "size"},         {false, "cflags", "--stack-auto"},
      {false, "asflags", "-g"},            {false, "lib-path", "lib;vendor"},
      {false, "libs", "m.lib"},            {false, "ldflags", "--xram-size 2048"},
      {false, "pre-compile", ""},          {false, "pre-build", "gen.sh"},
      {false, "post-build", ";b c"},       {true, "in-build", "off"},
      {true, "own-settings", "on"},        {true, "std", "inherit"},
      {true, "optimize", "inherit"},       {true, "define", ""},
  };
  for (const Case& c : cases) {
    // Each case builds a fresh scope, so no case depends on another.
    SettingScope scope = c.file ? File() : Project();
    EXPECT_EQ(FindSettingKey(c.key, scope).read(scope), c.value) << c.key;
  }
  // Every key of the project has a reading; none is left out of get.
  EXPECT_EQ(KeysOf(Project()).size(), 21u);
}

// Joins verb and argument with one space, and leaves the space out for an empty argument, so a
// button action compares as plain "ok".
std::vector<std::string> Lines(const std::vector<SheetAction>& actions) {
  std::vector<std::string> lines;
  for (const SheetAction& action : actions) {
    lines.push_back(action.verb + (action.argument.empty() ? "" : " " + action.argument));
  }
  return lines;
}

// Each expected list is the whole sequence of actions, including the tab switch. An empty list
// means the value is already held and nothing is done.
TEST_F(SettingKeysTest, ValuesBecomeTheStepsAUserTakesOnThePage) {
  struct Case {
    bool file;
    const char* key;
    const char* value;
    std::vector<std::string> steps;
  } cases[] = {
      // The old list is emptied before the new folders are typed in.
      {false, "include", "src;;../common",
       {"tab C/C++", "click 1108", "choose 1109=0", "click Delete", "choose 1109=0",
        "click Delete", "click New", "type 1109=src", "key 1109=Return", "click New",
        "type 1109=../common", "key 1109=Return", "ok"}},
      {false, "model", "medium", {"tab 1", "choose 1564=1"}},
      {false, "clock", "24", {"tab 1", "clear 1563", "type 1563=24", "leave 1563"}},
      {false, "code", "0,0x2000",
       {"tab 1", "clear 1011", "type 1011=0", "leave 1011", "clear 1012", "type 1012=0x2000",
        "leave 1012", "clear 1573", "leave 1573", "clear 1013", "leave 1013", "clear 1574",
        "leave 1574", "clear 1014", "leave 1014"}},
      {false, "output", "build/app",
       {"tab 2", "answer Z:\\home\\me\\fw\\build", "click 1068", "clear 1067", "type 1067=app"}},
      {false, "output", "app", {"tab 2", "clear 1067", "type 1067=app"}},
      {false, "debug-info", "on", {}},  // already on: a click would turn it off
      {false, "debug-info", "off", {"tab 2", "click 1070"}},
      {false, "type", "library", {"tab 2", "click 1069"}},
      // An empty command turns its entry off and leaves its text.
      {false, "pre-build", ";post.sh",
       {"tab 4", "click 1015", "click 1030", "clear 1031", "type 1031=post.sh"}},
      {false, "device", "Atmel/AT89C2051", {"tab 0", "choose 12322=Atmel", "choose 12323=AT89C2051"}},
      // Three-state boxes cycle off, on, inherit: from off, inherit takes two clicks.
      {true, "in-build", "inherit", {"tab 0", "click 1121", "click 1121"}},
      {true, "own-settings", "off", {"tab 0", "click 1122", "click 1122"}},
      {true, "optimize", "inherit", {"tab C/C++", "choose 1025=4"}},
  };
  for (const Case& c : cases) {
    SettingScope scope = c.file ? File() : Project();
    // The key and value are streamed on failure because several cases share a key.
    EXPECT_EQ(Lines(FindSettingKey(c.key, scope).actions(scope, c.value)), c.steps)
        << c.key << "=" << c.value;
  }
}

// A refused value must throw CommandError whose message begins with "key=". Returning without a
// throw counts as a failure.
TEST_F(SettingKeysTest, RefusesWhatThePageWouldNotTakeWithTheKeyInTheMessage) {
  struct Case {
    bool file;
    const char* key;
    const char* value;
  } cases[] = {
      {false, "model", "huge"},          {false, "clock", "1500"},
      {false, "clock", "fast"},          {false, "code", "0,0x10000"},
      {false, "code", "0x0G,10"},        {false, "code", "1;2;3;4"},
      {false, "code", "0"},              {false, "xdata", "0,0x1000;0x800,0x1000"},
      {false, "output", "build/"},       {false, "define", "F_CPU=12"},
      {false, "std", "inherit"},         {false, "pre-build", "a;b;c"},
      {false, "post-build", "x > y"},    {false, "include", "a|b"},
      {false, "device", "AT89C52"},      {true, "in-build", "yes"},
  };
  for (const Case& c : cases) {
    SettingScope scope = c.file ? File() : Project();
    try {
      FindSettingKey(c.key, scope).actions(scope, c.value);
      ADD_FAILURE() << c.key << "=" << c.value << " was taken";
    } catch (const CommandError& error) {
      // rfind with position 0 only tests whether the string starts with the prefix: "clock=" must
      // open the message.
      EXPECT_EQ(std::string(error.what()).rfind(std::string(c.key) + "=", 0), 0u) << error.what();
    }
  }
}

// A key unknown to a scope throws, whether it belongs to the other sheet or to no sheet at all.
TEST_F(SettingKeysTest, KeysBelongToTheSheetTheyAreOn) {
  EXPECT_THROW(FindSettingKey("in-build", Project()), CommandError);
  EXPECT_THROW(FindSettingKey("model", File()), CommandError);
  EXPECT_THROW(FindSettingKey("asflags", File()), CommandError);  // a C file has no ASM page
  try {
    FindSettingKey("colour", Project());
    ADD_FAILURE();
  } catch (const CommandError& error) {
    // The unknown-key message is expected to list known keys; "include" stands for that list.
    EXPECT_NE(std::string(error.what()).find("include"), std::string::npos) << error.what();
  }
}

// Clock values compare as numbers, so trailing zeros do not matter. Include paths compare as an
// ordered list, so reversing them is a different value.
TEST_F(SettingKeysTest, AValueAlreadyHeldIsRecognised) {
  EXPECT_TRUE(HoldsValue(FindSettingKey("clock", Project()), Project(), "11.0592"));
  EXPECT_TRUE(HoldsValue(FindSettingKey("clock", Project()), Project(), "11.059200"));
  EXPECT_FALSE(HoldsValue(FindSettingKey("clock", Project()), Project(), "12"));
  EXPECT_TRUE(HoldsValue(FindSettingKey("include", Project()), Project(), "inc;drivers"));
  EXPECT_FALSE(HoldsValue(FindSettingKey("include", Project()), Project(), "drivers;inc"));
}

}  // namespace
}  // namespace cli

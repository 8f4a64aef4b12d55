/*
 * Tests host functions by their visible effects: ReplaceNode takes a plug-in copy's attribute
 * values but not its children, GetOrCreateChild returns an existing child or appends one,
 * RunProcess stays inside the buffer size it is given, and output text and driver settings reach
 * host-side state. The last test also fixes which entries of a plug-in table FillHostSlots sets.
 */
#include "host/app/host_slots.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "abi/xml_node.h"

namespace {

// Joins the attributes in their stored order as name=value; pairs, so a comparison also catches a
// changed order.
std::string Attributes(const XmlNode& node) {
  std::string text;
  for (XmlAttribute* a = node.FirstAttribute(); a; a = node.NextAttribute(a)) {
    text += std::string(a->name.c_str()) + "=" + a->value.c_str() + ";";
  }
  return text;
}

TEST(HostSlotsTest, ReplaceNodeTakesOnlyTheCopysAttributeValues) {
  XmlNode live("SDCC_CParam");
  live.SetAttribute("Opt", "3");
  live.SetAttribute("Inc", "a");
  live.AppendChild(new XmlNode("Kept"));
  XmlNode* copy = live.Clone();
  copy->SetAttribute("Inc", "b|c");
  // An attribute only the copy has must arrive too, after the existing ones.
  copy->SetAttribute("New", "\xC4\xE3");
  copy->AppendChild(new XmlNode("NotTaken"));

  host::ReplaceNode(&live, copy);
  delete copy;  // the plug-in destroys its copy right after the call
  EXPECT_EQ(Attributes(live), "Opt=3;Inc=b|c;New=\xC4\xE3;");
  ASSERT_NE(live.first_child(), nullptr);
  EXPECT_STREQ(live.first_child()->NameText(), "Kept");
  // First and last child being one node means live still has exactly its one child, so the copy's
  // appended child was not taken.
  EXPECT_EQ(live.first_child(), live.last_child());

  host::ReplaceNode(&live, &live);  // the plug-in hands the same node twice to flag a change
  EXPECT_EQ(Attributes(live), "Opt=3;Inc=b|c;New=\xC4\xE3;");
}

TEST(HostSlotsTest, GetOrCreateChildFindsOrAppends) {
  XmlNode parent("Configuration");
  XmlNode* first = new XmlNode("SDCC_Output");
  parent.AppendChild(first);
  EXPECT_EQ(host::GetOrCreateChild(&parent, "SDCC_Output", 0), first);
  XmlNode* created = host::GetOrCreateChild(&parent, "SDCC_List", 0);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->parent(), &parent);
  EXPECT_EQ(parent.last_child(), created);
  EXPECT_EQ(host::GetOrCreateChild(&parent, "SDCC_List", 0), created);
  // A null parent yields null instead of a new node.
  EXPECT_EQ(host::GetOrCreateChild(nullptr, "x", 0), nullptr);
}

TEST(HostSlotsTest, RunProcessFillsTheBufferWithinItsSize) {
  struct Case {
    const char* command;
    int32_t size;
    int32_t result;
    const char* output;
    int32_t length;
  };
  // With size 4 only three bytes and the NUL fit, and length reports 3, not 6. A nonzero exit
  // still gives result 1; a program that cannot start gives 0.
  const Case cases[] = {
      {"printf abcdef", 64, 1, "abcdef", 6},
      {"printf abcdef", 4, 1, "abc", 3},           // cut to size - 1 plus the NUL
      {"sh -c \"echo failed; exit 3\"", 64, 1, "failed\n", 7},  // ran to its end
      {"/nonexistent/program", 64, 0, "", 127},   // could not start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    char buffer[64];
    // The 'x' filling shows any byte written at or past the given size.
    std::memset(buffer, 'x', sizeof buffer);
    int32_t length = -1;
    EXPECT_EQ(host::RunProcess(c.command, nullptr, buffer, c.size, &length), c.result);
    EXPECT_STREQ(buffer, c.output);
    EXPECT_EQ(length, c.length);
    if (c.size < 64) {
      EXPECT_EQ(buffer[c.size], 'x');
    }
  }
}

TEST(HostSlotsTest, OutputAndDriverSettingsStayWithTheHost) {
  std::string written;
  host::SetOutputSink([&](std::string_view text) { written += text; });
  host::WriteOutput("Compiling a.c...\r\n", 0);
  // Null text must add nothing to what the sink receives.
  host::WriteOutput(nullptr, 0);
  host::SetOutputSink(nullptr);
  EXPECT_EQ(written, "Compiling a.c...\r\n");

  host::StoreDriverSettings("drv.dll", "-p1");
  // A second store under the same name replaces the first.
  host::StoreDriverSettings("drv.dll", "-p2");
  EXPECT_EQ(host::DriverSettings().at("drv.dll"), "-p2");

  void* table[kPluginTableSize] = {};
  host::FillHostSlots(table);
  for (int slot : {12, 13, 14, 16, 17, 23}) EXPECT_NE(table[slot], nullptr) << slot;
  for (int slot : {15, 18, 19}) EXPECT_EQ(table[slot], nullptr) << slot;
}

}  // namespace

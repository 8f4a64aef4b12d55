/*
 * Tests GetInterface and the trampolines against the process-wide engine. A test that changes a
 * make_table slot puts the saved value back, because later tests share that engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "plugin/build_engine.h"
#include "plugin/entry_points.h"

namespace {

// RecordForward stores the four words it receives and answers 42, a value no other path returns.
std::vector<intptr_t> forwarded;

extern "C" intptr_t RecordForward(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  forwarded = {a, b, c, d};
  return 42;
}

TEST(GetInterface, FillsBothTablesTheSameWayEveryTime) {
  void** table = GetInterface();
  ASSERT_EQ(table, Engine().plugin_table);
  std::vector<void*> plugin(table, table + kPluginTableSize);
  std::vector<void*> make(Engine().make_table, Engine().make_table + kMakeTableSize);
  // Fifteen plugin slots are filled and nine stay null.
  for (int slot : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 21, 22}) {
    EXPECT_NE(table[slot], nullptr) << slot;
  }
  for (int slot : {12, 13, 14, 15, 16, 17, 18, 19, 23}) EXPECT_EQ(table[slot], nullptr) << slot;
  for (int slot : {11, 12, 13}) EXPECT_NE(make[slot], nullptr) << slot;

  EXPECT_EQ(GetInterface(), table);
  EXPECT_EQ(std::vector<void*>(table, table + kPluginTableSize), plugin);
  EXPECT_EQ(std::vector<void*>(Engine().make_table, Engine().make_table + kMakeTableSize), make);

  EXPECT_EQ(SlotAs<NoOperationFn>(table, kSlotNoOperation)(), 0);
  EXPECT_EQ(SlotAs<NoOperationFn>(Engine().make_table, kMakeNoOperation)(), 0);
}

TEST(GetInterface, MakeForwardPassesItsWordsOn) {
  void** table = GetInterface();
  auto forward = SlotAs<MakeForwardFn>(table, kSlotMakeForward);
  void* saved = Engine().make_table[kMakeForwardTarget];
  // Clearing the target has the same effect as no make library being loaded.
  Engine().make_table[kMakeForwardTarget] = nullptr;
  EXPECT_EQ(forward(1, 2, 3, 4), 0);  // no make library: nothing to call
  Engine().make_table[kMakeForwardTarget] = reinterpret_cast<void*>(&RecordForward);
  // INTPTR_MAX and -2 show that the full word width and the sign pass through unchanged.
  EXPECT_EQ(forward(1, -2, 3, INTPTR_MAX), 42);
  EXPECT_EQ(forwarded, (std::vector<intptr_t>{1, -2, 3, INTPTR_MAX}));
  Engine().make_table[kMakeForwardTarget] = saved;
}

TEST(GetInterface, EntriesToleratePoorArguments) {
  void** table = GetInterface();
  EXPECT_EQ(SlotAs<InitializeFn>(table, kSlotInitialize)(nullptr), 0);
  SlotAs<NodeAddedFn>(table, kSlotNodeAdded)(nullptr);
  SlotAs<SelectConfigurationFn>(table, kSlotSelectConfiguration)(nullptr, nullptr);
  SlotAs<NotifyFn>(table, kSlotNotify)(3, nullptr);
  SlotAs<RegisterNameFn>(table, kSlotRegisterName)("UV3.DLL", "settings");
  // The key is stored in lower case.
  EXPECT_EQ(Engine().names.at("uv3.dll"), "settings");
  EXPECT_EQ(SlotAs<PrepareDebugFn>(table, kSlotPrepareDebug)(nullptr), 0);
  char buffer[8];
  EXPECT_EQ(PluginSourceLookup("main", 4, buffer, sizeof buffer), 0);
}

}  // namespace

/*
 * Checks that each of the 128 key slots gets its own name from its column and its channel or
 * switch, and that a slot out of range gets an empty one.
 */
#include "model/input_names.h"

#include <gtest/gtest.h>

#include <set>

namespace rvx51 {
namespace {

struct NameCase {
  int slot;
  const char* name;
};

// Slot = 16 * (column - 1) + (channel - 1); page 1 has columns 1..6, page 2 columns 7 and 8.
constexpr NameCase kNames[] = {
    {0, "channel 1 A UP or ON"},      {16, "channel 1 A DOWN or OFF"}, {34, "channel 3 B UP or ON"},
    {63, "channel 16 B DOWN or OFF"}, {68, "channel 5 D ON"},          {95, "channel 16 D OFF"},
    {96, "switch 1 UP or ON"},        {102, "switch 7 UP or ON"},      {127, "switch 16 DOWN or OFF"},
};

TEST(InputName, NamesTheChannelOrSwitchAndTheColumn) {
  for (const NameCase& c : kNames) EXPECT_EQ(InputName(c.slot), c.name) << "slot " << c.slot;
}

TEST(InputName, EverySlotHasItsOwnNameAndNoSlotOutsideHasOne) {
  std::set<std::string> names;
  for (int slot = 0; slot < 128; ++slot) names.insert(InputName(slot));
  // A set drops duplicates, so 128 entries mean that no two slots share a name.
  EXPECT_EQ(names.size(), 128u);
  EXPECT_EQ(InputName(-1), "");
  EXPECT_EQ(InputName(128), "");
}

}  // namespace
}  // namespace rvx51

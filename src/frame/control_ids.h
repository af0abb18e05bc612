/*
 * Maps a control's member number to its identifier through one table of runs per family. The small
 * functions at the end each pass their family's table to Lookup, which computes the id from the
 * run that holds the number. The same number gives different ids in different families, so the
 * caller has to pick the right function.
 */
#pragma once

#include <array>

// Identifier values of the frame's controls, by member number, as runs of numbers.
namespace rvx51::ids {

// Both member bounds are inclusive, and firstId belongs to firstMember even when the ids count
// down.
struct IdRun {
  int firstMember;
  int lastMember;
  int firstId;
  int step;  // +1 or -1
};

// Button(10) falls in the run 7 to 14 and gives 1449 + 3 = 1452; Button(49) falls in a descending
// run and gives 1860 - 2 = 1858. N should equal the number of rows: a larger one leaves zeroed
// runs, and member 0 would then yield 0 instead of -1.
template <std::size_t N>
constexpr int Lookup(const std::array<IdRun, N>& runs, int member) {
  for (const IdRun& run : runs)
    if (member >= run.firstMember && member <= run.lastMember)
      return run.firstId + run.step * (member - run.firstMember);
  // The same value as wxID_ANY, so an unknown number doesn't stand out as an error by itself.
  return -1;
}

// clang-format off
constexpr std::array<IdRun, 19> kButtons{{
    {1, 1, 1002, 1},       {2, 2, 1423, 1},       {3, 3, 1387, 1},       {4, 4, 1396, 1},      {5, 5, 1416, 1},
    {6, 6, 1424, 1},       {7, 14, 1449, 1},      {15, 22, 1485, 1},     {23, 30, 1521, 1},    {31, 38, 1557, 1},
    {39, 46, 1844, 1},     {47, 54, 1860, -1},    {55, 62, 2016, 1},     {63, 70, 2031, -1},   {71, 71, 1643, 1},
    {72, 72, 2699, 1},     {73, 88, 2152, 1},     {89, 104, 2288, 1},    {105, 135, 2700, 1},
}};

// A gap in the ids needs a new run even where members are consecutive: 33 is 2745, but 34 is 2747.
constexpr std::array<IdRun, 9> kCheckBoxes{{
    {1, 16, 2381, 1},
    {17, 32, 2520, 1},
    {33, 33, 2745, 1},
    {34, 36, 2747, 1},
    {37, 49, 3001, 1},
    {50, 65, 3134, 1},
    {66, 81, 3270, 1},
    {82, 89, 3290, 1},
    {90, 97, 3326, 1},
}};

// Ids don't rise with member numbers: 33 gives 1441 and 34 gives 1389.
constexpr std::array<IdRun, 10> kChoices{{
    {1, 2, 1006, 1},   {3, 8, 1009, 1},   {9, 9, 1661, 1},   {10, 16, 1683, 1}, {17, 24, 2332, 1},
    {25, 25, 2541, 1}, {26, 32, 2679, 1}, {33, 33, 1441, 1}, {34, 40, 1389, 1}, {41, 48, 2686, 1},
}};

constexpr std::array<IdRun, 22> kStaticTexts{{
    {1, 1, 1651, 1},    {2, 2, 2662, 1},    {3, 3, 1653, 1},    {4, 7, 1657, 1},    {8, 23, 2341, 1},
    {24, 24, 2359, 1},  {25, 25, 2373, 1},  {26, 26, 2361, 1},  {27, 27, 2397, 1},  {28, 29, 2369, 1},
    {30, 30, 2398, 1},  {31, 31, 2372, 1},  {32, 33, 2536, 1},  {34, 48, 2663, 1},  {49, 50, 2743, 1},
    {51, 51, 3334, 1},  {52, 67, 2883, 1},  {68, 68, 2900, 1},  {69, 70, 2999, 1},  {71, 72, 3288, 1},
    {73, 93, 3501, 1},  {94, 175, 4001, 1},
}};

// The text fields: the numbers of page 3 and the names of page 4.
constexpr std::array<IdRun, 3> kTextFields{{
    {1, 2, 1654, 1}, {3, 3, 3287, 1}, {4, 67, 3531, 1},
}};

// Member 18 has a run of its own that yields -1, the same as a number not found. It can stand last
// because the runs don't overlap, so their order doesn't affect the result.
constexpr std::array<IdRun, 18> kStaticBoxes{{
    {1, 1, 2374, 1},   {2, 2, 1616, 1},   {3, 5, 1420, 1},   {6, 6, 1425, 1},   {7, 10, 1617, 1},  {11, 11, 2340, 1},
    {12, 12, 1843, 1}, {13, 13, 1852, 1}, {14, 16, 2375, 1}, {17, 17, 1648, 1}, {19, 19, 1650, 1}, {20, 20, 2378, 1},
    {21, 21, 2380, 1}, {22, 24, 2696, 1}, {25, 26, 2741, 1}, {27, 27, 3286, 1}, {28, 28, 2901, 1}, {18, 18, -1, 0},
}};
// clang-format on

constexpr int Button(int n) { return Lookup(kButtons, n); }
constexpr int CheckBox(int n) { return Lookup(kCheckBoxes, n); }
constexpr int Choice(int n) { return Lookup(kChoices, n); }
constexpr int StaticText(int n) { return Lookup(kStaticTexts, n); }
constexpr int StaticBox(int n) { return Lookup(kStaticBoxes, n); }
constexpr int TextField(int n) { return Lookup(kTextFields, n); }

}  // namespace rvx51::ids

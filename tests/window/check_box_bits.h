#pragma once

#include <vector>

// Which bit of the image each check box edits, written from the byte map and not from the
// program's own tables: runs of boxes, each box one channel further along.
struct CheckBoxBit {
  int member;  // WxCheckBox<member>
  int byte;
  int bit;
};

inline std::vector<CheckBoxBit> CheckBoxBits() {
  struct Run {
    int firstMember, count;
    int firstByte, firstBit;
    bool bytePerChannel;  // autorepeat: one byte per channel, one bit per column
  };
  const Run runs[] = {
      {1, 8, 32, 0, false},  {9, 8, 33, 0, false},   // Phase A only
      {17, 8, 43, 0, false}, {25, 8, 44, 0, false},  // Overrun
      {34, 16, 64, 0, true}, {50, 16, 64, 1, true},  // autorepeat A, B
      {66, 16, 64, 2, true}, {82, 16, 64, 3, true},  // autorepeat D, L
  };
  std::vector<CheckBoxBit> bits;
  for (const Run& r : runs)
    for (int i = 0; i < r.count; ++i)
      bits.push_back(r.bytePerChannel ? CheckBoxBit{r.firstMember + i, r.firstByte + i, r.firstBit}
                                      : CheckBoxBit{r.firstMember + i, r.firstByte, r.firstBit + i});
  return bits;
}

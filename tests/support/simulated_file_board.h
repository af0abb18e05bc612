#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "device/simulated_board.h"

namespace rvx51::test {

// The board kept in file, as --simulate=FILE starts it (a missing file is created); the test
// fails, and the board is null, when the file gives none.
inline std::shared_ptr<SimulatedBoard> BoardFromFile(const std::string& file) {
  std::shared_ptr<SimulatedBoard> board;
  const Result made = SimulatedBoardFromFile(file, board);
  EXPECT_TRUE(made.ok) << made.text;
  return board;
}

}  // namespace rvx51::test

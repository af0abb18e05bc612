#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/backups.h"

namespace rvx51::test {

// The backups in folder, for a test that looks at the list only: the folder must be readable.
inline std::vector<Backup> BackupsIn(const std::string& folder) {
  std::vector<Backup> backups;
  EXPECT_TRUE(ListBackups(folder, backups).ok) << folder;
  return backups;
}

}  // namespace rvx51::test

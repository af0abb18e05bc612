#include "device/simulated_board.h"
#include "device/simulated_lock.h"

namespace rvx51 {

LockResult LockSimulatedBoard(const std::string& file, std::chrono::milliseconds wait) {
  LockResult locked = LockFile(LockFileOf(file), LockTarget::LockFile, wait);
  // A folder this user may not write, without a lock file yet: the board's file is locked
  // instead. It cannot be replaced by this user (a Store fails), and another user who can
  // replace it changes it by a rename, which a read sees whole or not at all.
  if (locked.missing) return LockFile(file, LockTarget::BoardFile, wait);
  return locked;
}

}  // namespace rvx51

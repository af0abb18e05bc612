/*
 * Turns a pending request into a running round.
 */
#include "device/read_rounds.h"

namespace rvx51 {

bool ReadRounds::Begin(bool busy) {
  if (!asked_ || running_ || busy) return false;
  // Cleared at the start, so an Ask mid-round survives.
  asked_ = false;
  running_ = true;
  return true;
}

}  // namespace rvx51

#pragma once

namespace rvx51 {

// When the window reads every board quietly: each reason to read (start-up, a Store, a Fetch, a
// board that came or went) asks for a round; a round begins once none runs and the window is
// free, and whatever asks while one runs or waits makes one more round after it, never more.
class ReadRounds {
 public:
  void Ask() { asked_ = true; }
  // True when a round is to begin now, which it then is: one was asked for, none runs, and the
  // window is not `busy` (a transfer of the person's goes first).
  bool Begin(bool busy);
  void End() { running_ = false; }
  bool Running() const { return running_; }

 private:
  bool asked_ = false;
  bool running_ = false;
};

}  // namespace rvx51

// Every board read in the background, so that the marks of keys other boards send count them
// all without Check all boards. Quiet: no progress, no dialog, never the pages, the history
// or the title; a board busy or silent keeps what it was last known to hold.
#include <chrono>
#include <memory>
#include <utility>

#include "device/cockpit_read.h"
#include "device/frame_board_session_state.h"
#include "frame/HID-TestFrm.h"

using namespace rvx51;

void HID_TestFrm::AskQuietRound() { QuietRounds.Ask(); }

// What opens or lists boards waits for a background round to end (at once for boards that
// answer): on Linux an open waits while any board's request is pending, which on the window's
// thread would freeze it, and the simulated boards are the window's own. The round is told to
// stop; the last thing asked for meanwhile is done when it has.
void HID_TestFrm::WhenBoardsFree(std::function<void()> action) {
  if (!QuietReads->Running()) {
    action();
    return;
  }
  QuietReads->Cancel();
  AfterQuietRound = std::move(action);
}

// The boards are opened here, while no transfer of the person's runs: the session is the
// window's, and its boards are read on the workers without it.
void HID_TestFrm::BeginQuietRound() {
  const bool busy = WxTimer1 == nullptr || CloseWhenDone || Transfers->Running() || TestingInputs;
  if (!QuietRounds.Begin(busy)) return;
  auto opened = std::make_shared<OpenedCockpit>(OpenCockpit(Boards()));
  QuietReads->Start<CockpitRead>(
      // A board another program or the person's own transfer holds is skipped, not waited for.
      [opened](TransferToken&) { return ReadOpenedCockpit(std::move(*opened), std::chrono::milliseconds(0)); },
      [this](CockpitRead& read, bool cancelled) {
        QuietRounds.End();
        if (WxTimer1 == nullptr) return;  // shut down already
        if (CloseWhenDone) {
          CloseIfIdle();
          return;
        }
        if (AfterQuietRound) {
          // The round's outcome is the person's action's to renew.
          QuietRounds.Ask();
          std::exchange(AfterQuietRound, {})();
        } else if (!cancelled && !TestingInputs) {
          KnownCockpit known = LatestKnown({BoardsRead, BoardsReadEntries}, read, Boards().EntryTexts());
          BoardsRead = std::move(known.cockpit);
          BoardsReadEntries = std::move(known.entries);
          ShowSharedKeys();
        }
        BeginQuietRound();
      });
}

void HID_TestFrm::CloseIfIdle() {
  if (!Transfers->Running() && !QuietReads->Running()) Shutdown();
}

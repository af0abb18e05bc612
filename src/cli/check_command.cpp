/*
 * Reads the boards found as one cockpit, compares the keys they send and turns the outcome into an
 * exit status, with only the conflicts on the output and everything else on the error stream.
 */
#include "cli/commands.h"
#include "cli/status_line.h"
#include "device/cockpit_read.h"

namespace rvx51::cli {

namespace {

// A check that could not see the whole cockpit proves nothing: that is trouble, not a pass.
constexpr int kExitTrouble = kExitUsage;

int Check(const BoardOptions& options, Io& io) {
  const Boards boards = FindBoards(options, io);
  if (!boards.session) return kExitTrouble;
  const CockpitRead read = ReadCockpit(*boards.session, kCommandLockWait);
  if (!read.result.ok) PrintStatus(io.err, read.result.text);
  for (const std::string& unread : read.namesUnread) PrintStatus(io.err, unread);
  const std::string notes = DefaultKeysNotes(read.cockpit);
  if (!notes.empty()) PrintStatus(io.err, notes);
  const std::string conflicts = SameKeysOnSeveralBoards(read.cockpit);
  io.out << conflicts;
  // Trouble outranks conflicts: those found are printed by now, but a board refused or unread
  // could share more keys, so neither 0 nor 1 would be true.
  if (!read.result.ok || !boards.refused.empty()) return kExitTrouble;
  return conflicts.empty() ? kExitOk : kExitFailure;
}

}  // namespace

// The action holds a reference to boards, which must still exist when the command runs.
void AddCheckCommand(CommandLine& line, const BoardOptions& boards) {
  CLI::App& check = line.AddCommand(
      {
          .name = "check",
          .synopsis = "[--simulate=FILE]... check",
          .summary = "read every board attached and print the keys more than one board sends; exit status 1 when "
                     "there are any, 0 when none, 2 when a board could not be read",
          .outputFailedCode = kExitTrouble,
          .usageOnExitUsage = false,
      },
      [&boards](Io& io) { return Check(boards, io); });
  line.Excludes(check, boards.serialOption, nullptr, "reads every board; it takes no --serial");
}

}  // namespace rvx51::cli

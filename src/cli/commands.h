#pragma once

#include "cli/board_access.h"
#include "cli/command_line.h"

// Each command, declared on the command line with its options; boards are the program's
// --simulate and --serial, filled in before the command runs.
namespace rvx51::cli {

// show [--raw] FILE: the configuration saved in FILE, loaded as the window's Load does.
// show [--raw] --board: the configuration read from the board, as the window's Fetch does.
void AddShowCommand(CommandLine& line, const BoardOptions& boards);
// list: the serial numbers of the boards present, one a line.
void AddListCommand(CommandLine& line, const BoardOptions& boards);
// fetch FILE: read the board and save its configuration in FILE.
void AddFetchCommand(CommandLine& line, const BoardOptions& boards);
// store FILE: load FILE and write it to the board, after a backup of what the board held.
void AddStoreCommand(CommandLine& line, const BoardOptions& boards);
// restore BACKUP: store a backup to the board its name gives.
void AddRestoreCommand(CommandLine& line, const BoardOptions& boards);
// backups: the backups saved before each store, newest first.
void AddBackupsCommand(CommandLine& line, const BoardOptions& boards);
// diff A B: what sets two configurations apart, files or boards, in the pages' words. Exits as
// diff does: 0 when equal, 1 when they differ, 2 on trouble.
void AddDiffCommand(CommandLine& line, const BoardOptions& boards);
// check: reads every board attached and prints the key combinations more than one board
// sends; exits 1 when there is one, 0 when none, 2 when a board could not be read.
void AddCheckCommand(CommandLine& line, const BoardOptions& boards);

}  // namespace rvx51::cli

/*
 * Runs the actions on a set, a folder holding the configuration files of several boards. Set
 * checks the action, its options and the operand count first, turns NAME into a SetPlace and hands
 * over to one function per action. Save, Store and Diff look for the attached boards, while
 * ListSaved, Sheet and Remove work on the saved files. Save fills a folder beside the set before
 * putting it in place, and Store writes after CheckSet has judged the whole set. The list, the
 * differences and the sheet go to io.out, the functions' own complaints to io.err.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "cli/board_access.h"
#include "cli/cockpit_folder.h"
#include "cli/commands.h"
#include "cli/status_line.h"
#include "device/cockpit_set.h"
#include "files/assignment_sheet.h"
#include "files/config_sets.h"
#include "files/folder_store.h"
#include "files/serial_file_name.h"
#include "files/user_folders.h"
#include "files/utf8_path.h"
#include "model/shown_serial.h"

namespace rvx51::cli {

namespace {

namespace fs = std::filesystem;

struct SetOptions {
  bool replace = false;
  bool partial = false;
  // Stays empty unless --format is given, which is how Set notices the option with an action that
  // does not take it.
  std::string format;                 // empty: html
  std::vector<std::string> operands;  // the action, then the set's NAME
};

// set diff's codes, as diff's: the cockpit holds the set, storing it would change something,
// a board or file could not be read.
constexpr int kExitDifferent = 1;
constexpr int kExitTrouble = 2;

// A board of a set by its whole serial, as backups names it.
std::string SetBoardText(const SetFile& file) { return file.serial ? ShownSerial(*file.serial) : kNoSerialText; }

// Checks every file of the set against the boards attached before anything is written; says on
// io.err what does not match.
SetCheck CheckSet(const BoardSession& session, const SetPlace& place, const std::vector<std::string>& refused, Io& io) {
  SetCheck check = CheckSetStore(session, place, refused);
  for (const std::string& line : check.lines) io.err << line << '\n';
  return check;
}

// Says why when the set's folder is not there.
bool SetExists(const SetPlace& place, Io& io) {
  // With an error_code is_directory returns false instead of throwing, so a path that cannot be
  // examined is reported like a missing one.
  std::error_code error;
  if (fs::is_directory(place.folder, error)) return true;
  io.err << "set: no set " << place.name << " (" << Utf8OfPath(place.folder) << ")\n";
  return false;
}

int ListSaved(Io& io) {
  const std::optional<std::string> folder = SetsFolder();
  if (!folder) {
    io.err << "set list: there is no folder for sets\n";
    return kExitFailure;
  }
  std::vector<SavedSet> sets;
  if (const Result listed = ListSets(PathFromUtf8(*folder), sets); !listed.ok) {
    PrintFileResult(io.err, listed, *folder);
    return kExitFailure;
  }
  for (const SavedSet& set : sets) {
    std::vector<std::string> boards;
    for (const SetFile& file : set.boards) boards.push_back(SetBoardText(file));
    // Three fields parted by tabs, so a set name with a space, such as A320 Neo, stays one field.
    io.out << set.place.name << "\tsaved " << SavedTimeText(set.saved) << '\t' << JoinedTexts(boards) << '\n';
  }
  return kExitOk;
}

// Every board attached read into a new folder beside the set's, which takes the set's place
// only once every board is in it.
int Save(const SetPlace& place, const SetOptions& options, const BoardOptions& args, Io& io) {
  const bool replace = options.replace;
  std::error_code error;
  // Asked before the boards are looked for, so that a name already in use ends the command without
  // reading a board.
  if (!replace && fs::exists(place.folder, error)) {
    io.err << "set save: the set " << place.name << " exists; --replace replaces it\n";
    return kExitFailure;
  }
  const Boards boards = FindBoards(args, io);
  if (!boards.session) return boards.exitCode;
  fs::path made = place.folder;
  // A set folder C172 gives .C172.new in the same parent folder.
  made.replace_filename("." + Utf8OfPath(place.folder.filename()) + ".new");
  // Clears what an interrupted save may have left; its files would otherwise end up in the new
  // set.
  fs::remove_all(made, error);
  fs::create_directories(made, error);
  if (error) {
    io.err << status::kCantSave << ": " << Utf8OfPath(made) << ": " << error.message() << '\n';
    return kExitFailure;
  }
  // This result stands when FetchInto returns false, and PlaceSet is then not called.
  Result placed{false, "Set " + place.name + " not saved: every board attached goes into a set"};
  if (FetchInto(*boards.session, made, place.folder, io)) placed = PlaceSet(made, place, replace);
  // Drops the work folder after a failure. If it has already been moved into place, remove_all
  // finds nothing, which is no error.
  fs::remove_all(made, error);
  PrintResult(io.err, placed);
  return placed.ok ? kExitOk : kExitFailure;
}

int Store(const SetPlace& place, const SetOptions& options, const BoardOptions& args, Io& io) {
  if (!SetExists(place, io)) return kExitFailure;
  const Boards boards = FindBoards(args, io);
  if (!boards.session) return boards.exitCode;
  const SetCheck check = CheckSet(*boards.session, place, boards.refused, io);
  // check.failed stops the store whatever the options, while check.partial gives way to --partial.
  // The hint is therefore printed just when the option would help.
  if (check.failed || (check.partial && !options.partial)) {
    io.err << "Set " << place.name << ": nothing stored"
           << (check.failed ? "" : "; --partial stores the boards attached that the set has") << '\n';
    return kExitFailure;
  }
  std::vector<std::string> stored;
  std::vector<std::string> notStored;
  bool namesKept = true;
  // ends[i] belongs to check.stores[i]; the loop below relies on the two having the same order.
  const std::vector<StoreEnd> ends = StoreEach(*boards.session, check.stores, io, false);
  for (std::size_t i = 0; i < ends.size(); ++i) {
    (ends[i].result.ok ? stored : notStored).push_back(check.stores[i].board.listed);
    // A board that was written but whose names were not kept is still listed as stored, yet the
    // command returns kExitFailure.
    namesKept = namesKept && ends[i].namesKept;
  }
  io.err << SetStoredText(place.name, stored, notStored) << '\n';
  return notStored.empty() && namesKept ? kExitOk : kExitFailure;
}

// What storing the set would change on each board: the set's file laid over what the board
// holds, as a store lays it, against what the board holds.
int Diff(const SetPlace& place, const BoardOptions& args, Io& io) {
  // Each early return here gives 2, even in place of boards.exitCode, because a caller reads 1 as
  // a difference.
  if (!SetExists(place, io)) return kExitTrouble;
  const Boards boards = FindBoards(args, io);
  if (!boards.session) return kExitTrouble;
  BoardSession& session = *boards.session;
  bool trouble = false;
  // File names already accounted for by a board. What the set holds beyond them is reported at the
  // end as not attached.
  std::set<std::string> taken;
  const std::vector<FolderBoard> cockpit = FolderBoards(session, place.folder, io, trouble, &taken);
  // Chars rather than vector<bool>, whose elements share bytes: writing differs[i] for one board
  // must not touch another's. Both start as zeros.
  std::vector<char> inSet(cockpit.size()), differs(cockpit.size());
  for (std::size_t i = 0; i < cockpit.size(); ++i) {
    std::error_code error;
    inSet[i] = fs::exists(cockpit[i].file, error);
  }
  // The callback returns whether the board could be compared, not whether it matches; the match
  // goes into differs[i].
  const std::vector<bool> compared = TransferEach(
      session, cockpit, io,
      [&](std::size_t i, BoardSession* board, Io& own) {
        // Holds for every early return below. A board the set lacks thus counts as compared and
        // different.
        differs[i] = true;
        const std::string& serial = cockpit[i].serial;
        if (board == nullptr) {
          own.out << serial << ": not in the set\n";
          return true;
        }
        ConfigImage held = InitialImage();
        NamedInputs heldNames;
        // Reading the names must succeed too, since ChangeOfStore is given them as part of what
        // the board holds.
        if (const BoardFetch fetched = FetchWithNames(*board, held, heldNames);
            !fetched.result.ok || !fetched.namesRead) {
          own.err << serial << ": ";
          PrintResult(own.err, fetched.result);
          return false;
        }
        // Loading over a copy of the held image keeps what the file lacks as the board has it.
        // Starting from InitialImage would show those parts as changes no store makes.
        ConfigImage stored = held;
        LoadDetails details;
        if (const Result loaded = LoadConfigFile(cockpit[i].file, stored, &details); !loaded.ok) {
          own.err << serial << ": ";
          PrintFileResult(own.err, loaded, Utf8OfPath(cockpit[i].file));
          return false;
        }
        const std::vector<std::string> lines = ChangeOfStore({held, heldNames}, stored, details.names).lines;
        for (const std::string& line : lines) own.out << serial << ": " << line << '\n';
        differs[i] = !lines.empty();
        return true;
      },
      [&inSet](std::size_t i) { return inSet[i] != 0; });
  // One false is enough, and trouble already raised by FolderBoards is kept.
  trouble = trouble || std::find(compared.begin(), compared.end(), false) != compared.end();
  for (const ListedBoard& board : session.LeftOut()) {
    io.err << board.text << kLeftOut << "not read\n";
    // The board is attached though not read, so the next loop must not call its file one of a
    // board not attached.
    taken.insert(SerialFileName(board.serial) + ".xml");
    trouble = true;
  }
  // With three files in the set and two of their names in taken, one line is printed and the exit
  // code is 2.
  for (const SetFile& file : SetFiles(place.folder)) {
    if (taken.contains(Utf8OfPath(file.file.filename()))) continue;
    io.err << SetBoardText(file) << ": in the set, not attached; cannot be compared\n";
    trouble = true;
  }
  // Trouble outranks a difference: one board that differs and one that cannot be read give 2, not
  // 1.
  if (trouble) return kExitTrouble;
  return std::find(differs.begin(), differs.end(), 1) != differs.end() ? kExitDifferent : kExitOk;
}

int Sheet(const SetPlace& place, const SetOptions& options, Io& io) {
  if (!SetExists(place, io)) return kExitFailure;
  std::vector<std::string> strange;
  std::vector<SheetBoard> sheet;
  if (const Result made = SetSheetBoards(place, sheet, strange); !made.ok) {
    PrintStatus(io.err, TextWithDetail(made));
    return kExitFailure;
  }
  // The sheet of the remaining boards is still written; the exit code tells that it is incomplete.
  for (const std::string& why : strange) io.err << why << "; left out of the sheet\n";
  const bool csv = options.format == "csv";
  io.out << (csv ? AssignmentsCsv(sheet) : AssignmentsHtml(sheet, SheetDate(), place.name));
  return strange.empty() ? kExitOk : kExitFailure;
}

// Without a SetExists call, what RemoveSet reports is the whole answer, printed on success as well
// as on failure.
int Remove(const SetPlace& place, Io& io) {
  const Result removed = RemoveSet(place);
  PrintStatus(io.err, TextWithDetail(removed));
  return removed.ok ? kExitOk : kExitFailure;
}

// What each action takes besides its name; an option given to another is a usage error.
struct Action {
  std::string_view name;
  std::string_view option;  // the one option it takes, if any
};
// An empty option equals none of the names Set compares it with, so list, diff and remove refuse
// all three.
constexpr Action kActions[] = {{"list", ""}, {"save", "replace"}, {"store", "partial"},
                               {"diff", ""}, {"sheet", "format"}, {"remove", ""}};

// Prints the hint itself, as usageOnExitUsage is off for this command.
int Usage(Io& io, const std::string& why) {
  io.err << "set: " << why << "\nTry 'rvx51-cli --help' for more information.\n";
  return kExitUsage;
}

int Set(const SetOptions& options, const BoardOptions& boards, Io& io) {
  const std::vector<std::string>& operands = options.operands;
  if (operands.empty()) return Usage(io, "give list, save, store, diff, sheet or remove");
  const std::string& name = operands.front();
  const auto action =
      std::find_if(std::begin(kActions), std::end(kActions), [&](const Action& known) { return known.name == name; });
  if (action == std::end(kActions)) return Usage(io, "unknown action " + name);
  const std::pair<std::string_view, bool> given[] = {
      {"replace", options.replace}, {"partial", options.partial}, {"format", !options.format.empty()}};
  for (const auto& [option, isGiven] : given) {
    // The first misplaced option ends the check: set list --replace --partial complains of
    // --replace alone.
    if (isGiven && action->option != option) return Usage(io, name + " takes no --" + std::string(option));
  }
  // The action counts as an operand. So set list C172 has 2 where 1 is wanted, too many, and set
  // save has 1 where 2 are wanted, too few.
  const std::size_t wanted = action->name == "list" ? 1 : 2;
  if (operands.size() != wanted)
    return Usage(io, operands.size() < wanted ? "too few arguments" : "too many arguments");
  if (action->name == "list") return ListSaved(io);
  std::string why;
  const std::optional<SetPlace> place = SetOfArgument(operands[1], why);
  if (!place) {
    io.err << "set " << name << ": " << operands[1] << ": " << why << '\n';
    return action->name == "diff" ? kExitTrouble : kExitFailure;
  }
  if (action->name == "save") return Save(*place, options, boards, io);
  if (action->name == "store") return Store(*place, options, boards, io);
  if (action->name == "diff") return Diff(*place, boards, io);
  if (action->name == "sheet") return Sheet(*place, options, io);
  // remove is what is left of kActions here. An action added to the table needs its own line
  // above, or it would delete the set.
  return Remove(*place, io);
}

}  // namespace

void AddSetCommand(CommandLine& line, const BoardOptions& boards) {
  // Shared with the lambda, because the parser fills the options and the command reads them after
  // this function has returned.
  auto options = std::make_shared<SetOptions>();
  CLI::App& set = line.AddCommand(
      {
          .name = "set",
          .synopsis = "set list\n[--simulate=FILE]... set save [--replace] NAME\n[--simulate=FILE]... set store "
                      "[--partial] NAME\n"
                      "[--simulate=FILE]... set diff NAME\nset sheet [--format=html|csv] NAME\nset remove NAME",
          .summary =
              "a cockpit per aircraft: every board attached kept as the set NAME (\"C172\", \"A320 Neo\"), in the "
              "sets folder of the user's data; a NAME holding a path separator is the set's folder itself. list: "
              "each set, when it was saved and its boards. save: every board attached into the set. store: checks "
              "every file of the set against the boards attached, then stores each board with its backup; a board "
              "attached that the set lacks, or one of the set not attached, stores nothing. diff: what storing the "
              "set would change, board by board, in diff's words; exits 0 when the cockpit holds the set, 1 when "
              "anything differs, 2 when a board cannot be read. sheet: the key sheet of all its boards, named with "
              "the set. remove: deletes the set",
          .usageOnExitUsage = false,
      },
      [options, &boards](Io& io) { return Set(*options, boards, io); });
  AddFlag(set, "--replace", options->replace, "save: replace the set when it exists");
  AddFlag(set, "--partial", options->partial,
          "store: store the boards attached that the set has, even when others are missing or extra");
  AddChoice(set, "--format", options->format, {"html", "csv"}, "F", "sheet: html (the default) or csv");
  // The lower bound of 0 lets a bare set reach Set, whose message names the actions.
  line.AddOperands(set, options->operands, 0, 2);
  line.Excludes(set, boards.serialOption, nullptr, "a set takes every board; no --serial");
}

}  // namespace rvx51::cli

/*
 * Records which board or file the pages' settings came from, and builds the texts and decisions
 * that depend on it. The two factories fill in an origin, and the free functions read it through
 * its accessors without changing it. The source of the names is held apart from the source of the
 * configuration, because a loaded file can replace one and leave the other. For a store, the
 * question's answer comes back as the confirmation that lets one board's names go to another.
 */
#include "model/pages_origin.h"

#include <utility>

#include "model/shown_serial.h"

namespace rvx51 {

namespace {

// Two different boards the list shows alike ("(no serial)", or serials alike in their first 15
// characters) are told apart by their device paths.
std::string NameBeside(const BoardRef& board, const BoardRef& other) {
  // Callers ask once for each board with the arguments swapped; the test is symmetric, so either
  // both texts carry a path or neither does.
  if (board.name == other.name && !SameBoard(board, other)) return board.name + " at " + board.path;
  return board.name;
}

}  // namespace

// Two absent serials compare equal, so boards without one are told apart by path alone, and the
// same board at another path counts as a different one.
bool SameBoard(const BoardRef& a, const BoardRef& b) { return a.path == b.path && a.serial == b.serial; }

PagesOrigin PagesOrigin::Board(BoardRef board) {
  PagesOrigin origin;
  origin.kind_ = Kind::Board;
  // This copy must come before the next line moves the board away, or the names' board would be
  // made from moved-from strings.
  origin.namesBoard_ = board;
  origin.source_ = std::move(board);
  return origin;
}

PagesOrigin PagesOrigin::File(std::string path, std::string name, std::optional<std::string> board,
                              const PagesOrigin* namesFrom) {
  PagesOrigin origin;
  origin.kind_ = Kind::File;
  origin.source_ = {std::move(path), std::nullopt, std::move(name)};
  origin.fileBoard_ = std::move(board);
  if (namesFrom != nullptr) origin.namesBoard_ = namesFrom->namesBoard_;
  return origin;
}

std::optional<std::string> PagesOrigin::BoardRecord() const {
  if (kind_ == Kind::File) return fileBoard_;
  // An empty serial counts as none. The shown form is used because StoreQuestion compares a file's
  // record with the target's serial in that form.
  if (kind_ == Kind::Board && source_.serial && !source_.serial->empty()) return ShownSerial(*source_.serial);
  return std::nullopt;
}

std::string OfferedFileName(const PagesOrigin& origin) {
  if (origin.IsFile()) return origin.Source().name;
  // A board without a serial has no name to offer; the list's text for one is no file name.
  if (origin.IsBoard() && origin.BoardRecord()) return origin.Source().name;
  return {};
}

bool PagesOrigin::ReadFromOtherBoardThan(const BoardRef& board) const {
  return kind_ == Kind::Board && !SameBoard(source_, board);
}

bool operator==(const PagesOrigin& a, const PagesOrigin& b) {
  const bool sameNames = a.namesBoard_.has_value() == b.namesBoard_.has_value() &&
                         (!a.namesBoard_ || SameBoard(*a.namesBoard_, *b.namesBoard_));
  return a.kind_ == b.kind_ && SameBoard(a.source_, b.source_) && a.fileBoard_ == b.fileBoard_ && sameNames;
}

std::string ChosenBoardText(const PagesOrigin& origin, const BoardRef& chosen) {
  if (origin.IsNone()) return chosen.name + " selected; Fetch reads it";
  if (origin.IsBoard() && !origin.ReadFromOtherBoardThan(chosen)) return chosen.name + " selected: the pages show it";
  const std::string shown = origin.IsBoard() ? NameBeside(origin.Source(), chosen) : origin.Source().name;
  const std::string board = origin.IsBoard() ? NameBeside(chosen, origin.Source()) : chosen.name;
  return board + " selected: the pages still show " + shown + "; Fetch reads " + board;
}

std::optional<std::string> StoreQuestion(const PagesOrigin& origin, const BoardRef& target, bool withNames) {
  const std::optional<std::string> record = origin.BoardRecord();
  if (origin.IsFile() && record) {
    // A target without a serial matches no record, so storing a file that records a board to it
    // asks the question.
    if (target.serial && !target.serial->empty() && ShownSerial(*target.serial) == *record) return std::nullopt;
    return "Store the configuration of " + *record + " (" + origin.Source().name + ") to " + target.name + "? " +
           target.name + "'s configuration is backed up first.";
  }
  // This is false for a file and for no origin, so a file that records no board is stored without
  // a question.
  if (!origin.ReadFromOtherBoardThan(target)) return std::nullopt;
  const std::string to = NameBeside(target, origin.Source());
  const std::string from = NameBeside(origin.Source(), target);
  const bool names = withNames && origin.NamesBoard() && SameBoard(*origin.NamesBoard(), origin.Source());
  return "Store the configuration read from " + from + " to " + to + "? " + to +
         "'s configuration is backed up first." +
         (names ? " The input names of " + from + " replace those kept for " + to + "." : std::string());
}

bool NamesGoWithStore(const PagesOrigin& origin, const BoardRef& target, bool confirmed) {
  return !origin.NamesBoard() || SameBoard(*origin.NamesBoard(), target) || confirmed;
}

std::string NamesHeading(const PagesOrigin& origin) {
  if (origin.IsBoard()) return "Inputs of " + origin.Source().name;
  if (origin.IsFile()) return "Inputs of the configuration in " + origin.Source().name;
  return "Inputs of the configuration on the pages";
}

}  // namespace rvx51

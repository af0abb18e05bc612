#pragma once

#include <optional>
#include <string>

namespace rvx51 {

// A board as the pages' origin knows it. The board list's text cuts serials to 15 characters
// and shows every board without one as "(no serial)", so it names a board but never tells two
// apart: the device path and the full serial do.
struct BoardRef {
  std::string path;
  std::optional<std::string> serial;  // as the board reported it, uncut; none without one
  std::string name;                   // as the board list shows it (UTF-8)
};

bool SameBoard(const BoardRef& a, const BoardRef& b);

// What the image on the pages was last read from: the board read into it (the start-up read or
// a Fetch) or the file loaded; none before either. A Store or a Save leaves it as it is.
class PagesOrigin {
 public:
  PagesOrigin() = default;  // none
  static PagesOrigin Board(BoardRef board);
  // `name` is the file's name without its folder, as the texts show it; `board` the board the
  // file records (see files/board_record.h), none for a file that records none. A file without
  // names leaves the pages' names where they came from: namesFrom, the origin before the load.
  static PagesOrigin File(std::string path, std::string name, std::optional<std::string> board = std::nullopt,
                          const PagesOrigin* namesFrom = nullptr);

  bool IsNone() const { return kind_ == Kind::None; }
  bool IsFile() const { return kind_ == Kind::File; }
  bool IsBoard() const { return kind_ == Kind::Board; }
  // True when the pages were read from a board, and from another one than `board`.
  bool ReadFromOtherBoardThan(const BoardRef& board) const;
  const BoardRef& Source() const { return source_; }  // a file's path is in path, without a serial
  // The board the pages are of, as a file records it: the board read, or the one the file
  // loaded records; none for a board without a serial, a file without a record, or no origin.
  std::optional<std::string> BoardRecord() const;
  // The board whose kept names the pages' names came from (read with its configuration, and no
  // file with names loaded since); nothing when they came from a file or from no board.
  const std::optional<BoardRef>& NamesBoard() const { return namesBoard_; }

  // The same origin is the same board (path and serial) or the same file (path); the name is
  // only how it is shown.
  friend bool operator==(const PagesOrigin& a, const PagesOrigin& b);

 private:
  enum class Kind { None, Board, File };
  Kind kind_ = Kind::None;
  BoardRef source_;
  std::optional<std::string> fileBoard_;
  std::optional<BoardRef> namesBoard_;
};

// The names page's heading: whose inputs its names are, "Inputs of PEDESTAL", "Inputs of the
// configuration in C172.xml", or of the pages' own configuration before any read or load.
std::string NamesHeading(const PagesOrigin& origin);

// The name the Save dialog offers for the pages: the file's name when they came from a file, the
// board's serial as the board list shows it when they came from a board; none for a board
// without a serial, nor without an origin.
std::string OfferedFileName(const PagesOrigin& origin);

// What the status bar says once the person chose `chosen` in the board list: which board
// Fetch reads and what the pages, which the choice leaves as they are, still show.
std::string ChosenBoardText(const PagesOrigin& origin, const BoardRef& chosen);

// The question a Store to `target` asks first: only pages read from another board, or loaded
// from a file that records another board, do, so that one board's configuration never reaches
// another without a word; it says when the board's names go too (withNames: the pages hold
// names read from it). Nothing when it asks none.
std::optional<std::string> StoreQuestion(const PagesOrigin& origin, const BoardRef& target, bool withNames = false);

// Whether a Store to `target` stores the pages' names with the configuration: names that came
// from one board's kept names go to that board only, or to another once the person confirmed
// the Store's question (`confirmed`); names from a file or typed go where the configuration goes.
// When they do not, the target keeps its own names.
bool NamesGoWithStore(const PagesOrigin& origin, const BoardRef& target, bool confirmed);

}  // namespace rvx51

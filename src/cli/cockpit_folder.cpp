#include "cli/cockpit_folder.h"

#include <map>

#include "files/serial_file_name.h"
#include "files/utf8_path.h"

namespace rvx51::cli {

namespace fs = std::filesystem;

std::vector<FolderBoard> FolderBoards(const BoardSession& session, const fs::path& folder, Io& io, bool& failed,
                                      std::set<std::string>* names) {
  std::map<std::string, int> uses;
  std::vector<FolderBoard> boards;
  const std::vector<std::string> entries = session.EntryTexts();
  for (int entry = 0; entry < static_cast<int>(entries.size()); ++entry) {
    const std::string name = SerialFileName(session.Members()[static_cast<std::size_t>(entry)].serial) + ".xml";
    ++uses[name];
    boards.push_back({entry, entries[static_cast<std::size_t>(entry)], folder / name});
  }
  if (names != nullptr) {
    for (const auto& [name, count] : uses) names->insert(name);
  }
  std::erase_if(boards, [&](const FolderBoard& board) {
    if (uses[Utf8OfPath(board.file.filename())] == 1) return false;
    io.err << board.serial << ": another board has the same serial number; neither is taken\n";
    failed = true;
    return true;
  });
  return boards;
}

bool SelectFolderBoard(BoardSession& session, const FolderBoard& board, Io& io) {
  if (session.SelectedEntry() == board.entry) return true;
  const Result selected = session.Select(board.entry);
  if (!selected.ok) io.err << board.serial << ": " << selected.text << '\n';
  return selected.ok;
}

}  // namespace rvx51::cli

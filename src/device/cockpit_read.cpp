#include "device/cockpit_read.h"

#include "files/name_store.h"
#include "model/status_texts.h"

namespace rvx51 {

std::string CockpitReadText(int read, const std::vector<std::string>& unread) {
  std::string text = std::to_string(read) + (read == 1 ? status::kBoardRead : status::kBoardsRead);
  if (unread.empty()) return text;
  text += status::kNotRead;
  for (std::size_t i = 0; i < unread.size(); ++i) text += (i > 0 ? ", " : "") + unread[i];
  return text;
}

CockpitRead ReadCockpit(BoardSession& session, std::chrono::milliseconds wait) {
  CockpitRead read;
  const std::vector<std::string> entries = session.EntryTexts();
  if (entries.empty() && session.LeftOut().empty()) {
    read.result = {false, status::kNoDevice};
    return read;
  }
  const int selected = session.SelectedEntry();
  for (int entry = 0; entry < static_cast<int>(entries.size()); ++entry) {
    const std::string& name = entries[static_cast<std::size_t>(entry)];
    ConfigImage image = InitialImage();
    const bool opened = session.SelectedEntry() == entry || session.Select(entry).ok;
    if (opened && session.Fetch(image, wait).ok) {
      // Names that cannot be read leave the board's inputs unnamed; its keys still count.
      NamedInputs names;
      if (const Result kept = KeptBoardNames(session.FoldersOf(entry).names,
                                             session.Members()[static_cast<std::size_t>(entry)].serial, names);
          !kept.ok)
        read.namesUnread.push_back(name + ": " + TextWithDetail(kept));
      read.cockpit.push_back({name, image, std::move(names)});
      read.entries.push_back(entry);
    } else {
      read.unread.push_back(name);
    }
  }
  for (const ListedBoard& left : session.LeftOut()) read.unread.push_back(left.text);
  if (selected >= 0 && session.SelectedEntry() != selected) session.Select(selected);
  read.result = {read.unread.empty(), CockpitReadText(static_cast<int>(read.cockpit.size()), read.unread)};
  return read;
}

}  // namespace rvx51

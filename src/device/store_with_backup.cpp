#include "device/store_with_backup.h"

#include "files/name_store.h"
#include "model/status_texts.h"

namespace rvx51 {

Result StoreWithBackup(BoardSession& session, const std::function<ConfigImage(const ConfigImage& held)>& compose,
                       std::chrono::milliseconds wait, SavedBackup* backup, std::time_t now, const NamedInputs* names,
                       bool* namesKept) {
  if (backup != nullptr) *backup = {};
  if (namesKept != nullptr) *namesKept = false;
  const BoardSession::KeepingFolders folders = session.FoldersOf(session.SelectedEntry());
  const std::optional<std::string>& folder = folders.backups;
  if (!folder) return {false, std::string(status::kNoBackupFolder) + status::kNothingStored};
  // The read, the backup and the write as one: no other program's Store comes in between.
  const BoardClaim claim(session, wait, ClaimFor::Store);
  if (!claim.Status().ok) return {false, claim.Status().text};
  ConfigImage held = InitialImage();
  const Result read = session.Read(held);
  if (!read.ok) return {false, read.text + status::kNoBackupNothingStored, read.detail};
  const int entry = session.SelectedEntry();
  const std::optional<std::string> serial =
      entry < 0 ? std::nullopt : session.Members()[static_cast<std::size_t>(entry)].serial;
  // Names kept in a file that cannot be read go into the backup as the file's bytes; the Store
  // goes on, and the file is moved aside rather than written over.
  NamedInputs heldNames;
  const Result namesRead = KeptBoardNames(folders.names, serial, heldNames);
  const std::optional<UnreadableNames> unreadable = UnreadableBoardNames(folders.names, serial, namesRead);
  SavedBackup saved;
  if (const Result kept = SaveBackup(*folder, serial, held, now, saved, heldNames,
                                     unreadable ? std::string_view(unreadable->bytes) : std::string_view());
      !kept.ok) {
    return {false, kept.text + ": " + kept.detail + status::kNothingStored};
  }
  if (backup != nullptr) *backup = saved;
  const ConfigImage composed = compose(held);
  Result written = session.Write(composed);  // returned as it is when it succeeded
  if (written.ok) {
    const NamedInputs& keep = names != nullptr ? *names : heldNames;
    Result kept{true, {}};
    if (unreadable) {
      kept = SetAsideBoardNames(unreadable->path, now);
      if (kept.ok) {
        written.text += "; " + TextWithDetail(namesRead) + status::kFileKeptAs + kept.text;
        kept = {true, {}};
      }
    }
    if (kept.ok) kept = KeepBoardNames(folders.names, serial, composed, keep);
    // A board without a serial keeps no names: the ones given are not dropped without a word.
    if (kept.ok && (!serial || serial->empty()) && !keep.Empty())
      kept = {false, status::kNamesNotKept, status::kNoSerialKeepsNoNames};
    if (!kept.ok) written.text += std::string("; ") + kept.text + ": " + kept.detail;
    if (namesKept != nullptr) *namesKept = kept.ok;
    return written;
  }
  // The board may hold part of the new configuration: say where the old one is.
  return {false, written.text + status::kPreviousConfigurationIn + saved.path, written.detail};
}

}  // namespace rvx51

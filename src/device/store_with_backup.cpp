#include "device/store_with_backup.h"

#include "files/name_store.h"
#include "model/status_texts.h"

namespace rvx51 {

StoreOutcome StoreWithBackup(BoardSession& session, const StoreRequest& request) {
  StoreOutcome outcome;
  const BoardSession::KeepingFolders folders = session.FoldersOf(session.SelectedEntry());
  const std::optional<std::string>& folder = folders.backups;
  if (!folder) {
    outcome.result = {false, std::string(status::kNoBackupFolder) + status::kNothingStored};
    return outcome;
  }
  // The read, the backup and the write as one: no other program's Store comes in between.
  const BoardClaim claim(session, request.wait, ClaimFor::Store);
  if (!claim.Status().ok) {
    outcome.result = {false, claim.Status().text};
    return outcome;
  }
  ConfigImage held = InitialImage();
  if (const Result read = session.Read(held); !read.ok) {
    outcome.result = {false, read.text + status::kNoBackupNothingStored, read.detail};
    return outcome;
  }
  const int entry = session.SelectedEntry();
  const std::optional<std::string> serial =
      entry < 0 ? std::nullopt : session.Members()[static_cast<std::size_t>(entry)].serial;
  // Names kept in a file that cannot be read go into the backup as the file's bytes; the Store
  // goes on, and the file is moved aside rather than written over.
  NamedInputs heldNames;
  const Result namesRead = KeptBoardNames(folders.names, serial, heldNames);
  const std::optional<UnreadableNames> unreadable = UnreadableBoardNames(folders.names, serial, namesRead);
  if (request.expected && !HoldsSame(*request.expected, {held, heldNames})) {
    outcome.changedElsewhere = true;
    outcome.result = {false, status::kChangedMeanwhile};
    return outcome;
  }
  SavedBackup saved;
  if (const Result kept =
          SaveBackup(*folder, serial, held, request.now, saved, heldNames,
                     unreadable ? std::string_view(unreadable->bytes) : std::string_view(), request.listing);
      !kept.ok) {
    outcome.result = {false, kept.text + ": " + kept.detail + status::kNothingStored};
    return outcome;
  }
  outcome.backup = saved;
  const ConfigImage& composed = request.image ? *request.image : held;
  if (request.token != nullptr && !request.token->BeginWriting()) {
    outcome.result = {false, status::kStoreCancelled};
    return outcome;
  }
  outcome.result = session.Write(composed);  // kept as it is when it succeeded
  if (!outcome.result.ok) {
    // The board may hold part of the new configuration: say where the old one is.
    outcome.result.text += status::kPreviousConfigurationIn + saved.path;
    return outcome;
  }
  outcome.stored = composed;
  const NamedInputs& keep = request.names ? *request.names : heldNames;
  outcome.names = {true, {}};
  if (unreadable) {
    outcome.names = SetAsideBoardNames(unreadable->path, request.now);
    if (outcome.names.ok) {
      outcome.result.text += "; " + TextWithDetail(namesRead) + status::kFileKeptAs + outcome.names.text;
      outcome.names = {true, {}};
    }
  }
  if (outcome.names.ok) outcome.names = KeepBoardNames(folders.names, serial, composed, keep);
  // A board without a serial keeps no names: the ones given are not dropped without a word.
  if (outcome.names.ok && (!serial || serial->empty()) && !keep.Empty())
    outcome.names = {false, status::kNamesNotKept, status::kNoSerialKeepsNoNames};
  if (!outcome.names.ok) outcome.result.text += std::string("; ") + outcome.names.text + ": " + outcome.names.detail;
  return outcome;
}

}  // namespace rvx51

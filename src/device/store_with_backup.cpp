#include "device/store_with_backup.h"

#include "files/backups.h"
#include "model/status_texts.h"

namespace rvx51 {

Result StoreWithBackup(BoardSession& session, const std::function<ConfigImage(const ConfigImage& held)>& compose,
                       std::chrono::milliseconds wait, std::string* backup, std::time_t now) {
  if (backup != nullptr) backup->clear();
  const std::optional<std::string> folder = BackupFolder();
  if (!folder) return {false, status::kNoBackupFolder};
  // The read, the backup and the write as one: no other program's Store comes in between.
  const BoardClaim claim(session, wait, status::kBusyNothingStored);
  if (!claim.Status().ok) return {false, claim.Status().text};
  ConfigImage held = InitialImage();
  const Result read = session.Read(held);
  if (!read.ok) return {false, read.text + status::kNoBackupNothingStored, read.detail};
  const int entry = session.SelectedEntry();
  const std::optional<std::wstring> serial =
      entry < 0 ? std::nullopt : session.Members()[static_cast<std::size_t>(entry)].serial;
  const std::optional<std::string> saved = SaveBackup(*folder, BackupSerialName(serial), held, now);
  if (!saved) return {false, status::kCantSaveBackupIn + *folder + status::kNothingStored};
  if (backup != nullptr) *backup = *saved;
  const Result written = session.Write(compose(held));
  if (written.ok) return written;
  // The board may hold part of the new configuration: say where the old one is.
  return {false, written.text + status::kPreviousConfigurationIn + *saved, written.detail};
}

}  // namespace rvx51

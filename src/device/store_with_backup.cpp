#include "device/store_with_backup.h"

#include "files/backups.h"

namespace rvx51 {

StoreOutcome StoreWithBackup(BoardSession& session, const std::function<ConfigImage(const ConfigImage& held)>& compose,
                             std::chrono::milliseconds wait, std::time_t now) {
  const std::optional<std::string> folder = BackupFolder();
  if (!folder) return {false, " No place for a backup (set HOME or XDG_STATE_HOME): nothing stored", {}};
  // The read, the backup and the write as one: no other program's Store comes in between.
  const BoardClaim claim(session, wait, BoardText::BusyNothingStored);
  if (!claim.Status().ok) return {false, claim.Status().text, {}};
  ConfigImage held = InitialImage();
  const BoardStatus read = session.Read(held);
  if (!read.ok) return {false, read.text + ", no backup: nothing stored", {}, read.detail};
  const int entry = session.SelectedEntry();
  const std::optional<std::wstring> serial =
      entry < 0 ? std::nullopt : session.Members()[static_cast<std::size_t>(entry)].serial;
  const std::optional<std::string> backup = SaveBackup(*folder, BackupSerialName(serial), held, now);
  if (!backup) return {false, " Can't save a backup in " + *folder + ": nothing stored", {}};
  const BoardStatus written = session.Write(compose(held));
  if (written.ok) return {true, written.text, *backup};
  // The board may hold part of the new configuration: say where the old one is.
  return {false, written.text + "; the board's previous configuration is in " + *backup, *backup, written.detail};
}

}  // namespace rvx51

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>
#include <random>

#include "files/atomic_write.h"

namespace rvx51 {

namespace {

// Closes a descriptor on every path out of a function.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // close() reports write-back errors on some filesystems, so its result counts.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string DirName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path names after following symbolic links in its last component, so that the
// rename replaces the file and leaves the link in place. A dangling link names the file to create.
std::optional<std::string> LinkTarget(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || n >= static_cast<ssize_t>(target.size())) return std::nullopt;
    target.resize(static_cast<std::size_t>(n));
    path = target.front() == '/' ? target : DirName(path).append("/").append(target);
  }
  return std::nullopt;  // a loop of links
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

struct CreatedTemporary {
  int fd;
  std::string path;
};

// A short name in folder that no other writer uses at the same moment: ".rvx51-" and six
// random letters and digits, whatever the length of the target's own name.
std::string TemporaryName(const std::string& folder) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<std::uint64_t> counter{0};
  thread_local std::mt19937_64 random(std::random_device{}() ^
                                      (std::uint64_t{static_cast<unsigned>(::getpid())} << 32) ^ counter.fetch_add(1));
  std::string name = folder + "/.rvx51-";
  for (int k = 0; k < 6; ++k) name += kChars[random() % (sizeof kChars - 1)];
  return name;
}

// Never through a symbolic link or over a file someone else made under the same name.
CreatedTemporary CreateTemporary(const std::string& folder, mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = TemporaryName(folder);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return {fd, std::move(path)};
    if (errno != EEXIST) break;
  }
  return {-1, {}};
}

// Writes data to the open temporary, gives it mode (and the owner of `like` when set), syncs
// and closes it; unlinks it on failure. errno tells why it failed.
bool FillTemporary(CreatedTemporary& temp, std::string_view data, const struct stat* like) {
  Fd fd(temp.fd);
  bool ok = WriteAll(fd.get(), data);
  if (ok && like != nullptr) {
    // Keeping the owner only works for a privileged writer; anyone else keeps the mode only.
    if (like->st_uid != ::geteuid() || like->st_gid != ::getegid()) {
      (void)::fchown(fd.get(), like->st_uid, like->st_gid);
    }
    ok = ::fchmod(fd.get(), like->st_mode & 07777) == 0;
  }
  ok = ok && ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  if (!ok) {
    const int error = errno;
    ::unlink(temp.path.c_str());
    errno = error;
  }
  return ok;
}

}  // namespace

void SyncDirectory(const std::string& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.ok()) (void)::fsync(fd.get());
}

std::optional<std::string> WriteTemporaryFile(const std::string& folder, std::string_view data) {
  CreatedTemporary temp = CreateTemporary(folder, 0666);
  if (temp.fd < 0 || !FillTemporary(temp, data, nullptr)) return std::nullopt;
  return std::move(temp.path);
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data, AtLink atLink,
                         const std::function<bool()>& lastCheck) {
  const std::string& path = file.native();  // the system's calls below take its bytes
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  // The rename below never follows a link at its target name: only this check could.
  struct stat name;
  if (atLink == AtLink::Refuse && ::lstat(path.c_str(), &name) == 0 && S_ISLNK(name.st_mode)) {
    errno = ELOOP;
    return false;
  }
  const auto target = atLink == AtLink::Refuse ? std::optional<std::string>(path) : LinkTarget(path);
  if (!target) {
    errno = ELOOP;
    return false;
  }

  struct stat st;
  const bool exists = ::stat(target->c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  // The rename would replace a file its owner made read-only; that is the owner's call.
  if (exists && ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) return false;

  // A new file gets the usual 0666 less the umask; a replaced one is created private and
  // given the target's mode once written.
  CreatedTemporary temp = CreateTemporary(DirName(*target), exists ? 0600 : 0666);
  // A folder that takes no new file gets no save: rewriting the file in place could leave it
  // half old, half new.
  if (temp.fd < 0) return false;
  if (!FillTemporary(temp, data, exists ? &st : nullptr)) return false;
  const bool checked = !lastCheck || lastCheck();
  if (!checked || ::rename(temp.path.c_str(), target->c_str()) != 0) {
    const int error = checked ? errno : ECANCELED;
    ::unlink(temp.path.c_str());
    errno = error;
    return false;
  }
  SyncDirectory(DirName(*target));
  return true;
}

}  // namespace rvx51

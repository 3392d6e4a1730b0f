#include "platform/services/XANRecoverySlot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kSuffix = ".recovery";

std::uint64_t PathHash(const std::string& text) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (const unsigned char c : text) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

// The file's own name, kept readable for a person looking into the folder.
std::string ReadableName(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > 64) name.resize(64);
  for (char& c : name) {
    if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  return name;
}

}  // namespace

XANRecoverySlot::~XANRecoverySlot() { Release(); }

std::string XANRecoverySlot::DefaultFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/XANRasterPad/recovery";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/state/XANRasterPad/recovery";
  return std::string();
}

std::string XANRecoverySlot::Prepare(const std::string& folder) {
  if (folder.empty()) return "neither XDG_STATE_HOME nor HOME is set";
  for (std::string::size_type at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return part + ": " + std::strerror(errno);
    }
  }
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) return folder + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return folder + ": " + std::strerror(ENOTDIR);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return folder + ": " + std::strerror(errno);
  return std::string();
}

std::string XANRecoverySlot::Absolute(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved)) return resolved;
  // A file not yet written (a new icon): its folder resolved, its name as given.
  const std::string::size_type slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (::realpath(folder.empty() ? "/" : folder.c_str(), resolved)) {
    return std::string(resolved) + (std::strcmp(resolved, "/") ? "/" : "") + name;
  }
  return path;
}

std::string XANRecoverySlot::SlotPath(const std::string& folder, const std::string& editedPath,
                                      int slot) const {
  char tail[48];
  if (slot > 0) {
    std::snprintf(tail, sizeof tail, "-%016llx-%d%s",
                  static_cast<unsigned long long>(PathHash(editedPath)), slot, kSuffix);
  } else {
    std::snprintf(tail, sizeof tail, "-%016llx%s",
                  static_cast<unsigned long long>(PathHash(editedPath)), kSuffix);
  }
  std::string path = folder;
  path += '/';
  path += ReadableName(editedPath);
  path += tail;
  return path;
}

bool XANRecoverySlot::HasRecovery() const {
  struct stat st;
  return !recoveryPath_.empty() && ::stat(recoveryPath_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int XANRecoverySlot::TryLock(const std::string& recovery) {
  const std::string lock = recovery + ".lock";
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error_ = lock + ": " + std::strerror(errno);
    return -2;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool XANRecoverySlot::Acquire(const std::string& folder, const std::string& editedPath,
                              bool findRecovery) {
  // The old slot stays held until a new one is found: it is not free for this search.
  const int held = lockFd_;
  lockFd_ = -1;
  othersEditing_ = false;
  error_.clear();
  auto take = [&](int fd, const std::string& recovery) {
    if (held >= 0) ::close(held);
    lockFd_ = fd;
    recoveryPath_ = recovery;
    RemoveUnfinished(folder);
    return true;
  };
  struct stat st;
  // A slot with a recovery that no program holds: what a crash left.
  for (int slot = 0; findRecovery && slot < kSlots; ++slot) {
    const std::string recovery = SlotPath(folder, editedPath, slot);
    if (::stat(recovery.c_str(), &st) != 0) continue;
    const int fd = TryLock(recovery);
    if (fd >= 0) return take(fd, recovery);
    if (fd == -1 && slot == 0) othersEditing_ = true;
  }
  // Else the first free slot without one; lock files are made only up to it.
  for (int slot = 0; slot < kSlots; ++slot) {
    const std::string recovery = SlotPath(folder, editedPath, slot);
    const bool hasRecovery = ::stat(recovery.c_str(), &st) == 0;
    if (hasRecovery && slot > 0) continue;
    const int fd = TryLock(recovery);
    if (fd == -2) break;
    if (fd == -1 && slot == 0) othersEditing_ = true;
    if (fd < 0) continue;
    if (!hasRecovery) return take(fd, recovery);
    ::close(fd);  // slot 0 with a recovery kept for later
  }
  if (error_.empty()) error_ = "the file is being edited in too many programs";
  lockFd_ = held;
  return false;
}

void XANRecoverySlot::RemoveUnfinished(const std::string& folder) const {
  // "<recovery>.XXXXXX": a whole picture that was being written when the program died. It
  // never took the recovery file's place, and only the holder of the slot writes one.
  const std::string name = recoveryPath_.substr(folder.size() + 1) + ".";
  DIR* directory = ::opendir(folder.c_str());
  if (!directory) return;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string found = entry->d_name;
    if (found.size() == name.size() + 6 && found.compare(0, name.size(), name) == 0) {
      std::string path = folder;
      path += '/';
      path += found;
      ::unlink(path.c_str());
    }
  }
  ::closedir(directory);
}

void XANRecoverySlot::Release() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

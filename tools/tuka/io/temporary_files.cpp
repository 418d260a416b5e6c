#include "io/temporary_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#  include <dirent.h>
#  include <sys/syscall.h>
#endif

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace tuka_tool {
namespace {

// A signal handler can reach nothing but globals: the registry is the one
// piece of process-wide state of the tool. Slots are fixed, so that the
// handler neither allocates nor follows pointers that may be freed; a run
// writes a handful of files at a time.
constexpr int kSlots = 64;
constexpr std::size_t kPathRoom = 4096;

struct Slot {
  volatile sig_atomic_t used;
  volatile sig_atomic_t folder;  // a folder, removed with all it holds
  char path[kPathRoom];
};

Slot gSlots[kSlots];
bool gHandlersInstalled = false;
volatile sig_atomic_t gFolderWriter = 0;  // a process group

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Removes `name` in the folder `at`, and when it is a folder, all it holds
// first, with calls that are safe in a signal handler: no allocation, one
// buffer on the stack for each level of depth. Whether it is gone.
bool RemoveTree(int at, const char* name, int depth) {
  if (unlinkat(at, name, 0) == 0) return true;
  if (errno != EISDIR) return errno == ENOENT;
#ifdef __linux__
  constexpr int kMaxDepth = 32;
  if (depth >= kMaxDepth) return false;
  const int fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  // Entries removed while the folder is read may hide others: read it
  // again until a reading removes nothing.
  for (bool removed = true; removed;) {
    removed = false;
    alignas(8) char buffer[2048];
    lseek(fd, 0, SEEK_SET);
    for (long n; (n = syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0;) {
      for (long offset = 0; offset < n;) {
        const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + offset);
        offset += entry->d_reclen;
        const char* entry_name = entry->d_name;
        if (std::strcmp(entry_name, ".") == 0 || std::strcmp(entry_name, "..") == 0) continue;
        removed = RemoveTree(fd, entry_name, depth + 1) || removed;
      }
    }
  }
  close(fd);
  return unlinkat(at, name, AT_REMOVEDIR) == 0;
#else
  (void)depth;
  return false;
#endif
}

extern "C" void RemoveTemporariesThenDie(int signal) {
  // The interrupted code may read errno once the signal's default action
  // lets it go on (a stop, say): leave it as it was.
  const int saved_errno = errno;
  if (const pid_t writer = static_cast<pid_t>(gFolderWriter); writer > 0) {
    kill(-writer, SIGKILL);
    while (waitpid(writer, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  for (Slot& slot : gSlots) {
    if (!slot.used) continue;
    if (slot.folder) {
      RemoveTree(AT_FDCWD, slot.path, 0);
    } else {
      unlink(slot.path);
    }
  }
  // The handler was installed with SA_RESETHAND: raised again, the signal
  // takes its default action once this handler returns.
  errno = saved_errno;
  raise(signal);
}

void InstallHandlers() {
  if (gHandlersInstalled) return;
  gHandlersInstalled = true;
  for (const int signal : kSignals) {
    struct sigaction previous;
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RemoveTemporariesThenDie;
    sigemptyset(&action.sa_mask);
    for (const int other : kSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
  }
}

Slot* SlotOf(const std::string& path) {
  for (Slot& slot : gSlots) {
    if (slot.used && path == slot.path) return &slot;
  }
  return nullptr;
}

// A free slot for `path`, or nullptr with errno set; signals held.
Slot* FreeSlotFor(const std::string& path) {
  if (path.size() >= kPathRoom) {
    errno = ENAMETOOLONG;
    return nullptr;
  }
  InstallHandlers();
  for (Slot& slot : gSlots) {
    if (!slot.used) return &slot;
  }
  errno = EMFILE;
  return nullptr;
}

void Register(Slot& slot, const std::string& path, bool folder) {
  std::memcpy(slot.path, path.c_str(), path.size() + 1);
  slot.folder = folder;
  slot.used = 1;
}

}  // namespace

int CreateTemporaryFile(const std::string& path) {
  const TemporaryFileSignalsHeld held;
  Slot* free = FreeSlotFor(path);
  if (free == nullptr) return -1;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return -1;
  Register(*free, path, false);
  return fd;
}

std::string CreateTemporaryFolder(std::string pattern) {
  const TemporaryFileSignalsHeld held;
  Slot* free = FreeSlotFor(pattern);
  if (free == nullptr || mkdtemp(pattern.data()) == nullptr) return {};
  Register(*free, pattern, true);
  return pattern;
}

void RemoveTemporaryFolder(const std::string& path) {
  const TemporaryFileSignalsHeld held;
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
  if (Slot* slot = SlotOf(path)) slot->used = 0;
}

void SetTemporaryFolderWriter(pid_t group) {
  const TemporaryFileSignalsHeld held;
  gFolderWriter = static_cast<sig_atomic_t>(group);
}

void ForgetTemporaryFile(const std::string& path) {
  const TemporaryFileSignalsHeld held;
  if (Slot* slot = SlotOf(path)) slot->used = 0;
}

void RemoveTemporaryFile(const std::string& path) {
  const TemporaryFileSignalsHeld held;
  unlink(path.c_str());
  if (Slot* slot = SlotOf(path)) slot->used = 0;
}

TemporaryFileSignalsHeld::TemporaryFileSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : kSignals) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

TemporaryFileSignalsHeld::~TemporaryFileSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace tuka_tool

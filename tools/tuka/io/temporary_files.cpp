#include "io/temporary_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  char path[kPathRoom];
};

Slot gSlots[kSlots];
bool gHandlersInstalled = false;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporariesThenDie(int signal) {
  for (Slot& slot : gSlots) {
    if (slot.used) unlink(slot.path);
  }
  // The handler was installed with SA_RESETHAND: raised again, the signal
  // takes its default action once this handler returns.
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

}  // namespace

int CreateTemporaryFile(const std::string& path) {
  if (path.size() >= kPathRoom) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const TemporaryFileSignalsHeld held;
  InstallHandlers();
  Slot* free = nullptr;
  for (Slot& slot : gSlots) {
    if (!slot.used) {
      free = &slot;
      break;
    }
  }
  if (free == nullptr) {
    errno = EMFILE;
    return -1;
  }
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return -1;
  std::memcpy(free->path, path.c_str(), path.size() + 1);
  free->used = 1;
  return fd;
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

#include "host/signals.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace host {

namespace {

// The signals whose default action ends the process and that a handler can
// catch, besides the real-time signals (EndingSignals adds them).
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF,
    SIGXCPU, SIGXFSZ, SIGIO,   SIGSYS,  SIGTRAP,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
    // Crashes.
    SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,
};

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kEndingSignals) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
  return set;
}

// A file being written, for the handler to remove. A system path is
// shorter than PATH_MAX, so every file created has room here.
struct Temporary {
  volatile std::sig_atomic_t fd = -1;  // -1 while the slot is free
  char path[PATH_MAX];
};

// More than the program ever writes at once.
constexpr int kMaxTemporaryFiles = 4;
Temporary g_temporaries[kMaxTemporaryFiles];

// A folder of files for another program, and that program.
volatile std::sig_atomic_t g_folderMade = 0;
char g_folder[PATH_MAX];
volatile std::sig_atomic_t g_child = -1;

// The work kept (recovery_file.h): made once and never freed, so that a
// signal that comes after the static destructors finds it whole, and
// changed only while the ending signals are held back.
KeptWork* g_work = nullptr;

static_assert(std::atomic<void (*)()>::is_always_lock_free);
std::atomic<void (*)()> g_restoreTerminal{nullptr};

// The handler's own stack: a crash by stack overflow leaves none to run on.
// It is touched only when a signal comes.
alignas(64) char g_handlerStack[64 * 1024];

// Removes the files in the folder, then the folder, with async-signal-safe
// calls only. The folder holds only the few files made for the other
// program, so one read of its entries finds them all.
void RemoveFolder(const char* path) {
  const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  alignas(dirent64) char entries[4096];
  const ssize_t size = ::getdents64(dir, entries, sizeof entries);
  for (ssize_t at = 0; at < size;) {
    const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
    at += entry->d_reclen;
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      ::unlinkat(dir, entry->d_name, 0);
    }
  }
  ::close(dir);
  ::rmdir(path);
}

// Ends the other program and waits for its end, with async-signal-safe
// calls only, so that nothing it writes as it ends comes after its folder's
// removal. Asked by SIGTERM, DOSBox ends at once; a program that ignores
// SIGTERM is killed after a second, since a wait without end would leave
// this program hanging with every ending signal held back, and a user who
// then killed it would leave the folder behind.
void EndChild(pid_t pid) {
  ::kill(pid, SIGTERM);
  constexpr timespec kPause = {0, 10'000'000};
  for (int i = 0; i < 100; ++i) {
    const pid_t ended = ::waitpid(pid, nullptr, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) return;
    ::nanosleep(&kPause, nullptr);
  }
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void CleanUp() {
  // The work first: it is what the user would miss most.
  const KeptWork* const work = g_work != nullptr && !g_work->bytes.empty() ? g_work : nullptr;
  int number = 0;
  const int workError = work != nullptr ? WriteNumberedFile(work->stem, work->suffix, work->bytes, number) : 0;
  for (const Temporary& t : g_temporaries) {
    if (t.fd >= 0) ::unlink(t.path);
  }
  if (g_child > 0) EndChild(g_child);
  if (g_folderMade) RemoveFolder(g_folder);
  if (void (*const restore)() = g_restoreTerminal.load()) restore();
  // Below the screen given back.
  if (work != nullptr) ReportKeptWork(*work, workError, number, STDERR_FILENO);
}

// Cleans up, then ends the program by sig at once, even where it is
// ignored: another ending signal held back meanwhile (a closed pipe's, met
// by the line on standard error) never comes, nor cleans up again.
void CleanUpAndEnd(int sig) {
  CleanUp();
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

// Every ending signal is blocked while it runs (the action's mask).
void OnEndingSignal(int sig) { CleanUpAndEnd(sig); }

// Installs the handler for every ending signal, once: when there is first
// something to clean up.
void CatchEndingSignals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  const stack_t stack{g_handlerStack, 0, sizeof g_handlerStack};
  ::sigaltstack(&stack, nullptr);
  struct sigaction sa {};
  sa.sa_handler = OnEndingSignal;
  sa.sa_mask = EndingSignals();  // one ending at a time
  sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
  // One call a signal: the handler goes in, and a signal the caller left
  // ignored is put back to ignored (with SIGPIPE ignored, a write to a
  // closed pipe fails instead of ending the program). Blocked meanwhile, an
  // ignored signal cannot reach the handler in between.
  const EndingSignalsHeld held;
  for (int sig = 1; sig <= SIGRTMAX; ++sig) {
    if (!sigismember(&sa.sa_mask, sig)) continue;
    struct sigaction old {};
    if (::sigaction(sig, &sa, &old) == 0 && old.sa_handler == SIG_IGN) ::sigaction(sig, &old, nullptr);
  }
}

}  // namespace

void SetTerminalRestore(void (*restore)()) {
  if (restore != nullptr) CatchEndingSignals();
  g_restoreTerminal.store(restore);
}

void EndBySignal(int sig) {
  // As in the handler: no other ending signal comes meanwhile.
  const EndingSignalsHeld held;
  CleanUpAndEnd(sig);
}

int CreateTemporaryFile(std::string& pattern) {
  Temporary* const slot =
      std::find_if(std::begin(g_temporaries), std::end(g_temporaries), [](const Temporary& t) { return t.fd < 0; });
  if (slot == std::end(g_temporaries)) {
    errno = EMFILE;
    return -1;
  }
  if (pattern.size() >= sizeof slot->path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  CatchEndingSignals();
  int fd = -1;
  int error = 0;
  {
    // No signal comes between the file's creation and its slot's taking it.
    const EndingSignalsHeld held;
    std::memcpy(slot->path, pattern.c_str(), pattern.size() + 1);
    fd = ::mkostemp(slot->path, O_CLOEXEC);
    error = errno;
    if (fd >= 0) {
      slot->fd = fd;
      pattern = slot->path;
    }
  }
  errno = error;
  return fd;
}

void ForgetTemporaryFile(int fd) {
  for (Temporary& t : g_temporaries) {
    if (t.fd == fd) t.fd = -1;
  }
}

bool CreateTemporaryFolder(std::string& pattern) {
  if (pattern.size() >= sizeof g_folder) {
    errno = ENAMETOOLONG;
    return false;
  }
  CatchEndingSignals();
  bool made = false;
  int error = 0;
  {
    // No signal comes between the folder's creation and the handler's
    // knowing it.
    const EndingSignalsHeld held;
    std::memcpy(g_folder, pattern.c_str(), pattern.size() + 1);
    made = ::mkdtemp(g_folder) != nullptr;
    error = errno;
    if (made) {
      g_folderMade = 1;
      pattern = g_folder;
    }
  }
  errno = error;
  return made;
}

void ForgetTemporaryFolder() { g_folderMade = 0; }

void SetChildProcess(int pid) {
  if (pid > 0) CatchEndingSignals();
  g_child = pid;
}

void KeepWork(const KeptWork& work) {
  if (!work.bytes.empty()) CatchEndingSignals();
  const EndingSignalsHeld held;
  if (g_work == nullptr) g_work = new KeptWork;
  *g_work = work;
}

SavedWork SaveKeptWork() {
  // A signal meanwhile waits, and then finds nothing to write again.
  const EndingSignalsHeld held;
  if (g_work == nullptr) return {};
  SavedWork saved = WriteKeptWork(*g_work);
  g_work->bytes.clear();
  return saved;
}

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t ending = EndingSignals();
  ::pthread_sigmask(SIG_BLOCK, &ending, &before_);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace host

#include "terminal/terminal_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>

#include "host/fd_io.h"
#include "host/signals.h"
#include "pc/pc.h"

namespace terminal {

namespace {

bool g_exists = false;

// What the signal handlers need. Set while the terminal is taken; read only
// by async-signal-safe code.
int g_tty = -1;
int g_wake = -1;  // the write end of the wake-up pipe
termios g_saved{};
termios g_raw{};
volatile std::sig_atomic_t g_active = 0;
volatile std::sig_atomic_t g_redraw = 0;
// The window size request that gives the terminal its size back.
char g_sizeBack[32];
volatile std::sig_atomic_t g_sizeBackLength = 0;

// After the modes' reset, the cursor below the 25 rows so the shell's output
// starts on a fresh line.
constexpr std::string_view kBelowTheScreen = "\x1b[25;1H\r\n";

void Wake() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = ::write(g_wake, &byte, 1);
}

void EmergencyRestore(bool end) {
  if (!g_active) return;
  host::WriteAll(g_tty, kResetModes);
  host::WriteAll(g_tty, kBelowTheScreen);
  if (end) host::WriteAll(g_tty, {g_sizeBack, static_cast<std::size_t>(g_sizeBackLength)});
  ::tcsetattr(g_tty, TCSANOW, &g_saved);
}

// Run by the handler of a signal that ends the program.
void RestoreAtEnd() {
  EmergencyRestore(true);
  g_active = 0;
}

void OnStop(int) {
  const int saved = errno;
  EmergencyRestore(false);
  ::kill(::getpid(), SIGSTOP);
  // Continued: raw mode again, and the whole screen drawn anew.
  if (g_active) ::tcsetattr(g_tty, TCSANOW, &g_raw);
  g_redraw = 1;
  Wake();
  errno = saved;
}

void OnResize(int) {
  const int saved = errno;
  g_redraw = 1;
  Wake();
  errno = saved;
}

// Stop and resize are the terminal's own; the signals that end the program
// give the terminal back through RestoreAtEnd (signals.h).
void InstallHandlers() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = OnStop;
  ::sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = OnResize;
  ::sigaction(SIGWINCH, &sa, nullptr);
  host::SetTerminalRestore(RestoreAtEnd);
}

void RemoveHandlers() {
  host::SetTerminalRestore(nullptr);
  std::signal(SIGTSTP, SIG_DFL);
  std::signal(SIGWINCH, SIG_DFL);
}

// CSI 8 ; rows ; cols t.
std::string SizeRequest(WindowSize size) {
  return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.cols) + "t";
}

}  // namespace

TerminalIo::TerminalIo(const std::string& charset)
    : decoder_(charset) {
  if (g_exists) {
    throw std::logic_error("a second terminal machine in one process would overwrite the saved terminal modes");
  }
  g_exists = true;
}

TerminalIo::~TerminalIo() {
  if (fd_ >= 0) {
    GiveBack("");
    RemoveHandlers();
    g_tty = g_wake = -1;
    ::close(wakeRead_);
    ::close(fd_);
  }
  g_exists = false;
}

bool TerminalIo::Take() {
  fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  int wake[2];
  if (fd_ < 0 || ::tcgetattr(fd_, &g_saved) != 0 || ::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return false;
  }
  wakeRead_ = wake[0];
  g_wake = wake[1];
  g_tty = fd_;
  g_raw = g_saved;
  // Raw keys: no echo, no line editing, no flow control (Ctrl+S and Ctrl+Q
  // are editing keys), Enter as CR, Ctrl+V not quoting. Signals stay on, so
  // Ctrl+Z stops the program, and Ctrl+C and Ctrl+\ end it until
  // InterruptKeysAsKeys.
  g_raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  g_raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  g_raw.c_cc[VMIN] = 0;
  g_raw.c_cc[VTIME] = 0;
  InstallHandlers();
  TakeAgain();
  UpdateSize();
  return true;
}

bool TerminalIo::Taken() const { return fd_ >= 0 && g_active; }

void TerminalIo::TakeAgain() {
  ::tcsetattr(fd_, TCSANOW, &g_raw);
  g_active = 1;
}

void TerminalIo::GiveBack(std::string_view farewell) {
  if (!Taken()) return;
  Write(farewell);
  Write(std::string_view(g_sizeBack, static_cast<std::size_t>(g_sizeBackLength)));
  ::tcflush(fd_, TCIFLUSH);
  g_active = 0;
  ::tcsetattr(fd_, TCSANOW, &g_saved);
}

void TerminalIo::InterruptKeysAsKeys() {
  g_raw.c_cc[VINTR] = _POSIX_VDISABLE;
  g_raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  if (Taken()) ::tcsetattr(fd_, TCSANOW, &g_raw);
}

void TerminalIo::Write(std::string_view bytes) { host::WriteAll(fd_, bytes); }

void TerminalIo::UpdateSize() {
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) size_ = {ws.ws_row, ws.ws_col};
}

bool TerminalIo::TakeRedraw() {
  if (!g_redraw) return false;
  g_redraw = 0;
  UpdateSize();
  return true;
}

void TerminalIo::RequestSize(WindowSize size) { Write(SizeRequest(size)); }

void TerminalIo::GiveBackSize(WindowSize size) {
  const std::string request = SizeRequest(size);
  g_sizeBackLength = 0;
  std::copy(request.begin(), request.end(), g_sizeBack);
  g_sizeBackLength = static_cast<std::sig_atomic_t>(request.size());
}

int TerminalIo::IdleMs() const {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - lastInput_)
                              .count());
}

std::string TerminalIo::NextKey() {
  std::string key = decoder_.Next(IdleMs());
  if (key == "\x03") key = pc::kEscKey;  // Ctrl+C, once it is no interrupt
  return key;
}

std::string TerminalIo::Key(int waitMs) {
  if (std::string key = NextKey(); !key.empty()) return key;
  if (decoder_.Pending()) {
    const int escLeft = std::max(1, KeyDecoder::kEscTimeoutMs - IdleMs());
    waitMs = waitMs < 0 ? escLeft : std::min(waitMs, escLeft);
  }
  WaitForInput(waitMs);
  if (g_redraw) return "";
  return NextKey();
}

void TerminalIo::WaitForInput(int timeoutMs) {
  pollfd p[] = {{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  if (::poll(p, 2, timeoutMs) <= 0) return;
  // At most what the decoder takes in one feed after an unfinished key.
  char bytes[KeyDecoder::kMaxFeed];
  if (p[1].revents & POLLIN) {
    while (::read(wakeRead_, bytes, sizeof bytes) > 0) {
    }
  }
  if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR))) return;
  const ssize_t n = ::read(fd_, bytes, sizeof bytes);
  if (n > 0) {
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
    lastInput_ = std::chrono::steady_clock::now();
  } else if (p[0].revents & (POLLHUP | POLLERR)) {
    // The terminal is gone: end as its hang-up would have, also where the
    // hang-up is ignored, since no key can come any more.
    host::EndBySignal(SIGHUP);
  }
}

void TerminalIo::DropKeys() {
  ::tcflush(fd_, TCIFLUSH);
  while (decoder_.Pending()) decoder_.Next(KeyDecoder::kEscTimeoutMs);
}

}  // namespace terminal

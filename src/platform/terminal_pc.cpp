#include "platform/terminal_pc.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/host_text.h"

namespace platform {

namespace {

// What the signal handlers need to give the terminal back. Set while the
// terminal is in raw mode; read only by async-signal-safe code.
int g_tty = -1;
termios g_saved{};
termios g_raw{};
volatile std::sig_atomic_t g_active = 0;
volatile std::sig_atomic_t g_redraw = 0;

// Colours, cursor shape and visibility back to the terminal's defaults, and
// the cursor below the 25 rows so the shell's output starts on a fresh line.
constexpr char kEmergencyRestore[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[25;1H\r\n";

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void EmergencyRestore() {
  if (!g_active) return;
  WriteAll(g_tty, kEmergencyRestore, sizeof kEmergencyRestore - 1);
  ::tcsetattr(g_tty, TCSANOW, &g_saved);
}

void OnFatalSignal(int sig) {
  const int saved = errno;
  EmergencyRestore();
  g_active = 0;
  std::signal(sig, SIG_DFL);
  ::raise(sig);
  errno = saved;
}

void OnStop(int) {
  const int saved = errno;
  EmergencyRestore();
  ::kill(::getpid(), SIGSTOP);
  // Continued: raw mode again, and the whole screen drawn anew.
  if (g_active) ::tcsetattr(g_tty, TCSANOW, &g_raw);
  g_redraw = 1;
  errno = saved;
}

void OnResize(int) { g_redraw = 1; }

void InstallHandlers() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnFatalSignal;
  sa.sa_flags = SA_RESETHAND;
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    ::sigaction(sig, &sa, nullptr);
  }
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = OnStop;
  ::sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = OnResize;
  ::sigaction(SIGWINCH, &sa, nullptr);
}

void RemoveHandlers() {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
                        SIGTSTP, SIGWINCH}) {
    std::signal(sig, SIG_DFL);
  }
}

}  // namespace

std::string CommandTailFromArguments(int argc, char** argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    joined += ' ';
    joined += argv[i];
  }
  return LocaleToCp857(joined);
}

TerminalPc::TerminalPc(std::string commandTail, std::filesystem::path currentDir)
    : dos_(std::move(currentDir)),
      presenter_(ColorModeFor(std::getenv("TERM"), std::getenv("COLORTERM"), std::getenv("NO_COLOR"))),
      decoder_(LocaleCharset()),
      lastInput_(std::chrono::steady_clock::now()),
      start_(lastInput_) {
  this->commandTail = std::move(commandTail);
  videoBios.displayCode = presenter_.Colors() == ColorMode::kMono ? 0x07 : 0x08;
  interactive_ = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  if (!::isatty(STDOUT_FILENO)) return;
  tty_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty_ < 0 || ::tcgetattr(tty_, &g_saved) != 0) {
    if (tty_ >= 0) ::close(tty_);
    tty_ = -1;
    return;
  }
  g_tty = tty_;
  g_raw = g_saved;
  // Raw keys: no echo, no line editing, no flow control (Ctrl+S and Ctrl+Q
  // are editing keys), Enter as CR, Ctrl+V not quoting. Signals stay on, so
  // Ctrl+C and Ctrl+Z work as in any terminal program.
  g_raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  g_raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  g_raw.c_cc[VMIN] = 0;
  g_raw.c_cc[VTIME] = 0;
  InstallHandlers();
  EnterRaw();
  UpdateSize();
  out_.reserve(64 * 1024);
}

void TerminalPc::EnterRaw() {
  ::tcsetattr(tty_, TCSANOW, &g_raw);
  g_active = 1;
}

TerminalPc::~TerminalPc() {
  if (tty_ < 0) {
    const std::string text = PlainText(video);
    WriteAll(STDOUT_FILENO, text.data(), text.size());
    return;
  }
  Restore(true);
  RemoveHandlers();
  ::close(tty_);
}

void TerminalPc::Restore(bool keepScreen) {
  if (!g_active) return;
  Present();
  out_.clear();
  out_ += "\x1b[0m\x1b[0 q\x1b[?25h";
  if (keepScreen) {
    // The cursor where the program left it, as the DOS prompt would come.
    const int row = std::min(video.cursor.row, termRows_ - 1);
    out_ += "\x1b[" + std::to_string(row + 1) + ";" +
            std::to_string(std::min(video.cursor.col, termCols_ - 1) + 1) + "H";
  }
  WriteAll(tty_, out_.data(), out_.size());
  // Keys typed while the program ended are not handed to the shell.
  ::tcflush(tty_, TCIFLUSH);
  g_active = 0;
  ::tcsetattr(tty_, TCSANOW, &g_saved);
}

void TerminalPc::UpdateSize() {
  winsize ws{};
  if (::ioctl(tty_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    termRows_ = ws.ws_row;
    termCols_ = ws.ws_col;
  }
}

void TerminalPc::ShowSizeMessage() {
  const std::string text = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l"
      "Bu program 80 x 25 karakterlik bir pencere ister.\r\n"
      "Pencere şu an " + std::to_string(termCols_) + " x " + std::to_string(termRows_) +
      ". Lütfen büyütün (Esc: çıkış).\r\n";
  WriteAll(tty_, text.data(), text.size());
}

bool TerminalPc::WaitForScreen() {
  if (tty_ < 0) return false;
  UpdateSize();
  while (!ScreenFits()) {
    ShowSizeMessage();
    presenter_.Invalidate();
    g_redraw = 0;
    while (!g_redraw) {
      ReadAvailable(50);
      if (decoder_.Next(KeyDecoder::kEscTimeoutMs) == "\x1b") return false;
    }
    UpdateSize();
  }
  g_redraw = 1;
  fullScreen_ = true;
  return true;
}

void TerminalPc::Present() {
  if (tty_ < 0 || !g_active) return;
  if (g_redraw) {
    g_redraw = 0;
    UpdateSize();
    presenter_.Invalidate();
    // Shrunk below 80 x 25 while the program runs: say so, and wait for the
    // user to make room. Keys stay queued in the terminal meanwhile.
    while (fullScreen_ && !ScreenFits()) {
      ShowSizeMessage();
      while (!g_redraw) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      g_redraw = 0;
      UpdateSize();
    }
  }
  out_.clear();
  presenter_.Frame(out_, video, termRows_, termCols_);
  if (!out_.empty()) WriteAll(tty_, out_.data(), out_.size());
}

void TerminalPc::ReadAvailable(int timeoutMs) {
  pollfd p{tty_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) return;
  char bytes[256];
  const ssize_t n = ::read(tty_, bytes, sizeof bytes);
  if (n > 0) {
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
    lastInput_ = std::chrono::steady_clock::now();
  }
}

std::string TerminalPc::ReadKey() {
  if (tty_ < 0) return "";
  Present();
  const auto idle = [&] {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - lastInput_)
                                .count());
  };
  if (std::string key = decoder_.Next(idle()); !key.empty()) return key;
  // Nothing complete: wait a little for input instead of spinning, or until
  // a pending Esc has waited long enough to be the Esc key.
  const int wait = decoder_.Pending() ? std::max(1, KeyDecoder::kEscTimeoutMs - idle()) : kIdleWaitMs;
  ReadAvailable(wait);
  return decoder_.Next(idle());
}

void TerminalPc::Beep() {
  if (tty_ < 0) return;
  Present();
  WriteAll(tty_, "\a", 1);
}

void TerminalPc::Tone(int /*hz*/, int ticks) {
  if (tty_ < 0) return;
  Beep();
  std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ticks) * 54925));
}

std::uint32_t TerminalPc::Ticks() {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now() - start_)
                      .count();
  return static_cast<std::uint32_t>(us * 182 / 10000000);
}

void TerminalPc::Wait(int milliseconds) {
  Present();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint8_t TerminalPc::InPort(std::uint16_t /*port*/) {
  // A VGA's status port: display enable and vertical retrace alternate.
  portToggle_ ^= 0x09;
  return portToggle_;
}

bool TerminalPc::RunSelf() {
  const bool hadTerminal = g_active;
  Restore(false);
  char self[] = "/proc/self/exe";
  char* const args[] = {self, nullptr};
  ::execv(self, args);
  if (hadTerminal) EnterRaw();
  return false;
}

}  // namespace platform

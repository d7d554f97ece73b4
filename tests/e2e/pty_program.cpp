/*
 * Runs the tested binary as a child process on a pseudo-terminal and acts as its user from the
 * master end. The constructor starts the child; typing, resizing and mode checks then go through
 * the master descriptor. Both waits pull the child's output through ReadSome into one growing
 * buffer. WaitFor and AnswerSizeRequests each keep their own position in that buffer, so neither
 * consumes bytes the other needs.
 */
#include "e2e/pty_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace e2e {

namespace {

constexpr auto kPatience = std::chrono::seconds(10);

}  // namespace

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

PtyProgram::PtyProgram(const std::filesystem::path& dir, const PtyOptions& options)
    : honourSizeRequests_(options.honourSizeRequests) {
  int slave = -1;
  winsize ws{static_cast<unsigned short>(options.rows), static_cast<unsigned short>(options.cols), 0, 0};
  if (::openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    return;
  }
  ::tcgetattr(slave, &before_);
  std::vector<std::string> argv = {DORVEKAP_BINARY};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  child_ = ::fork();
  // setsid must come before TIOCSCTTY, because only a session leader can take a controlling
  // terminal. Without one the child would get no SIGWINCH on a resize.
  if (child_ == 0) {
    ::close(master_);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd < 3; ++fd) ::dup2(slave, fd);
    // A slave numbered 0 to 2 is already one of the standard streams, so closing it would undo the
    // dup2.
    if (slave > 2) ::close(slave);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("COLORTERM");
    ::unsetenv("NO_COLOR");
    for (const auto& [name, value] : options.env) {
      if (value == nullptr) {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), value, 1);
      }
    }
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    // If either call fails, the child leaves with 127, which WaitForExit reports as its status.
    if (::chdir(dir.c_str()) == 0) ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(slave);
}

PtyProgram::~PtyProgram() {
  if (child_ > 0 && !ended_) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void PtyProgram::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ADD_FAILURE() << "typing: " << std::strerror(errno);
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PtyProgram::Resize(int cols, int rows) {
  // The kernel sends SIGWINCH to the program.
  const winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

termios PtyProgram::Modes() const {
  termios now{};
  ::tcgetattr(master_, &now);
  return now;
}

// Returns the byte count, 0 when nothing came in time, or -1 once reading fails or ends.
int PtyProgram::ReadSome(int timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return 0;
  char buf[4096];
  const ssize_t n = ::read(master_, buf, sizeof buf);
  if (n <= 0) return -1;  // EIO once the program and its terminal are gone
  output_.append(buf, static_cast<std::size_t>(n));
  if (honourSizeRequests_) AnswerSizeRequests();
  return static_cast<int>(n);
}

void PtyProgram::AnswerSizeRequests() {
  for (std::size_t at; (at = output_.find("\x1b[8;", answered_)) != std::string::npos;) {
    const std::size_t end = output_.find('t', at);
    // The request is still incomplete; answered_ stays put so that the next read finds it whole.
    // "\x1b[8;25;80t" ends in Resize(80, 25).
    if (end == std::string::npos) return;
    int rows = 0;
    int cols = 0;
    if (std::sscanf(output_.c_str() + at, "\x1b[8;%d;%dt", &rows, &cols) == 2) Resize(cols, rows);
    answered_ = end + 1;
  }
}

testing::AssertionResult PtyProgram::WaitFor(std::string_view text) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::size_t at;
  // Each search restarts at seen_, so text split over two reads is still found.
  while ((at = output_.find(text, seen_)) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline || ReadSome(50) < 0) {
      return testing::AssertionFailure() << "no \"" << text << "\" written within 10 s; the program wrote:\n"
                                         << testing::PrintToString(output_.substr(seen_));
    }
  }
  // The next wait starts behind this match, so the same text must be written again to count.
  seen_ = at + text.size();
  return testing::AssertionSuccess();
}

testing::AssertionResult PtyProgram::WaitForExit(int status) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!ended_) {
    int raw = 0;
    if (::waitpid(child_, &raw, WNOHANG) == child_) {
      ended_ = true;
      // Death by a signal becomes 128 plus its number: SIGKILL, 9, gives 137.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return testing::AssertionFailure() << "the program has not ended within 10 s";
    }
    // Keeps draining the terminal, since a child blocked on a full one could not exit.
    ReadSome(10);
  }
  // Collects what the child wrote just before it ended.
  while (ReadSome(20) > 0) {
  }
  if (status == kAnyExit ? status_ >= 128 : status_ != status) {
    return testing::AssertionFailure() << "the program ended with status " << status_ << ", not " << (status == kAnyExit ? "by itself" : std::to_string(status));
  }
  return testing::AssertionSuccess();
}

}  // namespace e2e

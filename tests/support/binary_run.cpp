/*
 * Starts a real program with fork and exec, on pipes or a pseudo-terminal, and drives it from the
 * test's own thread. After the constructor, output is gathered and piped input fed only while Pump
 * runs, which WaitFor and Finish call in short turns. Pump collects everything in ended_ and lets
 * Answer reply to terminal requests, while Reap records how the program ended. WaitFor and Finish
 * share one deadline, counted from construction.
 */
#include "support/binary_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace support {

namespace {

// The environment of the test with the run's defaults and changes.
std::vector<std::string> Environment(const std::vector<std::pair<std::string, const char*>>& changes) {
  // Later entries win, because each one first removes what stands under its name. With a change of
  // TERM to "dumb", the default adds TERM=xterm-256color, then the change erases that and adds
  // TERM=dumb.
  std::vector<std::pair<std::string, const char*>> all = {
      {"LC_ALL", "C.UTF-8"}, {"TERM", "xterm-256color"}, {"COLORTERM", nullptr}, {"NO_COLOR", nullptr}};
  all.insert(all.end(), changes.begin(), changes.end());
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const auto& [name, value] : all) {
    // The "=" belongs to the prefix, so that changing TERM does not also remove a longer name such
    // as TERMINFO.
    std::erase_if(env, [&](const std::string& entry) { return entry.starts_with(name + "="); });
    if (value != nullptr) env.push_back(name + "=" + value);
  }
  return env;
}

// The pointers lead into the strings themselves, so the vector must outlive them and stay
// unchanged until exec. The null at the end is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Setting -1 makes a second call harmless and tells Pump to leave the stream out.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Reads what fd has into out; false at its end.
bool ReadInto(int fd, std::string& out) {
  char buf[8192];
  // One read per call, since the caller has polled first and a second read could block.
  const ssize_t n = ::read(fd, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) return false;  // a pty's master reads EIO once the program and its terminal are gone
  out.append(buf, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

std::filesystem::path BuiltBinary() { return DORVEKAP_BINARY; }

// Compares the four flag words and the control characters; line speeds are not looked at.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// options_ is declared before pty_ and deadline_, so both are initialised from the options already
// moved in.
BinaryRun::BinaryRun(RunOptions options)
    : options_(std::move(options)),
      pty_(options_.pty.has_value()),
      deadline_(std::chrono::steady_clock::now() + options_.limit) {
  std::vector<std::string> argv = {options_.argv0};
  argv.insert(argv.end(), options_.args.begin(), options_.args.end());
  std::vector<std::string> env = Environment(options_.env);
  // Everything exec needs is built before the fork, so the child only has to use memory that is
  // ready.
  const std::vector<char*> argp = Pointers(argv);
  const std::vector<char*> envp = Pointers(env);
  const std::string program = options_.program.string();

  int child[3] = {-1, -1, -1};  // the program's standard input, output and error
  if (pty_) {
    int slave = -1;
    // A winsize takes rows before columns, the reverse of Resize; the two zeros are the size in
    // pixels.
    winsize ws{static_cast<unsigned short>(options_.pty->rows), static_cast<unsigned short>(options_.pty->cols), 0, 0};
    if (::openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) {
      ADD_FAILURE() << "openpty: " << std::strerror(errno);
      return;
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::tcgetattr(slave, &before_);
    child[0] = child[1] = child[2] = slave;
    int err[2];
    // With the read end closed at once, a write to standard error finds no reader: it raises
    // SIGPIPE, or fails with EPIPE when that signal is ignored.
    if (options_.errorReaderGone && ::pipe2(err, O_CLOEXEC) == 0) {
      ::close(err[0]);
      child[2] = err[1];
    }
  } else {
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe: " << std::strerror(errno);
      return;
    }
    inWrite_ = in[1];
    outRead_ = out[0];
    errRead_ = err[0];
    child[0] = in[0];
    child[1] = out[1];
    child[2] = err[1];
    ::fcntl(inWrite_, F_SETFL, O_NONBLOCK);
    // The file takes the place of the pipe's write end. Once that end is closed, outRead_ comes to
    // its end at the first read and out stays empty.
    if (!options_.outputFile.empty()) {
      const int file = ::open(options_.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (file < 0) ADD_FAILURE() << options_.outputFile << ": " << std::strerror(errno);
      ::close(child[1]);
      child[1] = file;
    }
    if (options_.outputReaderGone) CloseFd(outRead_);
  }
  if (!options_.inputFile.empty()) {
    const int file = ::open(options_.inputFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) ADD_FAILURE() << options_.inputFile << ": " << std::strerror(errno);
    // With a pseudo-terminal, child[0] is the same descriptor as child[1], which the program still
    // needs for its output, so only a pipe's end is closed here.
    if (!pty_) ::close(child[0]);
    child[0] = file;
  }

  // A program that has closed its standard input must not end the test
  // with SIGPIPE; the program itself gets the signals' defaults back.
  ::signal(SIGPIPE, SIG_IGN);
  child_ = ::fork();
  if (child_ == 0) {
    // A signal mask passes through both fork and exec, so signals blocked in the test would stay
    // blocked in the program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    // Ignored signals stay ignored across exec. This comes after the reset of SIGPIPE, so that a
    // run can ask for SIGPIPE to be ignored too.
    for (const int sig : options_.ignoredSignals) ::signal(sig, SIG_IGN);
    // Only a session leader without a controlling terminal can take one, hence setsid first.
    // child[1] is used because child[0] may be an input file.
    if (pty_) {
      ::setsid();
      ::ioctl(child[1], TIOCSCTTY, 0);
    }
    // The copies made by dup2 do not carry close-on-exec, so descriptors 0 to 2 survive exec while
    // the pipe ends they came from close.
    for (int fd = 0; fd < 3; ++fd) ::dup2(child[fd], fd);
    // The directory changes first, so a relative program path is resolved from there. If either
    // call fails, the child leaves with status 127, as a shell reports a command it cannot find.
    if (::chdir(options_.dir.c_str()) == 0) ::execvpe(program.c_str(), argp.data(), envp.data());
    ::_exit(127);
  }
  if (child_ < 0) ADD_FAILURE() << "fork: " << std::strerror(errno);
  // The program's ends: closed here, so that the streams end with it.
  ::close(child[0]);
  // The three can be one and the same slave, which must be closed once only: a second close could
  // hit a descriptor opened since by another thread.
  if (child[1] != child[0]) ::close(child[1]);
  if (child[2] != child[1]) ::close(child[2]);
  // With nothing to send, the program sees the end of its input at once, without waiting for a
  // Pump.
  if (!pty_ && options_.input.empty()) CloseFd(inWrite_);
}

BinaryRun::~BinaryRun() {
  // A reaped child's number may already belong to another process, and a child_ of -1 would
  // address far more than one, so neither is signalled. The wait leaves no zombie behind.
  if (child_ > 0 && !reaped_) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  CloseFd(master_);
  CloseFd(inWrite_);
  CloseFd(outRead_);
  CloseFd(errRead_);
}

// A write may take only part of the bytes; the loop drops what was taken and sends the rest.
void BinaryRun::Type(std::string_view bytes) {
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

void BinaryRun::Resize(int cols, int rows) {
  const winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

// Closing the master is itself the hang-up. With a pseudo-terminal there are no pipes to watch, so
// Pump returns -1 from here on.
void BinaryRun::HangUp() {
  CloseFd(master_);
  terminalEnded_ = true;
}

termios BinaryRun::Modes() const {
  termios now{};
  ::tcgetattr(master_, &now);
  return now;
}

int BinaryRun::Pump(int timeoutMs) {
  pollfd p[4];
  nfds_t n = 0;
  if (!terminalEnded_ && master_ >= 0) p[n++] = {master_, POLLIN, 0};
  for (const int fd : {outRead_, errRead_}) {
    if (fd >= 0) p[n++] = {fd, POLLIN, 0};
  }
  if (inWrite_ >= 0) p[n++] = {inWrite_, POLLOUT, 0};
  if (n == 0) return -1;
  // A timeout and an interrupted poll both count as nothing moved; the callers then check their
  // deadline and try again.
  if (::poll(p, n, timeoutMs) <= 0) return 0;
  for (nfds_t i = 0; i < n; ++i) {
    const int fd = p[i].fd;
    // poll also reports hang-ups and errors that were not asked for, so a closed stream still gets
    // its read, which finds the end.
    if (p[i].revents == 0) continue;
    if (fd == inWrite_) {
      const std::string_view rest = std::string_view(options_.input).substr(inputSent_);
      const ssize_t written = ::write(fd, rest.data(), rest.size());
      if (written > 0) inputSent_ += static_cast<std::size_t>(written);
      // A full pipe keeps the stream open for the next turn: if 65536 of 100000 bytes were taken,
      // inputSent_ is 65536 and 34464 remain. Any other error, such as EPIPE, or the last byte
      // sent closes it, which gives the program its end of input.
      if ((written < 0 && errno != EAGAIN && errno != EINTR) || inputSent_ == options_.input.size()) {
        CloseFd(inWrite_);
      }
    } else if (fd == master_) {
      // The master stays open for the terminal's modes after the end.
      if (!ReadInto(fd, ended_.terminal)) terminalEnded_ = true;
      Answer();
    } else if (!ReadInto(fd, fd == outRead_ ? ended_.out : ended_.err)) {
      CloseFd(fd == outRead_ ? outRead_ : errRead_);
    }
  }
  return 1;
}

// The cursor position request (CSI 6 n) gets a report; a window size request
// (CSI 8 ; rows ; cols t) resizes the terminal when the run honours it.
void BinaryRun::Answer() {
  const std::string& written = ended_.terminal;
  // Bytes from 0x20 to 0x3F are the parameters of a sequence, and the first byte outside that
  // range ends it. When "\x1b[6" has come without its "n", answered_ stays put, so the next call
  // finds the same start again.
  for (std::size_t at; (at = written.find("\x1b[", answered_)) != std::string::npos;) {
    std::size_t end = at + 2;
    while (end < written.size() && written[end] >= 0x20 && written[end] <= 0x3F) ++end;
    if (end == written.size()) return;  // the rest has not come yet
    const std::string_view request(written.data() + at, end + 1 - at);
    int rows = 0;
    int cols = 0;
    if (request == "\x1b[6n") {
      // The report names row 1, column 1 wherever the cursor really is, as no screen is kept here.
      Type("\x1b[1;1R");
    } else if (options_.honourSizeRequests && request.back() == 't' &&
               std::sscanf(request.data(), "\x1b[8;%d;%dt", &rows, &cols) == 2) {
      Resize(cols, rows);
    }
    answered_ = end + 1;
  }
}

bool BinaryRun::Reap(int flags) {
  // A child can be collected only once, so later calls answer from reaped_.
  if (reaped_ || child_ <= 0) return reaped_;
  int raw = 0;
  // With WNOHANG, waitpid gives 0 while the program runs, which counts as not ended.
  if (::waitpid(child_, &raw, flags) != child_) return false;
  reaped_ = true;
  if (WIFEXITED(raw)) ended_.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) ended_.signal = WTERMSIG(raw);
  return true;
}

// Searches what has been read before pumping for more, so text that came earlier still counts. The
// whole unseen part is searched each time, as the text may arrive in pieces. With "ab> cd> "
// written, waiting for "> " sets seen_ to 4, and waiting again sets it to 8.
testing::AssertionResult BinaryRun::WaitFor(std::string_view text) {
  std::size_t at;
  while ((at = Watched().find(text, seen_)) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline_ || Pump(20) < 0) {
      return testing::AssertionFailure() << "no " << testing::PrintToString(std::string(text))
                                         << " written; the program wrote:\n"
                                         << testing::PrintToString(Watched().substr(seen_));
    }
  }
  seen_ = at + text.size();
  return testing::AssertionSuccess();
}

// Keeps pumping while it waits, because a program blocked on a full pipe would never end. Calling
// it again is fine: Reap then answers at once and the same ended_ comes back.
const Ended& BinaryRun::Finish() {
  while (!Reap(WNOHANG)) {
    if (std::chrono::steady_clock::now() >= deadline_) {
      ADD_FAILURE() << options_.argv0 << " was killed after " << options_.limit.count() << " ms";
      ::kill(child_, SIGKILL);
      // Waits without WNOHANG, so that the signal is recorded before the result is given.
      Reap(0);
      break;
    }
    if (Pump(10) < 0) Reap(0);
  }
  // What the program wrote before it ended; the streams end with it, but
  // for what it left running, so a quiet moment ends the reading too.
  while (Pump(50) > 0) {
  }
  return ended_;
}

testing::AssertionResult BinaryRun::WaitForExit(int status) {
  const Ended& e = Finish();
  // A program ended by a signal keeps status -1, which matches no real exit status.
  if (e.status == status) return testing::AssertionSuccess();
  auto failure = testing::AssertionFailure();
  if (e.signal != 0) {
    failure << "signal " << e.signal << " ended the program, not exit status " << status;
  } else {
    failure << "the program ended with status " << e.status << ", not " << status;
  }
  return failure << "; standard error:\n" << e.err;
}

testing::AssertionResult BinaryRun::WaitForSignal(int sig) {
  const Ended& e = Finish();
  if (e.signal == sig) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the program ended with status " << e.status << " and signal " << e.signal
                                     << ", not by signal " << sig;
}

// The result is copied out before run, which owns it, is destroyed.
Ended RunBinary(RunOptions options) {
  BinaryRun run(std::move(options));
  return run.Finish();
}

}  // namespace support

#include "e2e/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/binary_run.h"

namespace e2e {

namespace {

constexpr auto kPatience = std::chrono::seconds(10);
constexpr auto kPollGap = std::chrono::milliseconds(50);

std::string Joined(const std::vector<std::string>& argv) {
  std::string joined;
  for (const std::string& arg : argv) joined += (joined.empty() ? "" : " ") + arg;
  return joined;
}

}  // namespace

TmuxSession::TmuxSession(const std::filesystem::path& dir, const std::vector<std::string>& command,
                         int cols, int rows) {
  static std::atomic<int> sessions{0};
  socket_ = "dorvekap-test-" + std::to_string(::getpid()) + "-" + std::to_string(sessions++);
  // The options are set before the session starts, so that even a program
  // that ends at once leaves its pane, unchanged by a "Pane is dead" line.
  std::vector<std::string> args = {"set", "-g", "remain-on-exit", "on", ";",
                                   "set", "-g", "remain-on-exit-format", "", ";",
                                   "new-session", "-d", "-c", dir.string(),
                                   "-x", std::to_string(cols), "-y", std::to_string(rows)};
  args.insert(args.end(), command.begin(), command.end());
  Tmux(std::move(args));
}

TmuxSession::~TmuxSession() {
  const std::string socket = Display("#{socket_path}");
  Tmux({"kill-server"});
  std::error_code ignored;
  std::filesystem::remove(socket, ignored);  // tmux leaves it behind
}

void TmuxSession::Keys(const std::string& tmuxKey) { Tmux({"send-keys", "-t", "0", tmuxKey}); }

void TmuxSession::Text(const std::string& utf8) { Tmux({"send-keys", "-t", "0", "-l", utf8}); }

void TmuxSession::Resize(int cols, int rows) {
  Tmux({"resize-window", "-t", "0", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

std::string TmuxSession::Capture() { return Tmux({"capture-pane", "-p", "-t", "0"}); }

std::string TmuxSession::Display(const std::string& format) {
  std::string text = Tmux({"display-message", "-p", "-t", "0", format});
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

testing::AssertionResult TmuxSession::WaitFor(const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::string screen;
  while ((screen = Capture()).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return testing::AssertionFailure() << "no \"" << text
                                         << "\" on the screen within 10 s; the last screen:\n"
                                         << screen;
    }
    std::this_thread::sleep_for(kPollGap);
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult TmuxSession::WaitForExit(int status) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // closed|status|signal: "0||" while the program runs, "1|3|" once it has
  // ended with status 3, "1||11" when signal 11 ended it.
  const std::string expected = "1|" + std::to_string(status) + "|";
  const std::string format = "#{pane_dead}|#{pane_dead_status}|#{pane_dead_signal}";
  for (std::string ended; (ended = Display(format)) != expected;) {
    if (ended == "1||") {
      // The pane has closed but tmux has not collected the status. While it
      // closes a pane, libutempter (which Debian's tmux uses) sets SIGCHLD to
      // its default for a moment; a program that ends then raises a SIGCHLD
      // tmux never sees, and its status waits for the next one.
      ::kill(std::stoi(Display("#{pid}")), SIGCHLD);
    } else if (ended != "0||") {
      return testing::AssertionFailure() << "the program ended with closed|status|signal " << ended
                                         << ", not with status " << status << "; the last screen:\n"
                                         << Capture();
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return testing::AssertionFailure() << "the program has not ended within 10 s; the last screen:\n"
                                         << Capture();
    }
    std::this_thread::sleep_for(kPollGap);
  }
  return testing::AssertionSuccess();
}

std::string TmuxSession::Tmux(std::vector<std::string> args) {
  args.insert(args.begin(), {"-f", "/dev/null", "-L", socket_});
  support::Ended ended = support::RunBinary({.args = args, .program = "tmux", .argv0 = "tmux"});
  if (ended.status != 0) ADD_FAILURE() << "tmux " << Joined(args) << " ended with status " << ended.status;
  return std::move(ended.out);
}

}  // namespace e2e

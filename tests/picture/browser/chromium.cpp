/*
 * Starts a headless Chromium as a child process and talks to it over two pipes, in JSON messages
 * that each end in a zero byte. Send writes a command under a new id and lets Next read until the
 * answer with that id comes. Events met on the way are kept, so that WaitFor and Events find them
 * even if they came before the answer. A failed start or command is recorded as a test failure,
 * and Send then gives null.
 */
#include "chromium.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// POSIX leaves this declaration to the program. Passing it to the spawn gives the browser the
// environment of the test.
extern char** environ;

namespace browser {

namespace {

// Limits one call of Next and, separately, the wait for the browser's exit.
constexpr auto kPatience = std::chrono::seconds(30);
// File descriptors of the pipe in the browser, as --remote-debugging-pipe
// expects them.
constexpr int kBrowserReads = 3;
constexpr int kBrowserWrites = 4;
// Far above 0 to 4, so that no descriptor of the pipe is one of those
// that the browser is to get.
constexpr int kFirstPipeFd = 10;

// A pipe whose ends are not inherited, both at kFirstPipeFd or above.
bool MakePipe(int& readEnd, int& writeEnd) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  // pipe() takes the lowest free numbers, which may be 3 or 4, so both ends are copied to 10 or
  // above and the first pair is closed.
  readEnd = ::fcntl(fds[0], F_DUPFD_CLOEXEC, kFirstPipeFd);
  writeEnd = ::fcntl(fds[1], F_DUPFD_CLOEXEC, kFirstPipeFd);
  ::close(fds[0]);
  ::close(fds[1]);
  return readEnd >= 0 && writeEnd >= 0;
}

std::string ReadLog(const std::filesystem::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

}  // namespace

Chromium::Chromium(const std::filesystem::path& profileDir) : log_(profileDir / "chromium.log") {
  const char* setting = std::getenv("DORVEKAP_CHROMIUM");
  const std::string program = setting != nullptr && *setting != '\0' ? setting : "chromium";
  std::vector<std::string> args = {program,
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--remote-debugging-pipe",
                                   "--user-data-dir=" + (profileDir / "profile").string()};
  // Chromium's sandbox refuses to run as root; users are not root.
  if (::geteuid() == 0) args.emplace_back("--no-sandbox");
  // The pointers refer to the strings in args, which must not grow or change from here until the
  // spawn.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int browserIn = -1;
  int browserOut = -1;
  if (!MakePipe(browserIn, toBrowser_) || !MakePipe(fromBrowser_, browserOut)) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The copies at 3 and 4 lose the close-on-exec flag and survive into the browser, while the ends
  // at 10 and above close there.
  posix_spawn_file_actions_adddup2(&actions, browserIn, kBrowserReads);
  posix_spawn_file_actions_adddup2(&actions, browserOut, kBrowserWrites);
  const int error = ::posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  // Closing this process's copies of the browser's ends afterwards lets a read of fromBrowser_ see
  // the end of the pipe once the browser is gone.
  posix_spawn_file_actions_destroy(&actions);
  ::close(browserIn);
  ::close(browserOut);
  if (error != 0) {
    // The pid is unspecified after a failed spawn. With -1, Send returns at once and the
    // destructor waits for nothing.
    pid_ = -1;
    ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(error)
                  << " (Debian package chromium, or DORVEKAP_CHROMIUM=path)";
  }
}

Chromium::~Chromium() {
  if (pid_ > 0) {
    if (toBrowser_ >= 0) Send("Browser.close");
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // waitpid gives 0 while the browser still runs. At the deadline it is killed and then waited
    // for, so that no zombie stays.
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        break;
      }
      ::usleep(10'000);
    }
  }
  if (toBrowser_ >= 0) ::close(toBrowser_);
  if (fromBrowser_ >= 0) ::close(fromBrowser_);
}

nlohmann::json Chromium::Send(const std::string& method, const nlohmann::json& params, const std::string& session) {
  if (pid_ < 0) return nullptr;
  nlohmann::json command = {{"id", ++lastId_}, {"method", method}, {"params", params}};
  if (!session.empty()) command["sessionId"] = session;
  std::string bytes = command.dump();
  // A zero byte cannot occur inside the text, since JSON writes control characters as escapes.
  bytes += '\0';
  // A pipe may take only part of the bytes, so the loop goes on from where the last write stopped.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(toBrowser_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ADD_FAILURE() << method << ": the browser has gone (" << std::strerror(errno) << ")\n" << ReadLog(log_);
      return nullptr;
    }
    done += static_cast<std::size_t>(n);
  }
  nlohmann::json answer = Next(lastId_);
  if (answer.is_null()) {
    ADD_FAILURE() << method << ": no answer from the browser\n" << ReadLog(log_);
    return nullptr;
  }
  if (answer.contains("error")) {
    ADD_FAILURE() << method << ": " << answer["error"].dump();
    return nullptr;
  }
  return answer["result"];
}

bool Chromium::WaitFor(const std::string& method, const std::string& session) {
  // An event that is already stored counts, even one from before this call. Each pass reads one
  // more event with a full wait of its own.
  while (Events(method, session).empty()) {
    if (Next(0).is_null()) return false;
  }
  return true;
}

std::vector<nlohmann::json> Chromium::Events(const std::string& method, const std::string& session) const {
  std::vector<nlohmann::json> found;
  for (const nlohmann::json& event : events_) {
    // An empty session matches just the events that carry no sessionId.
    if (event["method"] == method && event.value("sessionId", "") == session) found.push_back(event);
  }
  return found;
}

// Gives the answer to command id or, for id 0, the next event of any kind. Null means that time
// ran out or the pipe ended or failed.
nlohmann::json Chromium::Next(int id) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    // Messages left in the buffer by an earlier read come first, before any waiting.
    if (const std::size_t end = buffer_.find('\0'); end != std::string::npos) {
      nlohmann::json message = nlohmann::json::parse(buffer_.substr(0, end), nullptr, false);
      buffer_.erase(0, end + 1);
      if (message.value("id", 0) == id && id != 0) return message;
      // Events are stored whichever kind is awaited, while an answer with another id is dropped.
      if (message.contains("method")) {
        events_.push_back(std::move(message));
        if (id == 0) return events_.back();
      }
      continue;
    }
    // Taken anew on each pass, so that interrupted polls and other messages do not extend the
    // wait.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return nullptr;
    pollfd readable = {fromBrowser_, POLLIN, 0};
    const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return nullptr;
    std::array<char, 1 << 16> chunk;
    const ssize_t n = ::read(fromBrowser_, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return nullptr;
    // A chunk may end inside a message or hold several; the rest stays in buffer_ for the next
    // pass or call.
    buffer_.append(chunk.data(), static_cast<std::size_t>(n));
  }
}

}  // namespace browser

// Headless Chromium for tests, driven through its DevTools protocol on a
// pipe: JSON messages ended by a NUL byte, which the browser reads from its
// file descriptor 3 and writes to its file descriptor 4.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace browser {

class Chromium {
 public:
  // Starts the browser named by DORVEKAP_CHROMIUM, or else chromium on the
  // PATH, headless, with a fresh profile in profileDir and none of its own
  // connections to the network. Fails the test when it cannot start.
  explicit Chromium(const std::filesystem::path& profileDir);
  // Closes the browser and waits for it to end.
  ~Chromium();
  Chromium(const Chromium&) = delete;
  Chromium& operator=(const Chromium&) = delete;

  // Sends a command, to the page of `session` unless it is empty, and
  // gives its result once it comes; an error, a browser that has gone or no
  // answer within a while fails the test and gives null.
  nlohmann::json Send(const std::string& method, const nlohmann::json& params = nlohmann::json::object(),
                      const std::string& session = "");

  // Waits until the session's page has had the event `method`, perhaps
  // already; false when it has not within a while.
  bool WaitFor(const std::string& method, const std::string& session);

  // The events of the session's page so far, of the method given.
  std::vector<nlohmann::json> Events(const std::string& method, const std::string& session) const;

 private:
  // Reads the next message into events_ or gives it when it is the answer
  // to command `id`; null when nothing came within a while.
  nlohmann::json Next(int id);

  std::filesystem::path log_;  // what the browser writes to its standard error
  pid_t pid_ = -1;
  int toBrowser_ = -1;
  int fromBrowser_ = -1;
  int lastId_ = 0;
  std::string buffer_;  // bytes read after the last whole message
  std::vector<nlohmann::json> events_;
};

}  // namespace browser

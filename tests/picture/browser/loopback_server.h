// A web server on the loopback interface for the browser's tests: it serves
// the files of one folder and notes every path asked for, so that a test
// sees each request a page makes, the browser's own (an icon) among them.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace browser {

class LoopbackServer {
 public:
  // Serves the files in folder at /NAME on a free port of 127.0.0.1, from
  // a thread of its own. Fails the test when it cannot listen.
  explicit LoopbackServer(const std::filesystem::path& folder);
  // Stops serving and waits for the thread.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // The address of the file `name` of the folder.
  std::string Url(const std::string& name) const;
  // The paths asked for so far, in the order asked.
  std::vector<std::string> Requests() const;

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace browser

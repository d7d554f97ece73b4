/*
 * Binds a port, serves a folder from a second thread, and gathers request paths under a mutex
 * shared with the test's thread.
 */
#include "loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>

namespace browser {

LoopbackServer::LoopbackServer(const std::filesystem::path& folder) {
  server_.set_mount_point("/", folder.string());
  server_.set_logger([this](const httplib::Request& request, const httplib::Response&) {
    const std::lock_guard lock(mutex_);
    requests_.push_back(request.path);
  });
  // Bound before the thread starts, so Url() knows the port once construction ends.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ < 0) {
    ADD_FAILURE() << "the loopback server cannot listen";
    return;
  }
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // Stopped before it runs, the server would not see the stop.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  server_.stop();
  // No thread exists after a failed bind; otherwise the logger must finish before its members go.
  if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::Url(const std::string& name) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
}

std::vector<std::string> LoopbackServer::Requests() const {
  const std::lock_guard lock(mutex_);
  // Copied while the lock is still held.
  return requests_;
}

}  // namespace browser

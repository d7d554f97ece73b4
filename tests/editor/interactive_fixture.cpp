#include "interactive_fixture.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "editor/interactive.h"
#include "shell/credit.h"

namespace editor::testing {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("dorvekap-editor-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Interactive::Interactive() : pc(dir.path()), console(pc), credit(shell::BuildCreditText()) {
  pc.idlePollLimit = 10;
}

void Interactive::Press(std::initializer_list<std::string> keys) {
  for (const std::string& key : keys) pc.Press(key);
}

void Interactive::PressTimes(const std::string& key, int times) {
  for (int i = 0; i < times; ++i) pc.Press(key);
}

bool Interactive::Run() {
  try {
    RunInteractive(console, pages, workPage, credit);
    return true;
  } catch (const platform::ScriptEnded&) {
    return false;
  }
}

}  // namespace editor::testing

// A scripted machine with its own directory, the document, and a run of the
// interactive mode on it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "comout/page_set.h"
#include "platform/scripted_pc.h"
#include "shell/console.h"

namespace editor::testing {

inline const std::string kUp = platform::ExtendedKey(platform::scan::kUp);
inline const std::string kDown = platform::ExtendedKey(platform::scan::kDown);
inline const std::string kLeft = platform::ExtendedKey(platform::scan::kLeft);
inline const std::string kRight = platform::ExtendedKey(platform::scan::kRight);
inline const std::string kHome = platform::ExtendedKey(platform::scan::kHome);
inline const std::string kEnd = platform::ExtendedKey(platform::scan::kEnd);
inline const std::string kF1 = platform::ExtendedKey(platform::scan::kF1);
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";

// A fresh directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string Read(const std::string& name) const;  // "" when missing
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

 private:
  std::filesystem::path path_;
};

struct Interactive {
  Interactive();

  TempDir dir;
  platform::ScriptedPc pc;
  shell::Console console;
  comout::PageSet pages;
  comout::WorkPage workPage;
  std::string credit;

  // Presses each key in turn.
  void Press(std::initializer_list<std::string> keys);
  void PressTimes(const std::string& key, int times);
  // Runs the interactive mode; true when it ended, false when it was still
  // waiting for a key after the last one.
  bool Run();

  // Screen row 1 to 25 as CP857 bytes; the cursor as 1-based row and column.
  std::string Row(int row) const { return pc.ScreenRow(row); }
  int CursorRow() const { return pc.video.cursor.row + 1; }
  int CursorCol() const { return pc.video.cursor.col + 1; }
};

// The sounds a run makes before any key: the slide's two tones.
inline const std::vector<platform::Sound> kSlideTones = {{1000, 1}, {1500, 1}};

}  // namespace editor::testing

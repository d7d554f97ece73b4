// A scripted machine with its own directory, the document, and a run of the
// interactive mode on it.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "comout/page_set.h"
#include "shell/console.h"
#include "shell/outcome.h"
#include "support/files.h"
#include "support/scripted_host.h"
#include "support/scripted_pc.h"

namespace editor::testing {

inline const std::string kUp = pc::ExtendedKey(pc::scan::kUp);
inline const std::string kDown = pc::ExtendedKey(pc::scan::kDown);
inline const std::string kLeft = pc::ExtendedKey(pc::scan::kLeft);
inline const std::string kRight = pc::ExtendedKey(pc::scan::kRight);
inline const std::string kHome = pc::ExtendedKey(pc::scan::kHome);
inline const std::string kEnd = pc::ExtendedKey(pc::scan::kEnd);
inline const std::string kIns = pc::ExtendedKey(pc::scan::kIns);
inline const std::string kDel = pc::ExtendedKey(pc::scan::kDel);
inline const std::string kF1 = pc::ExtendedKey(pc::scan::kF1);
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kAltU = pc::ExtendedKey(pc::scan::kAltU);
inline const std::string kAltE = pc::ExtendedKey(pc::scan::kAltE);

using support::TempDir;

struct Interactive {
  Interactive();

  TempDir dir;
  support::ScriptedPc pc;
  support::ScriptedHost host{pc};
  shell::Console console;
  comout::PageSet pages;
  comout::WorkPage workPage;
  std::string credit;
  shell::Outcome outcome;  // how the latest run ended

  // Presses each key in turn.
  void Press(std::initializer_list<std::string> keys);
  void PressTimes(const std::string& key, int times);
  // Runs the interactive mode and the end of the run after it; true when it
  // ended, false when it was still waiting for a key after the last one.
  bool Run();

  // Screen row 1 to 25 as CP857 bytes; the cursor as 1-based row and column.
  std::string Row(int row) const { return pc.ScreenRow(row); }
  int CursorRow() const { return pc.video.cursor.row + 1; }
  int CursorCol() const { return pc.video.cursor.col + 1; }
  std::string Read(const std::string& name) const { return support::ReadFile(dir / name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
  // The number of the page the editor's title names, 0 when none shows.
  int ShownPage() const;
};

// The sounds a run makes before any key: the slide's two tones.
inline const std::vector<support::Sound> kSlideTones = {{1000, 1}, {1500, 1}};

}  // namespace editor::testing

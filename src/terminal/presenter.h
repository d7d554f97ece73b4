// Brings the terminal's screen to what video memory holds, sending the least:
// it keeps the frame the terminal shows and the terminal's own state (cursor
// position, SGR attribute, cursor shape and visibility) from frame to frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pc/pc.h"
#include "terminal/terminal_render.h"

namespace terminal {

class Presenter {
 public:
  explicit Presenter(ColorMode mode) : mode_(mode) {}

  // The terminal's screen and state are no longer known (resized, resumed,
  // written over): the next frame clears the screen and draws every cell.
  void Invalidate() { stage_ = stage_ == Stage::kFirst ? Stage::kFirst : Stage::kWhole; }

  // Appends what turns the terminal's screen into `video`: nothing when it
  // shows it already. Cells outside termRows x termCols are left out. The
  // first frame scrolls what the terminal showed into its scrollback.
  void Frame(std::string& out, const pc::VideoMemory& video, int termRows, int termCols);

  ColorMode Colors() const { return mode_; }

 private:
  enum class Stage { kFirst, kWhole, kChanges };

  // What the terminal has now; kUnknown where the presenter cannot tell.
  static constexpr int kUnknown = -1;
  static_assert(kUnknown == kUnknownAttribute);
  struct State {
    int row = kUnknown;
    int col = kUnknown;
    int attr = kUnknown;
    int shape = kUnknown;    // the DECSCUSR number last sent
    int visible = kUnknown;  // 1 shown, 0 hidden
  };

  // Brings the cursor to (row, col), on the screen, by the cheapest of a
  // move and reprinting the cells before it on its row, all of which the
  // terminal already shows as `video` has them. attr is the attribute the
  // cell there is then printed in (kUnknown: none is printed), whose SGR
  // the choice counts too.
  void Reach(std::string& out, const pc::VideoMemory& video, int row, int col, int attr);
  // Prints cells [from, to) of a row as `video` has them.
  void Reprint(std::string& out, const pc::VideoMemory& video, int row, int from, int to);
  // What reprinting cells [from, to) of a row and then selecting attr costs,
  // or something above limit once it costs more than limit.
  int ReprintCost(const pc::VideoMemory& video, int row, int from, int to, int attr, int limit);
  // Bytes of the SGR that selects attr after the current one; 0 for none.
  int SgrCost(int current, int attr) const;
  void SetAttribute(std::string& out, int attr);
  void ShowCursor(std::string& out, bool visible);

  ColorMode mode_;
  Stage stage_ = Stage::kFirst;
  // What the terminal shows, once a frame was drawn: a run that draws none
  // never writes its cells.
  std::optional<pc::VideoMemory> shown_;
  State term_;
};

}  // namespace terminal

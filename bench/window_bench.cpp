// Cost of one WinRefresh of the page editor's screen with a question on
// top, and of one typed key through WindowInput on the scripted machine.
#include <benchmark/benchmark.h>

#include <string>

#include "pc/cp857.h"
#include "support/scripted_pc.h"
#include "window/VWSQ.h"
#include "window/WINPUT.h"
#include "window/window_output.h"
#include "window/window_table.h"

namespace {

using namespace window;

int OpenFramed(Toolkit& tk, int rows, int cols, int top, int left, int bottom, int right) {
  int handle = 0;
  int err = 0;
  OpenWindow(tk, rows, cols, top, left, bottom, right, handle, err);
  WinSetFrame(tk, handle, 2, 15, 1);
  WinSetTitle(tk, handle, " Sayfa 1 ", 14, 1);
  WinSetShadow(tk, handle, "\xFF", 8, 0);
  WinSetColor(tk, handle, 15, 1);
  WinClear(tk, handle);
  return handle;
}

// The editor: a 23 x 80 buffer of text shown 23 x 78 inside a frame.
int PageEditor(Toolkit& tk) {
  int err = 0;
  InitWindows(tk, 25, 80, err);
  const int page = OpenFramed(tk, 23, 80, 2, 2, 24, 79);
  for (int row = 1; row <= 23; ++row) {
    WinLocate(tk, page, row, 1);
    WinPrint(tk, page, std::string(79, static_cast<char>('a' + row % 26)));
  }
  return page;
}

void BM_WinRefreshEditorWithQuestion(benchmark::State& state) {
  support::ScriptedPc pc;
  Toolkit tk{pc};
  PageEditor(tk);
  const int question = OpenFramed(tk, 5, 40, 10, 20, 14, 59);
  WinLocate(tk, question, 3, 8);
  WinPrint(tk, question, "Kaydedilsin mi?  EVET   HAYIR");
  WinSetCursorSize(tk, question, 3);
  for (auto _ : state) {
    WinRefresh(tk);
    benchmark::DoNotOptimize(pc.video.cells.data());
  }
}
BENCHMARK(BM_WinRefreshEditorWithQuestion);

// Each call types a letter and takes it back again, twenty times, then ends
// with Enter: 41 keys per call, each followed by the field's refreshes.
void BM_WindowInputTypedKey(benchmark::State& state) {
  constexpr int kPairs = 20;
  constexpr int kKeys = 2 * kPairs + 1;
  support::ScriptedPc pc;
  Toolkit tk{pc};
  const int page = PageEditor(tk);
  pc.bios.keyboardFlags = pc::kInsertBit;
  const EndKeys kEndKeys("\r\x1B", {});
  std::string text;
  std::string key;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kPairs; ++i) pc.Type("x\b");
    pc.Press("\r");
    text = "Bir satır metin"_cp;
    WinLocate(tk, page, 12, 1);
    state.ResumeTiming();
    WindowInput(tk, page, "", kEndKeys, 80, text, key);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["per_key"] = benchmark::Counter(
      kKeys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WindowInputTypedKey);

}  // namespace

// Cost of the presenter's frames: a /G page turn of a dense and of a sparse
// text, a key typed in the editor (the rest of its line moves on), and a
// frame that changes nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "comout/com_image.h"
#include "preview/preview.h"
#include "sample_texts.h"
#include "terminal/presenter.h"

namespace {

using pc::Cell;
using terminal::ColorMode;
using terminal::Presenter;
using pc::VideoMemory;

// The four pages /G shows of a program made from the lines.
std::array<VideoMemory, comout::kPageCount> PageScreens(const std::vector<std::string>& lines) {
  comout::PageSet pages;
  comout::WorkPage last;
  for (int n = 0; n < static_cast<int>(lines.size()); ++n) {
    const int page = n / comout::kLinesPerPage + 1;
    const int line = n % comout::kLinesPerPage + 1;
    (page == comout::kPageCount ? last.Line(line) : pages.Page(page).Line(line)) = lines[n];
  }
  const comout::ComImage image = comout::BuildComImage(pages, last, "dorvekap bench");
  std::array<VideoMemory, comout::kPageCount> screens;
  for (int page = 1; page <= comout::kPageCount; ++page) screens[page - 1] = preview::PageScreen(image, page);
  return screens;
}

// Each iteration turns to the next page.
void BM_PresenterPageTurn(benchmark::State& state, const std::vector<std::string>& lines) {
  const auto screens = PageScreens(lines);
  Presenter presenter(ColorMode::kPalette);
  std::string out;
  presenter.Frame(out, screens[0], 25, 80);
  std::size_t page = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    page = (page + 1) % screens.size();
    out.clear();
    presenter.Frame(out, screens[page], 25, 80);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_PresenterPageTurn, dense, bench::DenseLines());
BENCHMARK_CAPTURE(BM_PresenterPageTurn, sparse, bench::SparseLines());

// The editor's page of dense text, white on blue; each iteration types a
// character in insert mode in the middle of row 12 and takes it back with
// Backspace: two frames, each moving the rest of the row by a cell.
void BM_PresenterTypedKey(benchmark::State& state) {
  const std::vector<std::string> lines = bench::DenseLines();
  VideoMemory video;
  for (int r = 0; r < pc::kScreenRows; ++r) {
    for (int c = 0; c < pc::kScreenCols; ++c) {
      video.Set(r, c, Cell{static_cast<std::uint8_t>(lines[r][c]), 0x1F});
    }
  }
  video.Set(11, 79, Cell{' ', 0x1F});
  video.cursor = {.row = 11, .col = 30};
  Presenter presenter(ColorMode::kPalette);
  std::string out;
  presenter.Frame(out, video, 25, 80);
  const auto row = video.cells.begin() + 11 * pc::kScreenCols;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::copy_backward(row + 30, row + 79, row + 80);
    row[30] = Cell{'x', 0x1F};
    video.cursor.col = 31;
    out.clear();
    presenter.Frame(out, video, 25, 80);
    std::copy(row + 31, row + 80, row + 30);
    row[79] = Cell{' ', 0x1F};
    video.cursor.col = 30;
    presenter.Frame(out, video, 25, 80);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PresenterTypedKey);

void BM_PresenterUnchanged(benchmark::State& state) {
  const auto screens = PageScreens(bench::DenseLines());
  Presenter presenter(ColorMode::kPalette);
  std::string out;
  presenter.Frame(out, screens[0], 25, 80);
  for (auto _ : state) {
    out.clear();
    presenter.Frame(out, screens[0], 25, 80);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PresenterUnchanged);

}  // namespace

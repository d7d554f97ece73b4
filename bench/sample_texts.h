// The texts of the benchmarks' programs, 92 lines (four pages) in code page
// 857: a dense one, every line 80 characters of Turkish words and box
// drawings, and a sparse one, a word here and there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp857.h"

namespace bench {

inline constexpr int kTextLines = 92;

// Draws from 0 to n - 1, the same sequence on every run.
class Draws {
 public:
  int Next(int n) {
    seed_ = seed_ * 1103515245u + 12345u;
    return static_cast<int>((seed_ >> 16) % static_cast<std::uint32_t>(n));
  }

 private:
  std::uint32_t seed_ = 7;
};

inline std::vector<std::string_view> Words() {
  constexpr std::string_view kWords[] = {
      "çağ"_cp,   "ışık"_cp,  "öğle"_cp,  "şimdi"_cp, "güneş"_cp, "ekran"_cp, "yazı"_cp,  "sayfa"_cp,
      "dosya"_cp, "satır"_cp, "kutu"_cp,  "renk"_cp,  "Merhaba"_cp, "İstanbul"_cp, "DÜNYA"_cp,
      "ÇİÇEK"_cp, "1998"_cp,  "42"_cp,    "┌──┐"_cp,  "└──┘"_cp,  "═══"_cp,   "║"_cp,     "░▒▓"_cp};
  return {std::begin(kWords), std::end(kWords)};
}

inline std::vector<std::string> DenseLines() {
  const std::vector<std::string_view> words = Words();
  Draws draw;
  std::vector<std::string> lines;
  for (int i = 0; i < kTextLines; ++i) {
    std::string line;
    while (line.size() < 80) {
      line += words[static_cast<std::size_t>(draw.Next(static_cast<int>(words.size())))];
      line += ' ';
    }
    line.resize(80);
    lines.push_back(line);
  }
  return lines;
}

inline std::vector<std::string> SparseLines() {
  const std::vector<std::string_view> words = Words();
  Draws draw;
  std::vector<std::string> lines;
  for (int i = 0; i < kTextLines; ++i) {
    std::string line;
    if (draw.Next(3) == 0) {
      line.assign(static_cast<std::size_t>(draw.Next(70)), ' ');
      line += words[static_cast<std::size_t>(draw.Next(static_cast<int>(words.size())))];
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace bench

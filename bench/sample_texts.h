// The texts of the benchmarks' programs, 92 lines (four pages) in code page
// 857: a dense one, every line 80 characters of Turkish words and box
// drawings, and a sparse one, a word here and there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "pc/cp857.h"

namespace bench {

inline constexpr int kTextLines = 92;

// Draws from 0 to n - 1, the same sequence on every run.
class Draws {
 public:
  std::size_t Next(std::size_t n) {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 16) % n;
  }

 private:
  std::uint32_t seed_ = 7;
};

// One of a few Turkish words and box drawings, drawn.
inline std::string_view Word(Draws& draw) {
  constexpr std::string_view kWords[] = {
      "çağ"_cp,   "ışık"_cp,  "öğle"_cp,  "şimdi"_cp, "güneş"_cp, "ekran"_cp, "yazı"_cp,  "sayfa"_cp,
      "dosya"_cp, "satır"_cp, "kutu"_cp,  "renk"_cp,  "Merhaba"_cp, "İstanbul"_cp, "DÜNYA"_cp,
      "ÇİÇEK"_cp, "1998"_cp,  "42"_cp,    "┌──┐"_cp,  "└──┘"_cp,  "═══"_cp,   "║"_cp,     "░▒▓"_cp};
  return kWords[draw.Next(std::size(kWords))];
}

// The text's lines, each made by line(draw).
template <class MakeLine>
std::vector<std::string> Lines(MakeLine line) {
  Draws draw;
  std::vector<std::string> lines;
  for (int i = 0; i < kTextLines; ++i) lines.push_back(line(draw));
  return lines;
}

inline std::vector<std::string> DenseLines() {
  return Lines([](Draws& draw) {
    std::string line;
    while (line.size() < 80) line.append(Word(draw)).append(" ");
    line.resize(80);
    return line;
  });
}

inline std::vector<std::string> SparseLines() {
  return Lines([](Draws& draw) {
    std::string line;
    if (draw.Next(3) == 0) line.assign(static_cast<std::size_t>(draw.Next(70)), ' ').append(Word(draw));
    return line;
  });
}

}  // namespace bench

// Arbitrary bytes as the text file of /C. The text reader must give back the
// lines a plain CR LF split finds, and the conversion must always write the
// 8518-byte program that the image builder makes from those lines' rows.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "comout/com_image.h"
#include "comout/convert.h"
#include "fileio/FILEQ.h"
#include "host/host_dos.h"
#include "shell/credit.h"
#include "support/scripted_pc.h"

namespace {

namespace fs = std::filesystem;

// A directory of this process's own, removed when it ends.
struct WorkDir {
  WorkDir() : path(fs::temp_directory_path() / ("dorvekap_fuzz_" + std::to_string(std::random_device()()))) {
    fs::create_directories(path);
  }
  ~WorkDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// CR LF ends a line and a final CR is dropped; every other byte is data.
std::vector<std::string> ExpectedLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2) {
    lines.emplace_back(text.substr(start, end - start));
  }
  std::string_view rest = text.substr(start);
  if (!rest.empty()) {
    if (rest.back() == '\r') rest.remove_suffix(1);
    lines.emplace_back(rest);
  }
  return lines;
}

// Whole lines through FileReadLine: a piece of 255 bytes goes on in the
// next one.
std::vector<std::string> ReadLines(const fs::path& dir, std::int16_t bufferSize) {
  host::HostDos dos(dir);
  fileio::FileTable files(dos);
  fileio::FileHandle in = -1;
  int error = 0;
  fileio::FileOpen(files, "IN.TXT", "RT", bufferSize, in, error);
  if (error != 0) std::abort();
  std::vector<std::string> lines;
  while (fileio::FileAtEnd(files, in) == 0) {
    std::string line;
    std::string piece;
    do {
      piece = fileio::FileReadLine(files, in);
      if (piece.size() > fileio::kMaxLine) std::abort();
      line += piece;
    } while (piece.size() == fileio::kMaxLine && fileio::FileAtEnd(files, in) == 0);
    lines.push_back(line);
  }
  if (fileio::FileGetError(files, in) != 0) std::abort();
  fileio::FileCloseAll(files);
  return lines;
}

std::string ExpectedProgram(const std::vector<std::string>& lines, std::string_view credit) {
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    std::size_t at = 0;
    do {
      rows.push_back(line.substr(at, comout::kRowWidth));
      at += comout::kRowWidth;
    } while (at < line.size());
  }
  comout::PageSet pages;
  comout::WorkPage work;
  for (std::size_t i = 0; i < rows.size() && i < 92; ++i) {
    const int page = static_cast<int>(i / 23) + 1;
    const int line = static_cast<int>(i % 23) + 1;
    (page == 4 ? static_cast<comout::PageLines&>(work) : pages.Page(page)).Line(line) = rows[i];
  }
  return std::string(comout::Bytes(comout::BuildComImage(pages, work, credit)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const WorkDir work;
  const fs::path& dir = work.path;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(dir / "IN.TXT", std::ios::binary | std::ios::trunc) << text;

  const std::vector<std::string> expected = ExpectedLines(text);
  // The default 512-byte buffer, and a small one that splits CR LF pairs
  // across refills.
  if (ReadLines(dir, 0) != expected) std::abort();
  if (ReadLines(dir, static_cast<std::int16_t>(size % 7 + 1)) != expected) std::abort();

  const std::string credit = shell::BuildCreditText();
  support::ScriptedPc pc(dir);
  shell::Console console(pc);
  shell::ArgList args;
  args(1) = "/C";
  args(2) = "IN.TXT";
  args(3) = "OUT";
  if (comout::ConvertTextFile(console, pc.dos(), args, credit).kind != shell::Outcome::Kind::kSummary) std::abort();
  std::ifstream out(dir / "OUT.COM", std::ios::binary);
  const std::string program((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  if (program.size() != comout::kComImageSize) std::abort();
  if (program != ExpectedProgram(expected, credit)) std::abort();
  return 0;
}

// Reading text files line by line through the read buffer.
#include <gtest/gtest.h>

#include "fileio/file_fixture.h"

namespace fileio {
namespace {

using Lines = std::vector<std::string>;

class TextRead : public FileFixture {};

// Two copies of a 253-character line with its CR LF take 510 bytes. The x and the CR that follow
// are then bytes 511 and 512, and the LF is the first byte of the second fill.
std::string Twice(const std::string& s) { return s + s; }

TEST_F(TextRead, LineEndRules) {
  const struct {
    const char* what;
    std::string bytes;
    std::int16_t bufferSize;
    Lines lines;
  } cases[] = {
      {"CR LF ends a line, the last needs none", "AB\r\nCD", 0, {"AB", "CD"}},
      {"a final CR LF gives no extra line", "AB\r\nCD\r\n", 0, {"AB", "CD"}},
      {"empty lines", "\r\n\r\n", 0, {"", ""}},
      {"empty file", "", 0, {}},
      {"a lone CR is data", "A\rB\r\n", 0, {"A\rB"}},
      {"CR CR LF keeps the first CR", "A\r\r\nB", 0, {"A\r", "B"}},
      {"a lone LF is data", "A\nB\n", 0, {"A\nB\n"}},
      {"a CR at the very end is dropped", "A\r\nB\r", 0, {"A", "B"}},
      {"0x1A after the last line end is one more line", "A\r\n\x1A", 0, {"A", "\x1A"}},
      {"tab and form feed stay", "\tA\fB\r\n", 0, {"\tA\fB"}},
      {"CR LF split across two fills", "ABC\r\nD", 4, {"ABC", "D"}},
      {"CR LF split across two fills of 512", Twice(std::string(253, 'x') + "\r\n") + "x\r\nEND", 0,
       {std::string(253, 'x'), std::string(253, 'x'), "x", "END"}},
      {"lone CR at the end of a fill", "AB\rC\r\n", 3, {"AB\rC"}},
      {"a one-byte buffer", "A\r\nB\rC\r\n", 1, {"A", "B\rC"}},
  };
  for (const auto& c : cases) {
    Put("T.TXT", c.bytes);
    const FileHandle h = Open("T.TXT", "RT", c.bufferSize);
    // ReadAllLines asks FileAtEnd before each read, so this also checks the number of lines: an
    // extra empty line after a final CR LF would fail here.
    EXPECT_EQ(ReadAllLines(h), c.lines) << c.what;
    // Reading to the end must set no error. This has to come before FileClose, since a handle
    // without an open record gives 6.
    EXPECT_EQ(FileGetError(files_, h), 0) << c.what;
    FileClose(files_, h);
  }
}

TEST_F(TextRead, LongLinesComeInPiecesOf255) {
  // A line of 600 comes as 255 + 255 + 90, and nothing marks a piece as unfinished. A last line of
  // exactly 255 is followed by no empty one, because the file is then at its end.
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {std::string(600, 'a') + "\r\nB", {std::string(255, 'a'), std::string(255, 'a'), std::string(90, 'a'), "B"}},
      // The line end is read by the next call, which gives an empty line.
      {std::string(255, 'b') + "\r\nC", {std::string(255, 'b'), "", "C"}},
      {std::string(255, 'b'), {std::string(255, 'b')}},
      {std::string(300, 'c') + "\n", {std::string(255, 'c'), std::string(45, 'c') + "\n"}},
      // A CR that turns out to be data counts towards the 255.
      {std::string(254, 'd') + "\rX\r\n", {std::string(254, 'd') + "\r", "X"}},
  };
  for (const auto& c : cases) {
    Put("L.TXT", c.bytes);
    const FileHandle h = Open("L.TXT", "RT");
    EXPECT_EQ(ReadAllLines(h), c.lines) << c.bytes.size();
    FileClose(files_, h);
  }
}

TEST_F(TextRead, EndOfFileAndPositions) {
  Put("E.TXT", "");
  const FileHandle empty = Open("E.TXT", "RT");
  // FileAtEnd gives -1 for true and 0 for false.
  EXPECT_EQ(FileAtEnd(files_, empty), -1);
  EXPECT_EQ(FileReadLine(files_, empty), "");
  // A read at the end gives an empty string without an error, so only FileAtEnd tells it from an
  // empty line.
  EXPECT_EQ(FileGetError(files_, empty), 0);

  Put("P.TXT", "AB\r\nCD");
  const FileHandle h = Open("P.TXT", "RT");
  // Positions count from 1. After AB and its CR LF, four bytes, the next one is 5.
  EXPECT_EQ(FilePosition(files_, h), 1);
  EXPECT_EQ(FileReadLine(files_, h), "AB");
  // The whole file sits in the buffer, yet the position counts only what
  // was consumed, and FileLength leaves it alone.
  EXPECT_EQ(FilePosition(files_, h), 5);
  EXPECT_EQ(FileLength(files_, h), 6);
  EXPECT_EQ(FilePosition(files_, h), 5);
  EXPECT_EQ(FileAtEnd(files_, h), 0);
  EXPECT_EQ(FileReadLine(files_, h), "CD");
  EXPECT_EQ(FileAtEnd(files_, h), -1);
  // The buffer has been read to its end by now, so the seek must make the next read start at the B
  // again.
  FileSeek(files_, h, 2);
  EXPECT_EQ(FileReadLine(files_, h), "B");
}

TEST_F(TextRead, SeekForgetsAPendingCarriageReturn) {
  Put("S.TXT", "AB\r");
  const FileHandle h = Open("S.TXT", "RT");
  EXPECT_EQ(FileReadLine(files_, h), "AB");  // the final CR waits for its LF
  FileSeek(files_, h, 1);
  // A CR still pending here would meet the A instead of an LF and count as data in front of it.
  EXPECT_EQ(FileReadLine(files_, h), "AB");
}

}  // namespace
}  // namespace fileio

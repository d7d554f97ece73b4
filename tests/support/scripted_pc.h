// The machine for tests: keys from a list, a virtual clock that never sleeps,
// sounds recorded, files in a directory the test chooses.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"
#include "support/scripted_dos.h"

namespace support {

struct Sound {
  int hz = 0;     // 0 for the bell
  int ticks = 0;  // 0 for the bell
  friend bool operator==(const Sound&, const Sound&) = default;
};

// Thrown when the program keeps polling after the key list has run out, so
// that a test of a program that waits for keys forever can end.
struct ScriptEnded {};

class ScriptedPc : public pc::Pc {
 public:
  explicit ScriptedPc(std::filesystem::path currentDir = std::filesystem::current_path());

  // Queues one key string ("" stands for one empty poll).
  void Press(std::string key);
  // Queued, it stands for the user giving up at the size message: from then
  // on GaveUp() is true and every key reads as Esc.
  static constexpr std::string_view kGiveUp = "\xFF give up at the size message";
  // Queues one key per byte of a CP857 text.
  void Type(std::string_view typed);
  std::size_t keysLeft() const { return keys_.size(); }

  // The files of the current directory, with the faults a test injects.
  ScriptedDos disk;
  std::vector<Sound> sounds;
  int runSelfCalls = 0;
  // On a Hercules card bit 7 of the CRT status port follows the retrace;
  // on an MDA it never changes.
  bool hercules = false;
  // Called whenever a real screen would be brought up to date (key poll,
  // wait, sound).
  std::function<void(const ScriptedPc&)> onPresent;
  // Empty polls allowed after the last key (or Esc read after giving up)
  // before ScriptEnded is thrown.
  int idlePollLimit = 100000;
  // Whether the user gave up at the size message (kGiveUp was read).
  bool gaveUp() const { return gaveUp_; }

  std::uint64_t microseconds() const { return micros_; }
  // The directory that relative names start from.
  const std::filesystem::path& directory() const { return directory_; }

  void Tone(int hz, int ticks) override;
  void Beep() override;
  std::uint32_t Ticks() override;
  void Wait(int milliseconds) override;
  std::uint8_t InPort(std::uint16_t port) override;
  bool RunSelf() override;
  // As the scripted DOS itself, so that a test hands it to a Linux command
  // too, as the host's files.
  ScriptedDos& dos() override { return disk; }

  // The screen: rows of CP857 bytes, one row from 1, one cell's attribute.
  std::string ScreenText() const;
  std::string ScreenRow(int row) const;
  std::uint8_t AttrAt(int row, int col) const;

 protected:
  // An empty poll in the list ("") passes waitMs when it is not negative.
  std::string ReadKey(int waitMs) override;

 private:
  void Present();
  std::filesystem::path directory_;
  std::deque<std::string> keys_;
  std::uint64_t micros_ = 0;
  std::uint64_t portReads_ = 0;
  int idlePolls_ = 0;
  bool gaveUp_ = false;
};

}  // namespace support

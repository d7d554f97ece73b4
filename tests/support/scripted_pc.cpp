#include "support/scripted_pc.h"

#include "support/screen_text.h"

namespace support {

ScriptedPc::ScriptedPc(std::filesystem::path currentDir) : disk(currentDir), directory_(std::move(currentDir)) {}

void ScriptedPc::Press(std::string key) { keys_.push_back(std::move(key)); }

void ScriptedPc::Type(std::string_view typed) {
  for (const char c : typed) keys_.emplace_back(1, c);
}

void ScriptedPc::Present() {
  if (onPresent) onPresent(*this);
}

std::string ScriptedPc::ReadKey(int waitMs) {
  Present();
  micros_ += 1000;
  if (waitMs > 0 && !keys_.empty() && keys_.front().empty()) micros_ += static_cast<std::uint64_t>(waitMs) * 1000;
  if (gaveUp_) {
    // A program that goes on reading Esc is not unwinding.
    if (++idlePolls_ > idlePollLimit) throw ScriptEnded{};
    return "\x1b";
  }
  if (keys_.empty()) {
    if (++idlePolls_ > idlePollLimit) throw ScriptEnded{};
    return "";
  }
  idlePolls_ = 0;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  if (key == kGiveUp) {
    gaveUp_ = true;
    return "\x1b";
  }
  return key;
}

void ScriptedPc::Tone(int hz, int ticks) {
  Present();
  sounds.push_back({hz, ticks});
  micros_ += static_cast<std::uint64_t>(ticks * pc::kTickMicroseconds);
}

void ScriptedPc::Beep() {
  Present();
  sounds.push_back({0, 0});
}

std::uint32_t ScriptedPc::Ticks() {
  return static_cast<std::uint32_t>(micros_ / pc::kTickMicroseconds);
}

void ScriptedPc::Wait(int milliseconds) {
  Present();
  micros_ += static_cast<std::uint64_t>(milliseconds) * 1000;
}

std::uint8_t ScriptedPc::InPort(std::uint16_t /*port*/) {
  // Each read takes 20 microseconds of virtual time, so the tick counter
  // moves while a program watches the port. Bit 0 (display enable) changes
  // on every read; bit 7 only on a Hercules card.
  micros_ += 20;
  ++portReads_;
  std::uint8_t value = (portReads_ & 1) ? 0x01 : 0x00;
  if (hercules && (portReads_ / 64) % 2 == 1) value |= 0x80;
  return value;
}

bool ScriptedPc::RunSelf() {
  ++runSelfCalls;
  return true;
}

std::string ScriptedPc::ScreenRow(int row) const { return support::ScreenRow(video, row); }

std::string ScriptedPc::ScreenText() const { return ScreenBytes(video); }

std::uint8_t ScriptedPc::AttrAt(int row, int col) const { return support::AttrAt(video, row, col); }

}  // namespace support

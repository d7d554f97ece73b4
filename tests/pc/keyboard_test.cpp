// The PC model's keyboard: Alt codes typed with the keypad's digits, keys
// stored in its buffer, and the watch told of each read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_pc.h"

namespace pc {
namespace {

std::string Alt(int digit) { return AltKeypadKey(digit); }
std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

// Reads keys until the machine's list has run out: what came of them.
std::vector<std::string> KeysRead(support::ScriptedPc& pc) {
  std::vector<std::string> keys;
  pc.idlePollLimit = 0;
  try {
    for (;;) {
      if (std::string key = pc.PollKey(); !key.empty()) keys.push_back(key);
    }
  } catch (const support::ScriptEnded&) {
  }
  return keys;
}

TEST(Keyboard, AltWithDigitsTypesTheByteOfTheirCode) {
  const support::Sound low{kRefusalHz, kRefusalTicks};
  const struct {
    const char* name;
    std::vector<std::string> pressed;
    std::vector<std::string> typed;
    int refusals = 0;
  } cases[] = {
      {"three digits end the code", {Alt(1), Alt(9), Alt(6), "a", Alt(2), Alt(1), Alt(9), "b"},
       {Byte(196), "a", Byte(219), "b"}},
      {"a key that is no Alt digit ends a shorter one and counts itself", {Alt(6), Alt(5), "\r", Alt(9), "x"},
       {"A", "\r", "x"}, 1},
      {"an extended key ends it too", {Alt(6), Alt(6), ExtendedKey(scan::kDown)}, {"B", ExtendedKey(scan::kDown)}},
      {"polls that give nothing do not end it", {Alt(1), "", Alt(3), "", Alt(0)}, {Byte(130)}},
      {"leading zeros", {Alt(0), Alt(6), Alt(5)}, {"A"}},
      {"32 and 255 are the first and the last", {Alt(0), Alt(3), Alt(2), Alt(2), Alt(5), Alt(5)}, {" ", Byte(255)}},
      {"below 32 refused", {Alt(3), Alt(1), "x", Alt(0), "y"}, {"x", "y"}, 2},
      {"above 255 refused", {Alt(2), Alt(5), Alt(6), Alt(9), Alt(9), Alt(9)}, {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::ScriptedPc pc;
    for (const std::string& key : c.pressed) pc.Press(key);
    EXPECT_EQ(KeysRead(pc), c.typed);
    EXPECT_EQ(pc.sounds, std::vector<support::Sound>(static_cast<std::size_t>(c.refusals), low));
  }
}

// A code ended by Ins switches Insert as the Ins key does on its own.
TEST(Keyboard, TheKeyThatEndsAnAltCodeDoesWhatItDoesAlone) {
  support::ScriptedPc pc;
  pc.Press(Alt(6));
  pc.Press(Alt(5));
  pc.Press(ExtendedKey(scan::kIns));
  EXPECT_EQ(KeysRead(pc), (std::vector<std::string>{"A", ExtendedKey(scan::kIns)}));
  EXPECT_EQ(pc.bios.keyboardFlags & kInsertBit, kInsertBit);
}

TEST(Keyboard, StoredKeysComeBeforeWhatIsTypedAfterThem) {
  support::ScriptedPc pc;
  pc.Press("c");
  pc.StoreKey("a");
  pc.StoreKey(ExtendedKey(scan::kRight));
  EXPECT_EQ(KeysRead(pc), (std::vector<std::string>{"a", ExtendedKey(scan::kRight), "c"}));
}

// The watch is told before every read whether the read before it handed a
// key over: a digit of an Alt code hands none over, nor does an empty poll.
TEST(Keyboard, TheWatchLearnsOfEveryKeyHandedOver) {
  struct Watch final : KeyWatch {
    std::vector<bool> told;
    void BeforeKeyRead(bool keyHandedOver) override { told.push_back(keyHandedOver); }
  } watch;
  support::ScriptedPc pc;
  pc.WatchKeys(&watch);
  for (const std::string& key : {std::string("a"), std::string(), Alt(6), Alt(5), std::string("b")}) pc.Press(key);
  const std::vector<std::string> keys = KeysRead(pc);
  ASSERT_EQ(keys, (std::vector<std::string>{"a", "A", "b"}));
  // Reads: a, "", 6, 5 (gives A, b waits), b, then the reads after the list.
  ASSERT_GE(watch.told.size(), 7u);
  EXPECT_EQ(std::vector<bool>(watch.told.begin(), watch.told.begin() + 7),
            (std::vector<bool>{false, true, false, false, false, true, true}));
  pc.WatchKeys(nullptr);
}

}  // namespace
}  // namespace pc

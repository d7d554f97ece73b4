// Adapter detection over every answer the video BIOS, the BIOS data and the
// CRT status port can give.
#include "window/adapter.h"

#include <gtest/gtest.h>

#include "support/scripted_pc.h"

namespace window {
namespace {

// In these rows mono equals the lowest bit of the code, so 05h gives 1 and 0Ah gives 0, and from
// 09h up the type is MCGA, even for FFh. Code 01h has its own test below, since on an MDA it costs
// a wait of at least one tick and these rows demand none.
TEST(DetectAdapter, ByDisplayCombinationCode) {
  struct Case {
    std::uint8_t code;
    int type, mono;
  };
  const Case cases[] = {
      {0x00, kAdapterEga, 0},  {0x02, kAdapterCga, 0},  {0x03, kAdapterEga, 1},
      {0x04, kAdapterEga, 0},  {0x05, kAdapterEga, 1},  {0x06, kAdapterVga, 0},
      {0x07, kAdapterVga, 1},  {0x08, kAdapterVga, 0},  {0x09, kAdapterMcga, 1},
      {0x0A, kAdapterMcga, 0}, {0x0B, kAdapterMcga, 1}, {0x0C, kAdapterMcga, 0},
      {0xFF, kAdapterMcga, 1},
  };
  for (const Case& c : cases) {
    support::ScriptedPc pc;
    pc.videoBios.displayCode = c.code;
    pc.videoBios.hasEga = false;  // never asked when the combination code answers
    int type = -1, mono = -1;
    DetectAdapter(pc, type, mono);
    EXPECT_EQ(type, c.type) << int(c.code);
    EXPECT_EQ(mono, c.mono) << int(c.code);
    EXPECT_EQ(pc.microseconds(), 0u) << "no waiting for code " << int(c.code);
  }
}

TEST(DetectAdapter, FallsBackToTheEgaAnswerAndTheCrtPort) {
  struct Case {
    const char* name;
    bool hasEga;
    std::uint8_t egaMono;
    std::uint16_t crtPort;
    int type, mono;
  };
  // The EGA rows pair the answer with the opposite port, colour with 3B4h and mono with 3D4h, so
  // they pass only if the BIOS answer outranks the port. Without an EGA, port 3D4h means CGA,
  // while port 3B4h leads to the retrace test.
  const Case cases[] = {
      {"EGA colour", true, 0, 0x3B4, kAdapterEga, 0},
      {"EGA mono", true, 1, 0x3D4, kAdapterEga, 1},
      {"CGA", false, 0, 0x3D4, kAdapterCga, 0},
  };
  for (const Case& c : cases) {
    support::ScriptedPc pc;
    pc.videoBios.hasDisplayCombination = false;
    pc.videoBios.hasEga = c.hasEga;
    pc.videoBios.egaMono = c.egaMono;
    pc.bios.crtPort = c.crtPort;
    int type = -1, mono = -1;
    DetectAdapter(pc, type, mono);
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(mono, c.mono) << c.name;
    EXPECT_EQ(pc.microseconds(), 0u) << c.name << " needs no waiting";
  }
}

// The retrace test runs for a monochrome CRT controller without the newer
// BIOS functions, and for display code 01h.
TEST(DetectAdapter, TellsHerculesFromMdaByTheStatusPort) {
  // One BIOS timer tick: about 18.2 ticks a second make 1,000,000 / 18.2 = 54945 microseconds.
  constexpr std::uint64_t kTickMicros = 54945;
  struct Case {
    const char* name;
    bool displayCombination;
    bool hercules;
    int type;
  };
  const Case cases[] = {
      {"MDA", false, false, kAdapterMda},
      {"Hercules", false, true, kAdapterHercules},
      {"code 01h on an MDA", true, false, kAdapterMda},
      {"code 01h on a Hercules card", true, true, kAdapterHercules},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ScriptedPc pc;
    pc.videoBios.hasDisplayCombination = c.displayCombination;
    pc.videoBios.displayCode = 0x01;
    pc.videoBios.hasEga = false;
    pc.bios.crtPort = 0x3B4;
    pc.hercules = c.hercules;
    const pc::BiosData biosBefore = pc.bios;
    int type = -1, mono = -1;
    DetectAdapter(pc, type, mono);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(mono, 1);
    EXPECT_EQ(pc.bios.keyboardFlags, biosBefore.keyboardFlags);
    if (c.hercules) {
      EXPECT_LT(pc.microseconds(), kTickMicros) << "ends at the first change of bit 7";
    } else {
      // A wait that begins partway through a tick must run on through the next one to see a whole
      // tick, so it may last almost two: the bound below is 2 x 54945 + 100 = 109990 microseconds.
      EXPECT_GE(pc.microseconds(), kTickMicros) << "watches at least one whole tick";
      EXPECT_LE(pc.microseconds(), 2 * kTickMicros + 100);
    }
  }
}

}  // namespace
}  // namespace window

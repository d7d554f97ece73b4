#include "window/adapter.h"

namespace window {

namespace {

// Tells a Hercules card from an MDA: bit 7 of the CRT status port follows
// the vertical retrace on a Hercules card and never changes on an MDA. The
// port is watched for the rest of the current tick and one whole tick more.
int MonochromeAdapter(pc::Pc& pc) {
  const auto port = static_cast<std::uint16_t>(pc.bios.crtPort + 6);
  const int reference = pc.InPort(port) & 0x80;
  std::uint8_t tick = static_cast<std::uint8_t>(pc.Ticks());
  int tickChanges = 0;
  while (tickChanges < 2) {
    if ((pc.InPort(port) & 0x80) != reference) return kAdapterHercules;
    const auto now = static_cast<std::uint8_t>(pc.Ticks());
    if (now != tick) {
      tick = now;
      ++tickChanges;
    }
  }
  return kAdapterMda;
}

}  // namespace

void DetectAdapter(pc::Pc& pc, int& type, int& mono) {
  if (pc.videoBios.hasDisplayCombination) {
    const std::uint8_t code = pc.videoBios.displayCode;
    mono = code & 1;
    if (code == 0x01) {
      type = MonochromeAdapter(pc);
    } else if (code == 0x02) {
      type = kAdapterCga;
    } else if (code <= 0x05) {
      type = kAdapterEga;
    } else if (code <= 0x08) {
      type = kAdapterVga;
    } else {
      type = kAdapterMcga;
    }
    return;
  }
  if (pc.videoBios.hasEga) {
    type = kAdapterEga;
    mono = pc.videoBios.egaMono;
    return;
  }
  if ((pc.bios.crtPort & 0xFF) == 0xD4) {
    type = kAdapterCga;
    mono = 0;
    return;
  }
  type = MonochromeAdapter(pc);
  mono = 1;
}

}  // namespace window

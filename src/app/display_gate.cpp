/*
 * Lets the interactive mode start only on a suitable display. DisplayGate checks the adapter, then
 * the BIOS video mode, then the terminal, and the first check that stops the run supplies its
 * outcome. The screens for the first two are printed through the console before OpenScreen is
 * called.
 */
#include "app/display_gate.h"

#include "app/interactive.h"
#include "pc/cp857.h"
#include "shell/report.h"
#include "window/adapter.h"

namespace app {

namespace {

constexpr std::string_view kRestartFailed = "Program yeniden başlatılamadı!"_cp;

// Each name ends in a space because the caller prints the colour word straight after it:
// kAdapterCga with mono 0 reads "CGA Color".
std::string_view AdapterName(int type) {
  switch (type) {
    case window::kAdapterMda: return "MDA ";
    case window::kAdapterHercules: return "Hercules ";
    case window::kAdapterCga: return "CGA ";
    case window::kAdapterEga: return "EGA ";
    case window::kAdapterMcga: return "MCGA ";
    default: return "(Kart tanımlanamadı!) "_cp;
  }
}

void HardwareErrorScreen(shell::Console& console, int type, int mono) {
  console.Clear();
  console.SetColors(shell::style::kAlarm);
  console.PrintLine("DONANIM HATASI!");
  console.SetColors(shell::style::kPlain);
  console.PrintLine();
  console.Print("Video kartınız uyumsuz! ===> "_cp);
  console.Print(AdapterName(type));
  console.PrintLine(mono != 0 ? "Monochrome" : "Color");
  console.PrintLine();
  console.PrintLine("Bu program VGA yada daha üst video kartlarında çalışır!"_cp);
  console.Beep();
}

// Mode 2 shows the same text in colour; the fresh run reads the 2 and goes
// on. The program is started from its own executable, never from a file
// found by name.
shell::Outcome Mode7Restart(pc::Pc& pc, shell::Console& console) {
  pc.SetVideoMode(2);
  // Set before RunSelf, since a fresh run that still read 7 would take the restart branch again.
  pc.bios.videoMode = 2;
  if (pc.RunSelf()) return shell::Outcome::Screen();
  console.SetColors(shell::style::kPlain);
  console.Clear();
  console.PrintLine(kRestartFailed);
  console.Beep();
  return shell::Outcome::Screen(shell::Outcome::Kind::kCannotRun);
}

}  // namespace

shell::Outcome DisplayGate(pc::Pc& pc, host::Host& host, shell::Console& console, comout::PageSet& pages,
                           comout::WorkPage& workPage, std::string_view credit, std::string directory,
                           std::string name) {
  int type = 0;
  int mono = 0;
  window::DetectAdapter(pc, type, mono);
  // Relies on the adapter constants being ordered, with every refused type below kAdapterVga.
  if (type < window::kAdapterVga) {
    HardwareErrorScreen(console, type, mono);
    return shell::Outcome::Screen(shell::Outcome::Kind::kCannotRun);
  }
  if (pc.bios.videoMode == 7) return Mode7Restart(pc, console);
  // A value here is the outcome that ends the run; an empty optional lets the editor start.
  if (std::optional<shell::Outcome> closed = shell::OpenScreen(host)) return std::move(*closed);
  return RunInteractive(pc, host, pages, workPage, credit, std::move(directory), std::move(name));
}

}  // namespace app

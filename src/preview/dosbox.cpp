#include "preview/dosbox.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "comout/com_image.h"
#include "comout/program_file.h"
#include "host/host_text.h"
#include "host/process.h"
#include "pc/ascii_case.h"
#include "pc/dos_names.h"

namespace preview {

namespace {

using shell::Argument;
using shell::Diagnostic;
using shell::Outcome;

constexpr std::size_t kNameLength = pc::kDosBaseLength;
constexpr std::string_view kNoName = "PROGRAM";
// The names that DOS, and DOSBox's memory manager, keep for devices: a file
// of such a name, whatever its extension, is the device.
constexpr std::string_view kDevices[] = {"CON",  "AUX",  "PRN",  "NUL",  "COM1", "COM2",    "COM3",
                                         "COM4", "LPT1", "LPT2", "LPT3", "EMMXXXX0"};

// The sound is off: without a sound system of its own SDL opens none,
// which would otherwise print its failures where there is no sound card
// and leave a folder of its own in TMPDIR.
constexpr std::string_view kNoSoundSystem = "SDL_AUDIODRIVER=dummy";

// The configuration's name in the folder, as DOSBox is told it.
constexpr std::string_view kConfigurationName = "dosbox.conf";

// With no scaler a surface is as large as the screen it shows, 640 x 400
// dots for the text pages. The program is started by its path, which DOSBox
// never takes for one of its own commands (a program named DIR.COM), after
// keyb and mount have run from drive Z:, where a program of their name on
// C: cannot stand in for them.
constexpr std::string_view kConfiguration =
    "# DOSBox for one program, written by dorvekap /D.\n"
    "[sdl]\n"
    "fullscreen=false\n"
    "output=surface\n"
    "[render]\n"
    "aspect=false\n"
    "scaler=none\n"
    "[mixer]\n"
    "nosound=true\n"
    "[midi]\n"
    "mpu401=none\n"
    "mididevice=none\n"
    "[autoexec]\n"
    "@echo off\n"
    "keyb tr 857\n"
    "mount c .\n"
    "c:\n";

// DOSBox's own word for a failure it ends with, even where its exit status
// is 0 (SDL could not open its window).
constexpr std::string_view kDosboxError = "Exit to error:";

// Whether a window can open here: an X or Wayland display is named.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* display = std::getenv(name);
    if (display != nullptr && *display != '\0') return true;
  }
  return false;
}

bool Kept(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'; }

}  // namespace

std::string DosName(std::string_view path) {
  // One byte a character, as DOS sees it.
  std::string name = pc::AsciiUpper(host::LocaleToCp857(pc::BaseName(path, pc::kHostSeparators)));
  for (char& c : name) {
    if (!Kept(c)) c = '_';
  }
  name = name.substr(0, kNameLength);
  if (name.empty()) name = kNoName;
  if (std::find(std::begin(kDevices), std::end(kDevices), name) != std::end(kDevices)) {
    name.resize(std::min(name.size(), kNameLength - 1));
    name += '_';
  }
  return name + ".COM";
}

std::string DosboxConfiguration(std::string_view dosName) {
  std::string text(kConfiguration);
  text += "C:\\";
  text += dosName;
  text += "\nexit\n";
  return text;
}

Outcome RunInDosbox(host::Files& dos, const std::string& path, const std::string& dosbox) {
  shell::Result<comout::ComImage> program = comout::ReadProgram(dos, path);
  if (!program.ok()) return Outcome::Failed(std::move(program.failure()));
  const comout::ComImage& image = program.value();
  if (!HasDisplay()) {
    return Outcome::With(Outcome::Kind::kCannotRun,
                         Diagnostic{.text = shell::N_("/D needs a display for DOSBox's window, and neither DISPLAY "
                                                      "nor WAYLAND_DISPLAY names one")});
  }
  const std::string name = DosName(path);
  const std::string configuration(kConfigurationName);
  const host::ProcessRun run = host::RunInPrivateFolder(
      dosbox, {"-conf", configuration}, {std::string(kNoSoundSystem)},
      {{name, std::string(comout::Bytes(image))}, {configuration, DosboxConfiguration(name)}});
  switch (run.failure) {
    case host::ProcessRun::Failure::kFolder:
      return Outcome::Failed(shell::FileFailure(shell::N_("cannot make a folder for DOSBox: %s"), run.folder, 0,
                                                run.error));
    case host::ProcessRun::Failure::kStart:
      return Outcome::With(Outcome::Kind::kCannotRun,
                           Diagnostic{.text = shell::N_("cannot start DOSBox: %s"),
                                      .arguments = {Argument::Quoted(dosbox)},
                                      .systemError = run.error});
    case host::ProcessRun::Failure::kWait:
      return Outcome::Failed(Diagnostic{.text = shell::N_("cannot wait for DOSBox: %s"),
                                        .arguments = {Argument::Quoted(dosbox)},
                                        .systemError = run.error});
    case host::ProcessRun::Failure::kNone: break;
  }
  // DOSBox's banner and configuration lines are shown only when it failed.
  Outcome outcome = Outcome::Ran(run.status);
  if (run.status == 0 && run.output.find(kDosboxError) != std::string::npos) {
    outcome = Outcome::Failed(Diagnostic{.text = shell::N_("DOSBox could not run the program; its lines above say why")});
  }
  if (outcome.kind != Outcome::Kind::kRan || run.status != 0) outcome.otherOutput = run.output;
  return outcome;
}

}  // namespace preview

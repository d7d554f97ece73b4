// Draws two of the README's pictures from the scripted machine: the title
// screen with a name in its prompt, and the editor with the first page of a
// UTF-8 text typed in. docs/make_pictures.sh runs it.
// Usage: readme_pictures TEXT TITLE.png EDITOR.png
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/interactive.h"
#include "comout/page_set.h"
#include "host/host_text.h"
#include "picture/font.h"
#include "picture/png_encoder.h"
#include "picture/render.h"
#include "shell/credit.h"
#include "support/files.h"
#include "support/scripted_host.h"
#include "support/scripted_pc.h"

namespace {

constexpr char kName[] = "DUYURU";

// The screen the interactive mode shows once it waits after the keys
// typed: the name, then (when there are lines) Enter and each line
// followed by Enter.
pc::VideoMemory ScreenAfter(const std::vector<std::string>& lines, bool openEditor) {
  support::TempDir dir;
  support::ScriptedPc pc(dir.path());
  pc.idlePollLimit = 10;
  pc.Type(kName);
  if (openEditor) {
    pc.Press("\r");
    for (const std::string& line : lines) {
      pc.Type(line);
      pc.Press("\r");
    }
  }
  comout::PageSet pages;
  comout::WorkPage workPage;
  try {
    support::ScriptedHost host(pc);
    app::RunInteractive(pc, host, pages, workPage, shell::BuildCreditText());
  } catch (const support::ScriptEnded&) {
  }
  return pc.video;
}

bool WritePng(const pc::VideoMemory& screen, const picture::Font& font, const std::string& path) {
  const std::optional<std::string> png = picture::EncodePng(*host::LoadPng(), picture::RenderScreens({&screen, 1}, font));
  return png && static_cast<bool>(std::ofstream(path, std::ios::binary) << *png);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: readme_pictures TEXT TITLE.png EDITOR.png\n";
    return 2;
  }
  picture::Font font;
  if (!picture::ReadFont(*host::LoadZlib(), picture::kFontPath, font)) {
    std::cerr << "readme_pictures: cannot read " << picture::kFontPath << " (console-data)\n";
    return 1;
  }
  // The text's first page, in CP857, as the editor takes it.
  std::istringstream text(support::ReadFile(argv[1]));
  std::vector<std::string> lines;
  for (std::string line; lines.size() < comout::kLinesPerPage && std::getline(text, line);) {
    lines.push_back(host::CharsetToCp857(line, "UTF-8"));
  }
  if (!WritePng(ScreenAfter(lines, false), font, argv[2]) || !WritePng(ScreenAfter(lines, true), font, argv[3])) {
    std::cerr << "readme_pictures: cannot write the pictures\n";
    return 1;
  }
  return 0;
}

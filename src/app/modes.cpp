#include "app/modes.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "app/display_gate.h"
#include "app/help.h"
#include "app/open_program.h"
#include "comout/convert.h"
#include "comout/unicode_text.h"
#include "picture/font.h"
#include "picture/picture_command.h"
#include "picture/web_page.h"
#include "platform/host_text.h"
#include "preview/preview.h"
#include "viruscheck/self_check.h"

namespace app {

namespace {

using shell::N_;
using shell::Option;
using shell::Outcome;
using Output = Mode::Output;

Outcome SelfCheck(const Invocation& in) {
  return viruscheck::SelfCheck(in.console, in.pc.dos(), in.credit, viruscheck::HeaderReference());
}

Outcome Convert(const Invocation& in) { return comout::ConvertTextFile(in.console, in.pc.dos(), in.args, in.credit); }

constexpr Option kReadOptions[] = {
    {"--charset", Option::Type::kCharset, N_("NAME"),
     N_("reads the text in the charset NAME instead of the locale's: CP1254, ISO-8859-9, CP437, CP850, UTF-16, "
        "any that iconv knows")},
};
constexpr Option kWriteOptions[] = {
    {"--charset", Option::Type::kCharset, N_("NAME"), N_("writes the text in the charset NAME instead of UTF-8")},
};
constexpr Option kPictureOptions[] = {
    {"--page", Option::Type::kNumber, "N", N_("draws page N alone (1 to 4)"), 1, 4},
    {"--cell", Option::Type::kNumber, "N", N_("draws cells N dots wide: 8, or 9 as a VGA does (720 x 400)"), 8, 9},
};
constexpr Option kWebPageOptions[] = {
    {"--cell", Option::Type::kNumber, "N", N_("draws cells N dots wide, as /P does"), 8, 9},
    {"--gallery", Option::Type::kText, N_("PAGE"),
     N_("writes one page PAGE.html that holds every program named, to choose from a list")},
};

// /U reads the locale's charset, /X writes UTF-8, unless --charset names
// another.
Outcome FromText(const Invocation& in) {
  const shell::Arguments& a = in.arguments;
  const std::string charset(a.Text("--charset", platform::LocaleCharset()));
  return comout::ConvertUnicodeText(in.pc.dos(), {a.Operand(0), a.Operand(1), charset}, in.credit);
}

Outcome ToText(const Invocation& in) {
  const shell::Arguments& a = in.arguments;
  const std::string charset(a.Text("--charset", "UTF-8"));
  return comout::ExtractUnicodeText(in.pc.dos(), {a.Operand(0), a.Operand(1), charset});
}

Outcome Preview(const Invocation& in) { return preview::PreviewProgram(in.pc, in.host, in.arguments.Operand(0)); }

// What /P and /H draw: IN [OUT], the page (all four without --page) and
// the cell width.
picture::DrawingRequest Drawing(const shell::Arguments& a) {
  return {a.Operand(0), a.Operand(1), a.Number("--page", 0), a.Number("--cell", picture::kGlyphWidth)};
}

Outcome Picture(const Invocation& in) {
  return picture::WritePicture(in.pc.dos(), Drawing(in.arguments), picture::kFontPath);
}

// /H IN [OUT], or with --gallery OUT every operand a program of the page.
Outcome WebPage(const Invocation& in) {
  const shell::Arguments& a = in.arguments;
  const picture::DrawingRequest request = Drawing(a);
  if (a.Has("--gallery")) {
    return picture::WriteGallery(in.pc.dos(), {std::string(a.Text("--gallery")), a.operands, request.cellWidth},
                                 picture::kFontPath);
  }
  if (a.operands.size() > 2) {
    return Outcome::Failed(shell::UsageError(N_("extra operand %s"), {shell::Argument::Quoted(a.operands[2])}));
  }
  return picture::WriteWebPage(in.pc.dos(), request, picture::kFontPath);
}

Outcome Summary(const Invocation&) { return Outcome::Summary(); }

Outcome Help(const Invocation&) { return Outcome::Text(HelpText()); }

Outcome Version(const Invocation&) { return Outcome::Text(std::string(VersionText())); }

// Whether an argument, as the shell passed it, names a DOS program.
bool NamesAProgram(std::string_view arg) {
  constexpr std::string_view kExtension = ".com";
  if (arg.size() <= kExtension.size()) return false;
  const std::string_view end = arg.substr(arg.size() - kExtension.size());
  return std::equal(end.begin(), end.end(), kExtension.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A program given as the only argument opens in the editor, to be mended
// and written back where it came from; a file that is none, or none there,
// is refused. Anything else starts the editor empty.
Outcome Interactive(const Invocation& in) {
  std::string directory;
  std::string name;
  const std::vector<std::string>& arguments = in.host.arguments;
  if (arguments.size() == 1 && NamesAProgram(arguments.front())) {
    shell::Result<OpenedProgram> opened = OpenProgram(in.pc.dos(), arguments.front());
    if (!opened.ok()) return Outcome::Failed(std::move(opened.failure()));
    in.pages = opened.value().pages;
    for (int i = 1; i <= comout::kLinesPerPage; ++i) in.workPage.Line(i) = in.pages.Page(1).Line(i);
    directory = std::move(opened.value().directory);
    name = std::move(opened.value().name);
  }
  return DisplayGate(in.pc, in.host, in.console, in.pages, in.workPage, in.credit, std::move(directory),
                     std::move(name));
}

constexpr Mode kModes[] = {
    {{}, {}, Output::kScreen, N_("[PROGRAM.COM]"),
     N_("opens the four-page editor, empty or with the pages of a program made before"), {}, 0, 0, Interactive},
    {{"/C", "C"}, {}, Output::kScreen, N_("/C TEXT [PROGRAM]"),
     N_("writes a program of a DOS text file (CP857, CR LF); its names are DOS names (at most 8 characters "
        "before the dot)"),
     {}, 0, 0, Convert},
    {{"/U", "U"}, {}, Output::kLine, N_("/U TEXT [PROGRAM]"),
     N_("writes a program of a text file of this system (UTF-8, LF)"), kReadOptions, 1, 2, FromText},
    {{"/X", "X"}, {}, Output::kLine, N_("/X PROGRAM [TEXT]"), N_("writes the pages of a program as UTF-8 text"),
     kWriteOptions, 1, 2, ToText},
    {{"/G", "G"}, {}, Output::kLine, N_("/G PROGRAM"), N_("shows a program in the terminal as a PC runs it"), {}, 1,
     1, Preview},
    {{"/P", "P"}, {}, Output::kLine, N_("/P PROGRAM [PICTURE]"),
     N_("draws the pages of a program as a PNG picture, as a PC shows them, with the font of console-data"),
     kPictureOptions, 1, 2, Picture},
    {{"/H", "H"}, {}, Output::kLine, N_("/H PROGRAM [PAGE]"),
     N_("writes a web page (PAGE.html) that needs nothing but itself and runs the program as a PC does"),
     kWebPageOptions, 1, SIZE_MAX, WebPage},
    {{"/V", "V"}, {}, Output::kScreen, N_("/V"), N_("checks the program's own executable for a file virus"), {}, 0, 0,
     SelfCheck},
    {{"/?", "?"}, {}, Output::kScreen, N_("'/?'"), N_("shows the command summary"), {}, 0, 0, Summary},
    {{}, {"-h", "--help"}, Output::kLine, N_("-h, --help"), N_("shows this help"), {}, 0, 0, Help},
    {{}, {"--version"}, Output::kLine, N_("--version"), N_("shows the name and the version"), {}, 0, 0, Version},
};

bool Holds(const std::array<std::string_view, 2>& words, std::string_view word) {
  return !word.empty() && std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

std::span<const Mode> Modes() { return kModes; }

shell::Result<const Mode*> SelectMode(const shell::ArgList& args, std::span<const std::string> arguments) {
  const std::string_view first = arguments.empty() ? std::string_view{} : arguments.front();
  for (const Mode& mode : kModes) {
    if (Holds(mode.words, first)) return &mode;
  }
  if (first.starts_with("--")) {
    // A prefix of a long word, as getopt_long takes it.
    const Mode* begun = nullptr;
    int count = 0;
    std::string names;
    for (const Mode& mode : kModes) {
      for (const std::string_view word : mode.words) {
        if (!word.starts_with("--") || first.size() <= 2 || !word.starts_with(first)) continue;
        begun = &mode;
        ++count;
        names += (names.empty() ? "" : ", ") + std::string(word);
      }
    }
    if (count == 1) return begun;
    if (count > 1) {
      return shell::UsageError(N_("option %s is ambiguous: %s"),
                               {shell::Argument::Quoted(first), shell::Argument::Text(names)});
    }
    return shell::UsageError(N_("unknown option %s"), {shell::Argument::Quoted(first)});
  }
  for (const Mode& mode : kModes) {
    if (Holds(mode.switches, args(1))) return &mode;
  }
  return &*std::find_if(std::begin(kModes), std::end(kModes), [](const Mode& mode) {
    return mode.switches[0].empty() && mode.words[0].empty();
  });
}

}  // namespace app

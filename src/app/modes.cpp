#include "app/modes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/display_gate.h"
#include "app/help.h"
#include "app/open_program.h"
#include "comout/convert.h"
#include "comout/host_paths.h"
#include "comout/unicode_text.h"
#include "host/host_text.h"
#include "pc/ascii_case.h"
#include "picture/ansi_text.h"
#include "picture/binary_text.h"
#include "picture/font.h"
#include "picture/picture_command.h"
#include "picture/web_page.h"
#include "picture/xbin.h"
#include "preview/dosbox.h"
#include "preview/preview.h"
#include "viruscheck/self_check.h"

namespace app {

namespace {

using shell::N_;
using shell::Option;
using shell::Outcome;
using Kind = Mode::Kind;

Outcome SelfCheck(const Invocation& in) {
  return viruscheck::SelfCheck(in.console, in.pc.dos(), in.credit, viruscheck::HeaderReference());
}

Outcome Convert(const Invocation& in) { return comout::ConvertTextFile(in.console, in.pc.dos(), in.args, in.credit); }

constexpr Option kReadOptions[] = {
    {"--charset", Option::Type::kCharset, N_("NAME"),
     N_("reads the text in the charset NAME instead of the one its SAUCE record's font names, or the locale's: "
        "CP1254, ISO-8859-9, CP437, CP850, UTF-16, any that iconv knows")},
};
constexpr std::string_view kFormats[] = {"text", "bin", "ans", "xb"};
constexpr Option kWriteOptions[] = {
    {"--charset", Option::Type::kCharset, N_("NAME"),
     N_("writes the text in the charset NAME instead of UTF-8 (code page 857 with --sauce and --format ans, "
        "whose UTF-8 is for a terminal)")},
    {"--sauce", Option::Type::kFlag, "", N_("ends the text with Ctrl+Z and a SAUCE record, for the text-art tools")},
    {"--format", Option::Type::kChoice, N_("FORMAT"),
     N_("text, the default; bin: the screens as their character and attribute bytes, with a SAUCE record "
        "(PROGRAM.BIN); ans: the screens in their colours as ANSI art (PROGRAM.ANS); xb: an XBin of the screens "
        "with the font and the colours inside (PROGRAM.XB)"),
     0, 0, kFormats},
    {"--cell", Option::Type::kNumber, "N", N_("the record's letter spacing: cells 8 or 9 dots wide (9 unless told)"),
     8, 9},
    {"--title", Option::Type::kText, N_("TEXT"), N_("the record's title (the program's name unless told)")},
    {"--author", Option::Type::kText, N_("TEXT"), N_("the record's author")},
    {"--group", Option::Type::kText, N_("TEXT"), N_("the record's group")},
};
// The options that fill a SAUCE record, and so need one.
constexpr std::string_view kSauceOptions[] = {"--cell", "--title", "--author", "--group"};
constexpr Option kDosboxOptions[] = {
    {"--dosbox", Option::Type::kPath, N_("PATH"), N_("the DOSBox to run, a path or a name on PATH (dosbox unless told)")},
};
constexpr Option kPictureOptions[] = {
    {"--page", Option::Type::kNumber, "N", N_("draws page N alone (1 to 4)"), 1, 4},
    {"--cell", Option::Type::kNumber, "N", N_("draws cells N dots wide: 8, or 9 as a VGA does (720 x 400)"), 8, 9},
};
constexpr Option kWebPageOptions[] = {
    {"--cell", Option::Type::kNumber, "N", N_("draws cells N dots wide, as /P does"), 8, 9},
    {"--gallery", Option::Type::kPath, N_("PAGE"),
     N_("writes one page PAGE.html that holds every program named, to choose from a list")},
};

// /U reads the charset that the text's SAUCE record names, else the
// locale's, /X writes UTF-8, unless --charset names another. A text from
// standard input has no name for the program.
Outcome FromText(const Invocation& in) {
  const shell::Arguments& a = in.arguments;
  if (a.Operand(0) == comout::kStandardStream && a.operands.size() < 2) {
    return Outcome::Failed(shell::UsageError(N_("a text from standard input needs a name for the program: "
                                                "dorvekap /U - PROGRAM")));
  }
  return comout::ConvertUnicodeText(in.pc.dos(), {a.Operand(0), a.Operand(1), std::string(a.Text("--charset", ""))},
                                    in.credit);
}

// /X writes the pages as text, UTF-8 unless --charset names another, or
// code page 857 with --sauce; or the screens as binary text (--format bin),
// which always has a SAUCE record, as ANSI art (--format ans), which has
// one in code page 857 and none in UTF-8, or as an XBin (--format xb),
// which needs none.
Outcome ToText(const Invocation& in) {
  const shell::Arguments& a = in.arguments;
  const std::string_view format = a.Text("--format", "text");
  const bool text = format == "text";
  const std::string charset(a.Text("--charset", text && !a.Has("--sauce") ? "UTF-8" : "CP857"));
  const bool terminalAnsi = format == "ans" && host::IsUtf8(charset);
  const bool sauce = text ? a.Has("--sauce") : format == "bin" || (format == "ans" && !terminalAnsi);
  if (a.Has("--sauce") && !sauce) {
    return Outcome::Failed(shell::UsageError(N_("--sauce goes with --format text, bin, or ans in code page 857")));
  }
  for (const std::string_view option : kSauceOptions) {
    if (!sauce && a.Has(option)) {
      return Outcome::Failed(shell::UsageError(
          N_("%s goes with a SAUCE record: --sauce, --format bin, or --format ans in code page 857"),
          {shell::Argument::Text(option)}));
    }
  }
  if ((format == "bin" || format == "xb") && a.Has("--charset")) {
    return Outcome::Failed(
        shell::UsageError(N_("--format %s writes code page 857, with no --charset"), {shell::Argument::Text(format)}));
  }
  if (format == "ans" && !terminalAnsi && comout::SauceFont(charset) != comout::kCp857SauceFont) {
    return Outcome::Failed(shell::UsageError(N_("--format ans writes code page 857, or UTF-8 for a terminal, not %s"),
                                             {shell::Argument::Quoted(charset)}));
  }
  comout::TextCommand command{a.Operand(0), a.Operand(1), charset};
  if (sauce) {
    shell::Result<std::string> date = comout::SauceDate(std::getenv("SOURCE_DATE_EPOCH"), in.pc.dos());
    if (!date.ok()) return Outcome::Failed(std::move(date.failure()));
    command.sauce = comout::SauceRequest{
        a.Has("--title") ? std::optional<std::string>(a.Text("--title")) : std::nullopt, std::string(a.Text("--author")),
        std::string(a.Text("--group")), std::move(date.value()), a.Number("--cell", 9)};
  }
  if (format == "bin") return picture::WriteBinaryText(in.pc.dos(), command);
  if (format == "ans") return picture::WriteAnsiText(in.pc.dos(), command);
  if (format == "xb") return picture::WriteXbin(in.pc.dos(), command, picture::kFontPath);
  return comout::ExtractUnicodeText(in.pc.dos(), command);
}

Outcome Dosbox(const Invocation& in) {
  return preview::RunInDosbox(in.pc.dos(), in.arguments.Operand(0),
                              std::string(in.arguments.Text("--dosbox", "dosbox")));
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
    return Outcome::Failed(shell::ExtraOperand(a.operands[2]));
  }
  return picture::WriteWebPage(in.pc.dos(), request, picture::kFontPath);
}

Outcome Summary(const Invocation&) { return Outcome::Summary(); }

Outcome Help(const Invocation&) { return Outcome::Text(HelpText()); }

Outcome Version(const Invocation&) { return Outcome::Text(std::string(VersionText())); }

// Whether an argument, as the shell passed it, names a DOS program.
bool NamesAProgram(std::string_view arg) {
  constexpr std::string_view kExtension = ".com";
  return arg.size() > kExtension.size() && pc::AsciiLower(arg.substr(arg.size() - kExtension.size())) == kExtension;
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
    {{}, {}, Kind::kDosProgram, N_("[PROGRAM.COM]"),
     N_("opens the four-page editor, empty or with the pages of a program made before"), {}, 0, 0, "com", Interactive},
    {{"/C", "C"}, {}, Kind::kDosProgram, N_("/C TEXT [PROGRAM]"),
     N_("writes a program of a DOS text file (CP857, CR LF); its names are DOS names (at most 8 characters "
        "before the dot)"),
     {}, 0, 0, "txt", Convert},
    {{"/U", "U"}, {}, Kind::kLinuxCommand, N_("/U TEXT [PROGRAM]"),
     N_("writes a program of a text file of this system (UTF-8, LF)"), kReadOptions, 1, 2, "txt", FromText},
    {{"/X", "X"}, {}, Kind::kLinuxCommand, N_("/X PROGRAM [TEXT]"),
     N_("writes the pages of a program as UTF-8 text, or for the text-art tools: text with a SAUCE record, "
        "BIN, ANSI art or XBin"),
     kWriteOptions, 1, 2, "com", ToText},
    {{"/G", "G"}, {}, Kind::kLinuxCommand, N_("/G PROGRAM"), N_("shows a program in the terminal as a PC runs it"),
     {}, 1, 1, "com", Preview},
    {{"/D", "D"}, {}, Kind::kLinuxCommand, N_("/D PROGRAM"),
     N_("runs a program in DOSBox with the Turkish keyboard and code page 857, and ends with DOSBox's status"),
     kDosboxOptions, 1, 1, "com", Dosbox},
    {{"/P", "P"}, {}, Kind::kLinuxCommand, N_("/P PROGRAM [PICTURE]"),
     N_("draws the pages of a program as a PNG picture, as a PC shows them, with the font of console-data"),
     kPictureOptions, 1, 2, "com", Picture},
    {{"/H", "H"}, {}, Kind::kLinuxCommand, N_("/H PROGRAM [PAGE]"),
     N_("writes a web page (PAGE.html) that needs nothing but itself and runs the program as a PC does"),
     kWebPageOptions, 1, SIZE_MAX, "com", WebPage},
    {{"/V", "V"}, {}, Kind::kDosProgram, N_("/V"), N_("checks the program's own executable for a file virus"), {}, 0, 0,
     "", SelfCheck},
    {{"/?", "?"}, {}, Kind::kDosProgram, N_("'/?'"), N_("shows the command summary"), {}, 0, 0, "", Summary},
    {{}, {"-h", "--help"}, Kind::kAnswer, N_("-h, --help"), N_("shows this help"), {}, 0, 0, "", Help},
    {{}, {"--version"}, Kind::kAnswer, N_("--version"), N_("shows the name and the version"), {}, 0, 0, "", Version},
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
    std::vector<std::string_view> names;
    std::vector<const Mode*> named;
    for (const Mode& mode : kModes) {
      for (const std::string_view word : mode.words) {
        if (!word.starts_with("--")) continue;
        names.push_back(word);
        named.push_back(&mode);
      }
    }
    shell::Result<std::size_t> found = shell::FindName(first, names);
    if (!found.ok()) return found.failure();
    return named[found.value()];
  }
  for (const Mode& mode : kModes) {
    if (Holds(mode.switches, args(1))) return &mode;
  }
  return &*std::find_if(std::begin(kModes), std::end(kModes), [](const Mode& mode) {
    return mode.switches[0].empty() && mode.words[0].empty();
  });
}

}  // namespace app

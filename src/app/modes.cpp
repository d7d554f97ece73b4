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
using Type = Option::Type;

Outcome SelfCheck(const Invocation& in) {
  return viruscheck::SelfCheck(in.console, in.host.files(), in.credit, viruscheck::HeaderReference());
}

// Takes in.args, the DOS split in upper case, since in.arguments is filled only for Linux commands
// and is empty here.
Outcome Convert(const Invocation& in) { return comout::ConvertTextFile(in.console, in.pc.dos(), in.args, in.credit); }

// The names of the options' values in --help.
// TRANSLATORS: an option's value in --help: a charset ("--charset NAME").
constexpr const char* kName = N_("NAME");
// TRANSLATORS: an option's value in --help: a number ("--page N").
constexpr const char* kNumber = N_("N");
// TRANSLATORS: an option's value in --help: one of its words ("--format FORMAT").
constexpr const char* kFormat = N_("FORMAT");
// TRANSLATORS: an option's value in --help: any text ("--title TEXT").
constexpr const char* kText = N_("TEXT");
// TRANSLATORS: an option's value in --help: a file's path ("--dosbox PATH").
constexpr const char* kPath = N_("PATH");
// TRANSLATORS: an option's value in --help: a web page's name ("--gallery PAGE").
constexpr const char* kPage = N_("PAGE");

constexpr Option kReadOptions[] = {
    {.name = "--charset", .type = Type::kCharset, .value = kName,
     .help = N_("reads the text in the charset NAME instead of the one its SAUCE record's font names, or the "
                "locale's: CP1254, ISO-8859-9, CP437, CP850, UTF-16, any that iconv knows")},
};
constexpr std::string_view kFormats[] = {"text", "bin", "ans", "xb"};
// What asks for a SAUCE record: --sauce, or the screens as binary text or
// as ANSI art (whose UTF-8 form, for a terminal, has none: ToText tells it
// apart). The options that fill the record need one.
constexpr Option::Condition kSauceRecord[] = {{"--sauce"}, {"--format", "bin"}, {"--format", "ans"}};
// The screens' formats of code page 857 alone.
constexpr Option::Refusal kCodePage857Only[] = {
    {{"--format", "bin"}, N_("--format bin writes code page 857, with no --charset; see: dorvekap --help")},
    {{"--format", "xb"}, N_("--format xb writes code page 857, with no --charset; see: dorvekap --help")},
};
// An XBin holds its font and colours itself.
constexpr Option::Refusal kNoRecordInXbin[] = {
    {{"--format", "xb"}, N_("--format xb has no SAUCE record: it holds its font itself; see: dorvekap --help")},
};
constexpr Option kWriteOptions[] = {
    {.name = "--charset", .type = Type::kCharset, .value = kName,
     .help = N_("writes the text in the charset NAME instead of UTF-8 (code page 857 with --sauce and --format "
                "ans, whose UTF-8 is for a terminal)"),
     .byDefault = "UTF-8", .refusals = kCodePage857Only},
    {.name = "--sauce", .type = Type::kFlag, .value = "",
     .help = N_("ends the text with Ctrl+Z and a SAUCE record, for the text-art tools"), .refusals = kNoRecordInXbin},
    {.name = "--format", .type = Type::kChoice, .value = kFormat,
     .help = N_("text, the default; bin: the screens as their character and attribute bytes, with a SAUCE record "
                "(PROGRAM.BIN); ans: the screens in their colours as ANSI art (PROGRAM.ANS); xb: an XBin of the "
                "screens with the font and the colours inside (PROGRAM.XB)"),
     .words = kFormats, .byDefault = "text"},
    {.name = "--cell", .type = Type::kNumber, .value = kNumber,
     .help = N_("the record's letter spacing: cells 8 or 9 dots wide"),
     .min = 8, .max = 9, .byDefault = "9", .tellsDefault = true, .needs = kSauceRecord},
    {.name = "--title", .type = Type::kText, .value = kText,
     .help = N_("the record's title (the program's name unless told)"), .needs = kSauceRecord},
    {.name = "--author", .type = Type::kText, .value = kText, .help = N_("the record's author"), .needs = kSauceRecord},
    {.name = "--group", .type = Type::kText, .value = kText, .help = N_("the record's group"), .needs = kSauceRecord},
};
constexpr Option kDosboxOptions[] = {
    {.name = "--dosbox", .type = Type::kPath, .value = kPath, .help = N_("the DOSBox to run, a path or a name on PATH"),
     .byDefault = "dosbox", .tellsDefault = true},
};
// The cell width of what /P and /H draw, with its help.
constexpr Option DrawnCell(const char* help) {
  return {.name = "--cell", .type = Type::kNumber, .value = kNumber, .help = help, .min = 8, .max = 9,
          .byDefault = "8"};
}
constexpr Option kPictureOptions[] = {
    {.name = "--page", .type = Type::kNumber, .value = kNumber, .help = N_("draws page N alone (1 to 4)"),
     .min = 1, .max = 4},
    DrawnCell(N_("draws cells N dots wide: 8, or 9 as a VGA does (720 x 400)")),
};
// /H IN [OUT], or with --gallery OUT every operand a program of the page.
constexpr Option kWebPageOptions[] = {
    DrawnCell(N_("draws cells N dots wide, as /P does")),
    {.name = "--gallery", .type = Type::kPath, .value = kPage,
     .help = N_("writes one page PAGE.html that holds every program named, to choose from a list"),
     .most = SIZE_MAX},
};

// /U reads the charset that the text's SAUCE record names, else the
// locale's, unless --charset names another. A text from standard input has
// no name for the program.
Outcome FromText(const Invocation& in) {
  const shell::Arguments& a = in.arguments;
  if (a.Operand(0) == comout::kStandardStream && a.operands.size() < 2) {
    return Outcome::Failed(shell::UsageError(N_("a text from standard input needs a name for the program: "
                                                "dorvekap /U - PROGRAM; see: dorvekap --help")));
  }
  return comout::ConvertUnicodeText(in.host.files(), {a.Operand(0), a.Operand(1), std::string(a.Text("--charset"))},
                                    in.credit);
}

// /X writes the pages as text, UTF-8 unless --charset names another, or
// code page 857 with --sauce; or the screens as binary text (--format bin),
// which always has a SAUCE record, as ANSI art (--format ans), which has
// one in code page 857 and none in UTF-8, for a terminal, or as an XBin
// (--format xb), which needs none. The rows hold the rules but the one of
// ANSI art, whose record goes with its charset.
Outcome ToText(const Invocation& in) {
  const shell::Arguments& a = in.arguments;
  const std::string_view format = a.Text("--format");
  const bool text = format == "text";
  const std::string charset(a.Has("--charset") || (text && !a.Has("--sauce")) ? a.Text("--charset") : "CP857");
  if (format == "ans" && host::IsUtf8(charset)) {
    // The options that ask for a record, or fill it.
    for (const Option& option : kWriteOptions) {
      const bool asks = std::string_view(option.name) == "--sauce" || option.needs.data() == std::begin(kSauceRecord);
      if (asks && a.Has(option.name)) {
        return Outcome::Failed(shell::UsageError(
            N_("--format ans in UTF-8, for a terminal, has no SAUCE record for %s; see: dorvekap --help"),
            {shell::Argument::Text(option.name)}));
      }
    }
  } else if (format == "ans" && comout::SauceFont(charset) != comout::kCp857SauceFont) {
    return Outcome::Failed(shell::UsageError(
        N_("--format ans writes code page 857, or UTF-8 for a terminal, not %s; see: dorvekap --help"),
        {shell::Argument::Quoted(charset)}));
  }
  const bool sauce = a.Has("--sauce") || format == "bin" || (format == "ans" && !host::IsUtf8(charset));
  comout::TextCommand command{a.Operand(0), a.Operand(1), charset};
  if (sauce) {
    shell::Result<std::string> date = comout::SauceDate(std::getenv("SOURCE_DATE_EPOCH"), in.pc.dos());
    if (!date.ok()) return Outcome::Failed(std::move(date.failure()));
    command.sauce = comout::SauceRequest{
        a.Has("--title") ? std::optional<std::string>(a.Text("--title")) : std::nullopt, std::string(a.Text("--author")),
        std::string(a.Text("--group")), std::move(date.value()), a.Number("--cell")};
  }
  if (format == "bin") return picture::WriteBinaryText(in.host.files(), command);
  if (format == "ans") return picture::WriteAnsiText(in.host.files(), command);
  if (format == "xb") return picture::WriteXbin(in.host.files(), command, picture::kFontPath);
  return comout::ExtractUnicodeText(in.host.files(), command);
}

Outcome Dosbox(const Invocation& in) {
  return preview::RunInDosbox(in.host.files(), in.arguments.Operand(0), std::string(in.arguments.Text("--dosbox")));
}

// RunMode prepares no screen for a Linux command, so the host goes along for the preview to open
// the terminal itself.
Outcome Preview(const Invocation& in) { return preview::PreviewProgram(in.pc, in.host, in.arguments.Operand(0)); }

// What /P and /H draw: IN [OUT], the page (all four without --page) and
// the cell width.
picture::DrawingRequest Drawing(const shell::Arguments& a) {
  return {a.Operand(0), a.Operand(1), a.Number("--page"), a.Number("--cell")};
}

Outcome Picture(const Invocation& in) {
  return picture::WritePicture(in.host.files(), Drawing(in.arguments), picture::kFontPath);
}

Outcome WebPage(const Invocation& in) {
  const shell::Arguments& a = in.arguments;
  const picture::DrawingRequest request = Drawing(a);
  if (a.Has("--gallery")) {
    return picture::WriteGallery(in.host.files(), {std::string(a.Text("--gallery")), a.operands, request.cellWidth},
                                 picture::kFontPath);
  }
  return picture::WriteWebPage(in.host.files(), request, picture::kFontPath);
}

// Draws nothing itself: the outcome's kind makes the end of the run show the summary.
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
    shell::Result<OpenedProgram> opened = OpenProgram(in.host.files(), arguments.front());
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
    // TRANSLATORS: a command in --help, after "dorvekap": the words in
    // capitals name what is given, the rest is typed as it stands.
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
     kWebPageOptions, 1, 2, "com", WebPage},
    {{"/V", "V"}, {}, Kind::kDosProgram, N_("/V"), N_("checks the program's own executable for a file virus"), {}, 0, 0,
     "", SelfCheck},
    {{"/?", "?"}, {}, Kind::kDosProgram, N_("'/?'"), N_("shows the command summary"), {}, 0, 0, "", Summary},
    {{}, {"-h", "--help"}, Kind::kAnswer, N_("-h, --help"), N_("shows this help"), {}, 0, 0, "", Help},
    {{}, {"--version"}, Kind::kAnswer, N_("--version"), N_("shows the name and the version"), {}, 0, 0, "", Version},
};

// Unused slots in a row are empty strings, so an empty word has to match nothing; else a run
// without arguments would match the first row with a free slot.
bool Holds(const std::array<std::string_view, 2>& words, std::string_view word) {
  return !word.empty() && std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

std::span<const Mode> Modes() { return kModes; }

// The pointer given leads into kModes, which lives as long as the program, so the caller never
// frees it.
shell::Result<const Mode*> SelectMode(const shell::ArgList& args, std::span<const std::string> arguments) {
  const std::string_view first = arguments.empty() ? std::string_view{} : arguments.front();
  for (const Mode& mode : kModes) {
    // Words are compared exactly, case included: "-h" gives the help, while "-H" matches no row
    // and ends at the interactive mode.
    if (Holds(mode.words, first)) return &mode;
  }
  if (first.starts_with("--")) {
    // A prefix of a long word, as getopt_long takes it.
    std::vector<std::string_view> names;
    // Runs parallel to names: the index FindName gives for a word is also that of its mode. With
    // "--help" at 0 and "--version" at 1, "--ver" gives 1.
    std::vector<const Mode*> named;
    for (const Mode& mode : kModes) {
      for (const std::string_view word : mode.words) {
        // Leaves out "-h" and the empty slots, which have no long form to shorten.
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
    // args(1) is in upper case, so "/c" finds "/C"; the whole argument must match, so "/CX" does
    // not.
    if (Holds(mode.switches, args(1))) return &mode;
  }
  // The result is dereferenced without a test, which holds only while the table keeps its row
  // without switches and words.
  return &*std::find_if(std::begin(kModes), std::end(kModes), [](const Mode& mode) {
    return mode.switches[0].empty() && mode.words[0].empty();
  });
}

}  // namespace app

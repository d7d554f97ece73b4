#include "app/modes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <variant>

#include "app/display_gate.h"
#include "app/help.h"
#include "app/open_program.h"
#include "comout/convert.h"
#include "comout/unicode_text.h"
#include "picture/binary_text.h"
#include "picture/font.h"
#include "picture/picture_command.h"
#include "picture/web_page.h"
#include "platform/cp857.h"
#include "platform/host_text.h"
#include "preview/dosbox.h"
#include "preview/preview.h"
#include "shell/arguments.h"
#include "viruscheck/self_check.h"

namespace app {

namespace {

using shell::MessageForm;
using shell::Outcome;

constexpr std::string_view kPreviewUsage = "Komut:  DORVEKAP /G Program.COM";

Outcome SelfCheck(const Invocation& in) {
  return viruscheck::SelfCheck(in.console, in.pc.dos(), in.credit, viruscheck::HeaderReference());
}

Outcome Convert(const Invocation& in) { return comout::ConvertTextFile(in.console, in.pc.dos(), in.args, in.credit); }

// Reads a Linux command's arguments with the command's options and at most
// maxOperands operands, and runs it on them; a usage error ends it first.
template <typename Run>
Outcome WithArguments(const Invocation& in, std::span<const shell::OptionSpec> options, std::size_t maxOperands,
                      Run run) {
  auto read = shell::ReadArguments(in.operands, options, maxOperands);
  if (const std::string* usage = std::get_if<std::string>(&read)) {
    return Outcome::With(Outcome::Kind::kUsage, {MessageForm::kLine, *usage}).Plain();
  }
  return run(std::get<shell::Arguments>(read)).Plain();
}

bool IsCellWidth(std::string_view value) { return value == "8" || value == "9"; }
bool IsFormat(std::string_view value) { return value == "text" || value == "bin"; }
bool AnyValue(std::string_view) { return true; }
bool NotEmpty(std::string_view value) { return !value.empty(); }

constexpr shell::OptionSpec kTextOptions[] = {{"--charset", platform::KnownCharset}};
constexpr shell::OptionSpec kExtractOptions[] = {
    {"--charset", platform::KnownCharset}, {"--format", IsFormat},  {"--sauce", nullptr}, {"--cell", IsCellWidth},
    {"--title", AnyValue},                 {"--author", AnyValue},  {"--group", AnyValue},
};
// The options that fill a SAUCE record, and so need one.
constexpr std::string_view kSauceOptions[] = {"--cell", "--title", "--author", "--group"};

Outcome UsageError(std::string line) { return Outcome::With(Outcome::Kind::kUsage, {MessageForm::kLine, line}); }

// /U reads the locale's charset, /X writes UTF-8, unless --charset names
// another.
Outcome FromText(const Invocation& in) {
  return WithArguments(in, kTextOptions, 2, [&](const shell::Arguments& a) {
    const std::string charset(a.Value("--charset", platform::LocaleCharset()));
    return comout::ConvertUnicodeText(in.pc.dos(), {a.Operand(0), a.Operand(1), charset}, in.credit);
  });
}

// /X writes the pages as text, UTF-8 unless --charset names another, or
// code page 857 with --sauce; or the screens as binary text (--format bin),
// which always has a SAUCE record.
Outcome ToText(const Invocation& in) {
  return WithArguments(in, kExtractOptions, 2, [&](const shell::Arguments& a) {
    const bool binary = a.Value("--format") == "bin";
    const bool sauce = binary || a.Given("--sauce");
    for (const std::string_view option : kSauceOptions) {
      if (!sauce && a.Given(option)) return UsageError(std::string(option) + " goes with --sauce or --format bin");
    }
    if (binary && a.Given("--charset")) return UsageError("--format bin writes code page 857: no --charset");
    comout::TextCommand command{a.Operand(0), a.Operand(1), std::string(a.Value("--charset", sauce ? "CP857" : "UTF-8"))};
    if (sauce) {
      auto date = comout::SauceDate(std::getenv("SOURCE_DATE_EPOCH"), in.pc.dos());
      if (shell::Message* bad = std::get_if<shell::Message>(&date)) return UsageError(bad->text);
      command.sauce = comout::SauceRequest{
          a.Given("--title") ? std::optional<std::string>(a.Value("--title")) : std::nullopt,
          std::string(a.Value("--author")), std::string(a.Value("--group")), std::get<std::string>(date),
          a.Value("--cell", "9")[0] - '0'};
    }
    if (binary) return picture::WriteBinaryText(in.pc.dos(), command);
    return comout::ExtractUnicodeText(in.pc.dos(), command);
  });
}

constexpr shell::OptionSpec kDosboxOptions[] = {{"--dosbox", NotEmpty}};

Outcome Dosbox(const Invocation& in) {
  return WithArguments(in, kDosboxOptions, 1, [&](const shell::Arguments& a) {
    return preview::RunInDosbox(in.pc.dos(), a.Operand(0), std::string(a.Value("--dosbox", "dosbox")));
  });
}

Outcome Preview(const Invocation& in) {
  return WithArguments(in, {}, 1, [&](const shell::Arguments& a) {
    // The path as the shell passed it: any case, blanks kept.
    if (a.operands.empty()) return Outcome::With(Outcome::Kind::kUsage, {MessageForm::kRefusal, kPreviewUsage});
    return preview::PreviewProgram(in.pc, a.Operand(0));
  });
}

bool IsPage(std::string_view value) { return value.size() == 1 && value[0] >= '1' && value[0] <= '4'; }

constexpr shell::OptionSpec kPictureOptions[] = {{"--page", IsPage}, {"--cell", IsCellWidth}};
constexpr shell::OptionSpec kWebPageOptions[] = {{"--cell", IsCellWidth}};

// What /P and /H draw: IN [OUT], the page (all four without --page) and
// the cell width.
picture::DrawingRequest Drawing(const shell::Arguments& a) {
  return {a.Operand(0), a.Operand(1), a.Value("--page", "0")[0] - '0', a.Value("--cell", "8")[0] - '0'};
}

Outcome Picture(const Invocation& in) {
  return WithArguments(in, kPictureOptions, 2, [&](const shell::Arguments& a) {
    return picture::WritePicture(in.pc.dos(), Drawing(a), picture::kFontPath);
  });
}

Outcome WebPage(const Invocation& in) {
  return WithArguments(in, kWebPageOptions, 2, [&](const shell::Arguments& a) {
    return picture::WriteWebPage(in.pc.dos(), Drawing(a), picture::kFontPath);
  });
}

Outcome Summary(const Invocation&) { return Outcome::Summary(); }

Outcome Help(const Invocation&) { return Outcome::With(Outcome::Kind::kText, {MessageForm::kLine, HelpText()}); }

Outcome Version(const Invocation&) {
  return Outcome::With(Outcome::Kind::kText, {MessageForm::kLine, VersionText()});
}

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
  if (in.pc.arguments.size() == 1 && NamesAProgram(in.pc.arguments.front())) {
    OpenedProgram opened = OpenProgram(in.pc.dos(), in.pc.arguments.front());
    if (opened.failure) return Outcome::Failed(std::move(*opened.failure)).Plain();
    in.pages = opened.pages;
    for (int i = 1; i <= comout::kLinesPerPage; ++i) in.workPage.Line(i) = in.pages.Page(1).Line(i);
    directory = std::move(opened.directory);
    name = std::move(opened.name);
  }
  return DisplayGate(in.pc, in.console, in.pages, in.workPage, in.credit, std::move(directory), std::move(name));
}

constexpr Mode kModes[] = {
    {{}, {}, "[PROGRAM.COM]", "dört sayfalık düzenleyiciyi açar, boş ya da yapılmış\nbir programın sayfalarıyla"_cp,
     Interactive},
    {{"/C", "C"}, {}, "/C METİN [PROGRAM]"_cp,
     "DOS metin dosyasını (CP857, CR LF) programa çevirir;\nadlar DOS adlarıdır (noktadan önce en çok 8 karakter)"_cp,
     Convert},
    {{"/U", "U"}, {}, "/U METİN [PROGRAM]"_cp,
     "bu sistemin metin dosyasını (UTF-8, LF) programa çevirir;\n--charset AD başka bir karakter kümesinden "
     "okur\n(CP1254, ISO-8859-9, CP437, CP850, UTF-16, iconv'un bildiği her ad)"_cp,
     FromText},
    {{"/X", "X"}, {}, "/X PROGRAM [METİN]"_cp,
     "programın sayfalarını UTF-8 metne geri çevirir;\n--charset AD başka bir karakter kümesine yazar;\n"
     "--sauce sona SAUCE kaydı ekler (CP857 ya da\n--charset'in DOS kod sayfası; --title, --author,\n"
     "--group, --cell 8|9); --format bin ekranları\nkarakter ve renk baytlarıyla yazar (PROGRAM.BIN)"_cp,
     ToText},
    {{"/G", "G"}, {}, "/G PROGRAM", "programı terminalde bir PC'deki gibi gösterir"_cp, Preview},
    {{"/D", "D"}, {}, "/D PROGRAM",
     "programı DOSBox'ta Türkçe klavye ve kod sayfası\n857 ile çalıştırır; --dosbox YOL başka DOSBox"_cp,
     Dosbox},
    {{"/P", "P"}, {}, "/P PROGRAM [RESİM]"_cp,
     "programın sayfalarını bir PC'deki gibi PNG resmine çizer;\n--page N (1-4) yalnız N. sayfayı; yazı tipi "
     "console-data'dan;\n--cell 9 VGA'nın 9 noktalık hücreleriyle (720 x 400)"_cp,
     Picture},
    {{"/H", "H"}, {}, "/H PROGRAM [SAYFA]",
     "programı bir PC'deki gibi gösteren, kendi başına açılan\nbir web sayfası (SAYFA.html) yazar; --cell 9 "
     "/P'deki gibi"_cp,
     WebPage},
    {{"/V", "V"}, {}, "/V", "programın kendi dosyasını virüse karşı denetler"_cp, SelfCheck},
    {{"/?", "?"}, {}, "'/?'", "komut özetini gösterir"_cp, Summary},
    {{}, {"-h", "--help"}, "-h, --help", "bu yardımı gösterir"_cp, Help},
    {{}, {"--version"}, "--version", "adı ve sürümü gösterir"_cp, Version},
};

bool Holds(const std::array<std::string_view, 2>& words, std::string_view word) {
  return !word.empty() && std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

std::span<const Mode> Modes() { return kModes; }

const Mode* SelectMode(const shell::ArgList& args, std::span<const std::string> arguments) {
  const std::string_view first = arguments.empty() ? std::string_view{} : arguments.front();
  for (const Mode& mode : kModes) {
    if (Holds(mode.options, first)) return &mode;
  }
  if (first.starts_with("--")) return nullptr;
  for (const Mode& mode : kModes) {
    if (Holds(mode.switches, args(1))) return &mode;
  }
  return &*std::find_if(std::begin(kModes), std::end(kModes), [](const Mode& mode) {
    return mode.switches[0].empty() && mode.options[0].empty();
  });
}

}  // namespace app

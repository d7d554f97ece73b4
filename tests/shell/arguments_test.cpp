#include "shell/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/host_text.h"

namespace shell {
namespace {

bool IsDigit(std::string_view v) { return v.size() == 1 && v[0] >= '0' && v[0] <= '9'; }
bool Anything(std::string_view) { return true; }

constexpr OptionSpec kOptions[] = {{"--page", IsDigit}, {"--name", Anything}};
const std::string kHelp = " (yardım için: dorvekap --help)";

TEST(ReadArguments, TakesOptionsAnywhereInBothFormsUntilDoubleDash) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> operands;
    std::string page;  // the value that counts, "" for none
    std::string name;
  } cases[] = {
      {{}, {}, "", ""},
      {{"a", "b"}, {"a", "b"}, "", ""},
      {{"--page", "3", "a"}, {"a"}, "3", ""},
      {{"a", "--page=4", "b"}, {"a", "b"}, "4", ""},
      {{"--page", "1", "a", "--page", "2"}, {"a"}, "2", ""},
      {{"--name", "--page", "a"}, {"a"}, "", "--page"},  // a value may look like an option
      {{"--name=", "a"}, {"a"}, "", ""},
      {{"--name=x=y"}, {}, "", "x=y"},
      {{"--", "--page", "-x"}, {"--page", "-x"}, "", ""},
      {{"a", "--", "--"}, {"a", "--"}, "", ""},
      {{"-"}, {"-"}, "", ""},  // a lone dash is an operand
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    const auto read = ReadArguments(c.args, kOptions, 2);
    ASSERT_TRUE(std::holds_alternative<Arguments>(read)) << std::get<std::string>(read);
    const Arguments& a = std::get<Arguments>(read);
    EXPECT_EQ(a.operands, c.operands);
    EXPECT_EQ(a.Value("--page"), c.page);
    EXPECT_EQ(a.Value("--name"), c.name);
    EXPECT_EQ(a.Operand(2), "");
  }
}

TEST(ReadArguments, RefusesWhatTheCommandDoesNotTakeInOneLine) {
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"--pages", "1"}, "Bilinmeyen seçenek: --pages" + kHelp},
      {{"--pag=1"}, "Bilinmeyen seçenek: --pag" + kHelp},
      {{"-p", "1"}, "Bilinmeyen seçenek: -p" + kHelp},
      {{"a", "-n.txt"}, "Bilinmeyen seçenek: -n.txt" + kHelp},
      {{"a", "--page"}, "Seçeneğin değeri eksik: --page" + kHelp},
      {{"--page", "x"}, "Seçeneğin değeri geçersiz: --page x" + kHelp},
      {{"--page=12"}, "Seçeneğin değeri geçersiz: --page 12" + kHelp},
      {{"a", "b", "c"}, "Fazla argüman: c" + kHelp},
      {{"a", "b", "--", "c"}, "Fazla argüman: c" + kHelp},
      {{"a", ""}, "Empty file name: ''" + kHelp},
      {{"--", ""}, "Empty file name: ''" + kHelp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto read = ReadArguments(c.args, kOptions, 2);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    // The line is CP857, as every text of the program.
    EXPECT_EQ(std::get<std::string>(read), platform::CharsetToCp857(c.line, "UTF-8"));
  }
}

}  // namespace
}  // namespace shell

// /V run by the built executable and by altered copies of it, each checking
// itself: the fingerprint must be the one the build recorded, and the
// program must not carry the signatures it looks for.
#include <elf.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/binary_run.h"
#include "viruscheck_fixture.h"

namespace viruscheck {
namespace {

using namespace viruscheck::testing;

const fs::path kBuilt = DORVEKAP_BINARY;

// The last screen of `program /V` started in dir, as the program writes it
// when its output is not a terminal; the run ends with `status` (0 clean, 3
// changed, 4 a signature found), and a finding goes to standard error too.
std::string SelfCheckOf(const fs::path& program, const fs::path& dir, int status = 0) {
  const support::Ended run = support::RunBinary({.args = {"/V"}, .dir = dir, .program = program});
  EXPECT_EQ(run.status, status) << program;
  const char* finding = status == 3   ? "Program dosyası değişmiş; bilinen bir virüs izi bulunamadı, bir Anti-VİRÜS "
                                        "programıyla taratın!\n"
                        : status == 4 ? "Program dosyasında virüs bulundu: *MUMCU*\n"
                                      : "";
  EXPECT_EQ(run.err, finding);
  return run.out;
}

// Writes file as an executable program into dir.
fs::path PlaceProgram(const fs::path& dir, const Bytes& file) {
  const fs::path program = dir / "dorvekap";
  WriteFile(program, file);
  fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
  return program;
}

// The 0-based file offset and the size of the code of the function with
// the given symbol, from the file's symbol table; {0, 0} when it has none.
std::pair<std::size_t, std::size_t> FunctionCode(const Bytes& file, std::string_view symbol) {
  const auto read = [&file](std::size_t at, auto& value) {
    if (at + sizeof value <= file.size()) std::memcpy(&value, file.data() + at, sizeof value);
  };
  Elf64_Ehdr header{};
  read(0, header);
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  for (std::size_t i = 0; i < sections.size(); ++i) read(header.e_shoff + i * header.e_shentsize, sections[i]);
  for (const Elf64_Shdr& table : sections) {
    if (table.sh_type != SHT_SYMTAB || table.sh_link >= sections.size()) continue;
    const Elf64_Shdr& names = sections[table.sh_link];
    for (std::size_t at = table.sh_offset; at + sizeof(Elf64_Sym) <= table.sh_offset + table.sh_size;
         at += sizeof(Elf64_Sym)) {
      Elf64_Sym entry{};
      read(at, entry);
      const std::size_t name = names.sh_offset + entry.st_name;
      if (ELF64_ST_TYPE(entry.st_info) != STT_FUNC || entry.st_shndx >= sections.size() ||
          name + symbol.size() >= file.size() || std::memcmp(file.data() + name, symbol.data(), symbol.size()) != 0 ||
          file[name + symbol.size()] != 0) {
        continue;
      }
      const Elf64_Shdr& code = sections[entry.st_shndx];
      return {code.sh_offset + (entry.st_value - code.sh_addr), entry.st_size};
    }
  }
  return {0, 0};
}

// The middle of the code of editor::TitleScreen, which /V never runs: a
// change there cannot make the copy fail before it has checked itself.
std::size_t UnusedCodeOffset(const Bytes& file) {
  const auto [offset, size] = FunctionCode(file, "_ZN6editor11TitleScreenERNS_7SessionE");
  EXPECT_GE(size, 64u) << "no code for the title screen in " << kBuilt;
  return offset + size / 2;
}

TEST(BuiltProgram, IsCleanWhereverItIsStarted) {
  const TempDir elsewhere;
  const TempDir beside;
  Bytes changed = ReadFile(kBuilt);
  changed[0] ^= 0x01;
  PlaceProgram(beside.path(), changed);  // a changed file of its name in the current directory
  for (const fs::path& dir : {kBuilt.parent_path(), elsewhere.path(), beside.path()}) {
    EXPECT_EQ(SelfCheckOf(kBuilt, dir), AsPlainText(Fixture("all_clear.txt"))) << dir;
  }
}

TEST(BuiltProgram, ACopyRunAsItselfFindsAnyChange) {
  const Bytes built = ReadFile(kBuilt);
  ASSERT_GT(built.size(), 200000u) << kBuilt;
  const std::size_t slot = SlotOffset(built);
  ASSERT_NE(slot, std::string_view::npos) << "no fingerprint slot in " << kBuilt;
  const std::size_t code = UnusedCodeOffset(built);
  const struct {
    const char* what;
    void (*change)(Bytes& file, std::size_t slot, std::size_t code);
    const char* screen;
  } cases[] = {
      {"an unchanged copy", [](Bytes&, std::size_t, std::size_t) {}, "all_clear.txt"},
      // The ELF identification's last padding byte, which nothing reads.
      {"a byte of the header", [](Bytes& f, std::size_t, std::size_t) { f[15] ^= 0x80; }, "no_signature.txt"},
      {"a byte of code", [](Bytes& f, std::size_t, std::size_t at) { f[at] ^= 0x01; }, "no_signature.txt"},
      {"the last byte", [](Bytes& f, std::size_t, std::size_t) { f.back() ^= 0x80; }, "no_signature.txt"},
      {"bytes added", [](Bytes& f, std::size_t, std::size_t) { f.insert(f.end(), 100, 0x55); }, "no_signature.txt"},
      {"the last byte removed", [](Bytes& f, std::size_t, std::size_t) { f.pop_back(); }, "no_signature.txt"},
      {"another fingerprint recorded",
       [](Bytes& f, std::size_t at, std::size_t) { f[at] = f[at] == '0' ? '1' : '0'; }, "no_signature.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = built;
    c.change(file, slot, code);
    const TempDir dir;
    const fs::path copy = PlaceProgram(dir.path(), file);
    // A changed copy finds none of the six: the program does not hold them.
    const int status = std::string(c.screen) == "all_clear.txt" ? 0 : 3;
    EXPECT_EQ(SelfCheckOf(copy, dir.path(), status), AsPlainText(Fixture(c.screen)));
  }
}

TEST(BuiltProgram, ACopyWithAPlantedSignatureReportsIt) {
  Bytes file = ReadFile(kBuilt);
  const std::size_t at = UnusedCodeOffset(file);
  Plant(file, at, kViruses[5]);
  const TempDir dir;
  const fs::path copy = PlaceProgram(dir.path(), file);
  const TempDir elsewhere;
  const std::string screen = SelfCheckOf(copy, elsewhere.path(), 4);
  const std::string expected =
      "Araştırılan virüs: *MUMCU*        -->  BULUNDU!  RelatifSektör: " + std::to_string((at + 1) / 512) + "\n";
  ASSERT_GE(screen.size(), expected.size()) << screen;
  EXPECT_EQ(screen.substr(screen.size() - expected.size()), expected) << screen;
  EXPECT_NE(screen.find("*DARK AVENGER* -->  Bulunamadı."), std::string::npos) << screen;
}

// Installing copies the program and may strip it; the installed file must
// be clean all the same, wherever the installation puts it, and find its
// Turkish catalogue there. The bash completion goes where bash-completion
// looks for the command's.
TEST(InstalledProgram, IsCleanAfterAStrippedInstall) {
  const struct {
    const char* what;
    const char* destdir;  // "" for none
    const char* prefix;   // relative to the scratch directory, or absolute
  } cases[] = {
      {"under a prefix", "", "local"},
      {"under DESTDIR, as a package is made", "stage", "/usr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir root;
    const bool staged = *c.destdir != '\0';
    const fs::path destdir = root.path() / c.destdir;
    const fs::path prefix = staged ? fs::path(c.prefix) : root.path() / c.prefix;
    const fs::path log = root.path() / "install.log";
    const std::string command = (staged ? "DESTDIR='" + destdir.string() + "' " : std::string()) + "'" +
                                DORVEKAP_CMAKE + "' --install '" + DORVEKAP_BUILD_DIR + "' --strip --prefix '" +
                                prefix.string() + "' > '" + log.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << support::ReadFile(log);
    const fs::path installed = (staged ? destdir / prefix.relative_path() : prefix) / "bin" / "dorvekap";
    ASSERT_LT(fs::file_size(installed), fs::file_size(kBuilt)) << installed << " is not stripped";
    EXPECT_EQ(SelfCheckOf(installed, root.path()), AsPlainText(Fixture("all_clear.txt")));
    const support::Ended turkish = support::RunBinary({.args = {"/U", "missing.txt"},
                                                       .dir = root.path(),
                                                       .env = {{"LANGUAGE", "tr"}},
                                                       .program = installed});
    EXPECT_EQ(turkish.err, "dorvekap: 'missing.txt' okunamıyor: Böyle bir dosya ya da dizin yok (2)\n");
    const fs::path completion =
        (staged ? destdir / prefix.relative_path() : prefix) / "share/bash-completion/completions/dorvekap";
    EXPECT_NE(support::ReadFile(completion).find("complete -o filenames -F _dorvekap dorvekap"), std::string::npos)
        << completion;
  }
}

}  // namespace
}  // namespace viruscheck

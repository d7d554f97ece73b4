/*
 * Compares the fingerprint of the program's file with a stored one and reports the result on the
 * screen. SelfCheck opens the file, loads the hash library, draws the head of the report and
 * computes the digits. Equal digits end the check; different ones raise the alarm and hand over to
 * SignatureScan, whose outcome becomes the result.
 */
#include "viruscheck/self_check.h"

#include "host/libraries.h"
#include "pc/cp857.h"
#include "shell/byte_file.h"
#include "shell/credit.h"
#include "viruscheck/fingerprint.h"
#include "viruscheck/messages.h"
#include "viruscheck/signature_scan.h"

namespace viruscheck {

namespace {

// The head of the report: the screen cleared, then credit, rule and the
// first message, built upward from row 24 while row 25 stays blank.
void ShowReportHead(shell::Console& console, std::string_view credit) {
  constexpr std::string_view kIndent = shell::kRepeated<18, ' '>;
  constexpr std::string_view kRule = shell::kRepeated<80, '\xC4'>;
  console.SetColors(shell::style::kPlain);
  console.Clear();
  console.Locate(25, 1);
  console.SetColors(shell::style::kCredit);
  console.PrintLine();
  console.Print(kIndent);
  console.Print(shell::kProductName);
  console.Print("  (c) ");
  console.PrintLine(credit);
  console.SetColors(shell::style::kPlain);
  console.PrintLine(kRule);  // fills the row; the line end adds none
  console.PrintLine();
  console.PrintLine("Virüs kontrolü yapılıyor, Bekleyiniz..."_cp);
}

}  // namespace

shell::Outcome SelfCheck(shell::Console& console, host::Files& dos, std::string_view credit,
                         const HeaderDigits& reference) {
  HeaderDigits headerText{};
  {
    // The block ends this file object's life before SignatureScan makes its own for the same
    // executable.
    shell::ByteFile file(dos);
    int error = 0;
    file.OpenProgram(error);
    if (error != 0) {
      return shell::Outcome::Failed(
          {shell::MessageForm::kNotice, "/V komutu,DORVEKAP programının bulunduğu yerde verilmelidir!"_cp, 0});
    }
    // Loaded before the report head is drawn, so that a failure here leaves the screen uncleared.
    const host::Sodium* sodium = host::LoadSodium();
    if (sodium == nullptr) {
      return shell::Outcome::Failed(shell::CannotLoad(host::kSodiumLibrary));
    }
    ShowReportHead(console, credit);
    error = Fingerprint(*sodium, file, headerText);
    // Leaves before the comparison, as the digits are filled in only on success.
    if (error != 0) return CannotRead(error);
  }

  // Place-holder text in the reference holds characters that are no hexadecimal digits, so it
  // always counts as a change.
  if (headerText == reference) {
    console.PrintLine("Program kontrol toplamında bir hata bulunamadı, Virüs YOK!"_cp);
    return shell::Outcome::Screen();
  }
  console.Print("Program kontrol toplamında hata bulundu!.  Muhtemelen virüs bulaşması var"_cp);
  console.SetColors(shell::style::kAlarm);
  console.PrintLine("!");
  console.SetColors(shell::style::kPlain);
  console.Beep();
  console.PrintLine("Şimdi popüler virüsler araştırılacak, Bekleyiniz..."_cp);
  console.PrintLine();
  return SignatureScan(console, dos);
}

}  // namespace viruscheck

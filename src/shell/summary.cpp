/*
 * Paints the closing help screen at fixed rows, the text being Turkish. Each row is placed by its
 * own Locate, so a line's place does not depend on where the print before it left the cursor.
 * Literals with Turkish letters need the _cp suffix, which makes them CP857.
 */
#include "shell/summary.h"

#include "pc/cp857.h"
#include "shell/credit.h"

namespace shell {

void CommandSummary(Console& console, std::string_view credit) {
  // Byte C4 is the horizontal line of CP857; 80 of them span the full width.
  constexpr std::string_view rule = kRepeated<80, '\xC4'>;
  console.SetColors(style::kPlain);
  console.Clear();
  console.Locate(8, 1);
  console.PrintLine(rule);
  console.Locate(9, 1);
  console.Print(kRepeated<18, ' '>);
  console.Print(kProductName);
  console.Print("  (c) ");
  console.PrintLine(credit);
  console.Locate(10, 1);
  console.Print(kRepeated<8, ' '>);
  console.PrintLine("Ekran Atölyesi, DOS metin ekranları için yazılım grubu"_cp);
  console.Locate(11, 1);
  console.Print(rule);
  console.Locate(13, 1);
  console.PrintLine("Komutlar:  ");
  console.Locate(14, 1);
  console.PrintLine("        /C Dosya_Adı[.ext] Com_Adı[.COM]"_cp);
  console.Locate(15, 1);
  console.PrintLine("                              Dosya_Adı dosyası okunup *.COM'a çevrilir."_cp);
  console.Locate(16, 1);
  console.PrintLine("        /V");
  console.Locate(17, 1);
  console.PrintLine("                              Self virüs kontrol prosedürünü çalıştırır."_cp);
  console.Locate(24, 1);
}

}  // namespace shell

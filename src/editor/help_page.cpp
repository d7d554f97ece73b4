#include "editor/help_page.h"

#include <array>
#include <string>

#include "editor/session.h"
#include "pc/cp857.h"
#include "window/WINPUT.h"
#include "window/window_output.h"
#include "window/window_table.h"

namespace editor {

namespace {

using namespace window;

constexpr std::string_view kHelpTitle = " DORVEKA Pro, YARDIM SAYFASI ";

// Printed from row 2 on, the 17 lines end on row 18, the last row of the window; one more line
// needs a taller window.
constexpr std::array<std::string_view, 17> kHelpLines = {
    "Bu program, 4 sayfalık bir yazınızı self çalışabilir hale getirmek  "_cp,
    "için hazırlanmıştır. Program aracılığıyla yazdığınız yazıyı self    "_cp,
    "çalışabilir hale getirmek için öncelikle istenen dosya ismini girin."_cp,
    "Bu adımdan sonra ekrana editör modülü gelecektir. Burada yazınızı   "_cp,
    "yazabilirsiniz. Eğer ikinci sayfaya geçmek istiyorsanız ya ENTER    "_cp,
    "tuşuna sürekli basın, ya da yön tuşlarını kullanın.                 "_cp,
    "Son sayfaya, yani 4. sayfaya gelindiğinde eğer son satırda ENTER'e  "_cp,
    "basarsanız size dosyanın kaydedilip kaydedilmeyeceği sorulacaktır.  "_cp,
    "Olumlu cevap verirseniz, yazdığınız tüm yazılar aynı formatta       "_cp,
    "ve verdiğiniz dosya isminde çalışabilir *.COM dosyası halinde       "_cp,
    "diskete kaydedilecektir.                                            "_cp,
    "Eğer daha önceden hazırladığınız bir yazıyı çevirmek istiyorsanız   "_cp,
    "bu programa girmeden şu komut formunu kullanmalısınız:              "_cp,
    "DORVEKAP/C dosya_adı                                                "_cp,
    "Bu komut ile, dosya_adı olarak tanımladığınız ASCII dosyası okunarak"_cp,
    "aynı isimde *.COM dosyasına çevrilecektir. Ayrıntılı komut formlarına"_cp,
    "bakmak için DORVEKAP/? komutunu kullanın.                           "_cp,
};

// Every one-byte key, and Down.
const EndKeys& HelpEndKeys() {
  static const EndKeys keys = [] {
    std::string anyKeySet;
    for (int b = 0; b < 256; ++b) anyKeySet += static_cast<char>(b);
    return EndKeys(anyKeySet, {pc::scan::kDown});
  }();
  return keys;
}

}  // namespace

Step HelpPage(Session& s) {
  // Rows 4 to 21 hold the 18 rows, columns 5 to 74 the 70 columns.
  const int help = OpenScreenWindow(s, 18, 70, 4, 5, 21, 74);
  // Without its window there is nothing to show or to close.
  if (help == kNoWindow) return Step::kPromptLoop;
  FrameBox(s, help, style::kHelpBox, kHelpTitle);
  WinLocate(s.tk, help, 2, 1);
  for (const std::string_view line : kHelpLines) WinPrintLine(s.tk, help, line);
  WinRefresh(s.tk);
  // Right after "kullanın." on the last line. The field stays empty: every
  // key that could be typed ends the wait, and the key itself is dropped.
  WinLocate(s.tk, help, 18, 42);
  std::string text;
  std::string key;
  WindowInput(s.tk, help, "", HelpEndKeys(), 0, text, key);
  // Closed without a refresh, so the page stays visible until a later step draws the screen.
  WinClose(s.tk, help);
  return Step::kPromptLoop;
}

}  // namespace editor

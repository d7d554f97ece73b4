#include "app/help.h"

#include <algorithm>

#include "app/modes.h"
#include "platform/cp857.h"

namespace app {

namespace {

// Where the descriptions start: after "  dorvekap " and the widest synopsis.
constexpr std::size_t kDescriptionColumn = 31;

constexpr std::string_view kUsage =
    "Kullanım: dorvekap [KOMUT] [DOSYA ...]\n"
    "Dört sayfalık metin ekranlarından, kendi kendini gösteren 8518 baytlık DOS\n"
    ".COM programları yapar.\n"
    "\n"_cp;

constexpr std::string_view kNotes =
    "\n"
    "/U, /X, /G, /D, /P ve /H yolları kabuğun verdiği gibi, her uzunlukta alır.\n"
    "Noktalı verilen çıktı adı olduğu gibi kalır; noktasız olana komutun uzantısı\n"
    "eklenir; verilmezse çıktı girdinin yanına, girdinin ilk noktaya kadarki adıyla\n"
    "yazılır. Böyle yapılan program adı DOS kuralına uyar: noktadan önce en çok 8\n"
    "karakter.\n"
    "Seçenekler her yerde durabilir (--page 2 ya da --page=2); -- seçenekleri\n"
    "bitirir. Başarı yazılan dosyayı adlandıran bir satırdır; hata, standart\n"
    "hataya bir satır (kodlar \"(2)\" biçiminde).\n"
    "\n"
    "Çıkış durumu:\n"
    "  0  istenen yapıldı\n"
    "  1  bir dosya okunamadı ya da yazılamadı, bir ad ya da dosya reddedildi\n"
    "  2  kullanım hatası, ya da etkileşimli kip ya da DOSBox burada çalışamaz\n"
    "  3  /V: program dosyası değişmiş, bilinen bir virüs izi yok\n"
    "  4  /V: bilinen bir virüs izi bulundu\n"
    "/D, DOSBox'ın çıkış durumuyla biter (Esc'ten sonra 0).\n"_cp;

// "  dorvekap SYNOPSIS   description", its further lines under the first.
void AppendEntry(std::string& text, const Mode& mode) {
  std::string line = "  dorvekap ";
  line += mode.synopsis;
  std::string_view description = mode.description;
  for (;;) {
    line.resize(std::max(kDescriptionColumn, line.size() + 1), ' ');
    const std::size_t end = description.find('\n');
    text += line;
    text += description.substr(0, end);
    text += '\n';
    if (end == std::string_view::npos) return;
    description.remove_prefix(end + 1);
    line.clear();
  }
}

}  // namespace

std::string HelpText() {
  std::string text(kUsage);
  for (const Mode& mode : Modes()) AppendEntry(text, mode);
  text += kNotes;
  return text;
}

std::string_view VersionText() { return "dorvekap " DORVEKAP_VERSION "\n"; }

}  // namespace app

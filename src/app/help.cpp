#include "app/help.h"

#include "platform/cp857.h"
#include "platform/host_text.h"

namespace app {

std::string_view HelpText() {
  return "Kullanım: dorvekap [KOMUT] [DOSYA ...]\n"
         "Dört sayfalık metin ekranlarından, kendi kendini gösteren 8518 baytlık DOS\n"
         ".COM programları yapar.\n"
         "\n"
         "  dorvekap                     dört sayfalık düzenleyiciyi açar\n"
         "  dorvekap PROGRAM.COM         yapılmış bir programı düzenleyicide açar\n"
         "  dorvekap /C METİN [PROGRAM]  DOS metin dosyasını (CP857, CR LF) programa çevirir;\n"
         "                               adlar DOS adlarıdır (noktadan önce en çok 8 karakter)\n"
         "  dorvekap /U METİN [PROGRAM]  bu sistemin metin dosyasını (UTF-8, LF) programa çevirir\n"
         "  dorvekap /X PROGRAM [METİN]  programın sayfalarını UTF-8 metne geri çevirir\n"
         "  dorvekap /G PROGRAM          programı terminalde bir PC'deki gibi gösterir\n"
         "  dorvekap /P PROGRAM [RESİM]  programın sayfalarını bir PC'deki gibi PNG resmine çizer;\n"
         "                               --page N (1-4) yalnız N. sayfayı; yazı tipi console-data'dan\n"
         "  dorvekap /H PROGRAM [SAYFA]  programı bir PC'deki gibi gösteren, kendi başına açılan\n"
         "                               bir web sayfası (SAYFA.html) yazar\n"
         "      --cell 8|9               /P ve /H: 8 noktalık hücreler ya da VGA'nın 9 noktalık\n"
         "                               hücreleri (720 x 400)\n"
         "  dorvekap /V                  programın kendi dosyasını virüse karşı denetler\n"
         "  dorvekap '/?'                komut özetini gösterir\n"
         "  dorvekap -h, --help          bu yardımı gösterir\n"
         "  dorvekap --version           adı ve sürümü gösterir\n"
         "\n"
         "/U, /X, /G, /P ve /H yolları kabuğun verdiği gibi alır (büyük-küçük harf, boşluk).\n"
         "\n"
         "Çıkış durumu:\n"
         "  0  istenen yapıldı\n"
         "  1  bir dosya okunamadı ya da yazılamadı, bir ad ya da dosya reddedildi\n"
         "  2  kullanım hatası, ya da etkileşimli kip burada çalışamaz\n"
         "  3  /V: program dosyası değişmiş, bilinen bir virüs izi yok\n"
         "  4  /V: bilinen bir virüs izi bulundu\n"_cp;
}

std::string_view VersionText() { return "dorvekap " DORVEKAP_VERSION "\n"; }

std::string UnknownOption(std::string_view option) {
  constexpr std::string_view kUnknown = "Bilinmeyen seçenek: "_cp;
  constexpr std::string_view kSeeHelp = " (yardım için: dorvekap --help)"_cp;
  return std::string(kUnknown) + platform::LocaleToCp857(option) + std::string(kSeeHelp);
}

}  // namespace app

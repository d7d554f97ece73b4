// The pages /H writes, served over HTTP from the loopback interface to
// headless Chromium: after every key, click, tap and swipe the canvas holds
// exactly the pixels /P draws for the page shown, in both cell widths; the
// browser's shortcuts stay the browser's; the screen fits windows from a
// phone to 4K at whole device pixels; without script the title and the
// text are there; the page asks for nothing but itself and no script
// fails; a gallery shows each of its programs so, as its fragment, its
// list and the history choose them, and loads without shifting; the text
// follows the reader's font size and zoom, and prints page by page. One
// browser serves the whole program, each page gets a tab of its own.
#include <sodium.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chromium.h"
#include "comout/com_image.h"
#include "comout/unicode_text.h"
#include "host/libraries.h"
#include "loopback_server.h"
#include "pc/cp857.h"
#include "picture/font.h"
#include "picture/render.h"
#include "picture/web_page.h"
#include "preview/preview.h"
#include "shell/credit.h"
#include "support/files.h"
#include "support/scripted_dos.h"

namespace picture {
namespace {

using nlohmann::json;

// Run before the page's own script: counts the tones the page starts, in
// window.tonesStarted, and the times it sets a canvas's width or height, in
// window.canvasSizings; notes of the last key whether the page prevented
// its default, in window.lastKey.
constexpr char kWatchPage[] = R"(
  window.canvasSizings = 0;
  for (const side of ['width', 'height']) {
    const property = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, side);
    Object.defineProperty(HTMLCanvasElement.prototype, side, {
      ...property,
      set(value) {
        window.canvasSizings++;
        property.set.call(this, value);
      },
    });
  }
  window.tonesStarted = 0;
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    window.tonesStarted++;
    return start.apply(this, args);
  };
  window.lastKey = null;
  window.addEventListener('keydown', (event) => {
    window.lastKey = {key: event.key, prevented: event.defaultPrevented};
  });
)";

// The page's screen.
constexpr char kScreen[] = "document.getElementById('screen')";

// The size of a canvas and its pixels as RGBA bytes: in base64 (which the
// browser's FileReader writes far faster than a script could), or only
// their SHA-256 digest in hexadecimal.
std::string ReadCanvas(std::string_view canvas, bool digestOnly) {
  return "(async () => {\n  const canvas = " + std::string(canvas) + ";\n  const digestOnly = " +
         (digestOnly ? "true" : "false") + R"(;
  const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  if (digestOnly) {
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', rgba));
    return {width: canvas.width, height: canvas.height,
            sha256: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('')};
  }
  const url = await new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result);
    reader.readAsDataURL(new Blob([rgba]));
  });
  return {width: canvas.width, height: canvas.height, rgba: url.slice(url.indexOf(',') + 1)};
})())";
}

// Where the screen is and what is around it, in CSS pixels.
constexpr char kReadLayout[] = R"((() => {
  const box = document.getElementById('screen').getBoundingClientRect();
  const root = document.documentElement;
  return {left: box.left, top: box.top, width: box.width, height: box.height, ratio: devicePixelRatio,
          clientWidth: root.clientWidth, clientHeight: root.clientHeight, scrollWidth: root.scrollWidth,
          zoom: visualViewport.scale};
})())";

// Resolves once the page has drawn twice, its resize handlers run.
constexpr char kSettle[] =
    "new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(true))))";

// Scrolls to the bottom of the page; gives how far down that is.
constexpr char kScrollDown[] = "scrollTo(0, document.documentElement.scrollHeight), scrollY";

// A window in CSS pixels, of `ratio` device pixels a CSS pixel: a phone's
// or a desktop's.
struct Window {
  int width;
  int height;
  double ratio;
  bool phone;
};

// CDP's modifier bits of a key event.
constexpr int kAlt = 1;
constexpr int kCtrl = 2;

// A key as the browser's input sends it.
struct Key {
  const char* key;
  const char* code;
  int virtualKey;
  const char* text;
  int modifiers = 0;
};
constexpr Key kDown = {"ArrowDown", "ArrowDown", 40, ""};
constexpr Key kUp = {"ArrowUp", "ArrowUp", 38, ""};
constexpr Key kEscape = {"Escape", "Escape", 27, ""};
constexpr Key kLetter = {"a", "KeyA", 65, "a"};
constexpr Key kEnter = {"Enter", "Enter", 13, "\r"};
constexpr Key kSpace = {" ", "Space", 32, " "};
constexpr Key kPageDown = {"PageDown", "PageDown", 34, ""};
constexpr Key kF1 = {"F1", "F1", 112, ""};
constexpr Key kShift = {"Shift", "ShiftLeft", 16, ""};
constexpr Key kCopy = {"c", "KeyC", 67, "", kCtrl};
constexpr Key kFind = {"f", "KeyF", 70, "", kCtrl};
constexpr Key kBack = {"ArrowLeft", "ArrowLeft", 37, "", kAlt};
constexpr Key kReload = {"F5", "F5", 116, ""};
constexpr Key kTab = {"Tab", "Tab", 9, ""};

// The name of the test's program: markup and script look-alikes, which the
// page shows as text.
constexpr char kProgramName[] = "<b>Gösteri<i>&amp;\"'.com";

// Turkish letters and box drawings on every page, a text that looks like
// markup on page 1, and on page 4 blocks where the ring blanks its cells;
// `mark` on page 1 and 2, to tell programs apart.
comout::ComImage TestProgram(std::string_view mark = "") {
  comout::PageSet pages;
  comout::WorkPage page4;
  pages.Page(1).Line(1) = "╔════════════════╗"_cp;
  pages.Page(1).Line(2) = "║ ÇĞİÖŞÜ çğıöşü  ║"_cp;
  pages.Page(1).Line(3) = "╚════════════════╝"_cp;
  pages.Page(1).Line(5) = "</script><b>kalın</b> &amp; \"tırnak\" 'tek'"_cp;
  pages.Page(1).Line(7) = mark;
  pages.Page(2).Line(7) = "  ┌──┬──┐  Ağrı"_cp;
  pages.Page(2).Line(8) = "  │ğ │ş │  Muş"_cp;
  pages.Page(2).Line(9) = "  └──┴──┘"_cp;
  pages.Page(2).Line(23) = mark;
  pages.Page(3).Line(23) = std::string("░▒▓█▄▀■ İstanbul"_cp) + std::string(63, '\xC4');
  for (int line = 9; line <= 15; ++line) page4.Line(line) = std::string(30, ' ') + std::string(20, '\xDB');
  page4.Line(16) = "         ÇIKIŞ"_cp;
  return comout::BuildComImage(pages, page4, shell::BuildCreditText());
}

// The image's pixels in the VGA colours, opaque, as RGBA bytes.
std::string Rgba(const Image& image) {
  std::string rgba;
  rgba.reserve(image.pixels.size() * 4);
  for (const std::uint8_t pixel : image.pixels) {
    const std::uint32_t rgb = pc::kVgaColours[pixel];
    rgba += {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb), '\xFF'};
  }
  return rgba;
}

std::string Sha256(std::string_view bytes) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  std::string hex(digest.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  hex.pop_back();
  return hex;
}

// A screen of the width's cells in black only.
Image Black(int cellWidth) {
  const int width = pc::kScreenCols * cellWidth;
  return {width, kScreenHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * kScreenHeight, 0)};
}

// What the page says over the screen once Escape has ended the program.
constexpr char kEnded[] =
    "Program sona erdi. Yeniden başlatmak için bir tuşa basın ya da ekrana tıklayın veya dokunun.";

// The accessible name the canvas has for page 1 to 4, or for the blank
// screen (0).
std::string ScreenName(int page, const std::string& name = kProgramName) {
  return (page == 0 ? std::string("Boş ekran") : "Sayfa " + std::to_string(page) + " / 4") + ", " + name;
}

// Programs under their names, in the order of a gallery's list.
struct Gallery {
  std::vector<std::string> names;
  std::vector<comout::ComImage> programs;
};

// Three programs told apart by their pages 1 and 2.
Gallery ThreePrograms() {
  return {{kProgramName, "İkinci.com", "Üç ve dört.com"}, {TestProgram(), TestProgram("İKİNCİ"_cp), TestProgram("ÜÇ"_cp)}};
}

class WebPageInChromium : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    profile_ = std::make_unique<support::TempDir>();
    site_ = std::make_unique<support::TempDir>();
    server_ = std::make_unique<browser::LoopbackServer>(site_->path());
    browser_ = std::make_unique<browser::Chromium>(profile_->path());
  }
  static void TearDownTestSuite() {
    // The browser asks for a page's icon a while after the page has loaded,
    // perhaps after its test: by now it has had time for every page's.
    EXPECT_EQ(server_->Requests(), opened_) << "asked for besides the pages";
    browser_.reset();
    server_.reset();
    site_.reset();
    profile_.reset();
  }

  void SetUp() override {
    ASSERT_TRUE(ReadFont(*host::LoadZlib(), kFontPath, font_)) << kFontPath << " (Debian package console-data)";
    ASSERT_TRUE(support::WriteFile(*site_ / kProgramName, comout::Bytes(program_)));
  }

  // The pictures /P draws of the program's four pages.
  std::vector<Image> Pictures(const comout::ComImage& program, int cellWidth) const {
    std::vector<Image> pictures;
    for (int page = 1; page <= comout::kPageCount; ++page) {
      const pc::VideoMemory screen = preview::PageScreen(program, page);
      pictures.push_back(RenderScreens({&screen, 1}, font_, cellWidth));
    }
    return pictures;
  }

  // Writes the page of the test's program with /H, in cells of cellWidth
  // dots, as `name` on the server.
  std::string WritePage(const std::string& name, int cellWidth = kGlyphWidth) {
    support::ScriptedDos disk(site_->path());
    EXPECT_EQ(WriteWebPage(disk, {kProgramName, name, 0, cellWidth}, kFontPath), shell::Outcome::Wrote(name));
    return name;
  }

  // A tab of its own, blank, watched as kWatchPage says; gives its session.
  std::string NewTab() {
    const json target = browser_->Send("Target.createTarget", {{"url", "about:blank"}});
    if (target.is_null()) return "";
    const json attached =
        browser_->Send("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}});
    if (attached.is_null()) return "";
    const std::string session = attached["sessionId"];
    for (const char* domain : {"Page", "Runtime", "Log", "Network"}) {
      browser_->Send(std::string(domain) + ".enable", json::object(), session);
    }
    browser_->Send("Page.addScriptToEvaluateOnNewDocument", {{"source", kWatchPage}}, session);
    return session;
  }

  // Writes the gallery's programs under their names and the gallery of them
  // with /H, in cells of cellWidth dots, as `name` on the server.
  std::string WriteGalleryOf(const std::string& name, const Gallery& gallery, int cellWidth = kGlyphWidth) {
    for (std::size_t i = 0; i < gallery.names.size(); ++i) {
      EXPECT_TRUE(support::WriteFile(*site_ / gallery.names[i], comout::Bytes(gallery.programs[i])));
    }
    support::ScriptedDos disk(site_->path());
    EXPECT_EQ(WriteGallery(disk, {name, gallery.names, cellWidth}, kFontPath), shell::Outcome::Wrote(name));
    return name;
  }

  // A gallery of twenty programs, program1.com to program20.com, as `name`.
  std::string WriteTwentyGallery(const std::string& name) {
    Gallery gallery;
    for (int i = 1; i <= 20; ++i) {
      gallery.names.push_back("program" + std::to_string(i) + ".com");
      gallery.programs.push_back(TestProgram("#" + std::to_string(i)));
    }
    return WriteGalleryOf(name, gallery);
  }

  // Opens the page `name` of the server, with the fragment given, in the
  // tab, and waits until it has loaded.
  void Load(const std::string& session, const std::string& name, const std::string& fragment = "") {
    opened_.push_back("/" + name);
    firstRequest_ = server_->Requests().size();
    browser_->Send("Page.navigate", {{"url", server_->Url(name) + fragment}}, session);
    EXPECT_TRUE(browser_->WaitFor("Page.loadEventFired", session)) << name << " did not load";
  }

  // Opens the page `name` of the server, with the fragment given and its
  // script run or not, in a tab of its own, and waits until it has loaded;
  // gives the tab's session.
  std::string Open(const std::string& name, const std::string& fragment = "", bool scriptDisabled = false) {
    const std::string session = NewTab();
    if (session.empty()) return "";
    if (scriptDisabled) browser_->Send("Emulation.setScriptExecutionDisabled", {{"value", true}}, session);
    Load(session, name, fragment);
    return session;
  }

  // The value of a JavaScript expression in the tab.
  json Evaluate(const std::string& session, const std::string& expression) {
    const json result = browser_->Send(
        "Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}}, session);
    if (result.is_null() || result.contains("exceptionDetails")) {
      ADD_FAILURE() << expression << ": " << result.dump();
      return nullptr;
    }
    return result["result"].value("value", json());
  }

  // Does `change`, which changes the tab's fragment, and gives the fragment
  // once the page has had its hashchange and has drawn since.
  json ChangeFragment(const std::string& session, const std::function<void()>& change) {
    Evaluate(session, "window.fragmentChanged = new Promise((resolve) => "
                      "addEventListener('hashchange', resolve, {once: true})), true");
    change();
    return Evaluate(session, std::string("window.fragmentChanged.then(() => ") + kSettle + ").then(() => location.hash)");
  }

  void Press(const std::string& session, const Key& key) {
    json event = {{"key", key.key},
                  {"code", key.code},
                  {"windowsVirtualKeyCode", key.virtualKey},
                  {"modifiers", key.modifiers}};
    if (*key.text != '\0') event["text"] = key.text;
    event["type"] = "keyDown";
    browser_->Send("Input.dispatchKeyEvent", event, session);
    event["type"] = "keyUp";
    event.erase("text");
    browser_->Send("Input.dispatchKeyEvent", event, session);
  }

  // Gives the tab the window, a phone's as mobile, touch and held as its
  // shape says. Gives once the page has been laid out anew.
  void Resize(const std::string& session, const Window& window) {
    json metrics = {{"width", window.width},
                    {"height", window.height},
                    {"deviceScaleFactor", window.ratio},
                    {"mobile", window.phone}};
    if (window.phone) {
      metrics["screenOrientation"] = window.width < window.height
                                         ? json{{"type", "portraitPrimary"}, {"angle", 0}}
                                         : json{{"type", "landscapePrimary"}, {"angle", 90}};
    }
    browser_->Send("Emulation.setDeviceMetricsOverride", metrics, session);
    browser_->Send("Emulation.setTouchEmulationEnabled", {{"enabled", window.phone}, {"maxTouchPoints", 1}}, session);
    Evaluate(session, kSettle);
  }

  // A click of the mouse's left button at x, y (CSS pixels in the window).
  void Click(const std::string& session, double x, double y) {
    for (const char* type : {"mouseMoved", "mousePressed", "mouseReleased"}) {
      browser_->Send("Input.dispatchMouseEvent",
                     {{"type", type}, {"x", x}, {"y", y}, {"button", "left"}, {"buttons", 1}, {"clickCount", 1}},
                     session);
    }
  }

  // A finger put down at x, y, moved to y + dy in a few steps, and lifted.
  void Touch(const std::string& session, double x, double y, double dy = 0) {
    browser_->Send("Input.dispatchTouchEvent", {{"type", "touchStart"}, {"touchPoints", {{{"x", x}, {"y", y}}}}},
                   session);
    constexpr int kSteps = 4;
    for (int step = 1; dy != 0 && step <= kSteps; ++step) {
      browser_->Send("Input.dispatchTouchEvent",
                     {{"type", "touchMove"}, {"touchPoints", {{{"x", x}, {"y", y + dy * step / kSteps}}}}}, session);
    }
    browser_->Send("Input.dispatchTouchEvent", {{"type", "touchEnd"}, {"touchPoints", json::array()}}, session);
    Evaluate(session, kSettle);
  }

  // Whether the canvas holds the image's pixels in the VGA colours, opaque;
  // compared by their digest, and only when that differs pixel by pixel.
  ::testing::AssertionResult Shows(const std::string& session, const Image& image, std::string_view canvas = kScreen) {
    const std::string expected = Rgba(image);
    const json digest = Evaluate(session, ReadCanvas(canvas, true));
    if (digest.is_null()) return ::testing::AssertionFailure() << "no canvas";
    if (digest["width"] != image.width || digest["height"] != image.height) {
      return ::testing::AssertionFailure() << "the canvas is " << digest["width"] << " x " << digest["height"]
                                           << ", not " << image.width << " x " << image.height;
    }
    if (digest["sha256"] == Sha256(expected)) return ::testing::AssertionSuccess();
    const json value = Evaluate(session, ReadCanvas(canvas, false));
    const std::string base64 = value.value("rgba", "");
    std::string rgba(base64.size(), '\0');
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(rgba.data()), rgba.size(), base64.data(), base64.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
      return ::testing::AssertionFailure() << "the canvas's pixels are no base64";
    }
    rgba.resize(length);
    if (rgba.size() != expected.size()) return ::testing::AssertionFailure() << rgba.size() << " bytes of pixels";
    std::size_t wrong = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < expected.size(); i += 4) {
      if (rgba.compare(i, 4, expected, i, 4) != 0 && wrong++ == 0) first = i / 4;
    }
    return ::testing::AssertionFailure() << wrong << " pixels differ, the first at x " << first % image.width
                                         << ", y " << first / image.width;
  }

  // The screen's role and name as the browser gives them to a screen reader.
  std::string AccessibleName(const std::string& session) {
    const json canvas = browser_->Send(
        "Runtime.evaluate", {{"expression", "document.getElementById('screen')"}}, session);
    if (canvas.is_null()) return "";
    const json tree = browser_->Send(
        "Accessibility.getPartialAXTree", {{"objectId", canvas["result"]["objectId"]}, {"fetchRelatives", false}},
        session);
    if (tree.is_null() || tree["nodes"].empty()) return "";
    const json& node = tree["nodes"][0];
    return node["role"].value("value", "") + ": " + node["name"].value("value", "");
  }

  // Closes the tab; the page asked for nothing but itself, and neither a
  // script nor the console reported an error.
  void Close(const std::string& session) {
    const std::vector<std::string> requests = server_->Requests();
    EXPECT_EQ(std::vector(requests.begin() + static_cast<std::ptrdiff_t>(std::min(firstRequest_, requests.size())),
                          requests.end()),
              std::vector{opened_.back()});
    for (const json& event : browser_->Events("Runtime.exceptionThrown", session)) {
      ADD_FAILURE() << "script error: " << event["params"].dump();
    }
    for (const json& event : browser_->Events("Log.entryAdded", session)) {
      EXPECT_NE(event["params"]["entry"]["level"], "error") << event["params"].dump();
    }
    for (const json& event : browser_->Events("Runtime.consoleAPICalled", session)) {
      EXPECT_NE(event["params"]["type"], "error") << event["params"].dump();
    }
    browser_->Send("Target.detachFromTarget", {{"sessionId", session}});
  }

  inline static std::unique_ptr<support::TempDir> profile_;
  inline static std::unique_ptr<support::TempDir> site_;
  inline static std::unique_ptr<browser::LoopbackServer> server_;
  inline static std::unique_ptr<browser::Chromium> browser_;
  inline static std::vector<std::string> opened_;  // the paths of the pages opened, in order
  comout::ComImage program_ = TestProgram();
  Font font_;
  std::size_t firstRequest_ = 0;  // the server's first request for the page opened last
};

// Down and Up turn the ring of pages, any other key beeps and leaves the
// page (Space and PageDown scroll nothing), a modifier alone does nothing;
// keys held with Ctrl or Alt, the F-keys and Tab are the browser's: no
// tone, their default not prevented. Escape blanks the screen, and the page
// says over it that the program has ended; then any key but Escape and the
// browser's starts it again at page 1, without a tone. The screen's
// accessible name says the page shown; no key sizes the canvas anew.
TEST_F(WebPageInChromium, AfterEveryKeyTheCanvasIsPsPictureOfThePageShown) {
  const struct {
    const Key& key;
    int page;        // 0: the blank screen
    int tones;       // started so far
    bool prevented;  // the key's default
  } steps[] = {
      {kDown, 2, 0, true},     {kDown, 3, 0, true},     {kDown, 4, 0, true},  {kDown, 1, 0, true},
      {kUp, 4, 0, true},       {kUp, 3, 0, true},       {kLetter, 3, 1, true}, {kEnter, 3, 2, true},
      {kSpace, 3, 3, true},    {kPageDown, 3, 4, true}, {kShift, 3, 4, false}, {kCopy, 3, 4, false},
      {kFind, 3, 4, false},    {kBack, 3, 4, false},    {kReload, 3, 4, false}, {kF1, 3, 4, false},
      {kTab, 3, 4, false},     {kUp, 2, 4, true},       {kUp, 1, 4, true},    {kEscape, 0, 4, true},
      {kEscape, 0, 4, false},  {kShift, 0, 4, false},   {kCopy, 0, 4, false}, {kF1, 0, 4, false},
      {kLetter, 1, 4, true},   {kDown, 2, 4, true},     {kEscape, 0, 4, true}, {kUp, 1, 4, true},
      {kUp, 4, 4, true},       {kEscape, 0, 4, true},   {kSpace, 1, 4, true},
  };
  for (const int cellWidth : {kGlyphWidth, kWideCellWidth}) {
    SCOPED_TRACE(std::to_string(cellWidth) + "-dot cells");
    const std::vector<Image> pictures = Pictures(program_, cellWidth);
    const std::string session = Open(WritePage("keys" + std::to_string(cellWidth) + ".html", cellWidth));
    ASSERT_FALSE(session.empty());
    EXPECT_TRUE(Shows(session, pictures[0])) << "at the start";
    EXPECT_EQ(AccessibleName(session), "image: " + ScreenName(1));
    for (const auto& step : steps) {
      SCOPED_TRACE(step.key.key);
      const json scrolled = Evaluate(session, "scrollY");
      Press(session, step.key);
      EXPECT_TRUE(Shows(session, step.page == 0 ? Black(cellWidth) : pictures[static_cast<std::size_t>(step.page - 1)]))
          << "page " << step.page;
      EXPECT_EQ(Evaluate(session, "window.tonesStarted"), step.tones);
      EXPECT_EQ(Evaluate(session, "window.lastKey"), (json{{"key", step.key.key}, {"prevented", step.prevented}}));
      if (step.prevented) {
        EXPECT_EQ(Evaluate(session, "scrollY"), scrolled) << "the key scrolled the page";
      }
      EXPECT_EQ(AccessibleName(session), "image: " + ScreenName(step.page));
      EXPECT_EQ(Evaluate(session, "document.getElementById('notice').textContent"), step.page == 0 ? kEnded : "");
    }
    // The canvas has its width and height from the markup: a key only draws
    // into it.
    EXPECT_EQ(Evaluate(session, "window.canvasSizings"), 0);
    Close(session);
  }
}

// The pages' text stands in the markup as /X writes it, one section a page
// under its heading, below the program's name, with the script and without
// it; then a line says the screen needs the script, and no screen shows.
// The title is the program's file name. Markup and script look-alikes in
// the text and the name stay text.
TEST_F(WebPageInChromium, HoldsTheTitleAndTheTextWithAndWithoutItsScript) {
  constexpr char kReadText[] = R"(Array.from(document.querySelectorAll('main section'),
      (section) => [section.querySelector('h2').textContent, section.querySelector('pre').textContent]))";
  json text = json::array();
  for (int page = 1; page <= comout::kPageCount; ++page) {
    text.push_back({"Sayfa " + std::to_string(page), comout::PageText(program_, page)});
  }
  const std::string page = WritePage("text.html");
  for (const bool script : {true, false}) {
    SCOPED_TRACE(script ? "with its script" : "without script");
    const std::string session = Open(page, "", !script);
    ASSERT_FALSE(session.empty());
    EXPECT_EQ(Evaluate(session, "document.title"), kProgramName);
    EXPECT_EQ(Evaluate(session, "document.querySelector('main h1').textContent"), kProgramName);
    EXPECT_EQ(Evaluate(session, kReadText), text);
    EXPECT_EQ(Evaluate(session, "document.querySelectorAll('b, i, main script').length"), 0);
    EXPECT_EQ(Evaluate(session, "document.getElementById('screen').getClientRects().length"), script ? 1 : 0);
    EXPECT_EQ(Evaluate(session, "document.body.innerText.includes('Ekranı göstermek için JavaScript gerekir')"),
              !script);
    Close(session);
  }
}

// In every window, from a phone held either way to 4K, the screen lies in
// the visible area at the largest whole number of device pixels a dot that
// fits, at whole device pixels; the page does not scroll sideways and is
// not zoomed out. It refits as the window changes and the phone turns. A
// click or a tap on the lower half turns to the next page, on the upper
// half to the previous one, and so do swipes up and down, without a tone
// and without sizing the canvas anew. After Escape, the page says so over
// the screen, within it, a swipe does nothing and a click or a tap starts
// the program again at page 1.
TEST_F(WebPageInChromium, FitsEveryWindowAndTurnsByClickTapAndSwipe) {
  const struct : Window {
    int scale;  // device pixels a dot
  } windows[] = {
      {{1280, 800, 1, false}, 2}, {{640, 400, 1, false}, 1}, {{1920, 1080, 2, false}, 5},
      {{3840, 2160, 1, false}, 5}, {{390, 844, 3, true}, 1}, {{844, 390, 3, true}, 2},
  };
  constexpr double kSwipe = 60;  // CSS pixels
  const std::vector<Image> pictures = Pictures(program_, kGlyphWidth);
  const std::string session = Open(WritePage("fit.html"));
  ASSERT_FALSE(session.empty());
  for (const auto& window : windows) {
    SCOPED_TRACE(std::to_string(window.width) + " x " + std::to_string(window.height) + " at " +
                 std::to_string(window.ratio) + (window.phone ? ", a phone" : ""));
    Resize(session, window);
    const json layout = Evaluate(session, kReadLayout);
    ASSERT_FALSE(layout.is_null());
    const double left = layout["left"];
    const double top = layout["top"];
    const double width = layout["width"];
    const double height = layout["height"];
    const double ratio = layout["ratio"];
    EXPECT_EQ(ratio, window.ratio);
    EXPECT_EQ(layout["zoom"], 1);
    EXPECT_LE(layout["scrollWidth"], layout["clientWidth"]);
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(left + width, layout["clientWidth"].get<double>() + 0.01);
    EXPECT_LE(top + height, layout["clientHeight"].get<double>() + 0.01);
    EXPECT_NEAR(width * ratio, 640 * window.scale, 0.05);
    EXPECT_NEAR(height * ratio, 400 * window.scale, 0.05);
    EXPECT_NEAR(left * ratio, std::round(left * ratio), 0.05);
    EXPECT_NEAR(top * ratio, std::round(top * ratio), 0.05);

    const double x = left + width / 2;
    const double upper = top + height / 4;
    const double lower = top + height * 3 / 4;
    const auto point = [&](double y) { window.phone ? Touch(session, x, y) : Click(session, x, y); };
    point(lower);
    EXPECT_TRUE(Shows(session, pictures[1])) << "the lower half";
    point(lower);
    EXPECT_TRUE(Shows(session, pictures[2])) << "the lower half again";
    point(upper);
    EXPECT_TRUE(Shows(session, pictures[1])) << "the upper half";
    point(upper);
    EXPECT_TRUE(Shows(session, pictures[0])) << "the upper half again";
    if (window.phone) {
      Touch(session, x, lower, -kSwipe);
      EXPECT_TRUE(Shows(session, pictures[1])) << "a swipe up";
      Touch(session, x, upper, kSwipe);
      EXPECT_TRUE(Shows(session, pictures[0])) << "a swipe down";
      Touch(session, x, upper, kSwipe);
      EXPECT_TRUE(Shows(session, pictures[3])) << "a swipe down from page 1";
      Touch(session, x, upper, -kSwipe);
      EXPECT_TRUE(Shows(session, pictures[0])) << "a swipe up from page 4";
    }
    point(lower);
    Press(session, kEscape);
    const json notice = Evaluate(session, "document.getElementById('notice').getBoundingClientRect().toJSON()");
    ASSERT_FALSE(notice.is_null());
    EXPECT_GE(notice["left"], left);
    EXPECT_GE(notice["top"], top);
    EXPECT_LE(notice["right"], left + width);
    EXPECT_LE(notice["bottom"], top + height);
    if (window.phone) {
      Touch(session, x, lower, -kSwipe);
      EXPECT_TRUE(Shows(session, Black(kGlyphWidth))) << "a swipe after Escape";
    }
    point(lower);
    EXPECT_TRUE(Shows(session, pictures[0])) << "started again";
    EXPECT_EQ(Evaluate(session, "document.getElementById('notice').textContent"), "");
    EXPECT_EQ(Evaluate(session, "scrollY"), 0);
  }
  EXPECT_EQ(Evaluate(session, "window.tonesStarted"), 0);
  EXPECT_EQ(Evaluate(session, "window.canvasSizings"), 0) << "sized by the script";
  Close(session);
}

// A gallery's list names each program and shows its page 1 in small; the
// address's fragment chooses the program on the screen, by its number, its
// name or the anchor of its text, and so does a link of the list, which
// sets the fragment; the title names the program chosen. Each program then
// shows page by page as /P draws it, no canvas sized by the script. A
// fragment that names no program says so over a blank screen, whose keys
// are the browser's. Choosing the program on the screen again, while it
// runs or after Escape, starts it again at the top of the page. Without
// the script, each program's text stands in a section of its own, the
// title names them all, and no small picture shows.
TEST_F(WebPageInChromium, AGalleryShowsTheProgramChosen) {
  const Gallery gallery = ThreePrograms();
  const std::vector<std::string>& names = gallery.names;
  const std::string allNames = names[0] + ", " + names[1] + ", " + names[2];
  std::vector<std::vector<Image>> pictures;
  json texts = json::array();
  for (std::size_t i = 0; i < names.size(); ++i) {
    pictures.push_back(Pictures(gallery.programs[i], kWideCellWidth));
    json pages = json::array();
    for (int page = 1; page <= comout::kPageCount; ++page) {
      pages.push_back(comout::PageText(gallery.programs[i], page));
    }
    texts.push_back({names[i], pages});
  }
  const std::string page = WriteGalleryOf("gallery.html", gallery, kWideCellWidth);

  const std::string session = Open(page);
  ASSERT_FALSE(session.empty());
  EXPECT_EQ(Evaluate(session, "document.title"), names[0]);
  EXPECT_EQ(Evaluate(session, "Array.from(document.querySelectorAll('#picker a'), (a) => a.textContent)"),
            json(names));
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_TRUE(Shows(session, pictures[i][0], "document.querySelectorAll('#picker canvas')[" + std::to_string(i) + "]"))
        << "the small picture of " << names[i];
  }
  EXPECT_TRUE(Shows(session, pictures[0][0])) << "at the start";
  const struct {
    std::string choose;  // a script that chooses one
    std::size_t program;
    std::string fragment;
  } choices[] = {
      {"location.hash = '#2'", 1, "#2"},
      // The anchor of the program's text, as the page has it without its
      // script.
      {"location.hash = '#program-3'", 2, "#program-3"},
      {"location.hash = '#' + encodeURIComponent('Üç ve dört.com')", 2, "#%C3%9C%C3%A7%20ve%20d%C3%B6rt.com"},
      {"document.querySelectorAll('#picker a')[0].click()", 0, "#1"},
      {"document.querySelectorAll('#picker a')[2].click()", 2, "#3"},
  };
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.choose);
    EXPECT_EQ(ChangeFragment(session, [&] { Evaluate(session, choice.choose); }), choice.fragment);
    const std::vector<Image>& shown = pictures[choice.program];
    EXPECT_TRUE(Shows(session, shown[0])) << "page 1";
    EXPECT_EQ(AccessibleName(session), "image: " + ScreenName(1, names[choice.program]));
    EXPECT_EQ(Evaluate(session, "document.title"), names[choice.program]);
    Press(session, kDown);
    EXPECT_TRUE(Shows(session, shown[1])) << "page 2";
    Press(session, kUp);
    Press(session, kUp);
    EXPECT_TRUE(Shows(session, shown[3])) << "page 4";
  }

  for (const std::string wanted : {"0", "99", "nope", "program-4", "screen"}) {
    SCOPED_TRACE(wanted);
    EXPECT_EQ(ChangeFragment(session, [&] { Evaluate(session, "location.hash = '#" + wanted + "'"); }), "#" + wanted);
    EXPECT_TRUE(Shows(session, Black(kWideCellWidth)));
    EXPECT_EQ(Evaluate(session, "document.getElementById('notice').textContent"),
              "“" + wanted + "” diye bir program yok; aşağıdaki listeden birini seçin.");
    EXPECT_EQ(Evaluate(session, "document.querySelectorAll('#picker [aria-current]').length"), 0);
    EXPECT_EQ(Evaluate(session, "document.title"), allNames);
    Press(session, kLetter);
    EXPECT_EQ(Evaluate(session, "window.lastKey"), (json{{"key", "a"}, {"prevented", false}}));
    EXPECT_EQ(Evaluate(session, "window.tonesStarted"), 0);
    EXPECT_TRUE(Shows(session, Black(kWideCellWidth))) << "after a key";
  }

  EXPECT_EQ(ChangeFragment(session, [&] { Evaluate(session, "document.querySelectorAll('#picker a')[1].click()"); }),
            "#2");
  for (const Key* before : {&kDown, &kEscape}) {
    SCOPED_TRACE(std::string("chosen again after ") + before->key);
    Press(session, *before);
    EXPECT_GT(Evaluate(session, kScrollDown), 0);
    Evaluate(session, "document.querySelectorAll('#picker a')[1].click()");
    Evaluate(session, kSettle);
    EXPECT_TRUE(Shows(session, pictures[1][0]));
    EXPECT_EQ(Evaluate(session, "document.getElementById('notice').textContent"), "");
    EXPECT_EQ(Evaluate(session, "[location.hash, scrollY]"), (json{"#2", 0}));
  }
  EXPECT_EQ(Evaluate(session, "window.canvasSizings"), 0);
  Close(session);

  const std::string chosen = Open(page, "#3");
  ASSERT_FALSE(chosen.empty());
  EXPECT_TRUE(Shows(chosen, pictures[2][0])) << "opened as #3";
  EXPECT_EQ(Evaluate(chosen, "document.title"), names[2]);
  Close(chosen);

  constexpr char kReadTexts[] = R"(Array.from(document.querySelectorAll('main article'), (article) =>
      [article.querySelector('h2').textContent, Array.from(article.querySelectorAll('pre'), (pre) => pre.textContent)]))";
  const std::string without = Open(page, "", true);
  ASSERT_FALSE(without.empty());
  EXPECT_EQ(Evaluate(without, kReadTexts), texts);
  EXPECT_EQ(Evaluate(without, "document.title"), allNames);
  EXPECT_EQ(Evaluate(without, "Array.from(document.querySelectorAll('#picker canvas')).filter((c) => "
                              "c.getClientRects().length > 0).length"),
            0);
  Close(without);
}

// Back and Forward show the program of the fragment they go to, page 1 at
// the top of the page, however far down the reader had scrolled and
// whether the program had ended or not.
TEST_F(WebPageInChromium, BackAndForwardShowTheProgramAtTheTop) {
  const Gallery gallery = ThreePrograms();
  const std::string session = Open(WriteGalleryOf("history.html", gallery));
  ASSERT_FALSE(session.empty());
  for (const char* link : {"1", "2"}) {
    Evaluate(session, kScrollDown);
    ChangeFragment(session,
                   [&] { Evaluate(session, std::string("document.querySelectorAll('#picker a')[") + link + "].click()"); });
  }
  const struct {
    int delta;  // -1: Back, 1: Forward
    std::size_t program;
    bool ended;  // by Escape, before
  } steps[] = {{-1, 1, false}, {-1, 0, true}, {1, 1, true}, {1, 2, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE((step.delta < 0 ? "Back to " : "Forward to ") + gallery.names[step.program]);
    if (step.ended) Press(session, kEscape);
    EXPECT_GT(Evaluate(session, kScrollDown), 0);
    ChangeFragment(session, [&] {
      const json history = browser_->Send("Page.getNavigationHistory", json::object(), session);
      ASSERT_TRUE(history.is_object());
      const json& entry = history["entries"][history["currentIndex"].get<std::size_t>() + step.delta];
      browser_->Send("Page.navigateToHistoryEntry", {{"entryId", entry["id"]}}, session);
    });
    EXPECT_TRUE(Shows(session, Pictures(gallery.programs[step.program], kGlyphWidth)[0]));
    EXPECT_EQ(Evaluate(session, "document.title"), gallery.names[step.program]);
    EXPECT_EQ(Evaluate(session, "scrollY"), 0);
  }
  Close(session);
}

// The text follows the reader's font size and zoom: at 640 CSS pixels wide
// (1280 zoomed to 200%) and on a phone none is smaller than at 1280, and the
// pages' text is never smaller than the reader's font size.
TEST_F(WebPageInChromium, TheTextFollowsTheReadersFontSizeAndZoom) {
  constexpr char kReadSizes[] = R"((() => {
  const size = (selector) => parseFloat(getComputedStyle(document.querySelector(selector)).fontSize);
  return {text: size('main pre'), name: size('main h1'), page: size('main h2'), hint: size('#hint')};
})())";
  const Window windows[] = {{1280, 800, 1, false}, {640, 400, 2, false}, {390, 844, 3, true}};
  const std::string page = WritePage("sizes.html");
  for (const int reader : {16, 24}) {
    SCOPED_TRACE("the reader's font size " + std::to_string(reader));
    const std::string session = NewTab();
    ASSERT_FALSE(session.empty());
    browser_->Send("Page.setFontSizes", {{"fontSizes", {{"standard", reader}}}}, session);
    Load(session, page);
    json wide;
    for (const auto& window : windows) {
      SCOPED_TRACE(std::to_string(window.width) + " x " + std::to_string(window.height));
      Resize(session, window);
      const json sizes = Evaluate(session, kReadSizes);
      ASSERT_TRUE(sizes.is_object());
      if (wide.is_null()) wide = sizes;
      for (const auto& [text, size] : sizes.items()) EXPECT_GE(size, wide[text]) << text;
      EXPECT_GE(sizes["text"], reader);
    }
    Close(session);
  }
}

// Printed, a page is its programs' text alone, each page of a program's
// whole on one sheet: no screen, no line under it, no list of a gallery;
// each page's text no wider than A4 within its margins, no taller, and not
// to be broken.
TEST_F(WebPageInChromium, PrintsThePagesTextEachWhole) {
  constexpr char kReadPrint[] = R"((() => {
  const shown = (selector) => Array.from(document.querySelectorAll(selector)).some((e) => e.getClientRects().length > 0);
  return {
    shown: ['#screen', '#notice', '#hint', 'nav'].filter(shown),
    pages: Array.from(document.querySelectorAll('main section'), (section) => {
      const pre = section.querySelector('pre');
      return {breakInside: getComputedStyle(section).breakInside, height: section.getBoundingClientRect().height,
              fits: pre.scrollWidth <= pre.clientWidth && pre.getBoundingClientRect().right <= innerWidth};
    }),
  };
})())";
  // A4 within margins of 1 cm, 190 x 277 mm, at 96 CSS pixels an inch.
  constexpr int kSheetWidth = 718;
  constexpr int kSheetHeight = 1047;
  const struct {
    std::string page;
    std::size_t programs;
  } pages[] = {{WritePage("print.html"), 1}, {WriteTwentyGallery("print-gallery.html"), 20}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.page);
    const std::string session = Open(page.page);
    ASSERT_FALSE(session.empty());
    Resize(session, {kSheetWidth, kSheetHeight, 1, false});
    browser_->Send("Emulation.setEmulatedMedia", {{"media", "print"}}, session);
    const json print = Evaluate(session, kReadPrint);
    ASSERT_TRUE(print.is_object());
    EXPECT_EQ(print["shown"], json::array());
    EXPECT_EQ(print["pages"].size(), page.programs * comout::kPageCount);
    for (const json& shown : print["pages"]) {
      EXPECT_EQ(shown["breakInside"], "avoid");
      EXPECT_LE(shown["height"], kSheetHeight);
      EXPECT_EQ(shown["fits"], true);
    }
    Close(session);
  }
}

// The layout shift of the page so far: the sum of all its shifts, as a
// PerformanceObserver has them buffered. (Chromium takes the emulated
// touch of a phone for input, so no shift is left out as one that input
// caused; the test gives none while the page loads.)
constexpr char kReadLayoutShift[] = R"((async () => {
  let shift = 0;
  const add = (entries) => entries.forEach((entry) => { shift += entry.value; });
  const observer = new PerformanceObserver((list) => add(list.getEntries()));
  observer.observe({type: 'layout-shift', buffered: true});
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  add(observer.takeRecords());
  observer.disconnect();
  return shift;
})())";

// A gallery of twenty programs loads without moving what it has shown
// (a shift of 0.1 at most is good): the screen and the small pictures have
// their places before the browser paints the text, on a desktop and on a
// phone, with the CPU slowed four times and the page coming as slowly as
// over a phone's network, uncompressed, so that the browser paints the
// text before the rest has come.
TEST_F(WebPageInChromium, AGalleryLoadsWithoutShifting) {
  const std::string page = WriteTwentyGallery("twenty.html");
  const Window windows[] = {{1280, 800, 1, false}, {412, 823, 1.75, true}};
  for (const auto& window : windows) {
    SCOPED_TRACE(std::to_string(window.width) + " x " + std::to_string(window.height));
    const std::string session = NewTab();
    ASSERT_FALSE(session.empty());
    Resize(session, window);
    browser_->Send("Emulation.setCPUThrottlingRate", {{"rate", 4}}, session);
    browser_->Send("Network.setExtraHTTPHeaders", {{"headers", {{"Accept-Encoding", "identity"}}}}, session);
    browser_->Send("Network.emulateNetworkConditions",
                   {{"offline", false}, {"latency", 150}, {"downloadThroughput", 1.6e6 / 8},
                    {"uploadThroughput", 750e3 / 8}},
                   session);
    Load(session, page);
    const json shift = Evaluate(session, kReadLayoutShift);
    ASSERT_TRUE(shift.is_number());
    EXPECT_LE(shift.get<double>(), 0.1);
    Close(session);
  }
}

}  // namespace
}  // namespace picture

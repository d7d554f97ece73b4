// The page /H writes, opened from disk in headless Chromium: after every key
// its canvas holds exactly the pixels /P draws for the page shown, in both
// cell widths; it asks for nothing but itself and no script fails. One
// browser serves the whole program, each page gets a tab of its own.
#include <sodium.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chromium.h"
#include "comout/com_image.h"
#include "comout/unicode_text.h"
#include "picture/font.h"
#include "picture/render.h"
#include "picture/web_page.h"
#include "platform/cp857.h"
#include "preview/preview.h"
#include "shell/credit.h"
#include "support/files.h"
#include "support/scripted_dos.h"

namespace picture {
namespace {

using nlohmann::json;

// Counts the tones the page starts, in window.tonesStarted; run before the
// page's own script.
constexpr char kCountTones[] = R"(
  window.tonesStarted = 0;
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    window.tonesStarted++;
    return start.apply(this, args);
  };
)";

// The canvas's size and its pixels, as RGBA bytes in base64 (which the
// browser's FileReader writes far faster than a script could).
constexpr char kReadCanvas[] = R"((async () => {
  const canvas = document.getElementById('screen');
  const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const url = await new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result);
    reader.readAsDataURL(new Blob([rgba]));
  });
  return {width: canvas.width, height: canvas.height, rgba: url.slice(url.indexOf(',') + 1)};
})())";

// A key as the browser's input sends it.
struct Key {
  const char* key;
  const char* code;
  int virtualKey;
  const char* text;
};
constexpr Key kDown = {"ArrowDown", "ArrowDown", 40, ""};
constexpr Key kUp = {"ArrowUp", "ArrowUp", 38, ""};
constexpr Key kEscape = {"Escape", "Escape", 27, ""};
constexpr Key kLetter = {"a", "KeyA", 65, "a"};
constexpr Key kEnter = {"Enter", "Enter", 13, "\r"};
constexpr Key kF1 = {"F1", "F1", 112, ""};
constexpr Key kShift = {"Shift", "ShiftLeft", 16, ""};

// Turkish letters and box drawings on every page, a text that looks like
// markup on page 1, and on page 4 blocks where the ring blanks its cells.
comout::ComImage TestProgram() {
  comout::PageSet pages;
  comout::WorkPage page4;
  pages.Page(1).Line(1) = "╔════════════════╗"_cp;
  pages.Page(1).Line(2) = "║ ÇĞİÖŞÜ çğıöşü  ║"_cp;
  pages.Page(1).Line(3) = "╚════════════════╝"_cp;
  pages.Page(1).Line(5) = "</script><b>kalın</b> &amp; \"tırnak\" 'tek'"_cp;
  pages.Page(2).Line(7) = "  ┌──┬──┐  Ağrı"_cp;
  pages.Page(2).Line(8) = "  │ğ │ş │  Muş"_cp;
  pages.Page(2).Line(9) = "  └──┴──┘"_cp;
  pages.Page(3).Line(23) = std::string("░▒▓█▄▀■ İstanbul"_cp) + std::string(63, '\xC4');
  for (int line = 9; line <= 15; ++line) page4.Line(line) = std::string(30, ' ') + std::string(20, '\xDB');
  page4.Line(16) = "         ÇIKIŞ"_cp;
  return comout::BuildComImage(pages, page4, shell::BuildCreditText());
}

struct Canvas {
  int width = 0;
  int height = 0;
  std::string rgba;
};

// Whether the canvas holds the image's pixels in the VGA colours, opaque.
::testing::AssertionResult Shows(const Canvas& canvas, const Image& image) {
  if (canvas.width != image.width || canvas.height != image.height) {
    return ::testing::AssertionFailure() << "the canvas is " << canvas.width << " x " << canvas.height << ", not "
                                         << image.width << " x " << image.height;
  }
  if (canvas.rgba.size() != image.pixels.size() * 4) {
    return ::testing::AssertionFailure() << canvas.rgba.size() << " bytes of pixels";
  }
  std::size_t wrong = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint32_t rgb = platform::kVgaColours[image.pixels[i]];
    const auto at = [&](std::size_t byte) { return static_cast<std::uint8_t>(canvas.rgba[i * 4 + byte]); };
    if (at(0) != (rgb >> 16 & 0xFF) || at(1) != (rgb >> 8 & 0xFF) || at(2) != (rgb & 0xFF) || at(3) != 0xFF) {
      if (wrong++ == 0) first = i;
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ, the first at x " << first % image.width << ", y "
                                       << first / image.width;
}

// A screen of the width's cells in black only.
Image Black(int cellWidth) {
  const int width = platform::kScreenCols * cellWidth;
  return {width, kScreenHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * kScreenHeight, 0)};
}

class WebPageInChromium : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    profile_ = std::make_unique<support::TempDir>();
    browser_ = std::make_unique<browser::Chromium>(profile_->path());
  }
  static void TearDownTestSuite() {
    browser_.reset();
    profile_.reset();
  }

  void SetUp() override {
    ASSERT_TRUE(ReadFont(*platform::LoadZlib(), kFontPath, font_)) << kFontPath << " (Debian package console-data)";
    ASSERT_TRUE(support::WriteFile(dir_ / "Gösteri.com", comout::Bytes(program_)));
  }

  // Writes the page with /H, in cells of cellWidth dots.
  std::filesystem::path WritePage(int cellWidth) {
    support::ScriptedDos disk(dir_.path());
    EXPECT_EQ(WriteWebPage(disk, {"Gösteri.com", "page.html", 0, cellWidth}, kFontPath),
              shell::Outcome::Wrote("page.html"));
    return dir_ / "page.html";
  }

  // Opens the file in a tab of its own and waits until it has loaded; gives
  // the tab's session.
  std::string Open(const std::filesystem::path& file) {
    const json target = browser_->Send("Target.createTarget", {{"url", "about:blank"}});
    if (target.is_null()) return "";
    const json attached =
        browser_->Send("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}});
    if (attached.is_null()) return "";
    const std::string session = attached["sessionId"];
    for (const char* domain : {"Page", "Runtime", "Log", "Network"}) {
      browser_->Send(std::string(domain) + ".enable", json::object(), session);
    }
    browser_->Send("Page.addScriptToEvaluateOnNewDocument", {{"source", kCountTones}}, session);
    url_ = "file://" + file.string();
    browser_->Send("Page.navigate", {{"url", url_}}, session);
    EXPECT_TRUE(browser_->WaitFor("Page.loadEventFired", session)) << url_ << " did not load";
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

  void Press(const std::string& session, const Key& key) {
    json event = {{"key", key.key}, {"code", key.code}, {"windowsVirtualKeyCode", key.virtualKey}};
    if (*key.text != '\0') event["text"] = key.text;
    event["type"] = "keyDown";
    browser_->Send("Input.dispatchKeyEvent", event, session);
    event["type"] = "keyUp";
    event.erase("text");
    browser_->Send("Input.dispatchKeyEvent", event, session);
  }

  Canvas Read(const std::string& session) {
    const json value = Evaluate(session, kReadCanvas);
    if (value.is_null()) return {};
    const std::string base64 = value["rgba"];
    Canvas canvas{value["width"], value["height"], std::string(base64.size(), '\0')};
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(canvas.rgba.data()), canvas.rgba.size(), base64.data(),
                          base64.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
      ADD_FAILURE() << "the canvas's pixels are no base64";
    }
    canvas.rgba.resize(length);
    return canvas;
  }

  // Closes the tab; the page asked for nothing but itself, and neither a
  // script nor the console reported an error.
  void Close(const std::string& session) {
    std::vector<std::string> requests;
    for (const json& event : browser_->Events("Network.requestWillBeSent", session)) {
      requests.push_back(event["params"]["request"]["url"]);
    }
    EXPECT_EQ(requests, std::vector<std::string>{url_});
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
  inline static std::unique_ptr<browser::Chromium> browser_;
  support::TempDir dir_;
  comout::ComImage program_ = TestProgram();
  Font font_;
  std::string url_;
};

// Down and Up turn the ring of pages, any other key beeps and leaves the
// page, a modifier alone does nothing; Escape blanks the screen and then no
// key does anything.
TEST_F(WebPageInChromium, AfterEveryKeyTheCanvasIsPsPictureOfThePageShown) {
  const struct {
    const Key& key;
    int page;   // 0: the blank screen
    int tones;  // started so far
  } steps[] = {
      {kDown, 2, 0},   {kDown, 3, 0},  {kDown, 4, 0},   {kDown, 1, 0},  {kUp, 4, 0},     {kUp, 3, 0},
      {kLetter, 3, 1}, {kEnter, 3, 2}, {kF1, 3, 3},     {kShift, 3, 3}, {kUp, 2, 3},     {kUp, 1, 3},
      {kEscape, 0, 3}, {kDown, 0, 3},  {kLetter, 0, 3}, {kUp, 0, 3},    {kEscape, 0, 3},
  };
  for (const int cellWidth : {kGlyphWidth, kWideCellWidth}) {
    SCOPED_TRACE(std::to_string(cellWidth) + "-dot cells");
    std::vector<Image> pictures;
    for (int page = 1; page <= comout::kPageCount; ++page) {
      const platform::VideoMemory screen = preview::PageScreen(program_, page);
      pictures.push_back(RenderScreens({&screen, 1}, font_, cellWidth));
    }
    const std::string session = Open(WritePage(cellWidth));
    ASSERT_FALSE(session.empty());
    EXPECT_TRUE(Shows(Read(session), pictures[0])) << "at the start";
    for (const auto& step : steps) {
      SCOPED_TRACE(step.key.key);
      Press(session, step.key);
      const Canvas canvas = Read(session);
      EXPECT_TRUE(Shows(canvas, step.page == 0 ? Black(cellWidth) : pictures[static_cast<std::size_t>(step.page - 1)]))
          << "page " << step.page;
      EXPECT_EQ(Evaluate(session, "window.tonesStarted"), step.tones);
    }
    Close(session);
  }
}

// The pages' text stands in the document as /X writes it, as text even where
// it looks like markup; the title is the program's file name.
TEST_F(WebPageInChromium, HoldsThePagesTextAndTheProgramsName) {
  const std::string session = Open(WritePage(8));
  ASSERT_FALSE(session.empty());
  EXPECT_EQ(Evaluate(session, "document.title"), "Gösteri.com");
  EXPECT_EQ(Evaluate(session, "document.getElementById('text').textContent"), comout::ProgramText(program_));
  EXPECT_EQ(Evaluate(session, "document.querySelectorAll('b').length"), 0);
  Close(session);
}

}  // namespace
}  // namespace picture

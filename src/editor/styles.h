// The colours of the interactive mode's screens, each named for what it is
// used for, and the look of its framed boxes.
#pragma once

#include "shell/styles.h"

namespace editor::style {

using shell::style::Colors;

// A framed box: the frame's style and colours, its title's colours, and the
// colours of the text inside.
struct Box {
  int frame;
  Colors frameColors;
  Colors title;
  Colors text;
};

// The title screen: the banner's backdrop and its pattern, the sliding
// title box, the name window with its hint, its label and its field.
inline constexpr Colors kBannerBackdrop{0, 7};
inline constexpr Colors kBannerText{15, 7};
inline constexpr Box kTitleBox{1, {7, 5}, {14, 5}, {15, 5}};
inline constexpr Box kNameBox{1, {7, 1}, {7, 1}, {7, 1}};
inline constexpr Colors kNameHint{14, 1};
inline constexpr Colors kNameLabel{3, 1};
inline constexpr Colors kNameField{7, 1};

// The editor's page: its frame, the page number in its title and the text.
inline constexpr Box kEditorPage{1, {1, 3}, {7, 4}, {15, 3}};

// The save and exit questions, with the selected and the other button.
inline constexpr Box kQuestionBox{2, {0, 4}, {7, 4}, {7, 4}};
inline constexpr Colors kSelectedButton{0, 7};
inline constexpr Colors kOtherButton{7, 4};

// The box that says why the program could not be written.
inline constexpr Box kFailedSaveBox{2, {15, 4}, {15, 4}, {15, 4}};

// The help page.
inline constexpr Box kHelpBox{4, {7, 4}, {15, 1}, {7, 4}};

// The shadow every framed box casts: colour only, dark grey on black.
inline constexpr Colors kShadow{8, 0};

}  // namespace editor::style

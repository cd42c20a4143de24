#pragma once
// The toolbar picture list of the screens, addressed by index. The pictures are drawn here:
// a few indexes have their own drawing, every other index gets a neutral numbered tile so
// a toolbar never shows an empty button.
#include <QIcon>

namespace ui {

enum ToolImage : int {
    ImgRefresh = 9,
    ImgClose = 55,
};

inline constexpr int kToolImageCount = 137;
inline constexpr int kToolImageSize = 24;

// Icons of index 0 .. kToolImageCount-1; other indexes give a null icon.
QIcon toolbarIcon(int index);
// The small "..." picture of button edits.
QIcon ellipsisIcon();

}  // namespace ui

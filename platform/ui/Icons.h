#pragma once
// The toolbar picture list of the screens, taken from the Breeze icon theme (LGPL-3; the SVGs
// the list uses are copied beside the host, in Icons/, with the theme's licence). The screens
// pick a picture by index, and several screens reuse an index for different actions (11 is
// 修改 on one toolbar and 系数设置 on another), so a caption that names a known action chooses
// the picture first; otherwise the index does. Every index has a picture: none shows a number.
#include <QIcon>
#include <QString>
#include <QStringList>

namespace ui {

enum ToolImage : int {
    ImgRefresh = 9,
    ImgClose = 55,
};

inline constexpr int kToolImageCount = 137;
inline constexpr int kToolImageSize = 24;

// The theme's name of the picture for a button of this index and caption: the action word
// that comes first in the caption wins ("撤销完成" is an undo, "合同完成" an approval), else
// the index. Empty for an index outside 0 .. kToolImageCount-1.
QString toolIconName(int index, const QString& caption = {});
// Every name toolIconName() can give, each once.
QStringList toolIconNames();
// The SVG of a picture: the copy beside the host, else the installed theme; empty when neither.
QString toolIconFile(const QString& name);

// Icons of index 0 .. kToolImageCount-1, chosen as toolIconName() says; other indexes give a
// null icon whatever the caption, as such a button was meant to have no picture.
QIcon toolbarIcon(int index, const QString& caption = {});
// The small "..." picture of button edits.
QIcon ellipsisIcon();

}  // namespace ui

#pragma once
// The toolbar picture list of the screens. The pictures are drawn here. The indexes carry no
// meaning of their own beyond refresh and close, so a button's caption chooses the picture
// when it names a known action; otherwise the index does, and every index without a drawing
// gets a neutral numbered tile so a toolbar never shows an empty button.
#include <QIcon>
#include <QString>

namespace ui {

enum ToolImage : int {
    ImgRefresh = 9,
    ImgClose = 55,
};

inline constexpr int kToolImageCount = 137;
inline constexpr int kToolImageSize = 24;

// The drawings a toolbar button can show.
enum class ToolPicture {
    Tile,  // numbered tile of the index
    Refresh,
    Close,
    Add,
    Edit,
    Delete,
    Save,
    Print,
    Export,
    Import,
    View,
    Copy,
    Filter,
    Search,
    Attach,
    Approve,
    Undo,
    Pick,
};

// The drawing for a button of this index and caption: the action word that comes first in
// the caption wins ("撤销完成" is an undo, "合同完成" an approval), else the index.
ToolPicture toolPicture(int index, const QString& caption = {});

// Icons of index 0 .. kToolImageCount-1, chosen as toolPicture() says; other indexes give a
// null icon whatever the caption, as such a button was meant to have no picture.
QIcon toolbarIcon(int index, const QString& caption = {});
// The small "..." picture of button edits.
QIcon ellipsisIcon();

}  // namespace ui

#pragma once
// getPinYin(text): the pinyin initials of a text, by which the dictionary pickers search
// (result column ZJM). Each Chinese character gives the upper-case first letter of its
// reading; every other character is kept as it is. NULL gives NULL.
#include <QString>

namespace database::functions {

QString pinYinInitials(const QString& text);

// Registers getPinYin with the data layer; connections opened afterwards know it.
void registerPinYin();

}  // namespace database::functions

#pragma once
// getPinYin(text): the pinyin initials of a text, by which the dictionary pickers search
// (result column ZJM). Each Chinese character gives the upper-case first letter of its
// reading; every other character is kept as it is. NULL gives NULL.
#include <QList>
#include <QPair>
#include <QString>

namespace database::functions {

QString pinYinInitials(const QString& text);

// What a server's getPinYin looks up, so that it reads as this one does: each Chinese
// character of the basic plane read on its own, and the few words whose first character
// reads differently before its neighbour (重庆).
QList<QPair<QString, QString>> pinYinCharacters();
QList<QPair<QString, QString>> pinYinWords();

// Registers getPinYin with the data layer; connections opened afterwards know it.
void registerPinYin();

}  // namespace database::functions

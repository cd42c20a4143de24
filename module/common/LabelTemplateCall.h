#pragma once
// Choosing a label template in the label-template module of the host (LabelSet.dll, loaded
// as LabelSet.so from the host folder): its screen 2 is called with the module's own
// twenty arguments, an answer buffer of 32 blanks in the place of the mode word and the
// caption "标签模版设置"; it answers "<a>|<template>" in that buffer.
//
//   if (const auto name = LabelTemplateCall()) store *name;   // nothing chosen: nullopt
#include <QByteArray>
#include <QString>

#include <optional>

inline const QString kLabelSetLibrary = QStringLiteral("LabelSet.dll");
inline const QString kLabelSetCaption = QStringLiteral("标签模版设置");
inline const QString kLabelSetMissing = QStringLiteral("找不到");          // + the library name
inline const QString kLabelSetNoEntry = QStringLiteral("打印执行错误");
inline constexpr int kLabelAnswerSize = 32;  // bytes, without the closing zero

// The template name in an answer: the text up to its first zero byte, trimmed; the part
// after the first "|", trimmed, or the whole text when there is no "|". Empty: nothing chosen.
QString LabelTemplateFromAnswer(const QByteArray& answer);

// Calls the module and returns the chosen template. A missing library shows "找不到LabelSet.dll",
// a library without GetDllForm "打印执行错误" (plain message boxes); both return nullopt.
// The session's mode word (FormPara) holds the answer afterwards, as the call leaves it.
std::optional<QString> LabelTemplateCall();

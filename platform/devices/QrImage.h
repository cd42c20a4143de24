#pragma once
// QR bitmaps for labels, drawn by the QR library beside the host program.
#include <QString>

namespace devices {

// The operator's message when no bitmap could be made.
inline const QString kQrFailedText = QStringLiteral("条形码生成失败！");

// "<host folder>/image/temp.bmp": one scratch bitmap per program folder, overwritten by
// every label, so a label must be printed before the next one is made.
QString qrBitmapPath();

// Writes the QR code of the text as a bitmap at the path through "MakeQRBarcode.dll"
// (`Make`). The folder is created and an old bitmap deleted first. False when the library
// or `Make` is missing or no bitmap was written; the caller then shows kQrFailedText.
bool QrImage(const QString& text, const QString& path = qrBitmapPath());

}  // namespace devices

#pragma once
// Display formats of report fields.
#include <QString>
#include <QVariant>

namespace report {

// A value as a report shows it without a format: whole numbers without decimals, dates
// as "yyyy-MM-dd" (with the time when it is not midnight), NULL as nothing.
QString displayText(const QVariant& value);

// Number pictures as the grid footers use them: "#,0.00", "0.0", "#,##0.###", "0%",
// literal text in quotes, and up to three sections "positive;negative;zero". Digits after
// the point round half away from zero.
QString formatNumber(double value, const QString& picture);

// A number picture for numbers (and texts that hold one), a Qt date picture
// ("yyyy-MM-dd HH:mm") for dates (and texts that hold one); anything else shows as is.
QString formatValue(const QVariant& value, const QString& format);

}  // namespace report

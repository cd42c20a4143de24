#pragma once
// Text typed by the operator or read from a file, as a number. Every place where such text
// becomes a number reads it here, so the grid's cells, the number edits, the filters and the
// stations agree on what a number is (the edits and number cells also refuse an exponent:
// they show plain decimals and take them back so). A wrong value stored is worse than a refusal, so the
// rule is narrow:
// - blanks around the text are ignored (also the full-width blank); an empty text is no number;
// - plain decimal notation only: an optional sign, ASCII digits, one '.', an optional exponent
//   ("1.5e3"); full-width digits, sign, point and comma of a Chinese input method count as
//   their ASCII forms;
// - a comma only as a thousands separator in whole groups of three ("1,234.5"); any other
//   comma ("1,5", which a decimal-comma locale means as 1.5) is refused;
// - refused: "nan", "inf", "infinity", hexadecimal ("0x1A"), values that overflow ("1e400")
//   or underflow to zero ("1e-400"), blanks or anything else inside the number.
// The result is always finite; "-0" reads as 0.
#include <QString>
#include <QStringView>

#include <optional>

namespace db {

std::optional<double> parseNumber(QStringView text);
// The rule of the number edits and number cells: the same without an exponent ("1e5" is no
// number there, as they show plain decimals and take them back so).
std::optional<double> parseDecimal(QStringView text);
// Whole numbers: sign and digits only (no point, comma or exponent), within qint64 / int.
std::optional<qint64> parseInteger(QStringView text);
std::optional<int> parseInt(QStringView text);

inline bool isNumber(QStringView text) { return parseNumber(text).has_value(); }
// The fields' common rule: the number, or `fallback` when the text is empty or not a number.
inline double numberOr(QStringView text, double fallback = 0.0) { return parseNumber(text).value_or(fallback); }
inline int intOr(QStringView text, int fallback = 0) { return parseInt(text).value_or(fallback); }

}  // namespace db

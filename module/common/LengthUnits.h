#pragma once
// Lengths in metres and yards. A roll is measured in either (the station switches between
// them); the factor is the one the station converts by.
#include <QString>

#include <optional>

inline constexpr double kYardsPerMetre = 1.0936;

// qty, given in unit from, in unit to: unchanged when the units are alike (no case, blanks
// around ignored; a roll of no unit is in its line's unit), converted between "M" and "Y";
// nothing when no fixed factor joins them (a weight against a length, any other unit).
std::optional<double> ConvertLength(double qty, const QString& from, const QString& to);

#pragma once
// The put-away slip label ("Report/入库单标签.rmf") and the bale label ("Report/包标签.rmf"),
// each with its QR code, printed from the put-away station and the put-away list.
#include "platform/data/RowSet.h"

namespace db {
class Connection;
}

// One row per put-away date, length unit and order head of the slip, with the slip's
// distinct colours, colour codes, English colours, patterns, styles and vat numbers, its
// bale count Bsl, roll count JSl and the sums of the rolls' weights and lengths.
db::RowSet SlipLabelQuery(db::Connection& conn, const QString& slip);
// One row per bale number, length unit and order head of the bale's rolls, with the
// bale's distinct colours, colour codes, patterns, styles, vat numbers and lengths.
db::RowSet BaleLabelQuery(db::Connection& conn, const QString& baoId);

// Draws the QR code of the slip (or bale) and previews the label. A failed QR code or a
// missing template is told to the operator and nothing is printed. False when not printed.
bool PreviewSlipLabel(db::Connection& conn, const QString& slip);
bool PreviewBaleLabel(db::Connection& conn, const QString& baoId);
// Prints one bale's label row directly with copies, from "Report/<NLBName>.rmf" or
// "Report/包标签.rmf", with the QR bitmap the caller drew. A missing template is told to the
// operator ("没有找" and its path); false when nothing was printed.
bool PrintBaleLabelRow(const db::RowSet& bale, int copies);

#pragma once
// Roll labels printed again from the warehouse (label reprint, vat number change, stock
// list): the label row of a roll with the dye works' vat number of its inspection batch,
// the QR image of its barcode and the label template of its order. Every window falls back alike: an
// order without a label name prints "Report/通用英文标签.rmf".
#include "platform/data/Connection.h"

namespace report {
class Report;
}

namespace warehouse {

inline const QString kGeneralRollLabel = QStringLiteral("通用英文标签");

// The label row of one roll: the roll, its order head and line, the English names from
// the dictionary, the customer's PO number, MQty (metres from the net weight), and GangNo,
// the dye works' vat number its inspection batch records (empty when the roll has no
// batch). Empty
// when the roll or its order is missing. withBaleLabel adds the order's bale label name
// NlbName.
db::RowSet RollLabelQuery(db::Connection& conn, const QString& mjid, bool withBaleLabel = true);

// The label rows' MQty comes from the statement as the unrounded quotient; this cuts it to
// whole metres, alike on every database (a cast to int truncates on one and rounds on
// another). A quotient a hair below a whole number, as floating point gives, is that number.
void CutLabelMetres(db::RowSet& rows);

// How a roll label goes out.
enum class LabelOutput { Print, Preview };

// Runs the label query, draws the QR image of the row's barcode, loads the order's template
// (or the general one) and prints it directly with copies, or previews it. A failure is
// shown ("条形码生成失败！", or "没有找" with the path looked for) and gives false.
bool PrintRollLabel(db::Connection& conn, const QString& mjid, LabelOutput output, int copies = 1);

}  // namespace warehouse

#pragma once
// The roll label: one label row per roll (the roll, its order head and line, its vat card
// and the English names from the dictionary), the QR image of its barcode and the label
// template of its order ("Report/<LBName>.rmf", else "Report/通用英文标签.rmf").
// Screens that print roll labels prepare them here and name only their own differences.
#include "platform/data/Connection.h"
#include "platform/report/Report.h"

namespace rolls {

inline const QString kGeneralRollLabel = QStringLiteral("通用英文标签");
// The data set the label templates read the label row from.
inline const QString kLabelDataSet = QStringLiteral("RMDB_Main");
// The report variable holding the path of the QR bitmap.
inline const QString kQrVariable = QStringLiteral("QRBARCODE");

// The label row of one roll; empty when the roll or its order is missing. A roll whose
// vat card is gone still has its row, without the dye works' vat number.
db::RowSet rollLabelRow(db::Connection& conn, const QString& mjid);

// The template path for an order's label name: "<host>/Report/<name>.rmf", or the general
// roll label when the name is empty.
QString rollLabelTemplate(const QString& lbName);

struct LabelOutcome {
    bool ok = false;
    QString message;  // what to show when not ok
    QString title;    // its title ("提示信息" for the QR image, "提示" otherwise)
    bool errorIcon = false;
};

// Reads the label row, draws the QR image of the trimmed MJID and loads the template into
// report with the row and the variable set. Nothing is shown.
LabelOutcome prepareRollLabel(db::Connection& conn, const QString& mjid, report::Report& report);

// The station's print: prepares the label and prints it directly with the copies ("1" to
// "4"; 1 when none), without preview or dialog. A failure is shown to the operator; the
// roll stays saved. True when the label went to the printer.
bool PrintRollLabel(db::Connection& conn, const QString& mjid, const QString& copies);

}  // namespace rolls

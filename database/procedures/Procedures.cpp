#include "database/procedures/Procedures.h"

#include "database/functions/PinYin.h"

#include "platform/data/Registry.h"

#include <QRegularExpression>

namespace database::procedures {

void registerNumbering();
void registerToDo();
void registerPackingLists();
void registerStockList();
void registerSamples();
void registerClothContracts();
void registerShippingPlans();
void registerInvoices();
void registerProductionOrders();
void registerInspectionAnalysis();
void registerRollList();
void registerGreigeMoves();
void registerGreigeStockQueries();
void registerOrderViews();
void registerOrderProgress();

QString defectText(const db::RowSet& d, int r)
{
    QString t = d.text(r, 1).trimmed();
    const QString beg = d.text(r, 2).trimmed();
    const QString end = d.text(r, 3).trimmed();
    if (!beg.isEmpty() || !end.isEmpty())
        t += QStringLiteral("(%1-%2)").arg(beg, end);
    return t;
}

QString orderNumberPattern(const QString& condition, const QString& lead, const QString& procedure)
{
    QStringList words = lead.split(u' ', Qt::SkipEmptyParts);
    for (QString& w : words)
        w = QRegularExpression::escape(w);
    const QRegularExpression form(QStringLiteral("^") + words.join(QStringLiteral("\\s+"))
                                      + QStringLiteral(R"(\s+like\s+'((?:[^']|'')*)'$)"),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(condition.trimmed());
    if (!m.hasMatch())
        throw db::DbError(procedure + QStringLiteral(": unsupported condition"));
    return m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
}

void registerAll()
{
    registerNumbering();
    registerToDo();
    registerPackingLists();
    registerStockList();
    registerSamples();
    registerClothContracts();
    registerShippingPlans();
    registerInvoices();
    registerProductionOrders();
    registerInspectionAnalysis();
    registerRollList();
    registerGreigeMoves();
    registerGreigeStockQueries();
    registerOrderViews();
    registerOrderProgress();
    functions::registerPinYin();
}

}  // namespace database::procedures

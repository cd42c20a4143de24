/*
 * Gathers the registration of the database's procedures and functions into one call and holds text
 * helpers that their modules share. registerAll runs the modules' registration functions, which
 * enter handlers by name in the data layer's registry. The search helpers take a screen's
 * condition text apart so that only its pattern goes on, as a bound parameter. orderNumberPattern
 * turns a failed match into an exception, while the roll list calls likePatternOf directly to try
 * several leads in turn.
 */
#include "database/procedures/Procedures.h"

#include "database/functions/PinYin.h"

#include "platform/data/Registry.h"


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

// Columns are read by position, so the query must select name, begin and end straight after its
// first column.
QString defectText(const db::RowSet& d, int r)
{
    QString t = d.text(r, 1).trimmed();
    const QString beg = d.text(r, 2).trimmed();
    const QString end = d.text(r, 3).trimmed();
    // One bound is enough: "hole" with begin 3 and no end gives "hole(3-)".
    if (!beg.isEmpty() || !end.isEmpty())
        t += QStringLiteral("(%1-%2)").arg(beg, end);
    return t;
}

namespace {

// The views point into the given text, which must outlive the list.
QList<QStringView> words(QStringView text)
{
    QList<QStringView> out;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !text[i].isSpace())
            ++i;
        if (i > start)
            out.append(text.mid(start, i - start));
    }
    return out;
}

}  // namespace

// Read by hand: a regular expression gives up on a literal of some ten thousand characters and
// on text that is not well-formed UTF-16, and the operator's search text may be either.
std::optional<QString> likePatternOf(QStringView condition, QStringView lead)
{
    const QStringView c = condition.trimmed();
    const qsizetype open = c.indexOf(u'\'');
    // Two characters are required from the first quote on, so a lone quote cannot both open and
    // close the literal.
    if (open < 0 || c.size() - open < 2 || c.back() != u'\'')
        return std::nullopt;
    QList<QStringView> want = words(lead);
    want.append(u"like");
    // Comparing word by word lets spacing and letter case differ from the lead.
    const QList<QStringView> have = words(c.left(open));
    if (have.size() != want.size())
        return std::nullopt;
    for (qsizetype i = 0; i < have.size(); ++i)
        if (have[i].compare(want[i], Qt::CaseInsensitive) != 0)
            return std::nullopt;
    const QStringView inner = c.mid(open + 1, c.size() - open - 2);
    QString pattern;
    pattern.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'\'') {
            if (i + 1 >= inner.size() || inner[i + 1] != u'\'')
                return std::nullopt;  // a quote not doubled ends the literal early
            ++i;
        }
        pattern += inner[i];
    }
    // Measured after undoubling, so exactly 1000 characters still pass.
    if (pattern.size() > kMaxSearchPattern)
        throw db::DbError(QStringLiteral("查询条件太长！"));
    return pattern;
}

QString orderNumberPattern(const QString& condition, const QString& lead, const QString& procedure)
{
    // An empty literal also matches and returns an empty pattern.
    if (std::optional<QString> pattern = likePatternOf(condition, lead))
        return *pattern;
    throw db::DbError(procedure + QStringLiteral(": unsupported condition"));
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

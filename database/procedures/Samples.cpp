// The sample instruction procedures.
//
// P_Get_MaxFYNo @MPRTType -> maxStr: the next sequence of a business group's sample numbers,
// or "XXX" when the Get_SY_MaxBH counter (prefix = group + two-digit year, undated) is to
// give it. A sample number is "P" + group + sequence + customer short name, and a sequence
// is the two-digit year followed by a counter of at least three digits. Numbers stored
// before the counter knew of them (imported samples) would be given again by the counter;
// so when the stored numbers of this year run ahead of it, the counter is moved up to the
// sequence returned here, and from then on the counter alone numbers the group.
//
// P_Get_FYList @begdate, @endDate -> one row per line of the samples whose OrdDate lies in
// [begdate, endDate), ordered by sample and line, with the head's columns and the fees:
//   MLF   fabric fee of the line        = sample quantity x fabric unit price
//   SMPYF digital printing of the line  = sample quantity x digital printing unit price
//   ZWF   screen-making of the sample   = number of screens x price per screen
//   ZJ    grand total of the sample     = sum over its lines of (MLF + SMPYF)
//                                         + sample fee + ZWF + courier fee - deduction
// A sample whose fees are not charged (OrdFlag1 = 0, or settled as "免费") has all four at 0.
// Each amount is rounded to cents once (db::MoneyTimes) and ZJ is summed from the rounded amounts,
// so the total is the sum of what the lines show.
#include "platform/data/Money.h"
#include "platform/data/Query.h"
#include "platform/data/Registry.h"

#include <QDate>
#include <QHash>

#include <cmath>

namespace database::procedures {

namespace {

const QString kNoSequence = QStringLiteral("XXX");

QString maxFYNo(db::Connection& conn, const QString& group)
{
    const QString yy = QDate::currentDate().toString(QStringLiteral("yy"));
    const QString prefix = group + yy;
    const db::Params p{{QStringLiteral("p"), prefix}, {QStringLiteral("d"), QStringLiteral("")}};
    const db::RowSet counter =
        conn.select(QStringLiteral("select MaxNo from SY_MaxBH where Prefix = :p and BHDate = :d"), p);
    const qint64 drawn = counter.rowCount() > 0 ? counter.toInt(0, 0) : 0;

    // The highest counter among this year's stored numbers of the group.
    const db::RowSet stored =
        conn.select(QStringLiteral("select OrderNo, CustomerNo from JYOrderFY_Main where OrdDefStr1 = :g"),
                    {{QStringLiteral("g"), group}});
    const QString head = QStringLiteral("P") + prefix;
    qint64 highest = 0;
    for (int r = 0; r < stored.rowCount(); ++r) {
        QString no = stored.text(r, 0).trimmed();
        const QString customer = stored.text(r, 1).trimmed();
        if (!no.startsWith(head, Qt::CaseInsensitive))
            continue;
        no = no.mid(head.size());
        if (!customer.isEmpty() && no.endsWith(customer, Qt::CaseInsensitive))
            no.chop(customer.size());
        bool ok = false;
        const qint64 n = no.toLongLong(&ok);
        if (ok && !no.isEmpty() && no.front().isDigit())
            highest = qMax(highest, n);
    }
    if (highest <= drawn)
        return kNoSequence;

    const qint64 next = highest + 1;
    const db::Params set{{QStringLiteral("p"), prefix}, {QStringLiteral("d"), QStringLiteral("")},
                         {QStringLiteral("n"), next}};
    if (conn.execute(QStringLiteral("update SY_MaxBH set MaxNo = :n where Prefix = :p and BHDate = :d"), set) == 0)
        conn.execute(QStringLiteral("insert into SY_MaxBH (Prefix, BHDate, MaxNo) values (:p, :d, :n)"), set);
    return yy + QString::number(next).rightJustified(3, u'0');
}

std::optional<db::RowSet> fyList(db::Connection& conn, const db::ProcArgs& a)
{
    const db::RowSet rows = conn.select(
        QStringLiteral(
            "select A.MainId, A.OrderNo as OrderNoM, A.Status as status, A.OrdDate, A.OrdDefStr1, A.ConNo as conNo,"
            " A.CustomerNo, A.CustomerNoName, A.MPRTCode, A.MPRTCodeName, A.MPRTKuanNO, A.MPRTKZ, A.MPRTMF,"
            " B.SubId, B.XHNo, B.PRTColor, B.PRTOrderQty, B.OrderUnit, B.PRTPrice, B.SOrdQty1, B.SOrdQty2,"
            " A.OrdQty5, A.OrdQty2, A.OrdQty1, A.OrdQty3, A.OrdQty6, A.OrdQty7, A.OrdDefStr6, A.orddefstr7, A.Note,"
            " A.Orddefdate1, A.OrdQty9, A.OrddefNote1, A.OrdFlag1, A.Filler"
            " from JYOrderFY_Main A inner join JYOrderFY_Sub B on B.MainId = A.MainId"
            " where A.OrdDate >= :b and A.OrdDate < :e"
            " order by A.OrdDate, A.MainId, B.SubId"),
        {{QStringLiteral("b"), a.value(0, QStringLiteral("begdate"))},
         {QStringLiteral("e"), a.value(1, QStringLiteral("endDate"))}});

    const auto col = [&rows](const char* name) { return rows.indexOf(QString::fromLatin1(name)); };
    const int cMain = col("MainId"), cQty = col("PRTOrderQty"), cPrice = col("PRTPrice"), cScreens = col("OrdQty2"),
              cScreenPrice = col("OrdQty1"), cPrint = col("OrdQty3"), cSample = col("OrdQty5"),
              cCourier = col("OrdQty6"), cDeduct = col("OrdQty7"), cSettle = col("orddefstr7"), cFlag = col("OrdFlag1");

    const auto charged = [&](int r) {
        const bool flagOff = !rows.isNull(r, cFlag) && rows.toInt(r, cFlag) == 0;
        return !flagOff && rows.text(r, cSettle).trimmed() != QStringLiteral("免费");
    };
    const auto lineFees = [&](int r) {
        const double qty = rows.toFloat(r, cQty);
        return std::pair{db::MoneyTimes(qty, rows.toFloat(r, cPrice)), db::MoneyTimes(qty, rows.toFloat(r, cPrint))};
    };
    const auto screenFee = [&](int r) { return db::MoneyTimes(rows.toFloat(r, cScreens), rows.toFloat(r, cScreenPrice)); };

    QHash<QString, double> totals;  // per sample
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString id = rows.text(r, cMain);
        const auto [fabric, printing] = lineFees(r);
        if (!totals.contains(id))
            totals[id] = db::AddMoney(db::AddMoney(db::AddMoney(db::RoundMoney(rows.toFloat(r, cSample)), screenFee(r)),
                                           db::RoundMoney(rows.toFloat(r, cCourier))),
                                  -db::RoundMoney(rows.toFloat(r, cDeduct)));
        totals[id] = db::AddMoney(totals[id], db::AddMoney(fabric, printing));
    }

    db::RowSet out;
    for (int c = 0; c < rows.fieldCount(); ++c)
        out.addField(rows.field(c));
    for (const char* name : {"MLF", "ZWF", "SMPYF", "ZJ"})
        out.addField({QString::fromLatin1(name), db::FieldType::Float, 0});
    out.reserveRows(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        out.beginRow();
        for (int c = 0; c < rows.fieldCount(); ++c)
            out.putCopy(rows, r, c);
        const bool on = charged(r);
        const auto [fabric, printing] = lineFees(r);
        out.putFloat(on ? fabric : 0.0);
        out.putFloat(on ? screenFee(r) : 0.0);
        out.putFloat(on ? printing : 0.0);
        out.putFloat(on ? totals.value(rows.text(r, cMain)) : 0.0);
    }
    return out;
}

}  // namespace

void registerSamples()
{
    db::registerProcedure(QStringLiteral("P_Get_MaxFYNo"), [](db::Connection& conn, const db::ProcArgs& a) {
        db::RowSet rs;
        rs.addField({QStringLiteral("maxStr"), db::FieldType::Text, 50});
        rs.appendRow({maxFYNo(conn, a.text(0, QStringLiteral("MPRTType")).trimmed())});
        return std::optional<db::RowSet>(std::move(rs));
    });
    db::registerProcedure(QStringLiteral("P_Get_FYList"), fyList);
}

}  // namespace database::procedures

#include "module/common/EditStamp.h"

#include <QSet>

EditStamp::EditStamp(QString table, QStringList columns, QString keyColumn)
    : table_(std::move(table)), columns_(std::move(columns)), keyColumn_(std::move(keyColumn))
{
}

QHash<QString, QString> EditStamp::stored(db::Connection& conn, const QStringList& keys) const
{
    QHash<QString, QString> out;
    QStringList wanted;
    QSet<QString> seen;
    for (const QString& k : keys) {
        const QString key = k.trimmed();
        if (!key.isEmpty() && !seen.contains(key.toLower())) {
            seen.insert(key.toLower());
            wanted << key;
        }
    }
    if (wanted.isEmpty())
        return out;
    db::Params params;
    QStringList marks;
    for (int i = 0; i < wanted.size(); ++i) {
        marks << QStringLiteral(":k%1").arg(i);
        params.append({QStringLiteral("k%1").arg(i), wanted[i]});
    }
    const db::RowSet rs = conn.select(QStringLiteral("select %1, %2 from %3 where %1 in (%4)")
                                          .arg(keyColumn_, columns_.join(QStringLiteral(", ")), table_,
                                               marks.join(QStringLiteral(","))),
                                      params);
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList stamp;
        for (int c = 1; c < rs.fieldCount(); ++c)
            stamp << (rs.isNull(r, c) ? QStringLiteral("<null>") : rs.text(r, c).trimmed());
        out.insert(rs.text(r, 0).trimmed().toLower(), stamp.join(QChar(0x1f)));
    }
    return out;
}

void EditStamp::read(db::Connection& conn, const QStringList& keys)
{
    remembered_ = stored(conn, keys);
    staged_.clear();
}

bool EditStamp::changed(db::Connection& conn) const
{
    if (remembered_.isEmpty())
        return false;
    const QHash<QString, QString> now = stored(conn, remembered_.keys());
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (remembered_.value(it.key()) != it.value())
            return true;
    return false;
}

void EditStamp::stage(db::Connection& conn, const QStringList& keys)
{
    staged_ = stored(conn, keys);
}

void EditStamp::commit()
{
    remembered_ = staged_;
    staged_.clear();
}

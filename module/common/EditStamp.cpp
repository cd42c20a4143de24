/*
 * Builds one select for a set of head rows and folds each row's columns into a single text, so two
 * states of a row can be compared as strings. read fills remembered_, changed compares it with a
 * fresh read, and stageWithCommit puts what the commit left into staged_, which takes effect only
 * when commit is called.
 */
#include "module/common/EditStamp.h"

#include <QSet>

EditStamp::EditStamp(QString table, QStringList columns, QString keyColumn)
    : table_(std::move(table)), columns_(std::move(columns)), keyColumn_(std::move(keyColumn))
{
}

std::optional<db::Step> EditStamp::storedStep(const QStringList& keys) const
{
    QStringList wanted;
    QSet<QString> seen;
    for (const QString& k : keys) {
        const QString key = k.trimmed();
        // Keys differing only in case count once; the first spelling is the one sent.
        if (!key.isEmpty() && !seen.contains(key.toLower())) {
            seen.insert(key.toLower());
            wanted << key;
        }
    }
    if (wanted.isEmpty())
        return std::nullopt;
    db::Params params;
    QStringList marks;
    for (int i = 0; i < wanted.size(); ++i) {
        marks << QStringLiteral(":k%1").arg(i);
        params.append({QStringLiteral("k%1").arg(i), wanted[i]});
    }
    return db::Step{QStringLiteral("select %1, %2 from %3 where %1 in (%4)")
                        .arg(keyColumn_, columns_.join(QStringLiteral(", ")), table_, marks.join(QStringLiteral(","))),
                    params};
}

QHash<QString, QString> EditStamp::stored(db::Connection& conn, const QStringList& keys) const
{
    const std::optional<db::Step> read = storedStep(keys);
    return read ? stamps(conn.select(read->sql, read->params)) : QHash<QString, QString>();
}

QHash<QString, QString> EditStamp::stamps(const db::RowSet& rs)
{
    QHash<QString, QString> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList stamp;
        // Column 0 is the key. A null becomes a text of its own, so a change between null and
        // blank is noticed.
        for (int c = 1; c < rs.fieldCount(); ++c)
            stamp << (rs.isNull(r, c) ? QStringLiteral("<null>") : rs.text(r, c).trimmed());
        // The separator keeps columns apart: without it, 1 and 23 would give the same text as 12
        // and 3.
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

void EditStamp::stageWithCommit(db::Transaction& t, const QStringList& keys)
{
    const std::optional<db::Step> read = storedStep(keys);
    // Without keys there is no stamp to read, but t still has to be committed.
    if (!read) {
        t.commit();
        staged_.clear();
        return;
    }
    const db::StepsResult r = t.commitAfter({*read});
    staged_ = stamps(r.results.value(0).rows.value_or(db::RowSet()));
}

void EditStamp::commit()
{
    remembered_ = staged_;
    staged_.clear();
}

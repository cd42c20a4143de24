/*
 * Edits the rows of one table on top of Query's cursor. Opening loads the table's column
 * descriptions, from which keys, types and valid names are taken. append() or edit() starts a
 * buffer, setValue() fills it and marks the columns set, and pending() lets field reads see it
 * before it is saved. post() writes the marked columns, then puts the row as the database stored
 * it into the rows in memory; cancel() drops the buffer. Updates and deletes find their row by its
 * primary key, so they need a table that has one.
 */
#include "platform/data/Record.h"

namespace db {

Record::Record(Connection& conn) : Query(conn) {}

static QString ident(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

void Record::useTable(const QString& table)
{
    cancel();
    const QString t = table.trimmed();
    columns_ = connection().columns(t);
    if (columns_.isEmpty())
        throw DbError(QStringLiteral("Table '%1' not found").arg(t));
    table_ = t;
}

// The where text goes into the statement as it stands, so values belong in params, under the names
// the text uses.
void Record::open(const QString& table, const QString& where, const Params& params)
{
    useTable(table);
    QString sql = QStringLiteral("select * from ") + ident(table_);
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + where;
    setSql(sql);
    params_ = params;
    Query::open();
    // Types follow the table's declarations even where the rows are empty.
    for (int i = 0; i < fieldCount(); ++i) {
        // A result column the table does not declare gives -1 and keeps the type the result came
        // with.
        const int c = columnIndex(fieldDef(i).name);
        if (c >= 0) {
            mutableRows().field(i).type = columns_[c].type;
            mutableRows().field(i).size = columns_[c].size;
        }
    }
}

// Builds the empty result from the column descriptions without running the select, so append() can
// follow at once.
void Record::openNew(const QString& table)
{
    useTable(table);
    // The statement a refresh would run: the same empty rows.
    setSql(QStringLiteral("select * from ") + ident(table_) + QStringLiteral(" where 1=0"));
    params_.clear();
    RowSet empty;
    for (const ColumnInfo& c : columns_)
        empty.addField({c.name, c.type, c.size});
    setRows(std::move(empty));
}

// A null value finds no row, since "=" does not hold for null in SQL. More than one row can come
// back if the column is not unique.
void Record::openByKey(const QString& table, const QString& keyColumn, const QVariant& value)
{
    open(table, ident(keyColumn.trimmed()) + QStringLiteral("=:key"), {{QStringLiteral("key"), value}});
}

int Record::columnIndex(const QString& column) const
{
    const QString c = column.trimmed();
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(c, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The numbers index columns_, not the result's fields; callers go through the column name to reach
// the field.
QList<int> Record::keyColumns() const
{
    QList<int> keys;
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].primaryKey)
            keys.append(i);
    return keys;
}

void Record::append()
{
    if (!isOpen())
        throw DbError(QStringLiteral("The data set is not open"));
    // Drops an edit still pending. The new row lives in the buffer alone until post() adds it to
    // the rows.
    cancel();
    state_ = State::Insert;
    buffer_ = QVector<QVariant>(fieldCount());
    set_ = QVector<bool>(fieldCount(), false);
}

// Does nothing while an edit or insert is under way, so values already set survive a second call.
// post() takes the row from recNo(), so the cursor has to stay on this row until then.
void Record::edit()
{
    if (state_ != State::Browse)
        return;
    requireRow();
    state_ = State::Edit;
    buffer_ = QVector<QVariant>(fieldCount());
    set_ = QVector<bool>(fieldCount(), false);
    for (int i = 0; i < fieldCount(); ++i)
        buffer_[i] = rows().value(recNo(), i);
}

void Record::setValue(const QString& column, const QVariant& value)
{
    const int i = rows().indexOf(column.trimmed());
    if (i < 0 || columnIndex(column) < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(column.trimmed()));
    // Setting a value while browsing starts an edit of the current row. The name was checked
    // before this, so an unknown one leaves the state unchanged.
    if (state_ == State::Browse)
        edit();
    buffer_[i] = value;
    set_[i] = true;
}

const QVariant* Record::pending(int col) const
{
    if (state_ == State::Browse)
        return nullptr;
    // An insert answers for each column, so unset ones read as null and not as the row under the
    // cursor. An edit answers for the set ones, and the rest come from the stored row.
    if (state_ == State::Insert || set_[col])
        return &buffer_[col];
    return nullptr;
}

// The first row of a write's result in the order of this record's fields.
QVariantList Record::storedRow(const RowSet& back) const
{
    QVariantList out;
    out.reserve(fieldCount());
    for (int i = 0; i < fieldCount(); ++i) {
        // Matched by name, so the order of the returned columns does not matter; one that was not
        // returned becomes null. Row 0 is read here, so callers check first that there is one.
        const int c = back.indexOf(fieldDef(i).name);
        out.append(c >= 0 ? back.value(0, c) : QVariant());
    }
    return out;
}

// Writes the pending row, obtains its stored form and only then leaves the edit state. If the
// write throws, the state and the buffer stay as they were, so the caller can correct the values
// and post again, or cancel.
void Record::post()
{
    if (state_ == State::Browse)
        return;
    QStringList cols;
    Params params;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!set_[i])
            continue;
        cols.append(fieldDef(i).name);
        // Parameters are named by field number: with fields 1 and 4 set, cols holds two names and
        // params holds p1 and p4, paired by position.
        params.append({QStringLiteral("p%1").arg(i), buffer_[i]});
    }
    const QList<int> keys = keyColumns();
    Params keyParams;
    QStringList keyConds;
    // Builds the key condition for both the update and the read-back, hence the clearing. A
    // two-column key gives "[A]=:k0 and [B]=:k1"; the k names cannot clash with the p names of the
    // values.
    auto keyCondition = [&](const QVariantList& keyValues) {
        keyConds.clear();
        keyParams.clear();
        for (int k = 0; k < keys.size(); ++k) {
            keyConds.append(ident(columns_[keys[k]].name) + QStringLiteral("=:k%1").arg(k));
            keyParams.append({QStringLiteral("k%1").arg(k), keyValues[k]});
        }
    };
    // The write hands back the stored row (defaults and keys the database filled), so it
    // is not read again.
    QVariantList stored;
    const bool returning = connection().driver().returnsWrittenRows();
    const QString handBack = returning ? QStringLiteral(" returning *") : QString();
    if (state_ == State::Insert) {
        RowSet back;
        if (!cols.isEmpty()) {
            QStringList names, marks;
            for (int i = 0; i < cols.size(); ++i) {
                names.append(ident(cols[i]));
                marks.append(QLatin1Char(':') + params[i].first);
            }
            back = connection().select(QStringLiteral("insert into %1 (%2) values (%3)")
                                           .arg(ident(table_), names.join(u','), marks.join(u','))
                                           + handBack,
                                       params);
        } else {
            back = connection().select(QStringLiteral("insert into %1 default values").arg(ident(table_)) + handBack);
        }
        if (back.rowCount() > 0)
            stored = storedRow(back);
    } else if (!cols.isEmpty()) {
        if (keys.isEmpty())
            throw DbError(QStringLiteral("Table '%1' has no key; its rows cannot be updated").arg(table_));
        // The key comes from the row as it was read, not from the buffer, so a changed key still
        // finds its row: turning Id 7 into 9, with Id as field 0, runs "set [Id]=:p0 where
        // [Id]=:k0" with p0=9 and k0=7.
        QVariantList old;
        for (int k : keys)
            old.append(rows().value(recNo(), rows().indexOf(columns_[k].name)));
        keyCondition(old);
        QStringList sets;
        for (int i = 0; i < cols.size(); ++i)
            sets.append(ident(cols[i]) + QStringLiteral("=:") + params[i].first);
        const BatchResult back = connection().run(QStringLiteral("update %1 set %2 where %3")
                                                      .arg(ident(table_), sets.join(u','),
                                                           keyConds.join(QStringLiteral(" and ")))
                                                      + handBack,
                                                  params + keyParams);
        // Another station deleted the row (or changed its key) since it was read: nothing
        // was written, and saying so is the caller's to do.
        if (returning ? !back.rows || back.rows->rowCount() == 0 : back.rowsAffected == 0)
            throw DbError(QStringLiteral("The row of '%1' being saved no longer exists").arg(table_));
        if (back.rows)
            stored = storedRow(*back.rows);
    }
    // Read the stored row again where the write could not hand it back (a driver without
    // RETURNING), or as a refresh when nothing was written.
    QVariantList keyValues;
    bool haveKeys = stored.isEmpty() && !keys.isEmpty();
    for (int k : keys) {
        if (!haveKeys)
            break;
        const int f = rows().indexOf(columns_[k].name);
        QVariant v = buffer_[f];
        // A key the database numbered itself is not in the buffer; it has to be asked for before
        // another insert runs on this connection.
        if (state_ == State::Insert && !set_[f] && columns_[k].autoIncrement)
            v = connection().lastInsertId();
        if (state_ == State::Edit && !set_[f])
            v = rows().value(recNo(), f);
        // A key with a null part cannot find the row again, so the read-back is skipped and the
        // buffer serves instead.
        if (!v.isValid() || v.isNull())
            haveKeys = false;
        keyValues.append(v);
    }
    if (haveKeys) {
        keyCondition(keyValues);
        RowSet back = connection().select(QStringLiteral("select * from %1 where %2")
                                              .arg(ident(table_), keyConds.join(QStringLiteral(" and "))),
                                          keyParams);
        if (back.rowCount() > 0)
            stored = back.rowValues(0);
    }
    // Last resort, when nothing was handed back or found: the values as entered, with the current
    // row's values for columns an edit did not set. After an insert, defaults filled in by the
    // database do not show here.
    if (stored.isEmpty()) {
        stored = QVariantList(buffer_.begin(), buffer_.end());
        if (state_ == State::Edit)
            for (int i = 0; i < fieldCount(); ++i)
                if (!set_[i])
                    stored[i] = rows().value(recNo(), i);
    }
    // A new row goes to the end of the rows, whatever their order, and becomes the current one; an
    // edited row is replaced in place.
    if (state_ == State::Insert) {
        mutableRows().appendRow(stored);
        setCursor(rowCount() - 1);
    } else {
        mutableRows().setRow(recNo(), stored);
    }
    state_ = State::Browse;
    buffer_.clear();
    set_.clear();
}

void Record::cancel()
{
    state_ = State::Browse;
    buffer_.clear();
    set_.clear();
}

// Deletes the row under the cursor, also when an insert was pending, since that is cancelled
// first. The key values come from the stored row, and each key column must match.
void Record::remove()
{
    cancel();
    requireRow();
    const QList<int> keys = keyColumns();
    if (keys.isEmpty())
        throw DbError(QStringLiteral("Table '%1' has no key; its rows cannot be deleted").arg(table_));
    QStringList conds;
    Params params;
    for (int k = 0; k < keys.size(); ++k) {
        conds.append(ident(columns_[keys[k]].name) + QStringLiteral("=:k%1").arg(k));
        params.append({QStringLiteral("k%1").arg(k), rows().value(recNo(), rows().indexOf(columns_[keys[k]].name))});
    }
    connection().execute(
        QStringLiteral("delete from %1 where %2").arg(ident(table_), conds.join(QStringLiteral(" and "))), params);
    // Reached only if the delete did not throw. The row number stays: after removing row 1 of 3
    // the cursor is on the former row 2, and after removing the last row it is at the end.
    mutableRows().removeRow(recNo());
}

}  // namespace db

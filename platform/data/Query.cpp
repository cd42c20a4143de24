/*
 * Runs a statement through its connection, keeps the whole result in memory and moves a cursor
 * over it. open() closes the old result, runs the text with the parameters and passes the rows to
 * setRows(), which resets the cursor and the name cache together. A Field holds just the query and
 * a column number, so its reads follow the cursor, and they ask pending() first, where a derived
 * class can supply unsaved values. New statement text closes the result but keeps the parameters.
 */
#include "platform/data/Query.h"

namespace db {

Query::Query(Connection& conn) : conn_(conn) {}
Query::~Query() = default;

void Query::setSql(const QString& sql)
{
    close();
    sql_ = sql;
}

void Query::addSql(const QString& line)
{
    close();
    if (!sql_.isEmpty())
        sql_ += QLatin1Char('\n');
    sql_ += line;
}

// One leading ':' or '@' is dropped and names match without case, so ":Id" followed by "@id"
// leaves one entry: the second value under the first spelling, "Id".
void Query::setParam(const QString& name, const QVariant& value)
{
    QString n = name;
    if (n.startsWith(u':') || n.startsWith(u'@'))
        n.remove(0, 1);
    for (auto& kv : params_) {
        if (kv.first.compare(n, Qt::CaseInsensitive) == 0) {
            kv.second = value;
            return;
        }
    }
    params_.append({n, value});
}

void Query::setRows(RowSet rows)
{
    rows_ = std::move(rows);
    // The cached column numbers belong to the previous rows and could point at other columns in
    // these.
    lookups_.clear();
    open_ = true;
    row_ = 0;
    atBof_ = true;
}

void Query::open()
{
    // Closing first means that a statement that fails leaves the query closed and empty, not
    // showing the rows of the run before.
    close();
    BatchResult r = conn_.run(sql_, params_);
    if (!r.rows)
        throw DbError(QStringLiteral("The statement returned no result set"));
    setRows(std::move(*r.rows));
}

qint64 Query::execute()
{
    close();
    return conn_.run(sql_, params_).rowsAffected;
}

void Query::close()
{
    open_ = false;
    rows_ = RowSet();
    lookups_.clear();
    row_ = 0;
    atBof_ = true;
}

void Query::first()
{
    row_ = 0;
    atBof_ = true;
}

void Query::next()
{
    if (row_ < rowCount())
        ++row_;
    atBof_ = false;
}

// Arriving at row 0 does not yet set bof(): from row 1 it takes two calls, and the second leaves
// the row where it is.
void Query::prior()
{
    if (row_ > 0) {
        --row_;
        atBof_ = false;
    } else {
        atBof_ = true;
    }
}

void Query::last()
{
    row_ = rowCount() > 0 ? rowCount() - 1 : 0;
    atBof_ = false;
}

void Query::moveTo(int row)
{
    row_ = qBound(0, row, rowCount());
    atBof_ = row_ == 0;
}

// Searches the stored rows from the first one, wherever the cursor is. A null or missing value
// matches only a null field; an unknown field name throws before a row is compared.
bool Query::locate(const QStringList& fields, const QVariantList& values)
{
    QList<int> cols;
    for (const QString& f : fields)
        cols.append(field(f).index());
    for (int r = 0; r < rowCount(); ++r) {
        bool match = true;
        for (int i = 0; i < cols.size() && match; ++i) {
            const QVariant& want = values.value(i);
            if (!want.isValid() || want.isNull())
                match = rows_.isNull(r, cols[i]);
            else
                match = !rows_.isNull(r, cols[i])
                        && rows_.text(r, cols[i]).compare(want.toString(), Qt::CaseInsensitive) == 0;
        }
        if (match) {
            moveTo(r);
            return true;
        }
    }
    return false;
}

Field Query::field(const QString& name) const
{
    // Readers ask for the same few names row after row, mostly through the same texts: a
    // text seen before is known by its identity. The kept copy holds that text alive and
    // unchanged, so the same address and length are the same name.
    for (const auto& [known, index] : lookups_)
        if (known.constData() == name.constData() && known.size() == name.size())
            return Field(this, index);
    const int i = rows_.indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    // The cap keeps the scan above short and limits the texts held alive; names past it are still
    // found, through indexOf().
    if (lookups_.size() < 64)
        lookups_.emplace_back(name, i);
    return Field(this, i);
}

void Query::requireRow() const
{
    if (!open_)
        throw DbError(QStringLiteral("The data set is not open"));
    if (row_ >= rowCount())
        throw DbError(QStringLiteral("The data set has no current row"));
}

// ---- Field: a pending edit wins over the stored row; reading past the end reads as NULL,
// as an empty data set's fields do.

QString Field::name() const { return q_->rows_.field(col_).name; }
FieldType Field::type() const { return q_->rows_.field(col_).type; }
int Field::size() const { return q_->rows_.field(col_).size; }

// Returns from the calling method. The pending value must be tested before the end of the rows: a
// new row being inserted into an empty result has row_ 0 and rowCount() 0, and would otherwise
// read as null.
#define FIELD_READ(pendingExpr, rowExpr, emptyValue)                \
    if (const QVariant* p = q_->pending(col_))                      \
        return pendingExpr;                                         \
    if (q_->row_ >= q_->rowCount())                                 \
        return emptyValue;                                          \
    return rowExpr;

// Puts a pending value into a one-row set of the column's type, so that it goes through the same
// RowSet conversions as a stored value.
static RowSet single(const QVariant& v, FieldType t)
{
    RowSet r;
    r.addField({QString(), t, 0});
    r.appendRow({v});
    return r;
}

bool Field::isNull() const { FIELD_READ(p->isNull(), q_->rows_.isNull(q_->row_, col_), true) }
QString Field::asString() const
{
    FIELD_READ(single(*p, type()).text(0, 0), q_->rows_.text(q_->row_, col_), QString())
}
qint64 Field::asInt() const { FIELD_READ(single(*p, type()).toInt(0, 0), q_->rows_.toInt(q_->row_, col_), 0) }
double Field::asFloat() const
{
    FIELD_READ(single(*p, type()).toFloat(0, 0), q_->rows_.toFloat(q_->row_, col_), 0.0)
}
bool Field::asBool() const { FIELD_READ(single(*p, type()).toBool(0, 0), q_->rows_.toBool(q_->row_, col_), false) }
QDateTime Field::asDateTime() const
{
    FIELD_READ(single(*p, type()).toDateTime(0, 0), q_->rows_.toDateTime(q_->row_, col_), QDateTime())
}
QByteArray Field::asBlob() const
{
    FIELD_READ(single(*p, type()).toBlob(0, 0), q_->rows_.toBlob(q_->row_, col_), QByteArray())
}
QVariant Field::value() const { FIELD_READ(single(*p, type()).value(0, 0), q_->rows_.value(q_->row_, col_), QVariant()) }

#undef FIELD_READ

}  // namespace db

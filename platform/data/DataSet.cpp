/*
 * Keeps records in a RowSet and presents them through view_, a list of stored row indexes that
 * pass the filter, in sort order; the cursor cur_ is a position in that list, not a stored index.
 * An edit or insert works on the single row of pending_, which post() copies into the stored rows
 * and cancel() abandons. Cursor moves, bulk appends and filter or sort changes go through
 * checkBrowse() first, so a started edit is settled before positions shift. Fields are defined
 * while the set is closed, and createDataSet() must then run before rows can be added. Change
 * signals are held back between disableControls() and enableControls(), which then reports the net
 * result.
 */
#include "platform/data/DataSet.h"

#include "platform/data/Number.h"
#include "platform/data/Parallel.h"

#include <algorithm>
#include <optional>
#include <cmath>

namespace db {

// ---------------------------------------------------------------- conversions

static DbError notValid(const QString& text, const char* what)
{
    // Both arguments go into one arg() call, so a "%2" inside the user's text is left as it is
    // instead of being taken for the second placeholder.
    return DbError(QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(what)));
}

// Bool is left out because convertForField tests it separately before asking here.
static bool isNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A value as the field's type stores it; NULL stays NULL, as does a blank text for a non-text field.
static QVariant convertForField(const FieldDef& def, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // Only text is trimmed here. The untrimmed value is kept for the error messages and for Text
    // and Blob fields, where blanks are data.
    const int t = v.typeId();
    const bool isText = t == QMetaType::QString || t == QMetaType::QByteArray;
    const QString trimmed = isText ? v.toString().trimmed() : QString();
    switch (def.type) {
    case FieldType::Integer: {
        if (t == QMetaType::Bool)
            return qint64(v.toBool() ? 1 : 0);
        // Fractions round to the nearest integer with halves away from zero, so 2.5 is stored as 3
        // and -2.5 as -3. The limit lies just below 2^63 (about 9.223e18), because llround has no
        // defined result for a value that does not fit.
        if (t == QMetaType::Double || t == QMetaType::Float) {
            if (!std::isfinite(v.toDouble()) || std::fabs(v.toDouble()) >= 9.2e18)
                throw notValid(v.toString(), "integer");
            return qint64(std::llround(v.toDouble()));
        }
        if (isNumberType(t))
            return v.toLongLong();
        if (trimmed.isEmpty() && isText)
            return {};
        const std::optional<qint64> n = parseInteger(isText ? trimmed : v.toString());
        if (!n)
            throw notValid(v.toString(), "integer");
        return *n;
    }
    case FieldType::Float: {
        if (t == QMetaType::Bool)
            return v.toBool() ? 1.0 : 0.0;
        if (isNumberType(t)) {
            if (!std::isfinite(v.toDouble()))
                throw notValid(v.toString(), "floating-point");
            return v.toDouble();
        }
        if (trimmed.isEmpty() && isText)
            return {};
        const std::optional<double> d = parseNumber(isText ? trimmed : v.toString());
        if (!d)
            throw notValid(v.toString(), "floating-point");
        return *d;
    }
    case FieldType::Boolean: {
        if (t == QMetaType::Bool)
            return v.toBool();
        // Any non-zero number counts as true, so 0.5 gives true. Text is stricter: apart from
        // blanks, only true, false, 1 and 0 are accepted, and "2" throws.
        if (isNumberType(t))
            return v.toDouble() != 0;
        const QString s = isText ? trimmed : v.toString().trimmed();
        if (s.isEmpty())
            return {};
        if (s.compare(u"true", Qt::CaseInsensitive) == 0 || s == u"1")
            return true;
        if (s.compare(u"false", Qt::CaseInsensitive) == 0 || s == u"0")
            return false;
        throw notValid(v.toString(), "Boolean");
    }
    case FieldType::DateTime: {
        if (t == QMetaType::QDateTime || t == QMetaType::QDate)
            return v.toDateTime();
        const QString s = isText ? trimmed : v.toString().trimmed();
        if (s.isEmpty())
            return {};
        const QDateTime dt = parseDbDateTime(s);
        if (!dt.isValid())
            throw notValid(v.toString(), "date");
        return dt;
    }
    case FieldType::Blob:
        // Bytes pass through untouched; any other value is stored as the UTF-8 form of its text.
        return t == QMetaType::QByteArray ? v : QVariant(v.toString().toUtf8());
    case FieldType::Text:
        // Dates are written in the database's own text form, not in the default format of
        // QVariant::toString().
        if (t == QMetaType::QDateTime)
            return toDbDateTime(v.toDateTime());
        if (t == QMetaType::QDate)
            return toDbDateTime(v.toDate());
        return v.toString();
    case FieldType::Unknown:
        break;
    }
    return v;
}

// ---------------------------------------------------------------- sort keys

namespace {

// A cell prepared for comparison, so that sorting and Min/Max fold each text once instead of at
// every comparison.
struct Key {
    std::uint8_t kind = 0;  // 0 NULL, 1 number, 2 text
    double num = 0;
    std::u32string text;
};

// Fills only the member that belongs to the kind. A reused Key may keep old contents in the
// others, which does no harm because compareKeys looks at the kind first.
void makeKey(const RowSet& rows, int r, int c, Key& k)
{
    switch (rows.kind(r, c)) {
    case RowSet::Kind::Null:
        k.kind = 0;
        break;
    case RowSet::Kind::Int:
    case RowSet::Kind::Float:
        k.kind = 1;
        k.num = rows.toFloat(r, c);
        break;
    default:
        k.kind = 2;
        collation::foldUtf8(rows.bytes(r, c), k.text);
        break;
    }
}

// Orders by kind before value: NULL comes before every number, and every number before every text.
// Two NULLs are equal.
int compareKeys(const Key& a, const Key& b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    if (a.kind == 1)
        return a.num < b.num ? -1 : a.num > b.num ? 1 : 0;
    if (a.kind == 2)
        return collation::compareFolded(a.text, b.text);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- DataField

QString DataField::name() const { return ds_->rows_.field(col_).name; }
FieldType DataField::type() const { return ds_->rows_.field(col_).type; }
int DataField::size() const { return ds_->rows_.field(col_).size; }

// Shared body of the typed getters. readSource() picks the pending row during an edit or insert
// and the cursor row otherwise; without a current row the getter returns the given empty value
// instead of throwing.
#define FIELD_READ(expr, empty)                \
    int row = 0;                               \
    const RowSet* src = ds_->readSource(row);  \
    if (!src)                                  \
        return empty;                          \
    return src->expr(row, col_);

bool DataField::isNull() const { FIELD_READ(isNull, true) }
QString DataField::asString() const { FIELD_READ(text, QString()) }
qint64 DataField::asInt() const { FIELD_READ(toInt, 0) }
double DataField::asFloat() const { FIELD_READ(toFloat, 0.0) }
bool DataField::asBool() const { FIELD_READ(toBool, false) }
QDateTime DataField::asDateTime() const { FIELD_READ(toDateTime, QDateTime()) }
QByteArray DataField::asBlob() const { FIELD_READ(toBlob, QByteArray()) }
QVariant DataField::value() const { FIELD_READ(value, QVariant()) }

#undef FIELD_READ

void DataField::setValue(const QVariant& v) const { ds_->writeField(col_, v); }

// ---------------------------------------------------------------- TailWriter

int DataSet::TailWriter::take()
{
    // Hands out the columns after the copied ones from left to right. With 5 fields of which 3
    // were copied, two puts fill columns 3 and 4 and a third one throws. Fields that get no put
    // stay NULL.
    if (left_ <= 0)
        throw DbError(QStringLiteral("More values than fields for the row"));
    --left_;
    return col_++;
}
void DataSet::TailWriter::putNull() { rows_.setNull(row_, take()); }
void DataSet::TailWriter::putInt(qint64 v) { rows_.setInt(row_, take(), v); }
void DataSet::TailWriter::putFloat(double v) { rows_.setFloat(row_, take(), v); }
void DataSet::TailWriter::putText(const QString& v)
{
    // The byte array must stay in a local variable, since the call below reads through a pointer
    // into it. The length counts UTF-8 bytes, not characters.
    const QByteArray b = v.toUtf8();
    putText(b.constData(), int(b.size()));
}
void DataSet::TailWriter::putText(const char* utf8, int len) { rows_.setText(row_, take(), utf8, len); }

// ---------------------------------------------------------------- DataSet: structure

DataSet::DataSet(QObject* parent) : QObject(parent) {}
DataSet::~DataSet() = default;

void DataSet::requireActive() const
{
    if (state_ == State::Inactive)
        throw DbError(QStringLiteral("The data set is not open"));
}

void DataSet::clearFields()
{
    // Closing comes first, so listeners hear that the rows are gone while the old field
    // definitions still exist.
    close();
    rows_ = RowSet();
}

void DataSet::addField(const FieldDef& def)
{
    // A field can only be added to a closed set; rows already loaded are dropped, and
    // createDataSet() has to be called again.
    close();
    rows_.addField(def);
}

void DataSet::setFields(const QList<FieldDef>& defs)
{
    clearFields();
    for (const FieldDef& d : defs)
        rows_.addField(d);
}

void DataSet::createDataSet()
{
    if (rows_.fieldCount() == 0)
        throw DbError(QStringLiteral("The data set has no fields"));
    beginReset();
    rows_.clearRows();
    // The pending row gets the same fields in the same order, because edit() and post() copy
    // between the two sets by column index.
    pending_ = RowSet();
    for (int i = 0; i < rows_.fieldCount(); ++i)
        pending_.addField(rows_.field(i));
    written_.assign(size_t(rows_.fieldCount()), false);
    view_.clear();
    // Sort keys chosen while the set was closed carry column -1 and are resolved by name here. If
    // one name is missing the whole sort is dropped, not just that key.
    QList<SortKey> kept;
    for (const SortKey& k : sort_) {
        const int c = rows_.indexOf(k.name);
        if (c < 0) {
            kept.clear();
            break;
        }
        kept.append({k.name, c, k.descending});
    }
    sort_ = kept;
    setStateTo(State::Browse);
    // The filter names fields by their old positions: compile it again for the new fields.
    std::optional<DbError> failed;
    filter_ = Filter();
    if (filtered_) {
        // A filter that does not compile must not leave the reset half done. The error is kept,
        // filtering is switched off, and the exception is thrown at the end, when the set is open
        // and listeners have had their reset.
        try {
            filter_ = Filter::parse(filterText_, rows_);
        } catch (const DbError& e) {
            filtered_ = false;
            failed = e;
        }
    }
    endReset();
    setCursor(-1, true, true);
    if (failed)
        throw *failed;
}

void DataSet::close()
{
    // Field definitions, filter text and sort keys survive closing, so createDataSet() can open
    // the set again with them.
    if (state_ == State::Inactive)
        return;
    beginReset();
    rows_.clearRows();
    view_.clear();
    setStateTo(State::Inactive);
    endReset();
    setCursor(-1, true, true);
}

// ---------------------------------------------------------------- notifications

void DataSet::beginReset()
{
    if (!quiet())
        emit aboutToReset();
}

void DataSet::endReset()
{
    if (disabled_ == 0)
        emit reset();
}

// Announces a change only if the position number differs. Callers that put another row under the
// same position set cur_ to -2 beforehand to force the signal. The begin and end flags are updated
// in either case.
void DataSet::setCursor(int row, bool bofFlag, bool eofFlag)
{
    const int old = cur_;
    cur_ = row;
    bof_ = bofFlag;
    eof_ = eofFlag;
    if (old != cur_ && disabled_ == 0)
        emit currentChanged(cur_);
}

void DataSet::setStateTo(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    if (disabled_ == 0)
        emit stateChanged();
}

void DataSet::disableControls()
{
    // Calls nest; only the outermost one records the cursor and state that enableControls() later
    // compares with.
    if (disabled_++ == 0) {
        dirty_ = false;
        needsSort_ = false;
        curAtSuspend_ = cur_;
        stateAtSuspend_ = state_;
    }
}

void DataSet::enableControls()
{
    // A surplus call is ignored, so the counter cannot go below zero.
    if (disabled_ == 0 || --disabled_ > 0)
        return;
    if (needsSort_) {
        needsSort_ = false;
        // Sorting changes positions but not stored indexes, so the current row is remembered by
        // its stored index and looked up again afterwards.
        const int stored = cur_ >= 0 ? view_[size_t(cur_)] : -1;
        sortView();
        cur_ = stored >= 0 ? viewPositionOf(stored) : cur_;
        dirty_ = true;
    }
    // One full reset stands for all the row changes made meanwhile. Without it, only a cursor that
    // ended up elsewhere is reported.
    if (dirty_) {
        dirty_ = false;
        emit aboutToReset();
        emit reset();
        emit currentChanged(cur_);
    } else if (cur_ != curAtSuspend_) {
        emit currentChanged(cur_);
    }
    if (state_ != stateAtSuspend_)
        emit stateChanged();
}

// ---------------------------------------------------------------- filling

void DataSet::appendRows(const RowSet& src, const Tail& tail, const std::vector<int>* only)
{
    requireActive();
    checkBrowse();
    // Read after checkBrowse(), which may post an insert and thereby move the cursor and add a
    // stored row.
    const int stored = cur_ >= 0 ? view_[size_t(cur_)] : -1;
    const int firstNew = rows_.rowCount();
    const int copied = std::min(src.fieldCount(), rows_.fieldCount());
    const int rest = rows_.fieldCount() - copied;
    const bool plain = filter_.isEmpty() && sort_.isEmpty();
    beginReset();
    // Runs on success and after a failing tail alike, so the rows kept so far become visible and
    // the reset that was begun is completed in both cases.
    auto finish = [&] {
        const int total = rows_.rowCount();
        view_.reserve(size_t(total));
        for (int r = firstNew; r < total; ++r)
            if (plain || passes(r))
                view_.push_back(r);
        if (!sort_.isEmpty())
            sortView();
        endReset();
        const int pos = stored >= 0 ? viewPositionOf(stored) : -1;
        if (pos >= 0)
            setCursor(pos, bof_, eof_);
        else
            setCursor(view_.empty() ? -1 : 0, true, view_.empty());
    };
    const int count = only ? int(only->size()) : src.rowCount();
    // The copied cells first, on several threads (a list of half a million rows is mostly
    // this copy), then the fields after them, row by row in order; those start NULL.
    const std::uint32_t bytesAt = rows_.adoptBytes(src);
    // The callback may run on several threads at once. It only reads shared data and writes the
    // cells of its own row, so it needs no lock. With firstNew 100 and only = {7, 9}, row 101
    // gives n = 1 and takes source row 9.
    rows_.appendAdoptedRows(count, threadsToUse(),
                            [&](int row, RowSet::Adopted* cells) {
                                const int n = row - firstNew;
                                for (int c = 0; c < copied; ++c)
                                    cells[c] = {&src, only ? (*only)[size_t(n)] : n, c, bytesAt};
                            });
    if (tail) {
        for (int n = 0; n < count; ++n) {
            TailWriter w(rows_, firstNew + n, copied, rest);
            try {
                tail(w, n);
            } catch (...) {
                // Drop this row and those after it, as if appending had stopped here.
                rows_.truncate(firstNew + n);
                finish();
                throw;
            }
        }
    }
    finish();
}

void DataSet::appendRow(const QVariantList& values)
{
    append();
    try {
        // Surplus values are ignored and missing ones leave their fields NULL. If a value cannot
        // be converted, the insert is cancelled and no part of the row is stored.
        for (int i = 0; i < values.size() && i < fieldCount(); ++i)
            writeField(i, values[i]);
    } catch (...) {
        cancel();
        throw;
    }
    post();
}

void DataSet::emptyDataSet()
{
    requireActive();
    // A running edit is dropped, not posted, since its row is about to disappear anyway.
    if (isEditing())
        cancel();
    beginReset();
    rows_.clearRows();
    view_.clear();
    endReset();
    setCursor(-1, true, true);
}

// ---------------------------------------------------------------- cursor

void DataSet::first()
{
    checkBrowse();
    setCursor(view_.empty() ? -1 : 0, true, view_.empty());
}

void DataSet::next()
{
    checkBrowse();
    // On the last row the cursor stays put and only eof is set. In a set of 3 rows, next() at
    // position 2 keeps position 2, so a loop that runs until eof still visits the last row.
    if (cur_ + 1 < int(view_.size()))
        setCursor(cur_ + 1, false, false);
    else
        setCursor(cur_, view_.empty(), true);
}

void DataSet::prior()
{
    checkBrowse();
    if (cur_ > 0)
        setCursor(cur_ - 1, false, false);
    else
        setCursor(cur_, true, view_.empty());
}

void DataSet::last()
{
    checkBrowse();
    setCursor(int(view_.size()) - 1, view_.empty(), true);
}

void DataSet::moveTo(int row)
{
    checkBrowse();
    // Out-of-range positions are clamped: with 5 rows, 12 leads to position 4 and -3 to position
    // 0.
    if (view_.empty())
        setCursor(-1, true, true);
    else
        setCursor(std::clamp(row, 0, int(view_.size()) - 1), false, false);
}

bool DataSet::locate(const QStringList& fields, const QVariantList& values, bool partialKey)
{
    requireActive();
    // Names are resolved before checkBrowse(), so an unknown field throws while a running edit is
    // still untouched.
    QList<int> cols;
    for (const QString& f : fields)
        cols.append(columnOf(f));
    checkBrowse();
    const Filter f = Filter::equals(rows_, cols, values, partialKey);
    // Searches the visible rows from the top, whatever the cursor position, and stops at the first
    // match. Without a match the cursor is not moved.
    for (size_t i = 0; i < view_.size(); ++i) {
        if (f.matches(rows_, view_[i])) {
            setCursor(int(i), false, false);
            return true;
        }
    }
    return false;
}

// Linear search; the result is -1 when the filter hides the stored row.
int DataSet::viewPositionOf(int stored) const
{
    const auto it = std::find(view_.begin(), view_.end(), stored);
    return it == view_.end() ? -1 : int(it - view_.begin());
}

// ---------------------------------------------------------------- fields and editing

int DataSet::columnOf(const QString& name) const
{
    const int i = rows_.indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

DataField DataSet::field(const QString& name) { return DataField(this, columnOf(name)); }

const RowSet* DataSet::readSource(int& row) const
{
    // During an edit or insert, reads come from the pending row, so values just written are seen
    // before they are posted.
    if (state_ == State::Insert || state_ == State::Edit) {
        row = 0;
        return &pending_;
    }
    if (cur_ < 0 || cur_ >= int(view_.size()))
        return nullptr;
    row = view_[size_t(cur_)];
    return &rows_;
}

void DataSet::writeField(int col, const QVariant& v)
{
    if (!isEditing())
        throw DbError(QStringLiteral("The data set is not in edit or insert mode"));
    // Conversion may throw, and it does so before the pending row or the written flag changes, so
    // a rejected value leaves the edit as it was.
    pending_.setValue(0, col, convertForField(rows_.field(col), v));
    written_[size_t(col)] = true;
    if (state_ == State::Edit && !quiet())
        emit rowChanged(cur_);
}

void DataSet::append()
{
    requireActive();
    checkBrowse();
    // The pending set holds exactly one row, index 0, with a NULL in each field. The cursor stays
    // where it is until the insert is posted.
    pending_.clearRows();
    pending_.beginRow();
    for (int c = 0; c < pending_.fieldCount(); ++c)
        pending_.putNull();
    std::fill(written_.begin(), written_.end(), false);
    setStateTo(State::Insert);
}

void DataSet::edit()
{
    requireActive();
    if (isEditing())
        return;
    // With no visible row there is nothing to edit, so the call starts an insert instead.
    if (view_.empty()) {
        append();
        return;
    }
    const int stored = view_[size_t(cur_)];
    pending_.clearRows();
    pending_.beginRow();
    for (int c = 0; c < rows_.fieldCount(); ++c)
        pending_.putCopy(rows_, stored, c);
    std::fill(written_.begin(), written_.end(), false);
    setStateTo(State::Edit);
}

// Ends an edit or insert before another operation. It posts if at least one field was written and
// cancels otherwise, so an append() that nobody filled in leaves no blank row behind.
void DataSet::checkBrowse()
{
    if (!isEditing())
        return;
    if (std::find(written_.begin(), written_.end(), true) != written_.end())
        post();
    else
        cancel();
}

void DataSet::post()
{
    if (state_ == State::Insert) {
        rows_.beginRow();
        for (int c = 0; c < rows_.fieldCount(); ++c)
            rows_.putCopy(pending_, 0, c);
        const int stored = rows_.rowCount() - 1;
        setStateTo(State::Browse);
        // The new row stays stored even if the filter hides it; the view and the cursor are then
        // unchanged.
        if (!passes(stored))
            return;
        if (sort_.isEmpty()) {
            const int pos = int(view_.size());
            if (!quiet())
                emit rowsAboutToBeInserted(pos, pos);
            view_.push_back(stored);
            if (disabled_ == 0)
                emit rowsInserted(pos, pos);
            setCursor(pos, false, false);
        } else if (disabled_ > 0) {
            // While signals are held back, the row waits at the end of the view and
            // enableControls() sorts once for all such rows.
            view_.push_back(stored);
            needsSort_ = dirty_ = true;
            setCursor(int(view_.size()) - 1, false, false);
        } else {
            emit aboutToReset();
            view_.push_back(stored);
            sortView();
            emit reset();
            setCursor(viewPositionOf(stored), false, false);
        }
        return;
    }
    if (state_ != State::Edit)
        return;
    const int stored = view_[size_t(cur_)];
    bool sortKeyWritten = false;
    for (int c = 0; c < rows_.fieldCount(); ++c) {
        // Only written fields are copied back; the others keep their stored values.
        if (!written_[size_t(c)])
            continue;
        rows_.setCopy(stored, c, pending_, 0, c);
        for (const SortKey& k : sort_)
            sortKeyWritten = sortKeyWritten || k.col == c;
    }
    setStateTo(State::Browse);
    if (!passes(stored)) {
        // The row no longer belongs to the visible rows; the cursor moves on to the next one.
        const int pos = cur_;
        if (!quiet())
            emit rowsAboutToBeRemoved(pos, pos);
        view_.erase(view_.begin() + pos);
        if (disabled_ == 0)
            emit rowsRemoved(pos, pos);
        cur_ = -2;  // forces currentChanged
        if (view_.empty())
            setCursor(-1, true, true);
        else
            setCursor(std::min(pos, int(view_.size()) - 1), false, false);
        return;
    }
    if (sortKeyWritten) {
        if (disabled_ > 0) {
            needsSort_ = dirty_ = true;  // rows keep their places while a loop runs over them
        } else {
            emit aboutToReset();
            sortView();
            emit reset();
            setCursor(viewPositionOf(stored), false, false);
        }
        return;
    }
    if (!quiet())
        emit rowChanged(cur_);
}

void DataSet::cancel()
{
    const State was = state_;
    if (was != State::Insert && was != State::Edit)
        return;
    // The pending row is not cleared, since append() and edit() refill it. Leaving the editing
    // state is enough to make reads return the stored values again.
    setStateTo(State::Browse);
    if (was == State::Edit && !quiet())
        emit rowChanged(cur_);
}

void DataSet::remove()
{
    requireActive();
    // An insert has no stored row yet, so removing it just abandons it and leaves the row under
    // the cursor alone.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ == State::Edit)
        cancel();
    if (view_.empty())
        throw DbError(QStringLiteral("Cannot delete: the data set is empty"));
    const int pos = cur_;
    const int stored = view_[size_t(pos)];
    if (!quiet())
        emit rowsAboutToBeRemoved(pos, pos);
    view_.erase(view_.begin() + pos);
    rows_.removeRow(stored);
    // Stored indexes after the removed row move down by one, and the view must follow. Removing
    // stored row 4 from a view of 2, 5, 4, 7 leaves 2, 4, 6.
    for (int& r : view_)
        if (r > stored)
            --r;
    if (disabled_ == 0)
        emit rowsRemoved(pos, pos);
    cur_ = -2;  // the row under the cursor is another one now
    if (view_.empty())
        setCursor(-1, true, true);
    else
        setCursor(std::min(pos, int(view_.size()) - 1), false, false);
}

// ---------------------------------------------------------------- reading for views

QVariant DataSet::value(int row, int col) const
{
    // The row being edited shows its pending values. An insert has no position in the view, so it
    // does not appear here. The given row is a view position and must be in range.
    if (state_ == State::Edit && row == cur_)
        return pending_.value(0, col);
    return rows_.value(view_[size_t(row)], col);
}

QString DataSet::text(int row, int col) const
{
    if (state_ == State::Edit && row == cur_)
        return pending_.text(0, col);
    return rows_.text(view_[size_t(row)], col);
}

bool DataSet::isNull(int row, int col) const
{
    if (state_ == State::Edit && row == cur_)
        return pending_.isNull(0, col);
    return rows_.isNull(view_[size_t(row)], col);
}

// ---------------------------------------------------------------- filter and sort

void DataSet::rebuildView()
{
    // Starts from stored order each time, so rows with equal sort keys end up in stored order, and
    // an empty sort restores it.
    view_.clear();
    const int n = rows_.rowCount();
    view_.reserve(size_t(n));
    if (filter_.isEmpty()) {
        for (int r = 0; r < n; ++r)
            view_.push_back(r);
    } else {
        for (int r = 0; r < n; ++r)
            if (filter_.matches(rows_, r))
                view_.push_back(r);
    }
    if (!sort_.isEmpty())
        sortView();
}

void DataSet::sortView()
{
    if (sort_.isEmpty() || view_.size() < 2)
        return;
    // Keys are indexed by sort key and then by stored row, hence the size of the whole row set;
    // only the visible rows get filled in.
    std::vector<std::vector<Key>> keys(size_t(sort_.size()));
    for (int k = 0; k < sort_.size(); ++k) {
        keys[size_t(k)].resize(size_t(rows_.rowCount()));
        for (int r : view_)
            makeKey(rows_, r, sort_[k].col, keys[size_t(k)][size_t(r)]);
    }
    // Later sort keys decide only when earlier ones are equal, and complete ties keep their
    // present order. A descending key turns the whole comparison round, so its NULLs come last.
    std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
        for (int k = 0; k < sort_.size(); ++k) {
            const int c = compareKeys(keys[size_t(k)][size_t(a)], keys[size_t(k)][size_t(b)]);
            if (c != 0)
                return sort_[k].descending ? c > 0 : c < 0;
        }
        return false;
    });
}

void DataSet::refilter(Filter compiled, bool on, const QString& text)
{
    // Callers compile the filter before calling, so a syntax error throws while the old filter,
    // view and running edit are still in place.
    checkBrowse();
    beginReset();
    filter_ = std::move(compiled);
    filtered_ = on;
    filterText_ = text;
    rebuildView();
    endReset();
    cur_ = -2;  // other rows, so views hear of the current one again
    setCursor(view_.empty() ? -1 : 0, true, view_.empty());
}

void DataSet::setFilter(const QString& text)
{
    // While filtering is off or the set is closed, the text is only remembered; it is compiled
    // when filtering is turned on or the set is opened.
    if (!filtered_ || state_ == State::Inactive) {
        filterText_ = text;
        return;
    }
    refilter(Filter::parse(text, rows_), true, text);
}

void DataSet::setFiltered(bool on)
{
    if (state_ == State::Inactive) {
        filtered_ = on;
        return;
    }
    if (on == filtered_)
        return;
    refilter(on ? Filter::parse(filterText_, rows_) : Filter(), on, filterText_);
}

void DataSet::applyFilter(const QString& text)
{
    // Blank text turns filtering off but keeps the previous filter text, so setFiltered(true) can
    // bring it back.
    if (text.trimmed().isEmpty()) {
        setFiltered(false);
        return;
    }
    if (state_ == State::Inactive) {
        filterText_ = text;
        filtered_ = true;
        return;
    }
    refilter(Filter::parse(text, rows_), true, text);
}

void DataSet::setSort(const QStringList& fields, const QList<bool>& descending)
{
    QList<SortKey> keys;
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = fields[i].trimmed();
        // On an open set an unknown name throws before anything has changed. On a closed one the
        // column stays -1 until createDataSet() resolves it. Missing direction entries mean
        // ascending.
        keys.append({name, state_ == State::Inactive ? -1 : columnOf(name), descending.value(i, false)});
    }
    if (state_ == State::Inactive) {
        sort_ = keys;
        return;
    }
    checkBrowse();
    const int stored = cur_ >= 0 ? view_[size_t(cur_)] : -1;
    beginReset();
    sort_ = keys;
    rebuildView();
    endReset();
    // The cursor follows its row to the new position and falls back to the first row if there was
    // no current one.
    const int pos = stored >= 0 ? viewPositionOf(stored) : -1;
    cur_ = -2;
    if (pos >= 0)
        setCursor(pos, false, false);
    else
        setCursor(view_.empty() ? -1 : 0, true, view_.empty());
}

QStringList DataSet::sortFields() const
{
    QStringList out;
    for (const SortKey& k : sort_)
        out.append(k.name);
    return out;
}

// ---------------------------------------------------------------- summaries

QVariant DataSet::summary(const QString& field, SummaryKind kind) const { return summary(columnOf(field), kind); }

// Works on the visible rows as stored, so values of an edit not yet posted are not included.
QVariant DataSet::summary(int col, SummaryKind kind) const
{
    switch (kind) {
    case SummaryKind::Count: {
        int n = 0;
        for (int r : view_)
            n += rows_.isNull(r, col) ? 0 : 1;
        return n;
    }
    case SummaryKind::Sum:
    case SummaryKind::Average: {
        double total = 0;
        int n = 0;
        for (int r : view_) {
            switch (rows_.kind(r, col)) {
            case RowSet::Kind::Int:
            case RowSet::Kind::Float:
                total += rows_.toFloat(r, col);
                ++n;
                break;
            case RowSet::Kind::Text: {
                // Text that reads as a number takes part, and other text is skipped without being
                // counted: "10", "x" and "20" average to 15, not 10.
                if (const std::optional<double> d = parseNumber(rows_.text(r, col))) {
                    total += *d;
                    ++n;
                }
                break;
            }
            default:
                break;
            }
        }
        // Without a single number the result is NULL, which keeps it apart from a real sum of 0.
        if (n == 0)
            return {};
        return kind == SummaryKind::Sum ? total : total / n;
    }
    case SummaryKind::Min:
    case SummaryKind::Max: {
        int best = -1;
        Key bestKey, k;
        for (int r : view_) {
            if (rows_.isNull(r, col))
                continue;
            makeKey(rows_, r, col, k);
            const int c = best < 0 ? 0 : compareKeys(k, bestKey);
            // The first non-NULL row is taken unseen; after that only a strictly better one
            // replaces it, so the earliest visible row wins a tie.
            if (best < 0 || (kind == SummaryKind::Min ? c < 0 : c > 0)) {
                best = r;
                // Swapping avoids copying the folded text; what lands in k is replaced by the next
                // makeKey().
                std::swap(bestKey, k);
            }
        }
        // Returns the cell's own value, not the folded key it was compared by.
        return best < 0 ? QVariant() : rows_.value(best, col);
    }
    }
    return {};
}

}  // namespace db

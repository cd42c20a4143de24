#include "platform/data/RowSet.h"

#include <cstring>

namespace db {

std::uint32_t fieldNameHash(QStringView name)
{
    std::uint32_t h = 2166136261u;
    for (QChar c : name) {
        char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + 32);
        else if (u > 127)
            u = QChar(u).toCaseFolded().unicode();
        h = (h ^ u) * 16777619u;
    }
    return h;
}

void RowSet::addField(const FieldDef& def)
{
    fields_.push_back(def);
    nameHash_.push_back(fieldNameHash(def.name));
}

int RowSet::indexOf(QStringView name) const
{
    const std::uint32_t h = fieldNameHash(name);
    for (size_t i = 0; i < nameHash_.size(); ++i) {
        if (nameHash_[i] == h && QStringView(fields_[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void RowSet::reserveRows(int n)
{
    cells_.reserve(size_t(n) * fields_.size());
}

void RowSet::beginRow()
{
    cells_.reserve(cells_.size() + fields_.size());
}

void RowSet::putNull()
{
    cells_.emplace_back();
}

void RowSet::putInt(qint64 v)
{
    Cell c;
    c.kind = Kind::Int;
    c.i = v;
    cells_.push_back(c);
}

void RowSet::putFloat(double v)
{
    Cell c;
    c.kind = Kind::Float;
    c.d = v;
    cells_.push_back(c);
}

RowSet::Cell RowSet::putBytes(Kind k, const void* data, int len)
{
    Cell c;
    c.kind = k;
    c.s.off = std::uint32_t(arena_.size());
    c.s.len = std::uint32_t(len);
    if (len > 0)
        arena_.append(static_cast<const char*>(data), size_t(len));
    return c;
}

void RowSet::putText(const char* utf8, int len)
{
    cells_.push_back(putBytes(Kind::Text, utf8, len));
}

void RowSet::putBlob(const void* data, int len)
{
    cells_.push_back(putBytes(Kind::Blob, data, len));
}

void RowSet::writeVariant(Cell& c, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        c = Cell();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        c = Cell();
        c.kind = Kind::Int;
        c.i = v.toLongLong();
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        c = Cell();
        c.kind = Kind::Float;
        c.d = v.toDouble();
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        c = putBytes(Kind::Blob, b.constData(), int(b.size()));
        return;
    }
    case QMetaType::QDateTime: {
        const QByteArray b = toDbDateTime(v.toDateTime()).toUtf8();
        c = putBytes(Kind::Text, b.constData(), int(b.size()));
        return;
    }
    case QMetaType::QDate: {
        const QByteArray b = toDbDateTime(v.toDate()).toUtf8();
        c = putBytes(Kind::Text, b.constData(), int(b.size()));
        return;
    }
    default: {
        const QByteArray b = v.toString().toUtf8();
        c = putBytes(Kind::Text, b.constData(), int(b.size()));
        return;
    }
    }
}

void RowSet::putVariant(const QVariant& v)
{
    Cell c;
    writeVariant(c, v);
    cells_.push_back(c);
}

void RowSet::appendRow(const QVariantList& values)
{
    beginRow();
    for (int i = 0; i < fieldCount(); ++i)
        putVariant(i < values.size() ? values[i] : QVariant());
}

void RowSet::setRow(int row, const QVariantList& values)
{
    // Replaced values leave their old bytes in the arena; rows are rewritten rarely.
    for (int i = 0; i < fieldCount(); ++i)
        writeVariant(cells_[size_t(row) * fields_.size() + size_t(i)], i < values.size() ? values[i] : QVariant());
}

void RowSet::removeRow(int row)
{
    const auto first = cells_.begin() + ptrdiff_t(size_t(row) * fields_.size());
    cells_.erase(first, first + ptrdiff_t(fields_.size()));
}

QString RowSet::text(int row, int col) const
{
    const Cell& c = cell(row, col);
    switch (c.kind) {
    case Kind::Null:
        return {};
    case Kind::Int:
        return QString::number(c.i);
    case Kind::Float:
        return QString::number(c.d, 'g', 15);
    case Kind::Text:
        return QString::fromUtf8(arena_.data() + c.s.off, qsizetype(c.s.len));
    case Kind::Blob:
        return QString::fromLatin1(arena_.data() + c.s.off, qsizetype(c.s.len));
    }
    return {};
}

static DbError conversionError(const QString& text, const char* what)
{
    return DbError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

qint64 RowSet::toInt(int row, int col) const
{
    const Cell& c = cell(row, col);
    switch (c.kind) {
    case Kind::Null:
        return 0;
    case Kind::Int:
        return c.i;
    case Kind::Float:
        return qint64(c.d);
    default: {
        const QString t = text(row, col).trimmed();
        if (t.isEmpty())
            return 0;
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            return v;
        const double d = t.toDouble(&ok);
        if (ok)
            return qint64(d);
        throw conversionError(t, "integer");
    }
    }
}

double RowSet::toFloat(int row, int col) const
{
    const Cell& c = cell(row, col);
    switch (c.kind) {
    case Kind::Null:
        return 0;
    case Kind::Int:
        return double(c.i);
    case Kind::Float:
        return c.d;
    default: {
        const QString t = text(row, col).trimmed();
        if (t.isEmpty())
            return 0;
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
            throw conversionError(t, "number");
        return v;
    }
    }
}

bool RowSet::toBool(int row, int col) const
{
    const Cell& c = cell(row, col);
    switch (c.kind) {
    case Kind::Null:
        return false;
    case Kind::Int:
        return c.i != 0;
    case Kind::Float:
        return c.d != 0;
    default: {
        const QString t = text(row, col).trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (t.isEmpty() || t.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
            throw conversionError(t, "Boolean");
        return v != 0;
    }
    }
}

QDateTime RowSet::toDateTime(int row, int col) const
{
    const Cell& c = cell(row, col);
    if (c.kind == Kind::Null)
        return {};
    if (c.kind != Kind::Text)
        throw conversionError(text(row, col), "date");
    const QString t = text(row, col);
    if (t.trimmed().isEmpty())
        return {};
    const QDateTime dt = parseDbDateTime(t);
    if (!dt.isValid())
        throw conversionError(t, "date");
    return dt;
}

QByteArray RowSet::toBlob(int row, int col) const
{
    const Cell& c = cell(row, col);
    if (c.kind == Kind::Text || c.kind == Kind::Blob)
        return QByteArray(arena_.data() + c.s.off, qsizetype(c.s.len));
    if (c.kind == Kind::Null)
        return {};
    return text(row, col).toUtf8();
}

QVariant RowSet::value(int row, int col) const
{
    const Cell& c = cell(row, col);
    if (c.kind == Kind::Null)
        return {};
    switch (fields_[size_t(col)].type) {
    case FieldType::Integer:
        return c.kind == Kind::Text ? QVariant(text(row, col)) : QVariant(toInt(row, col));
    case FieldType::Float:
        return c.kind == Kind::Text ? QVariant(text(row, col)) : QVariant(toFloat(row, col));
    case FieldType::Boolean:
        return QVariant(toBool(row, col));
    case FieldType::DateTime: {
        if (c.kind != Kind::Text)
            return QVariant(text(row, col));
        const QDateTime dt = parseDbDateTime(text(row, col));
        return dt.isValid() ? QVariant(dt) : QVariant(text(row, col));
    }
    case FieldType::Blob:
        return QVariant(toBlob(row, col));
    default:
        break;
    }
    switch (c.kind) {
    case Kind::Int:
        return QVariant(c.i);
    case Kind::Float:
        return QVariant(c.d);
    case Kind::Blob:
        return QVariant(toBlob(row, col));
    default:
        return QVariant(text(row, col));
    }
}

QVariantList RowSet::rowValues(int row) const
{
    QVariantList out;
    out.reserve(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        out.append(value(row, i));
    return out;
}

}  // namespace db

/*
 * Stores a result as one run of 16-byte cells, row after row, with text and blob bytes kept apart
 * in byte blocks that cells refer to by block index and offset. The put calls append cells, the
 * set calls overwrite them, and the readers convert a cell on demand. A row exists once all its
 * fields are put, so each row needs exactly one put per field, in field order. Blocks come from a
 * pool of the current thread and go back to the pool of whichever thread releases them.
 */
#include "platform/data/RowSet.h"

#include "platform/data/Number.h"
#include "platform/data/Parallel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace db {

namespace {

// Free blocks kept for reuse, per thread, up to a bound.
struct BlockPool {
    std::vector<char*> free;
    ~BlockPool()
    {
        for (char* b : free)
            delete[] b;
    }
    char* take(size_t bytes)
    {
        // The size counts only for a fresh block. A reused one keeps the size it was made with, so
        // every block taken or given back must be of kBlockBytes.
        if (!free.empty()) {
            char* b = free.back();
            free.pop_back();
            return b;
        }
        return new char[bytes];
    }
    void give(char* b)
    {
        // With blocks of 1 MiB, a thread holds on to at most 96 MiB.
        if (free.size() < 96)
            free.push_back(b);
        else
            delete[] b;
    }
};

BlockPool& pool()
{
    thread_local BlockPool p;
    return p;
}

}  // namespace

RowSet::RowSet(const RowSet& other) : fields_(other.fields_), nameHash_(other.nameHash_)
{
    // Copies by value, not by block: bytes orphaned by replaced values are left behind, and each
    // value passes through its field's type, so a cell's kind can change and a text that does not
    // fit a Boolean field throws.
    for (int r = 0; r < other.rowCount(); ++r)
        appendRow(other.rowValues(r));
}

RowSet& RowSet::operator=(const RowSet& other)
{
    if (this != &other) {
        // The copy is built first, so if it throws, this set still has its old rows.
        RowSet copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RowSet::RowSet(RowSet&& other) noexcept
{
    *this = std::move(other);
}

RowSet& RowSet::operator=(RowSet&& other) noexcept
{
    if (this == &other)
        return *this;
    // The old blocks must go back before their pointers are overwritten, or they would leak.
    releaseBlocks();
    fields_ = std::move(other.fields_);
    nameHash_ = std::move(other.nameHash_);
    cellBlocks_ = std::move(other.cellBlocks_);
    byteBlocks_ = std::move(other.byteBlocks_);
    pooledBytes_ = std::move(other.pooledBytes_);
    cellCount_ = std::exchange(other.cellCount_, 0);
    openBlock_ = std::exchange(other.openBlock_, -1);
    byteFill_ = std::exchange(other.byteFill_, 0);
    // The source must end up without blocks, since its destructor would otherwise release those
    // now owned here.
    other.fields_.clear();
    other.nameHash_.clear();
    other.cellBlocks_.clear();
    other.byteBlocks_.clear();
    other.pooledBytes_.clear();
    return *this;
}

RowSet::~RowSet()
{
    releaseBlocks();
}

void RowSet::releaseBlocks()
{
    for (char* b : cellBlocks_)
        pool().give(b);
    // pooledBytes_ runs parallel to byteBlocks_. A block made for one large value has a size of
    // its own and must not enter the pool.
    for (size_t i = 0; i < byteBlocks_.size(); ++i) {
        if (pooledBytes_[i])
            pool().give(byteBlocks_[i]);
        else
            delete[] byteBlocks_[i];
    }
    cellBlocks_.clear();
    byteBlocks_.clear();
    pooledBytes_.clear();
    cellCount_ = 0;
    openBlock_ = -1;
    byteFill_ = 0;
}

void RowSet::push(const Cell& c)
{
    // A block is needed only at a multiple of 65536 cells, and even there one may be left from
    // truncate, removeRow or a failed bulk append. At cell 65536 the block index is 1, so a set
    // with one block takes a second and a set with two reuses what it has.
    if ((cellCount_ & 0xFFFF) == 0 && (cellCount_ >> 16) == cellBlocks_.size())
        cellBlocks_.push_back(pool().take(kBlockBytes));
    at(cellCount_++) = c;
}

std::uint32_t fieldNameHash(QStringView name)
{
    // FNV-1a taken over UTF-16 units instead of bytes. ASCII letters are folded by hand, which
    // spares the Unicode lookup for ordinary names.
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
        // Different names can share a hash, so a match is confirmed by comparing. Of two fields
        // with the same name the first is found.
        if (nameHash_[i] == h && QStringView(fields_[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void RowSet::reserveRows(int)
{
}

void RowSet::beginRow()
{
    // Rows are only a run of cells; the vector grows geometrically on its own.
}

void RowSet::putNull()
{
    push(Cell());
}

void RowSet::putInt(qint64 v)
{
    Cell c;
    c.kind = Kind::Int;
    c.i = v;
    push(c);
}

void RowSet::putFloat(double v)
{
    Cell c;
    c.kind = Kind::Float;
    c.d = v;
    push(c);
}

// Stores the bytes and returns a cell for them without placing it, so that appending and
// overwriting can share it.
RowSet::Cell RowSet::putBytes(Kind k, const void* data, int len)
{
    Cell c;
    c.kind = k;
    c.len = std::uint32_t(len);
    // An empty value keeps its kind, which tells it from NULL, and takes no block.
    if (len <= 0) {
        c.s.chunk = 0;
        c.s.off = 0;
        c.len = 0;
        return c;
    }
    const size_t n = size_t(len);
    // A value above 262144 bytes gets its own block. The open block stays open, so small values go
    // on filling it.
    if (n > kBlockBytes / 4) {
        byteBlocks_.push_back(new char[n]);
        pooledBytes_.push_back(false);
        c.s.chunk = std::uint32_t(byteBlocks_.size() - 1);
        c.s.off = 0;
        std::memcpy(byteBlocks_.back(), data, n);
        return c;
    }
    // A value never spans two blocks. With 1000000 bytes filled, a value of 100000 does not fit in
    // 1048576, so a new block is opened and the last 48576 bytes stay unused.
    if (openBlock_ < 0 || byteFill_ + n > kBlockBytes) {
        byteBlocks_.push_back(pool().take(kBlockBytes));
        pooledBytes_.push_back(true);
        openBlock_ = int(byteBlocks_.size() - 1);
        byteFill_ = 0;
    }
    c.s.chunk = std::uint32_t(openBlock_);
    c.s.off = std::uint32_t(byteFill_);
    std::memcpy(byteBlocks_[size_t(openBlock_)] + byteFill_, data, n);
    byteFill_ += n;
    return c;
}

void RowSet::putText(const char* utf8, int len)
{
    push(putBytes(Kind::Text, utf8, len));
}

void RowSet::putBlob(const void* data, int len)
{
    push(putBytes(Kind::Blob, data, len));
}

void RowSet::writeVariant(Cell& c, const QVariant& v)
{
    // Clearing first makes the null case complete and leaves no trace of the old kind or length.
    c = Cell();
    switch (storageKind(v)) {
    case StorageKind::Null:
        return;
    case StorageKind::Int:
        c.kind = Kind::Int;
        c.i = v.toLongLong();
        return;
    case StorageKind::Float:
        c.kind = Kind::Float;
        c.d = v.toDouble();
        return;
    case StorageKind::Blob: {
        const QByteArray b = v.toByteArray();
        c = putBytes(Kind::Blob, b.constData(), int(b.size()));
        return;
    }
    case StorageKind::Text: {
        const QByteArray b = storageText(v).toUtf8();
        c = putBytes(Kind::Text, b.constData(), int(b.size()));
        return;
    }
    }
}

void RowSet::putVariant(const QVariant& v)
{
    Cell c;
    writeVariant(c, v);
    push(c);
}

void RowSet::appendRow(const QVariantList& values)
{
    beginRow();
    // A short list is filled up with NULL and surplus values are ignored, so the row always has
    // the full width.
    for (int i = 0; i < fieldCount(); ++i)
        putVariant(i < values.size() ? values[i] : QVariant());
}

RowSet::Cell& RowSet::writable(int row, int col)
{
    if (!holds(row, col))
        throw DbError(QStringLiteral("Row %1, field %2 is outside the data (%3 rows, %4 fields)")
                          .arg(row).arg(col).arg(rowCount()).arg(fieldCount()));
    return at(size_t(row) * fields_.size() + size_t(col));
}

size_t RowSet::checkedField(int i) const
{
    if (i < 0 || size_t(i) >= fields_.size())
        throw DbError(QStringLiteral("Field %1 is outside the data (%2 fields)").arg(i).arg(fieldCount()));
    return size_t(i);
}

void RowSet::setRow(int row, const QVariantList& values)
{
    // Replaced values leave their old bytes in the arena; rows are rewritten rarely.
    for (int i = 0; i < fieldCount(); ++i)
        writeVariant(writable(row, i), i < values.size() ? values[i] : QVariant());
}

void RowSet::removeRow(int row)
{
    if (fields_.empty() || row < 0 || row >= rowCount())
        throw DbError(QStringLiteral("Row %1 is outside the data (%2 rows)").arg(row).arg(rowCount()));
    const size_t width = fields_.size();
    // Moves every later cell up by one row. With 3 fields and 4 rows, removing row 1 copies cells
    // 6 to 11 onto 3 to 8 and leaves 9 cells. The cost grows with the rows behind it, and the
    // removed texts stay in the arena.
    for (size_t i = size_t(row) * width; i + width < cellCount_; ++i)
        at(i) = at(i + width);
    cellCount_ -= width;
}

void RowSet::putCopy(const RowSet& src, int row, int col)
{
    // Growing adds blocks without moving existing ones, so this reference holds even when src is
    // this set. A source position outside the data appends NULL.
    const Cell& c = src.cell(row, col);
    if (c.kind == Kind::Text || c.kind == Kind::Blob)
        push(putBytes(c.kind, src.bytes(c), int(c.len)));
    else
        push(c);
}

void RowSet::setValue(int row, int col, const QVariant& v)
{
    writeVariant(writable(row, col), v);
}

void RowSet::setNull(int row, int col)
{
    writable(row, col) = Cell();
}

void RowSet::setInt(int row, int col, qint64 v)
{
    Cell& c = writable(row, col);
    c = Cell();
    c.kind = Kind::Int;
    c.i = v;
}

void RowSet::setFloat(int row, int col, double v)
{
    Cell& c = writable(row, col);
    c = Cell();
    c.kind = Kind::Float;
    c.d = v;
}

void RowSet::setText(int row, int col, const char* utf8, int len)
{
    // The position is checked before the bytes are stored, so a bad one throws without adding to
    // the arena.
    Cell& c = writable(row, col);
    c = putBytes(Kind::Text, utf8, len);
}

void RowSet::truncate(int rows)
{
    // Only the count changes. Cell blocks are kept for the next rows and text bytes stay until the
    // blocks are released; a count at or above the present one does nothing.
    if (rows >= 0 && rows < rowCount())
        cellCount_ = size_t(rows) * fields_.size();
}

void RowSet::setCopy(int row, int col, const RowSet& src, int srcRow, int srcCol)
{
    const Cell& c = src.cell(srcRow, srcCol);
    Cell& out = writable(row, col);
    if (c.kind == Kind::Text || c.kind == Kind::Blob)
        out = putBytes(c.kind, src.bytes(c), int(c.len));
    else
        out = c;
}

std::uint32_t RowSet::adoptBytes(const RowSet& src)
{
    // Copies src's byte blocks whole; cells copied by appendAdoptedRows then shift their block index.
    const auto first = std::uint32_t(byteBlocks_.size());
    for (size_t i = 0; i < src.byteBlocks_.size(); ++i) {
        // Only the open block's fill is known, so the other pooled blocks are copied in full.
        const bool open = int(i) == src.openBlock_;
        size_t used = kBlockBytes;
        if (src.pooledBytes_[i]) {
            if (open)
                used = src.byteFill_;
            byteBlocks_.push_back(pool().take(kBlockBytes));
            pooledBytes_.push_back(true);
        } else {
            // The size of a large block is not recorded, so it is taken from a cell that refers to
            // it. If none does any more, nothing is copied, but a one-byte block still holds the
            // place so that later indexes stay aligned.
            used = 0;
            for (size_t k = 0; k < src.cellCount_; ++k) {
                const Cell& c = src.at(k);
                if ((c.kind == Kind::Text || c.kind == Kind::Blob) && c.len > 0 && c.s.chunk == i)
                    used = c.len;
            }
            byteBlocks_.push_back(new char[qMax<size_t>(used, 1)]);
            pooledBytes_.push_back(false);
        }
        std::memcpy(byteBlocks_.back(), src.byteBlocks_[i], used);
        // Small values now continue in the copy of src's open block; the room left in the block
        // open before is given up.
        if (open) {
            openBlock_ = int(byteBlocks_.size() - 1);
            byteFill_ = used;
        }
    }
    // The amount to add to src's block indexes: if 3 blocks were here before, src's block 1 is now
    // block 4.
    return first;
}

void RowSet::appendAdoptedRows(int n, int threads, const std::function<void(int, Adopted*)>& cellsOf)
{
    const size_t width = fields_.size();
    if (n <= 0 || width == 0)
        return;
    const size_t first = cellCount_, end = first + size_t(n) * width;
    // All blocks are taken before the threads start, so the threads only read the block list and
    // write to separate cells. An end of 70000 cells rounds up to 2 blocks.
    while (cellBlocks_.size() < (end + kCellsPerBlock - 1) / kCellsPerBlock)
        cellBlocks_.push_back(pool().take(kBlockBytes));
    const int startRow = int(first / width);
    const auto fill = [&](int from, int to) {
        std::vector<Adopted> cells(width);
        for (int r = from; r < to; ++r) {
            // A column that cellsOf does not fill in becomes NULL instead of repeating the row
            // before.
            std::fill(cells.begin(), cells.end(), Adopted());
            cellsOf(startRow + r, cells.data());
            for (size_t c = 0; c < width; ++c) {
                const Adopted& a = cells[c];
                Cell cell = a.src ? a.src->cell(a.row, a.col) : Cell();
                // Its bytes are where the adopted blocks were put.
                if ((cell.kind == Kind::Text || cell.kind == Kind::Blob) && cell.len > 0)
                    cell.s.chunk += a.bytesAt;
                at(first + size_t(r) * width + c) = cell;
            }
        }
    };
    // A thread gets at least about 10000 rows, since fewer would not repay starting it: 25000 rows
    // with 8 threads allowed make 2 parts of 12500.
    const int parts = std::clamp(threads, 1, std::max(1, n / 10000));
    const int step = (n + parts - 1) / parts;
    // A failure leaves the rows as they were (the blocks taken stay for the next rows).
    onThreads(parts, [&](int p) { fill(p * step, std::min(n, (p + 1) * step)); });
    cellCount_ = end;
}

void RowSet::clearRows()
{
    // The field definitions stay, so the set can be filled again at once.
    releaseBlocks();
}

std::string_view RowSet::bytes(int row, int col) const
{
    const Cell& c = cell(row, col);
    if ((c.kind == Kind::Text || c.kind == Kind::Blob) && c.len > 0)
        return std::string_view(bytes(c), c.len);
    return {};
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
        // Fifteen digits hide binary rounding: the sum of 0.1 and 0.2 reads as 0.3.
        return QString::number(c.d, 'g', 15);
    case Kind::Text:
        return QString::fromUtf8(bytes(c), qsizetype(c.len));
    case Kind::Blob:
        // Latin-1 turns each byte into one character, so no byte of a blob is lost to decoding.
        return QString::fromLatin1(bytes(c), qsizetype(c.len));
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
        // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
        return qint64(c.d);
    default: {
        const QString t = text(row, col).trimmed();
        if (t.isEmpty())
            return 0;
        // Tried before the floating-point route, because a double holds whole numbers exactly only
        // up to 2^53 and would change longer ones.
        if (const std::optional<qint64> v = parseInteger(t))
            return *v;
        // A whole number beyond the integer range is no integer, not a wrapped one.
        if (const std::optional<double> d = parseNumber(t); d && std::fabs(*d) < 9.2e18)
            return qint64(*d);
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
        const std::optional<double> v = parseNumber(t);
        if (!v)
            throw conversionError(t, "number");
        return *v;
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
        // Accepts the two words in any case and otherwise a number, where "0" is false and "2" is
        // true. Blank text is false; anything else throws.
        const QString t = text(row, col).trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (t.isEmpty() || t.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        const std::optional<double> v = parseNumber(t);
        if (!v)
            throw conversionError(t, "Boolean");
        return *v != 0;
    }
    }
}

QDateTime RowSet::toDateTime(int row, int col) const
{
    const Cell& c = cell(row, col);
    if (c.kind == Kind::Null)
        return {};
    // Dates are held as text, so a number or blob here is an error, while NULL and blank text give
    // an invalid QDateTime.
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
        return QByteArray(bytes(c), qsizetype(c.len));
    if (c.kind == Kind::Null)
        return {};
    // A number yields the UTF-8 of its text, so 42 becomes the two bytes "42".
    return text(row, col).toUtf8();
}

QVariant RowSet::value(int row, int col) const
{
    const Cell& c = cell(row, col);
    if (c.kind == Kind::Null)
        return {};  // also outside the data
    // A column outside the fields has read as NULL and returned above, so this index needs no
    // check.
    switch (fields_[size_t(col)].type) {
    case FieldType::Integer:
        // Text in a numeric field is passed on as it is, so value() does not throw where toInt
        // would. A Boolean field does convert, and can throw.
        return c.kind == Kind::Text ? QVariant(text(row, col)) : QVariant(toInt(row, col));
    case FieldType::Float:
        return c.kind == Kind::Text ? QVariant(text(row, col)) : QVariant(toFloat(row, col));
    case FieldType::Boolean:
        return QVariant(toBool(row, col));
    case FieldType::DateTime: {
        if (c.kind != Kind::Text)
            return QVariant(text(row, col));
        const QDateTime dt = parseDbDateTime(text(row, col));
        // Text that does not parse as a date is handed back unchanged, so the content is not lost.
        return dt.isValid() ? QVariant(dt) : QVariant(text(row, col));
    }
    case FieldType::Blob:
        return QVariant(toBlob(row, col));
    default:
        break;
    }
    // Field types without a case above go by what the cell holds.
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

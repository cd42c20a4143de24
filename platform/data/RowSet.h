#pragma once
// A result of a statement held in memory: field definitions and rows in one compact store.
// Texts and blobs live in one byte arena, so filling it from a driver costs a memcpy per
// value and no allocation per cell.
#include "platform/data/Types.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace db {

class RowSet {
public:
    enum class Kind : std::uint8_t { Null, Int, Float, Text, Blob };

    // --- definition
    void addField(const FieldDef& def);
    int fieldCount() const { return int(fields_.size()); }
    // A field beyond the definition throws DbError.
    const FieldDef& field(int i) const { return fields_[checkedField(i)]; }
    FieldDef& field(int i) { return fields_[checkedField(i)]; }
    // -1 when absent; names compare case-insensitively.
    int indexOf(QStringView name) const;

    // --- filling, row by row: beginRow then one put per field
    void reserveRows(int n);
    void beginRow();
    void putNull();
    void putInt(qint64 v);
    void putFloat(double v);
    void putText(const char* utf8, int len);
    void putBlob(const void* data, int len);
    void putVariant(const QVariant& v);
    void appendRow(const QVariantList& values);
    void setRow(int row, const QVariantList& values);
    void removeRow(int row);
    // Copies one cell of another row set (same kind, same bytes) as the next value of the row being filled.
    void putCopy(const RowSet& src, int row, int col);
    // Replaces one value; a replaced text leaves its old bytes in the arena, as setRow does.
    void setValue(int row, int col, const QVariant& v);
    void setNull(int row, int col);
    void setInt(int row, int col, qint64 v);
    void setFloat(int row, int col, double v);
    void setText(int row, int col, const char* utf8, int len);
    // Drops the rows from `rows` on.
    void truncate(int rows);
    void setCopy(int row, int col, const RowSet& src, int srcRow, int srcCol);
    // Bulk copying: adoptBytes appends all of src's text bytes at once and returns where they
    // start; appendAdoptedRows then copies cells of src as they are.
    std::uint32_t adoptBytes(const RowSet& src);
    // One cell of another row set whose bytes were adopted at bytesAt; a row of -1 is NULL.
    struct Adopted {
        const RowSet* src = nullptr;
        int row = -1, col = 0;
        std::uint32_t bytesAt = 0;
    };
    // Appends n rows of adopted cells, cellsOf(row, cells) naming each new row's cells, on up
    // to `threads` threads at once, each a run of rows: a list of half a million rows is
    // written (and its fresh memory touched) in parallel. cellsOf must be safe to call so.
    void appendAdoptedRows(int n, int threads, const std::function<void(int row, Adopted* cells)>& cellsOf);
    // Drops every row, keeping the fields.
    void clearRows();

    // --- reading; a cell outside the rows or fields reads as NULL (empty text, 0, false, no
    // date), as a query's field does past its last row; writing there throws DbError.
    int rowCount() const { return fields_.empty() ? 0 : int(cellCount_ / fields_.size()); }
    Kind kind(int row, int col) const { return cell(row, col).kind; }
    bool isNull(int row, int col) const { return cell(row, col).kind == Kind::Null; }
    QString text(int row, int col) const;
    qint64 toInt(int row, int col) const;
    double toFloat(int row, int col) const;
    bool toBool(int row, int col) const;
    QDateTime toDateTime(int row, int col) const;
    QByteArray toBlob(int row, int col) const;
    // The natural value for the field's type (QDateTime for date columns, bool for bits).
    QVariant value(int row, int col) const;
    QVariantList rowValues(int row) const;
    // The stored UTF-8 (or blob) bytes of a text or blob cell, empty for other kinds; valid until the set changes.
    std::string_view bytes(int row, int col) const;

    RowSet() = default;
    RowSet(RowSet&& other) noexcept;
    RowSet& operator=(RowSet&& other) noexcept;
    RowSet(const RowSet& other);
    RowSet& operator=(const RowSet& other);
    ~RowSet();

private:
    struct Cell {
        Kind kind = Kind::Null;
        std::uint32_t len = 0;  // bytes of a text or blob
        union {
            qint64 i;
            double d;
            struct {
                std::uint32_t chunk;
                std::uint32_t off;
            } s;
        };
        Cell() : i(0) {}
    };
    // Cells and bytes live in fixed-size blocks taken from a per-thread pool: a list that is
    // refreshed reuses the memory of the last result instead of faulting in fresh pages, and
    // growing never copies what is already stored.
    static constexpr size_t kCellsPerBlock = 1 << 16;
    static constexpr size_t kBlockBytes = kCellsPerBlock * 16;

    bool holds(int row, int col) const
    {
        return row >= 0 && col >= 0 && size_t(col) < fields_.size() && size_t(row) * fields_.size() + size_t(col) < cellCount_;
    }
    const Cell& cell(int row, int col) const
    {
        static const Cell none;
        return holds(row, col) ? at(size_t(row) * fields_.size() + size_t(col)) : none;
    }
    // The cell to overwrite; throws DbError outside the rows or fields.
    Cell& writable(int row, int col);
    size_t checkedField(int i) const;
    const Cell& at(size_t idx) const { return reinterpret_cast<const Cell*>(cellBlocks_[idx >> 16])[idx & 0xFFFF]; }
    Cell& at(size_t idx) { return reinterpret_cast<Cell*>(cellBlocks_[idx >> 16])[idx & 0xFFFF]; }
    void push(const Cell& c);
    Cell putBytes(Kind k, const void* data, int len);
    const char* bytes(const Cell& c) const { return c.len ? byteBlocks_[c.s.chunk] + c.s.off : ""; }
    void writeVariant(Cell& c, const QVariant& v);
    void releaseBlocks();

    std::vector<FieldDef> fields_;
    std::vector<std::uint32_t> nameHash_;
    std::vector<char*> cellBlocks_;
    size_t cellCount_ = 0;
    std::vector<char*> byteBlocks_;
    std::vector<bool> pooledBytes_;  // false: a block of its own for one large value
    int openBlock_ = -1;   // the pooled block small values go to
    size_t byteFill_ = 0;  // its fill
};

// Case-folded hash of a field name, for quick lookups without allocating.
std::uint32_t fieldNameHash(QStringView name);

}  // namespace db

#pragma once
// A result of a statement held in memory: field definitions and rows in one compact store.
// Texts and blobs live in one byte arena, so filling it from a driver costs a memcpy per
// value and no allocation per cell.
#include "platform/data/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace db {

class RowSet {
public:
    enum class Kind : std::uint8_t { Null, Int, Float, Text, Blob };

    // --- definition
    void addField(const FieldDef& def);
    int fieldCount() const { return int(fields_.size()); }
    const FieldDef& field(int i) const { return fields_[size_t(i)]; }
    FieldDef& field(int i) { return fields_[size_t(i)]; }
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

    // --- reading
    int rowCount() const { return fields_.empty() ? 0 : int(cells_.size() / fields_.size()); }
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

private:
    struct Cell {
        Kind kind = Kind::Null;
        union {
            qint64 i;
            double d;
            struct {
                std::uint32_t off;
                std::uint32_t len;
            } s;
        };
        Cell() : i(0) {}
    };
    const Cell& cell(int row, int col) const { return cells_[size_t(row) * fields_.size() + size_t(col)]; }
    Cell putBytes(Kind k, const void* data, int len);
    void writeVariant(Cell& c, const QVariant& v);

    std::vector<FieldDef> fields_;
    std::vector<std::uint32_t> nameHash_;
    std::vector<Cell> cells_;
    std::string arena_;
};

// Case-folded hash of a field name, for quick lookups without allocating.
std::uint32_t fieldNameHash(QStringView name);

}  // namespace db

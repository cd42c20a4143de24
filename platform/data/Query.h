#pragma once
// A statement on a connection with the shape screens use: SQL text, named parameters,
// open or execute, a cursor over the result, fields read by name.
#include "platform/data/Connection.h"

#include <utility>
#include <vector>

namespace db {

class Query;

// A field of the current row. Cheap to copy; reads whatever row the query is on.
class Field {
public:
    Field(const Query* q, int col) : q_(q), col_(col) {}
    QString name() const;
    FieldType type() const;
    int size() const;
    bool isNull() const;
    QString asString() const;
    QString trimmed() const { return asString().trimmed(); }
    qint64 asInt() const;
    double asFloat() const;
    bool asBool() const;
    QDateTime asDateTime() const;
    QByteArray asBlob() const;
    QVariant value() const;
    int index() const { return col_; }

private:
    const Query* q_;
    int col_;
};

class Query {
public:
    explicit Query(Connection& conn);
    virtual ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Connection& connection() const { return conn_; }

    void setSql(const QString& sql);
    void addSql(const QString& line);  // appends a line, as statements are often built
    const QString& sql() const { return sql_; }
    void setParam(const QString& name, const QVariant& value);
    void clearParams() { params_.clear(); }
    const Params& params() const { return params_; }

    void open();
    qint64 execute();
    void close();
    bool isOpen() const { return open_; }

    // Cursor
    bool isEmpty() const { return rowCount() == 0; }
    int recordCount() const { return rowCount(); }
    int recNo() const { return row_; }  // 0-based
    bool eof() const { return !open_ || row_ >= rowCount(); }
    bool bof() const { return atBof_; }
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    // Moves to the first row whose fields equal the values (texts compared without case); false keeps the row.
    bool locate(const QStringList& fields, const QVariantList& values);

    // Fields; an unknown name throws DbError.
    Field field(const QString& name) const;
    Field field(int i) const { return Field(this, i); }
    Field operator[](const QString& name) const { return field(name); }
    bool hasField(const QString& name) const { return rows_.indexOf(name) >= 0; }
    int fieldCount() const { return rows_.fieldCount(); }
    const FieldDef& fieldDef(int i) const { return rows_.field(i); }

    const RowSet& rows() const { return rows_; }

protected:
    friend class Field;
    int rowCount() const { return rows_.rowCount(); }
    void requireRow() const;
    void setRows(RowSet rows);
    // Values of the row being edited by a Record; null when not editing.
    virtual const QVariant* pending(int) const { return nullptr; }
    RowSet& mutableRows() { return rows_; }
    void setCursor(int row) { row_ = row; }

    Connection& conn_;
    QString sql_;
    Params params_;
    RowSet rows_;
    bool open_ = false;
    int row_ = 0;
    bool atBof_ = true;
    // Names asked for and their columns in rows_, by the text's identity (see field()).
    mutable std::vector<std::pair<QString, int>> lookups_;
};

}  // namespace db

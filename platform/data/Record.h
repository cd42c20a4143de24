#pragma once
// An editable record set of one table: rows found by a condition, then appended or edited,
// fields set by column name, and posted as INSERT or UPDATE of only the fields that were set.
#include "platform/data/Query.h"

namespace db {

class Record : public Query {
public:
    enum class State { Browse, Insert, Edit };

    explicit Record(Connection& conn);

    // select * from table [where condition]; the condition may use named parameters.
    void open(const QString& table, const QString& where = {}, const Params& params = {});
    // The rows whose key column equals value.
    void openByKey(const QString& table, const QString& keyColumn, const QVariant& value);
    // No rows, nothing read: for a row whose key was just drawn, which no row can hold yet.
    void openNew(const QString& table);
    const QString& table() const { return table_; }

    void append();
    void edit();
    // An unknown column throws DbError.
    void setValue(const QString& column, const QVariant& value);
    void setNull(const QString& column) { setValue(column, QVariant()); }
    // An UPDATE that finds no row (deleted meanwhile) throws DbError; nothing is written.
    void post();
    void cancel();
    void remove();
    State state() const { return state_; }

private:
    // Forgets what was being edited and takes the table's columns; throws for no such table.
    void useTable(const QString& table);
    const QVariant* pending(int col) const override;
    int columnIndex(const QString& column) const;
    QList<int> keyColumns() const;
    QVariantList storedRow(const RowSet& back) const;

    QString table_;
    QList<ColumnInfo> columns_;
    State state_ = State::Browse;
    QVector<QVariant> buffer_;
    QVector<bool> set_;
};

}  // namespace db

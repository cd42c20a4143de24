#pragma once
// The in-memory client data set behind every list and entry grid: fields defined or taken from
// a result, rows with NULLs in one compact store, a cursor over the visible rows, editing through
// a pending row, an in-memory filter (Filter.h), sorting, footer summaries, and notifications
// for the views attached to it.
//
// Visible rows are the stored rows that pass the filter, in sort order. Row numbers in this API
// (recNo, value(row, col), the signals) count visible rows from 0; rows() is the unfiltered store.
//
// Cursor: as on the screens' platform. first() sets bof, last() sets eof, next() on the last row
// sets eof and stays there, so a "while !eof()" loop ends on the last row. recNo() is -1 only
// when no row is visible.
//
// Editing: append() or edit() opens a pending row; field writes go to it and are converted to the
// field's type (a text that does not read as the type throws DbError); post() stores it, cancel()
// drops it. Moving the cursor, filtering, sorting or loading posts a pending row first (cancels it
// when nothing was written). edit() on an empty set appends. A posted row that fails the filter
// leaves the visible rows. The pending appended row is not among the visible rows until posted.
//
// Notifications, for a Qt item model: every change is signalled after it is made, with an
// "about to" signal just before the matching "done" signal, so a model can wrap them in its
// begin/end calls. reset() follows any change the finer signals do not describe (load, filter,
// sort, structure). While the display is suspended (disableControls, nested by a counter, or the
// DisplaySuspender guard) nothing is signalled; the last enableControls() sends one reset and
// one currentChanged when something changed meanwhile.
#include "platform/data/Filter.h"
#include "platform/data/RowSet.h"

#include <QObject>

#include <functional>

namespace db {

class DataSet;

// A field of the data set's current row (or of its pending row while editing). Cheap to copy.
class DataField {
public:
    DataField(DataSet* ds, int col) : ds_(ds), col_(col) {}
    QString name() const;
    FieldType type() const;
    int size() const;
    int index() const { return col_; }

    // With no current row a field reads as NULL.
    bool isNull() const;
    QString asString() const;
    QString trimmed() const { return asString().trimmed(); }
    qint64 asInt() const;
    double asFloat() const;
    bool asBool() const;
    QDateTime asDateTime() const;
    QByteArray asBlob() const;
    QVariant value() const;

    // Only while editing or appending; otherwise DbError.
    void setValue(const QVariant& v) const;
    void setNull() const { setValue(QVariant()); }

private:
    DataSet* ds_;
    int col_;
};

enum class SummaryKind { Sum, Count, Average, Min, Max };

class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // ---- structure: define the fields, then createDataSet() opens the set empty
    void clearFields();  // also closes
    void addField(const FieldDef& def);
    void setFields(const QList<FieldDef>& defs);
    void createDataSet();
    void close();
    bool isActive() const { return state_ != State::Inactive; }
    int fieldCount() const { return rows_.fieldCount(); }
    const FieldDef& fieldDef(int i) const { return rows_.field(i); }
    int indexOf(QStringView name) const { return rows_.indexOf(name); }  // -1 when absent; case-insensitive
    bool hasField(QStringView name) const { return indexOf(name) >= 0; }

    // ---- filling in bulk (the refresh path of every list)
    // Receives the values of the fields after the copied ones, in field order; missing ones are NULL.
    class TailWriter {
    public:
        void putNull();
        void putInt(qint64 v);
        void putBool(bool v) { putInt(v ? 1 : 0); }
        void putFloat(double v);
        void putText(const QString& v);
        void putText(const char* utf8, int len);

    private:
        friend class DataSet;
        TailWriter(RowSet& rows, int row, int col, int left) : rows_(rows), row_(row), col_(col), left_(left) {}
        int take();
        RowSet& rows_;
        int row_, col_;  // the next cell written
        int left_;
    };
    // n counts the appended rows from 0, in the order they are appended.
    using Tail = std::function<void(TailWriter&, int n)>;
    // Appends every row of src, or only the rows listed (a filtered source's visibleRows()):
    // field i takes source column i; fields beyond the source's are written by tail (or left
    // NULL); source columns beyond the set's fields are ignored. One reset.
    void appendRows(const RowSet& src, const Tail& tail = {}, const std::vector<int>* only = nullptr);
    void appendRow(const QVariantList& values);  // converted as field writes are, then posted
    void emptyDataSet();                         // removes every row, keeps the fields
    const RowSet& rows() const { return rows_; }

    // ---- cursor over the visible rows
    int recordCount() const { return int(view_.size()); }
    bool isEmpty() const { return view_.empty(); }
    int recNo() const { return cur_; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);  // clamped to the visible rows
    // Moves to the first visible row whose fields equal the values, compared as the filter's '='
    // does (NULL matches NULL); partialKey matches texts by prefix. False leaves the cursor.
    bool locate(const QStringList& fields, const QVariantList& values, bool partialKey = false);

    // ---- fields of the current row; an unknown name throws DbError
    DataField field(const QString& name);
    DataField field(int i) { return DataField(this, i); }
    DataField operator[](const QString& name) { return field(name); }

    // ---- editing
    void append();
    void edit();
    void post();
    void cancel();
    void remove();  // the current row; the cursor stays at its position (the next row)
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }

    // ---- visible rows for views; the current row shows its pending edit
    QVariant value(int row, int col) const;
    QString text(int row, int col) const;
    bool isNull(int row, int col) const;
    int storedRow(int row) const { return view_[size_t(row)]; }  // index into rows()
    const std::vector<int>& visibleRows() const { return view_; }  // indexes into rows(), in view order

    // ---- filter
    // Parsed when filtering is on; a malformed text or unknown field throws DbError and leaves
    // both the text and the switch as they were.
    void setFilter(const QString& text);
    const QString& filter() const { return filterText_; }
    void setFiltered(bool on);
    bool isFiltered() const { return filtered_; }
    // A blank text switches filtering off; any other text is set and switched on.
    void applyFilter(const QString& text);

    // ---- sorting: by fields, each ascending unless its flag says descending; empty = stored order
    void setSort(const QStringList& fields, const QList<bool>& descending = {});
    void setIndexFieldNames(const QString& names) { setSort(names.split(u';', Qt::SkipEmptyParts)); }
    QStringList sortFields() const;

    // ---- summaries over the visible rows, as stored (a pending edit counts once posted).
    // Sum/Average skip NULLs and texts that are not numbers; Count counts non-NULL values;
    // Min/Max compare as sorting does. A NULL result when there is nothing to summarise.
    QVariant summary(int col, SummaryKind kind) const;
    QVariant summary(const QString& field, SummaryKind kind) const;
    double sum(const QString& field) const { return summary(field, SummaryKind::Sum).toDouble(); }

    // ---- display
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    class DisplaySuspender {
    public:
        explicit DisplaySuspender(DataSet& ds) : ds_(ds) { ds_.disableControls(); }
        ~DisplaySuspender() { ds_.enableControls(); }
        DisplaySuspender(const DisplaySuspender&) = delete;
        DisplaySuspender& operator=(const DisplaySuspender&) = delete;

    private:
        DataSet& ds_;
    };

signals:
    void aboutToReset();
    void reset();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void rowChanged(int row);
    void currentChanged(int row);
    void stateChanged();

private:
    friend class DataField;
    struct SortKey {
        QString name;
        int col;
        bool descending;
    };

    void requireActive() const;
    // Reading source: the pending row while editing, else the current stored row; null when none.
    const RowSet* readSource(int& row) const;
    int columnOf(const QString& name) const;
    void writeField(int col, const QVariant& v);
    void checkBrowse();  // posts a pending row, or cancels it when nothing was written
    void rebuildView();
    void sortView();
    void refilter(Filter compiled, bool on, const QString& text);
    bool passes(int stored) const { return filter_.isEmpty() || filter_.matches(rows_, stored); }
    int viewPositionOf(int stored) const;
    void setCursor(int row, bool bofFlag, bool eofFlag);
    void setStateTo(State s);

    // Notifications are held back while the display is suspended; quiet() notes that one was.
    bool quiet() { return disabled_ > 0 ? (dirty_ = true, true) : false; }
    void beginReset();
    void endReset();

    RowSet rows_;
    RowSet pending_;             // one row while editing
    std::vector<bool> written_;  // fields written since edit()
    std::vector<int> view_;      // stored rows, visible and in order
    State state_ = State::Inactive;
    int cur_ = -1;
    bool bof_ = true, eof_ = true;
    QString filterText_;
    bool filtered_ = false;
    Filter filter_;  // compiled; empty when filtering is off
    QList<SortKey> sort_;
    int disabled_ = 0;
    bool dirty_ = false;
    bool needsSort_ = false;
    int curAtSuspend_ = -1;
    State stateAtSuspend_ = State::Inactive;
};

}  // namespace db

#pragma once
// Basic types of the data layer: field types, definitions, parameters, the one error type,
// and the single date-time text form every driver stores, binds and returns.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace db {

enum class FieldType { Unknown, Integer, Float, Text, DateTime, Boolean, Blob };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;  // characters for text, 0 when not known
};

// Named parameters of a statement, in the order they were set. Names carry no ':' and
// compare case-insensitively.
using Params = QList<QPair<QString, QVariant>>;

// Every failure of the data layer: the database's own message, never a password.
// Connection failures (the server could not be reached, or the connection broke) are told
// apart, so a screen can say so instead of blaming the operator's data; the next statement
// outside a transaction connects again.
class DbError : public std::runtime_error {
public:
    // Deadlock: this transaction and another waited for each other and the server ended this one.
    enum class Kind { Statement, Connection, Deadlock };
    explicit DbError(const QString& message, Kind kind = Kind::Statement);
    QString message() const { return message_; }
    bool connectionFailed() const { return kind_ == Kind::Connection; }
    bool deadlocked() const { return kind_ == Kind::Deadlock; }

private:
    QString message_;
    Kind kind_;
};

// "yyyy-MM-dd HH:mm:ss.zzz": sorts as text, so date-range conditions on text work.
QString toDbDateTime(const QDateTime& dt);
QString toDbDateTime(const QDate& d);
// Reads the stored form and the shorter "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss]" and ISO 'T' forms.
QDateTime parseDbDateTime(QStringView text);

// How a value is stored, as the row store and every driver agree: integers (Booleans as 0
// and 1), floats, blobs, and text for everything else, dates in the one form above.
enum class StorageKind { Null, Int, Float, Text, Blob };
StorageKind storageKind(const QVariant& v);
QString storageText(const QVariant& v);

// A literal with its quote characters doubled, for the few places SQL text must carry a value.
// Text no statement can carry unchanged (a NUL, half of a surrogate pair) throws DbError.
QString quoted(const QString& value);

// Typed text as part of a LIKE pattern that matches only itself: %, _, [ and the escape
// character \ are escaped. A pattern holding such a piece is followed by likeEscape()
// (" escape '\'"), which the embedded driver, the servers and the in-memory filter read alike.
QString likeLiteral(const QString& text);
QString likeEscape();

FieldType fieldTypeFromDeclared(QStringView declared, int* size = nullptr);

}  // namespace db

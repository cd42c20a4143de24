#pragma once
// Nothing is locked while a document is open, but a save never lands silently on top of
// another station's: the screen remembers the stamp of the document's head rows (the columns
// every save rewrites, its edit time and, where kept, edit count) as read when it opened
// them, and its save compares them with what is stored now, inside its transaction.
//
//   opening   stamp.read(conn, {mainId});         a new document or a copy: stamp.read(conn, {})
//   saving    if (stamp.changed(conn)) refuse kDocumentChanged, before writing anything
//             ... writes ...
//             stamp.stageWithCommit(tx, heads written);  read by the commit itself
//             stamp.commit();                      the next save of this screen compares with it
#include "platform/data/Connection.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

inline const QString kDocumentChanged = QStringLiteral("该单据已被其他人修改，请重新打开后再保存！");

class EditStamp {
public:
    explicit EditStamp(QString table, QStringList columns = {QStringLiteral("EditTime")},
                       QString keyColumn = QStringLiteral("MainId"));

    // Remembers the stamps of the head rows keys as stored now; no keys forgets them.
    void read(db::Connection& conn, const QStringList& keys);
    // True when a remembered head was saved since it was read. A head that is gone is left to
    // the save's own check, which names that.
    bool changed(db::Connection& conn) const;
    // Commits t, reading in the commit's own round trip the stamps the save leaves on the heads
    // it wrote; taken over by commit() only, so a save that rolls back keeps comparing with
    // what it read.
    void stageWithCommit(db::Transaction& t, const QStringList& keys);
    void commit();

private:
    QHash<QString, QString> stored(db::Connection& conn, const QStringList& keys) const;
    // The statement that reads the stamps of keys; nothing when there are none.
    std::optional<db::Step> storedStep(const QStringList& keys) const;
    static QHash<QString, QString> stamps(const db::RowSet& rs);

    QString table_;
    QStringList columns_;
    QString keyColumn_;
    QHash<QString, QString> remembered_;  // by key in lower case
    QHash<QString, QString> staged_;
};

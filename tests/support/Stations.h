#pragma once
// Two stations on one database: each its own connection (its own session) behind the
// module's shared link. use(n) makes station n the one whose screens open and save; a screen
// keeps working on the connection of the station it was opened on only while that station
// is in use, so a test switches before every step.
#include "module/common/EditStamp.h"
#include "module/host/U_DataLink.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace testing_support {

class Stations {
public:
    explicit Stations(const QString& connectionString) : before_(DataLink_Ombrelin)
    {
        for (auto& s : stations_) {
            s = std::make_unique<TDataLink_Ombrelin>(nullptr);
            s->ADOLink.open(connectionString);
        }
    }
    ~Stations() { DataLink_Ombrelin = before_; }
    Stations(const Stations&) = delete;
    Stations& operator=(const Stations&) = delete;

    void use(int station) { DataLink_Ombrelin = stations_.at(size_t(station)).get(); }

private:
    TDataLink_Ombrelin* before_;
    std::array<std::unique_ptr<TDataLink_Ombrelin>, 2> stations_;
};

// An entry dialog that has loaded a stored document, as a stale-save test drives it.
struct EntryScreen {
    std::shared_ptr<void> form;                // keeps the dialog
    std::function<void(const QString&)> type;  // into the header field both operators change
    std::function<QString()> typed;
    std::function<void()> save;
    std::function<int()> lines;
    std::function<QString()> key;
};

// The screen of a dialog with the usual members (setHeaderText, headerText, TBSaveClick,
// Order_Sub, EditMainId), field being the header field both operators change.
template <class Dialog>
EntryScreen entryScreen(std::shared_ptr<Dialog> d, const QString& field)
{
    EntryScreen s;
    s.form = d;
    s.type = [d, field](const QString& text) { d->setHeaderText(field, text); };
    s.typed = [d, field] { return d->headerText(field); };
    s.save = [d] { d->TBSaveClick(); };
    s.lines = [d] { return d->Order_Sub.recordCount(); };
    s.key = [d] { return d->EditMainId; };
    return s;
}

struct StaleSave {
    // Opens the stored document (as a copy, ready to be saved as a new one) at the station in use.
    std::function<EntryScreen(bool copy)> open;
    std::function<QString()> stored;  // the changed field as the database holds it
    QString saved;                    // the dialog's message of a successful save
};

// Both stations open the document, the second also as a copy. The first saves; the second's
// save is refused, writes nothing and keeps its screen; the first saves again; the copy is
// saved as a new document; the second stays refused.
inline void PlayStaleSave(Stations& stations, const StaleSave& s, const ui::ScriptedDialogs& dialogs)
{
    stations.use(0);
    EntryScreen a = s.open(false);
    stations.use(1);
    EntryScreen b = s.open(false);
    EntryScreen copy = s.open(true);
    const QString key = b.key();
    const int lines = b.lines();
    ASSERT_GT(lines, 0);

    stations.use(0);
    a.type(QStringLiteral("甲改"));
    a.save();
    ASSERT_EQ(dialogs.last().text, s.saved);

    stations.use(1);
    b.type(QStringLiteral("乙改"));
    b.save();
    EXPECT_EQ(dialogs.last().text, kDocumentChanged);
    EXPECT_EQ(s.stored(), QStringLiteral("甲改"));
    EXPECT_EQ(b.typed(), QStringLiteral("乙改"));
    EXPECT_EQ(b.lines(), lines);
    EXPECT_EQ(b.key(), key);

    stations.use(0);
    a.type(QStringLiteral("甲再改"));
    a.save();
    EXPECT_EQ(dialogs.last().text, s.saved);
    EXPECT_EQ(s.stored(), QStringLiteral("甲再改"));

    stations.use(1);
    copy.save();
    EXPECT_EQ(dialogs.last().text, s.saved);
    EXPECT_FALSE(copy.key().trimmed().isEmpty());
    EXPECT_NE(copy.key(), key);
    b.save();
    EXPECT_EQ(dialogs.last().text, kDocumentChanged);
}

}  // namespace testing_support

/*
 * Runs the customer, product and supplier pickers against a test database, with a scripted
 * operator in place of a user. A test inserts rows into KH_Zdy_Attachment, builds a picker and
 * shows it modally. The script then clicks, searches or triggers actions while the picker is open.
 * Outcomes are read from the modal result, the dataset behind the grid, Picked and the files
 * written to the host folder. The fixture sets the global data link, operator name and rights text
 * that the pickers work from, so these have to be in place before a picker is shown.
 */
#include "module/common/GridExport.h"
#include "module/common/GridLayout.h"
#include "module/common/U_SelExportField.h"
#include "module/host/U_DataLink.h"
#include "module/pickers/U_ZdyAttachCP.h"
#include "module/pickers/U_ZdyAttachGYS.h"
#include "module/pickers/U_ZdyAttachment.h"
#include "platform/ui/Host.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace {

using testing_support::TestDb;
using Values = std::map<QString, QVariant>;

// TearDown runs before the members are destroyed, so the data link is deleted while the database
// it was opened on still exists. Members then go in reverse order: dialogs, db, and the temporary
// host folder after both.
class MasterData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::setHostFolder(host.path());
        // The fixture owns this global object, and TearDown deletes it. It has to be open before a
        // picker loads its rows.
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        // The customer picker limits its list to rows whose Filler equals this name, so customer
        // rows added with another Filler stay hidden unless the rights text lifts the limit.
        DName = QStringLiteral("李明");
        FormPara1.clear();
    }
    void TearDown() override
    {
        delete DataLink_Ombrelin;
        DName.clear();
        FormPara1.clear();
        // The temporary folder disappears with the fixture, so the global path is reset before
        // that happens.
        ui::setHostFolder({});
    }

    // One master-data row; ATID, Type and ZdyCode always, the rest as given.
    void add(const QString& atid, const QString& type, const QString& code, const Values& more = {})
    {
        // Placeholders are numbered by column position: ATID, Type and ZdyCode are c0 to c2. The
        // extra columns follow in the map's key order, so Filler and ZdyName become c3 and c4
        // however the caller listed them.
        QStringList cols{QStringLiteral("ATID"), QStringLiteral("Type"), QStringLiteral("ZdyCode")};
        db::Params params{{QStringLiteral("c0"), atid}, {QStringLiteral("c1"), type}, {QStringLiteral("c2"), code}};
        for (const auto& [col, v] : more) {
            // cols.size() is read before the column is appended, which makes the parameter number
            // equal to the column's index. Swapping these two statements would shift the extra
            // parameters by one against their marks.
            params.append({QStringLiteral("c%1").arg(cols.size()), v});
            cols << col;
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral(":c%1").arg(i);
        // Column names become part of the SQL text, while the values are bound. That is why test
        // data may contain apostrophes without any escaping.
        db.conn().execute(QStringLiteral("insert into KH_Zdy_Attachment (%1) values (%2)")
                              .arg(cols.join(u','), marks.join(u',')),
                          params);
    }

    // Shows the picker modally with script playing the operator; returns the modal result.
    int run(TfrmZdyAttachBase& picker, std::function<void(TfrmZdyAttachBase&)> script = {})
    {
        // The handler receives every modal form, not just the picker. A form opened from inside
        // the picker, such as the export's field selection, is recognised by its different address
        // and passed to nested.
        dialogs.onModal = [&](ui::Form& f) {
            if (&f != &picker) {
                if (nested)
                    nested(f);
            } else if (script) {
                script(picker);
            }
        };
        // A script that sets no modal result leaves the picker to end as cancelled, so run returns
        // mrCancel in that case.
        return picker.showModal();
    }

    static QStringList shownCodes(TfrmZdyAttachBase& p)
    {
        QStringList codes;
        // Reads the dataset instead of the grid, so the codes follow the current search filter and
        // can also be read after the picker has closed.
        const int col = p.CDS_HZ.indexOf(u"ZdyCode");
        for (int r = 0; r < p.CDS_HZ.recordCount(); ++r)
            codes << p.CDS_HZ.text(r, col).trimmed();
        return codes;
    }

    // Gives the first match, or -1 if the code is not shown. The index is valid only until the
    // next search or refresh.
    static int rowOf(TfrmZdyAttachBase& p, const QString& code) { return shownCodes(p).indexOf(code); }

    static void doubleClick(TfrmZdyAttachBase& p, int row, int column = 1)
    {
        // Mouse events have to go to the viewport, because visualRect gives its coordinates. The
        // single click comes first, as in a real double click, so the row is focused before the
        // pick is handled.
        QTableView* t = p.Tv2->table();
        const QRect r = t->visualRect(t->model()->index(row, column));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
    }

    static void type(QWidget* w, const QString& text)
    {
        // The search field DEFstr5 is a combo box in the supplier picker, so the widget type is
        // tested at run time. Both setters emit change signals, which is what starts the
        // filtering. A text missing from a combo box gives index -1 and so clears the selection.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(text);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setCurrentIndex(c->findText(text));
    }

    // Plays the operator of a dialog the picker opens.
    std::function<void(ui::Form&)> nested;
    QTemporaryDir host;
    TestDb db;
    ui::ScriptedDialogs dialogs;
};

TEST_F(MasterData, EachPickerHandsBackTheTrimmedFieldsOfTheDoubleClickedRow)
{
    // In each of the three types the row that is not picked stands beside the expected one, so a
    // picker that returned the wrong row would fail.
    add(QStringLiteral("K1"), QStringLiteral("KHName"), QStringLiteral("C001"),
        {{"ZdyName", "上海锦华"}, {"Filler", "李明"}});
    add(QStringLiteral("K2"), QStringLiteral("KHName"), QStringLiteral(" C002 "),
        {{"ZdyName", " 宁波雅戈 "}, {"zdyNameZ", "YG "}, {"DEFstr4", "陈主管"}, {"DEFNote2", "宁波市首南路2号"},
         {"DEFstr1", "0574-555"}, {"DEFstr3", "0574-556"}, {"Filler", "李明"}});
    add(QStringLiteral("P1"), QStringLiteral("CP"), QStringLiteral("OB-1001"), {{"ZdyName", "全棉府绸"}});
    add(QStringLiteral("P2"), QStringLiteral("CP"), QStringLiteral("OB-2001"),
        {{"ZdyName", "涤纶春亚纺 "}, {"DEFstr1", "75D*75D"}, {"DEFstr7", "150CM"}, {"DEFstr8", "150G/M2"}});
    add(QStringLiteral("G1"), QStringLiteral("GYS"), QStringLiteral("G001"), {{"ZdyName", " 绍兴华丰印染 "}});
    add(QStringLiteral("G2"), QStringLiteral("GYS"), QStringLiteral("G002"), {{"ZdyName", "长兴宏达"}});

    // make builds the picker when its turn comes, and the unique_ptr in the loop destroys it
    // before the next one is made. The keys of expected are spelled ZDYName where the column is
    // ZdyName, so Picked must look up fields without regard to case.
    struct Case {
        std::function<TfrmZdyAttachBase*()> make;
        QString caption, code;
        std::map<QString, QString> expected;
    };
    const std::vector<Case> cases = {
        {[] { return new TfrmZdyAttachment; }, "客户资料管理", "C002",
         {{"ZDYName", "宁波雅戈"}, {"ZDYCode", "C002"}, {"ZDYNameZ", "YG"}, {"DEFstr4", "陈主管"},
          {"DEFNote2", "宁波市首南路2号"}, {"DEFstr1", "0574-555"}, {"DEFstr3", "0574-556"}}},
        {[] { return new TfrmZdyAttachCP; }, "产品资料管理", "OB-2001",
         {{"ZDYCode", "OB-2001"}, {"ZDYName", "涤纶春亚纺"}, {"DEFstr1", "75D*75D"}, {"DEFstr7", "150CM"},
          {"DEFstr8", "150G/M2"}}},
        {[] { return new TfrmZdyAttachGYS; }, "供应商资料管理", "G001", {{"ZDYName", "绍兴华丰印染"}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TfrmZdyAttachBase> picker(c.make());
        EXPECT_EQ(picker->caption(), c.caption);
        const int result = run(*picker, [&](TfrmZdyAttachBase& p) {
            // Six rows are stored, two for each type, so a count of 2 shows that the picker reads
            // its own type. A failed ASSERT leaves only this lambda; the checks after run still
            // execute.
            ASSERT_EQ(p.CDS_HZ.recordCount(), 2) << c.caption.toStdString();
            doubleClick(p, rowOf(p, c.code));
        });
        EXPECT_EQ(result, ui::mrOk) << c.caption.toStdString();
        for (const auto& [field, value] : c.expected)
            EXPECT_EQ(picker->Picked(field), value) << field.toStdString();
    }
    // The global form pointers must not outlive the pickers they referred to.
    EXPECT_EQ(frmZdyAttachment, nullptr);
    EXPECT_EQ(frmZdyAttachCP, nullptr);
    EXPECT_EQ(frmZdyAttachGYS, nullptr);
}

TEST_F(MasterData, CellsCannotBeRetypedSoTheNameHandedBackBelongsToTheCode)
{
    add(QStringLiteral("P1"), QStringLiteral("CP"), QStringLiteral("OB-1001"), {{"ZdyName", "全棉府绸"}});
    TfrmZdyAttachCP picker;
    run(picker, [&](TfrmZdyAttachBase& p) {
        p.Tv2->setFocusedRow(0);
        p.Tv2->setFocusedColumn(p.Tv2->columnByField(QStringLiteral("ZdyName")));
        // Neither the explicit edit request nor the key presses below may open an editor.
        // Otherwise a picked row could carry a changed name together with the old code.
        p.Tv2->editFocusedCell();
        EXPECT_EQ(p.Tv2->activeEditor(), nullptr);
        QTest::keyClicks(p.Tv2->table(), QStringLiteral("abc"));
        QTest::keyClick(p.Tv2->table(), Qt::Key_Return);
        doubleClick(p, 0);
    });
    EXPECT_EQ(picker.Picked(QStringLiteral("ZdyName")), QStringLiteral("全棉府绸"));
    EXPECT_EQ(picker.Picked(QStringLiteral("ZdyCode")), QStringLiteral("OB-1001"));
}

TEST_F(MasterData, CustomersAreTheOperatorsOwnUnlessHighRightsAndNeverOfACategory)
{
    // Missing, empty and blank khType values all count as no category: C2, C1 and C3. C4 has a
    // category and C6 is a product, so neither appears in any of the cases below.
    add(QStringLiteral("K1"), QStringLiteral("KHName"), QStringLiteral("C1"), {{"Filler", "李明"}, {"khType", ""}});
    add(QStringLiteral("K2"), QStringLiteral("KHName"), QStringLiteral("C2"), {{"Filler", "李明"}});
    add(QStringLiteral("K3"), QStringLiteral("KHName"), QStringLiteral("C3"), {{"Filler", "张伟"}, {"khType", "  "}});
    add(QStringLiteral("K4"), QStringLiteral("KHName"), QStringLiteral("C4"), {{"Filler", "李明"}, {"khType", "样品"}});
    add(QStringLiteral("K5"), QStringLiteral("KHName"), QStringLiteral("C5"), {{"Filler", "O'Neil"}});
    add(QStringLiteral("P1"), QStringLiteral("CP"), QStringLiteral("C6"), {{"Filler", "李明"}});

    // Blanks around the operator name and the rights text are ignored. A rights text other than
    // the high-rights one keeps the restriction, while high rights add C3 and C5, which have other
    // Fillers.
    const struct {
        QString name, rights;
        QStringList codes;
    } cases[] = {
        {"李明", "", {"C1", "C2"}},
        {" 李明 ", "业务员", {"C1", "C2"}},
        {"O'Neil", "", {"C5"}},
        {"王五", "", {}},
        {"李明", " 高权限 ", {"C1", "C2", "C3", "C5"}},
    };
    for (const auto& c : cases) {
        DName = c.name;
        FormPara1 = c.rights;
        TfrmZdyAttachment picker;
        picker.KhTypeFilter.clear();
        QStringList codes;
        run(picker, [&](TfrmZdyAttachBase& p) { codes = shownCodes(p); });
        EXPECT_EQ(codes, c.codes) << c.name.toStdString() << "/" << c.rights.toStdString();
    }
    // The operator name with an apostrophe has to reach the query as plain data; a load error
    // would have left a dialog here.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MasterData, ProductsComeByCodeAndWithoutCategorySuppliersAll)
{
    // PB-1001 is inserted before OB-1001, so the expected order can come only from sorting by
    // code, not from insertion.
    add(QStringLiteral("P1"), QStringLiteral("CP"), QStringLiteral("PB-1001"));
    add(QStringLiteral("P2"), QStringLiteral("CP"), QStringLiteral("OB-2001"), {{"khType", "样品"}});
    add(QStringLiteral("P3"), QStringLiteral("CP"), QStringLiteral("OB-1001"), {{"khType", ""}});
    add(QStringLiteral("G1"), QStringLiteral("GYS"), QStringLiteral("G9"), {{"khType", "x"}});
    add(QStringLiteral("G2"), QStringLiteral("GYS"), QStringLiteral("G1"));

    TfrmZdyAttachCP products;
    run(products);
    EXPECT_EQ(shownCodes(products), (QStringList{"OB-1001", "PB-1001"}));
    TfrmZdyAttachGYS suppliers;
    run(suppliers);
    QStringList supplierCodes = shownCodes(suppliers);  // in whatever order the database gives
    supplierCodes.sort();
    EXPECT_EQ(supplierCodes, (QStringList{"G1", "G9"}));
}

TEST_F(MasterData, SearchFieldsFilterTheLoadedRowsAsTheyChange)
{
    add(QStringLiteral("P1"), QStringLiteral("CP"), QStringLiteral("OB-1001"), {{"ZdyName", "全棉 府绸"}, {"DEFstr5", "成品"}});
    add(QStringLiteral("P2"), QStringLiteral("CP"), QStringLiteral("OB-1002"), {{"ZdyName", "全棉斜纹"}, {"DEFstr5", "成品"}});
    add(QStringLiteral("P3"), QStringLiteral("CP"), QStringLiteral("PB-1001"), {{"ZdyName", "府绸坯 全棉"}, {"DEFstr5", "坯布"}});
    add(QStringLiteral("P4"), QStringLiteral("CP"), QStringLiteral("PB-2001"), {{"ZdyName", "O'Hara 坯"}, {"DEFstr5", "坯布"}});

    TfrmZdyAttachCP picker;
    run(picker, [&](TfrmZdyAttachBase& p) {
        // The steps build on each other, since a field keeps its text until a later step changes
        // it. Words of a name search may occur in any order: the first step finds OB-1001 and
        // PB-1001, and the second adds the kind and leaves PB-1001. Clearing the kind brings both
        // back.
        const struct {
            QWidget* field;
            QString text;
            QStringList codes;
        } steps[] = {
            {p.ZdyName, "全棉 府绸", {"OB-1001", "PB-1001"}},
            {p.DEFstr5, "坯布", {"PB-1001"}},
            {p.DEFstr5, "", {"OB-1001", "PB-1001"}},
            {p.ZdyName, "", {"OB-1001", "OB-1002", "PB-1001", "PB-2001"}},
            {p.ZdyCode, "ob", {"OB-1001", "OB-1002"}},
            {p.ZdyCode, "", {"OB-1001", "OB-1002", "PB-1001", "PB-2001"}},
            {p.ZdyName, "o'hara", {"PB-2001"}},
            {p.ZdyName, "绒", {}},
        };
        for (const auto& s : steps) {
            type(s.field, s.text);
            EXPECT_EQ(shownCodes(p), s.codes) << s.field->objectName().toStdString() << "=" << s.text.toStdString();
        }
        // A double click on the emptied list picks nothing.
        QTest::mouseDClick(p.Tv2->table()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        // The last step matched nothing, so there is no row under the click and the picker must
        // stay open.
        EXPECT_EQ(p.modalResult(), ui::mrNone);
    });
    EXPECT_TRUE(dialogs.shown.empty());

    add(QStringLiteral("S1"), QStringLiteral("KHName"), QStringLiteral("C1"), {{"DEFstr5", "王建国"}, {"Filler", "李明"}});
    add(QStringLiteral("S2"), QStringLiteral("KHName"), QStringLiteral("C2"), {{"DEFstr5", "张伟"}, {"Filler", "李明"}});
    TfrmZdyAttachment customers;
    QStringList bySalesman;
    run(customers, [&](TfrmZdyAttachBase& p) {
        // One character is enough to find the salesman's full name, so this field matches on part
        // of the text.
        type(p.DEFstr5, QStringLiteral("张"));
        bySalesman = shownCodes(p);
    });
    EXPECT_EQ(bySalesman, QStringList{"C2"});

    TfrmZdyAttachGYS suppliers;
    const auto* kinds = qobject_cast<QComboBox*>(suppliers.DEFstr5);
    // The pointer is used right below, so the test has to stop here if the field is not a combo
    // box.
    ASSERT_NE(kinds, nullptr);
    EXPECT_FALSE(kinds->isEditable());
    EXPECT_EQ(kinds->count(), 2);
}

TEST_F(MasterData, RefreshReadsNewRowsAndKeepsTheSearchStillShown)
{
    add(QStringLiteral("G1"), QStringLiteral("GYS"), QStringLiteral("G1"), {{"DEFstr5", "坯布"}});
    add(QStringLiteral("G2"), QStringLiteral("GYS"), QStringLiteral("G2"), {{"DEFstr5", "加工厂"}});
    TfrmZdyAttachGYS picker;
    run(picker, [&](TfrmZdyAttachBase& p) {
        type(p.DEFstr5, QStringLiteral("加工厂"));
        EXPECT_EQ(shownCodes(p), QStringList{"G2"});
        add(QStringLiteral("G3"), QStringLiteral("GYS"), QStringLiteral("G3"), {{"DEFstr5", "加工厂"}});
        add(QStringLiteral("G4"), QStringLiteral("GYS"), QStringLiteral("G4"), {{"DEFstr5", "坯布"}});
        // G3 and G4 were both added while the picker was open. The kind chosen earlier still
        // applies after the reload, so G3 appears and G4 does not.
        p.TBRafresh->trigger();
        EXPECT_EQ(shownCodes(p), (QStringList{"G2", "G3"}));
        doubleClick(p, 1);
    });
    EXPECT_EQ(picker.Picked(QStringLiteral("ZdyCode")), QStringLiteral("G3"));
}

TEST_F(MasterData, ALoadErrorIsShownAndLeavesAnEmptyList)
{
    add(QStringLiteral("G1"), QStringLiteral("GYS"), QStringLiteral("G1"));
    TfrmZdyAttachGYS picker;
    const int result = run(picker, [&](TfrmZdyAttachBase& p) {
        EXPECT_EQ(p.CDS_HZ.recordCount(), 1);
        // The first load has already succeeded, so it is the refresh that fails. The old row must
        // then go, as it could otherwise still be picked.
        db.conn().execute(QStringLiteral("drop table KH_Zdy_Attachment"));
        p.TBRafresh->trigger();
        EXPECT_EQ(p.CDS_HZ.recordCount(), 0);
        // The handler is called directly because the empty grid has no row to click. It must
        // neither set OK nor add a second message.
        p.Tv2DblClick();
    });
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.last().title, ui::kTitleError);
    EXPECT_EQ(result, ui::mrCancel);
    EXPECT_EQ(picker.Picked(QStringLiteral("ZdyName")), QString());
}

TEST_F(MasterData, CloseStoresTheLayoutWhichTheNextOpeningRestores)
{
    add(QStringLiteral("P1"), QStringLiteral("CP"), QStringLiteral("OB-1001"));
    // The layout file is identified by a list name and a group. The supplier picker uses a
    // different pair, which the last check relies on.
    const QString file = GridLayoutFile(QStringLiteral("产品资料"), QStringLiteral("客户自定义"));
    {
        TfrmZdyAttachCP picker;
        run(picker, [](TfrmZdyAttachBase& p) { p.close(); });  // the close box stores nothing
        EXPECT_FALSE(QFile::exists(file));
        const int result = run(picker, [](TfrmZdyAttachBase& p) {
            // Hiding a column is an easily seen layout change; the second picker can know of it
            // only through the file.
            p.Tv2->columnByField(QStringLiteral("Note"))->setVisible(false);
            p.TBClose->trigger();
        });
        EXPECT_EQ(result, ui::mrCancel);
        EXPECT_TRUE(QFile::exists(file));
    }
    TfrmZdyAttachCP again;
    run(again);
    EXPECT_FALSE(again.Tv2->columnByField(QStringLiteral("Note"))->isVisible());
    EXPECT_TRUE(QFile::exists(GridLayoutFile(QStringLiteral("产品资料"), QStringLiteral("客户自定义"))));
    EXPECT_FALSE(QFile::exists(GridLayoutFile(QStringLiteral("供应商资料"), QStringLiteral("公用"))));
}

TEST_F(MasterData, ExportIsOfferedForProductsAndSuppliersOnly)
{
    add(QStringLiteral("P1"), QStringLiteral("CP"), QStringLiteral("OB-1001"));
    add(QStringLiteral("G1"), QStringLiteral("GYS"), QStringLiteral("G1"));

    TfrmZdyAttachment customers;
    EXPECT_FALSE(customers.ToolButton1->isVisible());

    TfrmZdyAttachCP products;
    const QString path = host.filePath(QStringLiteral("products.xlsx"));
    // Answers the file dialog in advance. The request recorded for it shows the proposed path,
    // which has to contain the picker's caption.
    dialogs.files = QStringList{path};
    run(products, [](TfrmZdyAttachBase& p) { p.ToolButton1->trigger(); });
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_TRUE(dialogs.fileRequests[0].path.contains(QStringLiteral("产品资料管理")));
    EXPECT_TRUE(QFile::exists(path));

    // The supplier list's field choice is kept under the customer list's name, so a choice
    // stored there by an earlier export is found again.
    QDir().mkpath(host.filePath(QStringLiteral("FieldExportSet")));
    {
        ui::IniFile stored(ExportFieldSetFile(QStringLiteral("客户资料列表")));
        // The stored choice is one text divided by slashes. Begin names no field, so the two names
        // after it are the ones expected to be ticked.
        stored.writeString(kExportSetSection, kExportSetKey, QStringLiteral("Begin/供应商名称/电话"));
        ASSERT_TRUE(stored.save());
    }
    TfrmZdyAttachGYS suppliers;
    QString exportName;
    QStringList ticked;
    // run passes the field dialog on to this handler. It only reads the boxes and gives no answer,
    // because the test is about which ones start ticked.
    nested = [&](ui::Form& f) {
        if (auto* d = qobject_cast<TfrmSelExportField*>(&f)) {
            exportName = d->ExportName;
            for (const ui::CheckBox* box : d->fieldBoxes())
                if (box->isChecked())
                    ticked << box->text();
        }
    };
    run(suppliers, [](TfrmZdyAttachBase& p) { p.ToolButton1->trigger(); });
    EXPECT_EQ(exportName, QStringLiteral("客户资料列表"));
    EXPECT_EQ(ticked, (QStringList{QStringLiteral("供应商名称"), QStringLiteral("电话")}));
}

}  // namespace

// One export order through the whole chain, as the firm works it: every screen is opened
// through GetDllForm as the host opens it, played by its controls' names, its message
// boxes answered from a script. At the end the database must hold one consistent story:
// every record linked to the one before it, greige and finished stock where they belong,
// every payable and receivable with its account equal to its entries, every number drawn
// once, and the operation log of what was audited.
#include "module/common/BtnEdit.h"
#include "module/common/FinishedStockLedger.h"
#include "module/host/ScreenTable.h"
#include "module/host/U_GetDllForm.h"
#include "module/inspection/TouchControls.h"
#include "module/inspection/U_JYOrderCDOne.h"
#include "module/inspection/U_MJManageNewFDNew.h"
#include "module/inspection/U_ProductOrderAnPai.h"
#include "module/orders/ConInPutBase.h"
#include "module/orders/U_OrderInPut.h"
#include "module/orders/U_ProductOrderNewList_JD.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "module/orders/U_ProductOrder_CX.h"
#include "module/pickers/ZdyAttachBase.h"
#include "module/purchasing/ClothConInPutBase.h"
#include "module/purchasing/MovementScreenBase.h"
#include "module/shipping/ShipListBase.h"
#include "module/shipping/U_OrderInPut_CY.h"
#include "module/shipping/U_OrderInPut_FB.h"
#include "module/shipping/U_OrderInPut_HYWT_Sub.h"
#include "module/shipping/U_ProductOrderNewList_CY_Sel.h"
#include "module/warehouse/OrderPickerBase.h"
#include "module/warehouse/SummaryList.h"
#include "module/warehouse/U_CKProductBCPKCList.h"
#include "module/warehouse/U_CPDBAO.h"
#include "platform/report/PrintService.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/Pty.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <functional>
#include <optional>

// Declared at global scope because a declaration inside the unnamed namespace below would name a
// different function, local to this file.
void registerAllScreens();

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stand in Qt's own
// namespace, if Qt was built with one. It makes failed comparisons show readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using testing_support::Backend;

// These names are typed into screens in one step and looked for in the tables, the ledger and the
// log later, so both sides must use the same constant.
const QString kOffice = QStringLiteral("张三");
const QString kInspector = QStringLiteral("赵师傅");
const QString kCustomer = QStringLiteral("GLOBAL FABRICS");
const QString kWeaver = QStringLiteral("吴江织造厂");
const QString kDyeHouse = QStringLiteral("华丰染厂");
const QString kFinisher = QStringLiteral("甲整理厂");

QString today() { return QDate::currentDate().toString(Qt::ISODate); }

// What the chain made, as the screens reported it.
struct Chain {
    // A step fills its fields from the dialog or by reading the tables back, and later steps
    // search by them. An empty string means the step did not get that far, which is why most are
    // asserted non-empty before the story goes on.
    QString contractId, conNo, contractLine;
    QString orderId, orderNo, orderLine;
    QString purchaseLine;
    QString stockRecord;  // greige at the dye house
    // Both are rows of Contract_Cloth_LL: the issue has an empty DHIDHelp, and the processed row
    // names the issue there.
    QString issueRow, processedRow;
    // Ordered by vat, so index 0 is G-01 and index 1 is G-02.
    QStringList batches;
    // Ordered by MJID. Later steps address rolls by index and rely on this being the order of
    // inspection: 0 to 2 from the first vat, 3 and 4 from the second, 4 being second grade.
    QStringList rolls;
    QString bale;
    QString planId, planNo;
    QString freightId;
    QString invoiceId, invoiceNo;
};

// The step methods play one screen each and must run in the order of the test body, because each
// leaves keys in chain that the next ones need. The check methods come after the last step and
// compare whole tables with what the steps typed, so an extra row from anywhere makes them fail.
class OrderChain : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // Comes first, so that nothing is opened or shown for a backend that cannot be tested.
        TEXTILE_REQUIRE_BACKEND(GetParam());
        db.emplace(GetParam());
        ui::setHostFolder(host.path());
        installHostFiles();
        main.setCentralWidget(new QMdiArea);
        main.resize(1280, 900);
        main.show();
        ui::setHostMainWindow(&main);
        registerAllScreens();
        // Set before any screen opens: from here on a modal form is handed to playModal instead of
        // waiting for a person.
        dialogs.onModal = [this](ui::Form& f) { playModal(f); };
        seedMasterData();
    }
    // Takes the screens down while the database, the host window and the scripted dialogs still
    // exist, since the members are destroyed only after this method.
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when no central widget has been set; the cast
        // then gives null and there is nothing to close.
        if (auto* area = qobject_cast<QMdiArea*>(main.centralWidget()))
            area->closeAllSubWindows();
        // No event loop is running here, so deletions posted by closing windows would stay queued.
        // Delivering them now destroys those objects before the module is finalized.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clearScreenTypes();
        FinalizeModule();
        ui::setHostMainWindow(nullptr);
        ui::setHostFolder({});
    }

    // ------------------------------------------------------------ the host and its files

    void installHostFiles()
    {
        ASSERT_TRUE(QDir(host.path()).mkpath(QStringLiteral("Report")));
        const QDir installed(QStringLiteral(INSTALLED_REPORT_DIR));
        for (const QString& name : installed.entryList({QStringLiteral("*.rmf")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(installed.filePath(name), host.filePath(QStringLiteral("Report/") + name)));
        // The libraries are copied under the names used in the host folder, whatever their file
        // names in the build.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QR_LIBRARY_FILE), host.filePath(QStringLiteral("MakeQRBarcode.so"))));
        ASSERT_FALSE(meter.slave().isEmpty());
        ASSERT_TRUE(QFile::copy(QStringLiteral(METER_LIBRARY_FILE), host.filePath(QStringLiteral("JCYData.so"))));
        // Points the meter library at the slave end of the pseudo-terminal, so what inspectRolls
        // writes to the other end arrives as if from a serial line. The file object closes, and so
        // flushes, when this method returns, before a screen is opened.
        QFile ini(host.filePath(QStringLiteral("JCYData.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Comm1]\nDevice=" + meter.slave().toUtf8() + "\nBaudRate=9600\n");
    }

    // What the office keeps in its dictionaries before any order comes in.
    void seedMasterData()
    {
        // The short name GF comes back in the invoice number, which starts with KGF. As the one
        // customer row, this is also the row the picker takes by default.
        exec("insert into KH_Zdy_Attachment (ATID, Type, ZdyCode, ZdyName, zdyNameZ, DEFstr4, DEFNote2, Filler)"
             " values ('K1', 'KHName', 'C001', :n, 'GF', 'MR. SMITH', '12 HARBOUR ROAD, LOS ANGELES', :f)",
             {{"n", kCustomer}, {"f", kOffice}});
        // The counter numbers the works F1 to F3 and starts again for the defects, CD1 to CD3.
        int n = 0;
        for (const QString& works : {kWeaver, kDyeHouse, kFinisher})
            exec("insert into KH_Zdy (ZDYNo, ZDYName, Type) values (:no, :n, 'Factory')",
                 {{"no", QStringLiteral("F%1").arg(++n)}, {"n", works}});
        n = 0;
        for (const char* defect : {"破洞", "色花", "污渍"})
            exec("insert into KH_Zdy (ZDYNo, ZDYName, Type, Note) values (:no, :n, 'WFBCD', '')",
                 {{"no", QStringLiteral("CD%1").arg(++n)}, {"n", QString::fromUtf8(defect)}});
        // The user id 101 is the one open() passes to GetDllForm for every screen, whatever
        // operator name goes with it.
        exec("insert into SY_User (UserId, UserName, BanZu) values ('101', :n, '甲班')", {{"n", kInspector}});
        // The rate 7.1 is what turns the dollar receivable into base currency in checkLedger.
        exec("insert into KH_Zdy (ZDYNo, ZDYName, Type, Note) values ('R1', 'USD', 'PriceUnit', '7.1')");
    }

    // Opens a screen as the host does; the operator, the rights word and the mode word are the
    // host's arguments for this screen.
    template <class T>
    T& open(int type, const QString& who = kOffice, const char* mode = "", const char* rights = "高权限",
            const char* para2 = "")
    {
        // The byte arrays are named locals because GetDllForm receives bare pointers into them;
        // they must live until the call returns.
        const QByteArray conn = db->connectionString().toUtf8();
        const QByteArray name = who.toUtf8();
        // The caption is more than a title: the audit entries in the operation log begin with it,
        // and checkLog compares them.
        static const QHash<int, QString> captions = {
            {0, "外销合同"}, {201, "生产指示单"}, {6, "坯布订购合同"}, {7, "坯布到货"}, {8, "坯布领料"},
            {9, "外加工"},   {10, "回仓登记"},   {2, "验布"},         {13, "成品入库"}, {14, "成品出库"},
            {25, "出运计划"}, {26, "货运委托"},  {27, "发票"},        {24, "坯布库存汇总查询"},
            {21, "待检仓库库存"}, {22, "布匹回仓查询"}, {17, "成品库存"},     {23, "生产进度"},
            {19, "检验报告"},    {30, "成品入库汇总"}, {31, "成品出库汇总"}, {18, "成品库存汇总"},
            {32, "检验汇总"}};
        const QByteArray caption = captions.value(type).toUtf8();
        const uintptr_t handle = GetDllForm(qApp, 0, type, 0, 0, "101", name.constData(), mode, caption.constData(),
                                            rights, para2, "", "", "", "", "", "", "", "", conn.constData());
        EXPECT_NE(handle, 0u) << type << " " << dialogs.texts().join(u'|').toStdString();
        auto* form = dynamic_cast<T*>(screenInstance(type));
        // A reference has to be returned, so a missing screen, or one of another class, cannot be
        // reported by an assertion alone. The exception ends the test there and GoogleTest records
        // it as a failure.
        if (!form)
            throw std::runtime_error("screen type " + std::to_string(type) + " did not open");
        return *form;
    }

    // ------------------------------------------------------------ playing the operator

    // The next modal form of class T is played by the script. The customer and supplier
    // pickers take their first row unless a script waits for them; any other form is a failure.
    template <class T>
    void whenShown(std::function<void(T&)> play)
    {
        // Matching is by dynamic_cast, so waiting for a base class also accepts forms derived from
        // it.
        waiting.push_back({[](ui::Form& f) { return dynamic_cast<T*>(&f) != nullptr; },
                           [play = std::move(play)](ui::Form& f) { play(dynamic_cast<T&>(f)); }});
    }
    void playModal(ui::Form& f)
    {
        // The oldest script that fits wins. Two scripts for one class are therefore played in the
        // order they were registered.
        for (auto it = waiting.begin(); it != waiting.end(); ++it)
            if (it->matches(f)) {
                // Moved out first, because erasing the entry destroys the function stored in it.
                const auto play = std::move(it->play);
                waiting.erase(it);  // before playing: the script may wait for forms of its own
                play(f);
                // A script that leaves no result would keep the modal form open, so the form is
                // cancelled. Scripts that mean OK have to set it themselves or press a button that
                // does.
                if (f.modalResult() == ui::mrNone)
                    f.setModalResult(ui::mrCancel);
                return;
            }
        // Comes after the waiting scripts, so a test can still take over such a picker. The
        // current row is what the picker hands back, hence first() before OK.
        if (auto* picker = dynamic_cast<TfrmZdyAttachBase*>(&f)) {
            picker->CDS_HZ.first();
            picker->setModalResult(ui::mrOk);
            return;
        }
        // The form is cancelled as well as reported, so the test continues and can show what else
        // went wrong.
        ADD_FAILURE() << "unexpected modal form " << f.objectName().toStdString();
        f.setModalResult(ui::mrCancel);
    }

    // A toolbar button or push button by its name.
    static void press(QObject& form, const char* name)
    {
        // Actions are looked for before buttons. The enabled check matters because trigger() and
        // click() on a disabled control do nothing, and the step would fail later with no hint of
        // the cause.
        if (auto* a = form.findChild<QAction*>(QString::fromLatin1(name))) {
            ASSERT_TRUE(a->isEnabled()) << name;
            a->trigger();
        } else if (auto* b = form.findChild<QAbstractButton*>(QString::fromLatin1(name))) {
            ASSERT_TRUE(b->isEnabled()) << name;
            b->click();
        } else {
            FAIL() << "no button " << name << " on " << form.objectName().toStdString();
        }
    }
    static QLineEdit* edit(QObject& form, const char* name)
    {
        auto* e = form.findChild<QLineEdit*>(QString::fromLatin1(name));
        // A fatal assertion cannot be used in a function that returns a value, so the null pointer
        // is passed on and scan() and type() stop on it.
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    // Typed as a keyboard-wedge scanner types: the code, then Enter.
    static void scan(QObject& form, const char* name, const QString& code)
    {
        QLineEdit* e = edit(form, name);
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, code);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Unlike scan(), it sends no Enter and clears the field by keystrokes, so the field sees the
    // change as a user's edit, which QLineEdit reports separately from text set by code.
    static void type(QObject& form, const char* name, const QString& text)
    {
        QLineEdit* e = edit(form, name);
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
    // One grid row's cells, as typed into the grid.
    static void setCells(db::DataSet& rows, int row, const QList<QPair<const char*, QVariant>>& cells)
    {
        // All cells go into one edit and one post, in the order given, so the row is posted with
        // its values complete.
        rows.moveTo(row);
        rows.edit();
        for (const auto& [field, v] : cells)
            rows.field(QString::fromLatin1(field)).setValue(v);
        rows.post();
    }
    static void tick(db::DataSet& rows, const char* field, const QString& value)
    {
        // Ticks all matching rows and says nothing when none matches; the callers notice that
        // through their later checks, such as the row count after the picker closes.
        for (int r = 0; r < rows.recordCount(); ++r) {
            rows.moveTo(r);
            if (rows.field(QString::fromLatin1(field)).trimmed() == value) {
                rows.edit();
                rows.field(QStringLiteral("SSel")).setValue(true);
                rows.post();
            }
        }
    }
    // 保存 of an entry dialog: the save succeeds and the dialog ends with OK.
    void save(ui::Form& d)
    {
        press(d, "TBSave");
        // The text must match to the character, including the full-width exclamation mark.
        ASSERT_EQ(lastMessage(), "保存成功！");
        // If the screen left the dialog without a result, playModal would end it as cancelled
        // although the save succeeded.
        if (d.modalResult() == ui::mrNone)
            d.setModalResult(ui::mrOk);
    }
    QString lastMessage() const { return dialogs.shown.empty() ? QString() : dialogs.last().text; }

    // ------------------------------------------------------------ reading the database

    void exec(const char* sql, const db::Params& p = {}) { db->conn().execute(QString::fromUtf8(sql), p); }
    db::RowSet rows(const QString& sql, const db::Params& p = {}) { return db->conn().select(sql, p); }
    // No row, a null and a blank value all come back as an empty string, so one isEmpty()
    // assertion after a step covers the three cases.
    QString text(const QString& sql, const db::Params& p = {})
    {
        const db::RowSet r = rows(sql, p);
        return r.rowCount() == 0 || r.isNull(0, 0) ? QString() : r.text(0, 0).trimmed();
    }
    double number(const QString& sql, const db::Params& p = {}) { return rows(sql, p).toFloat(0, 0); }
    int count(const QString& sql, const db::Params& p = {}) { return int(rows(sql, p).toInt(0, 0)); }
    // Keeps the order of the query. With "select distinct" and a one-element expectation it proves
    // two things at once: the value is right and no row carries another.
    QStringList column(const QString& sql, const db::Params& p = {})
    {
        const db::RowSet r = rows(sql, p);
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.text(i, 0).trimmed();
        return out;
    }

    // ------------------------------------------------------------ the chain, step by step

    // The customer's export contract: one line of navy poplin.
    void salesContract()
    {
        auto& list = open<ui::Form>(0);
        // The script is registered first and runs inside the press(list, "TBAdd") below.
        whenShown<TfrmConInPutBase>([&](TfrmConInPutBase& d) {
            // The button opens the customer picker, a second modal form inside this one; no script
            // waits for it, so playModal takes the first row.
            d.codeEdit(QStringLiteral("CustomerNoName"))->spinPart()->upButton()->click();
            d.setHeaderText(QStringLiteral("KHConNo"), QStringLiteral("PO-2026-88"));
            for (const auto& [field, value] : {std::pair{"PriceNote", "FOB"}, std::pair{"Payment", "T/T"},
                                               std::pair{"ShippMent", "海运"}, std::pair{"ToPlace", "LOS ANGELES"}})
                d.setHeaderText(QString::fromLatin1(field), QString::fromUtf8(value));
            press(d, "ToolButton1");
            // The price of 2.5 USD is carried along the chain to the invoice: 395 m shipped give
            // 987.5 USD in the ledger.
            setCells(d.Order_Sub, 0,
                     {{"PRTCode", "P1"}, {"PRTCodeName", "全棉府绸"}, {"PRTspec", "40S"}, {"PRTMF", "145CM"},
                      {"PRTKZ", "120G"}, {"PRTColor", "藏青"}, {"SOrdDefStr4", "NAVY"}, {"PRTOrderQty", 1000},
                      {"OrderUnit", "M"}, {"PRTPrice", 2.5}, {"PriceUnit", "USD"}});
            ASSERT_NO_FATAL_FAILURE(save(d));
            chain.contractId = d.EditMainId;
            chain.conNo = d.headerText(QStringLiteral("ConNo"));
        });
        press(list, "TBAdd");
        // A fatal failure inside the script leaves only the script. The id then stays empty, and
        // this line is what stops the step.
        ASSERT_FALSE(chain.contractId.isEmpty());
        chain.contractLine = text("select SubId from JYOrderCon_Sub where MainId=:m", {{"m", chain.contractId}});
    }

    // The production order made from the contract's line.
    void productionOrder()
    {
        auto& list = open<ui::Form>(201);
        whenShown<TfrmOrderInPut>([&](TfrmOrderInPut& d) {
            // Entering the contract number fills CDS_CON with the contract's lines, from which the
            // one line is chosen and taken over by the double click.
            scan(d, "ConNo", chain.conNo);
            ASSERT_TRUE(d.CDS_CON.locate({QStringLiteral("subID")}, {chain.contractLine}));
            d.TV4CellDblClick();
            d.setHeaderText(QStringLiteral("RanFactory"), QStringLiteral("棉厂"));
            // Fixed here because outsideProcessing() expects the finishing works to be proposed
            // from the order.
            d.setHeaderText(QStringLiteral("HZLFactory"), kFinisher);
            ASSERT_NO_FATAL_FAILURE(save(d));
            chain.orderId = d.EditMainId;
            chain.orderNo = d.headerText(QStringLiteral("OrderNo"));
        });
        press(list, "TBAdd");
        ASSERT_FALSE(chain.orderId.isEmpty());
        chain.orderLine = text("select SubId from JYOrder_Sub where MainId=:m", {{"m", chain.orderId}});
    }

    // The greige bought from the weaver for the order.
    void greigePurchase()
    {
        auto& list = open<ui::Form>(6);
        whenShown<TfrmClothConInPutBase>([&](TfrmClothConInPutBase& d) {
            // Registered from within a running script, which works because playModal has already
            // removed the outer entry from the queue.
            whenShown<TFrmProductOrder_CX>([&](TFrmProductOrder_CX& picker) {
                ASSERT_TRUE(picker.Order_Main.locate({QStringLiteral("MainId")}, {chain.orderId}));
                picker.setModalResult(ui::mrOk);
            });
            d.HeaderButtonClick(QStringLiteral("OrderNo"));
            ASSERT_EQ(d.headerText(QStringLiteral("OrderNo")), chain.orderNo);
            // Greige contracts carry the order's number: the issue screen finds the order by it.
            d.setHeaderText(QStringLiteral("ConNo"), chain.orderNo);
            d.setHeaderText(QStringLiteral("QDPalce"), QStringLiteral("绍兴"));
            press(d, "ToolButton1");
            // At a price of 6 the deliveries of 700 m and 500 m become the payables 4200 and 3000.
            setCells(d.Order_Sub, 0,
                     {{"FactoryNoName", kWeaver}, {"C_CodeName", "府绸坯"}, {"C_Code", "CL01"}, {"C_Spec", "40S"},
                      {"MFQty", 150}, {"KZQty", 120}, {"Price", 6}, {"Qty1", 40}, {"C_Qty", 1200}, {"C_Unit", "M"}});
            ASSERT_NO_FATAL_FAILURE(save(d));
        });
        press(list, "TBAdd");
        // The dialog's id is not kept; the line is found through the contract head that carries
        // the order's number, which also shows the order was taken over.
        chain.purchaseLine = text("select S.SubId from Contract_Sub S inner join Contract_Main M on M.MainId=S.MainId"
                                  " where M.OrderNo=:o",
                                  {{"o", chain.orderNo}});
        ASSERT_FALSE(chain.purchaseLine.isEmpty());
    }

    // Two deliveries of the weaver into the dye house.
    void greigeArrival()
    {
        auto& f = open<TfrmMovementBase>(7);
        ASSERT_TRUE(f.Order_Main.locate({f.design().sourceKey}, {chain.purchaseLine}));
        // The two deliveries add up to the purchase: 700 + 500 = 1200 m and 24 + 16 = 40 pieces.
        for (const auto& [metres, pieces] : {std::pair{700, 24}, std::pair{500, 16}}) {
            press(f, "ToolButton8");
            // ToolButton8 has just appended a row, so the new one is the last.
            setCells(f.MoveRows, f.MoveRows.recordCount() - 1,
                     {{"ComeDate", today()}, {"RKPlace", kDyeHouse}, {"MxQty", metres}, {"Qty1", pieces}});
        }
        // The confirm button's name differs between movement screens, so it is taken from the
        // screen's own design, as is the key used to locate the source row.
        press(f, f.design().confirmName.toLatin1().constData());
        ASSERT_EQ(lastMessage(), "操作成功！");
        // Both deliveries are expected in one stock record of the dye house; checkGreigeStock()
        // asserts that the table holds a single row.
        chain.stockRecord = text("select DHId from Contract_Cloth_DH where FirstName=:w", {{"w", kDyeHouse}});
        ASSERT_FALSE(chain.stockRecord.isEmpty());
    }

    // The dye house takes 1,000 m of it for the order line, with its vat fee.
    void greigeIssue()
    {
        auto& f = open<TfrmMovementBase>(8);
        ASSERT_TRUE(f.Order_Main.locate({f.design().sourceKey}, {chain.stockRecord}));
        // ToolButton8 opens the order picker on this screen, and the ticked order line becomes the
        // movement row.
        whenShown<TfrmProductOrderListSel>([&](TfrmProductOrderListSel& picker) {
            tick(picker.Order_Main, "SubId", chain.orderLine);
            picker.setModalResult(ui::mrOk);
        });
        press(f, "ToolButton8");
        ASSERT_EQ(f.MoveRows.recordCount(), 1);
        // Leaves 1200 - 1000 = 200 m and 40 - 34 = 6 pieces at the dye house. The vat fee of 80
        // becomes a payable of its own.
        setCells(f.MoveRows, 0, {{"TPPS", 34}, {"TPQty", 1000}, {"Qty2", 970}, {"TPDate", today()}, {"GangFee", 80}});
        press(f, f.design().confirmName.toLatin1().constData());
        ASSERT_EQ(lastMessage(), "操作成功！");
        // Rows made by outside processing carry the same order line but name their issue in
        // DHIDHelp; the empty value singles out the issue itself.
        chain.issueRow = text("select LLID from Contract_Cloth_LL where OrdSubId=:s and isnull(DHIDHelp,'')=''",
                              {{"s", chain.orderLine}});
        ASSERT_FALSE(chain.issueRow.isEmpty());
    }

    // After dyeing, the cloth goes straight on to the finishing works.
    void outsideProcessing()
    {
        auto& f = open<TfrmMovementBase>(9);
        ASSERT_TRUE(f.Order_Main.locate({f.design().sourceKey}, {chain.issueRow}));
        press(f, "ToolButton8");
        ASSERT_EQ(f.RowText(0, QStringLiteral("ToName")), kFinisher) << "the order's finishing works";
        // The price of 1.2 for 1000 m shows up in the ledger as the dye house's 1200, while the
        // finishing works' entries carry no money.
        setCells(f.MoveRows, 0, {{"TPQty", 1000}, {"Qty2", 980}, {"TPPS", 34}, {"JGPrice", 1.2}});
        press(f, f.design().confirmName.toLatin1().constData());
        ASSERT_EQ(lastMessage(), "操作成功！");
        chain.processedRow = text("select LLID from Contract_Cloth_LL where DHIDHelp=:l", {{"l", chain.issueRow}});
        ASSERT_FALSE(chain.processedRow.isEmpty());
    }

    // The finishing works sends the cloth back in two vats.
    void inspectionBatches()
    {
        auto& f = open<TfrmProductOrderAnPai>(10);
        scan(f, "OrderNoM", chain.orderNo);
        ASSERT_TRUE(f.Order_Main.locate({QStringLiteral("LLID")}, {chain.processedRow}));
        // The vats add up to what went out in pieces, 18 + 16 = 34, but not in length: 500 + 470 =
        // 970 m of 1000. checkOrderProgress() looks for that loss of 30 m.
        for (const auto& [pieces, metres, vat] : {std::tuple{18, 500, "G-01"}, std::tuple{16, 470, "G-02"}}) {
            press(f, "TBAdd");
            setCells(f.CDS_Sub, f.CDS_Sub.recordCount() - 1,
                     {{"AOrdQty2", pieces}, {"AOrdQty1", metres}, {"AOrddefstr1", vat},
                      {"GangNo", QStringLiteral("RC-") + vat}, {"AOrddefstr3", "M"}});
        }
        press(f, "TBSave");
        // This screen's message ends in a half-width exclamation mark, so save() with its
        // full-width text cannot be used here.
        ASSERT_EQ(lastMessage(), "保存成功!");
        chain.batches = column("select APId from JYOrder_Sub_AnPai where SubId=:s order by AOrddefstr1",
                               {{"s", chain.orderLine}});
        ASSERT_EQ(chain.batches.size(), 2);
        // The host's dyeing module writes the vat card that travels with each batch.
        exec("insert into CK_SXPB_CR (SPID, OrdMainIDCK, OrdsubIDCK, gangNO, RCgangNO, QtyUnit)"
             " select APId, MainId, SubId, AOrddefstr1, GangNo, 'M' from JYOrder_Sub_AnPai where SubId=:s",
             {{"s", chain.orderLine}});
    }

    // Rolls measured at the station: lengths from the meter, weights typed, defects pressed.
    struct Roll {
        // Index into chain.batches: 0 for vat G-01, 1 for G-02.
        int batch;
        // Kept as text because it is sent down the serial line as it stands and compared with the
        // text of the length field.
        const char* length;
        const char* gross;
        bool second;  // 次品
    };
    void inspectRolls(const QList<Roll>& rolls)
    {
        auto& f = open<TfrmMJManageNewFDNewSF>(2, kInspector, "");
        // Without an open meter each roll would wait in vain for its length, so the step ends here
        // with the messages shown so far.
        ASSERT_TRUE(f.Meter.isOpen()) << dialogs.texts().join(u'|').toStdString();
        for (const Roll& r : rolls) {
            scan(f, "APID", chain.batches[r.batch]);
            ASSERT_EQ(f.OrderNo->text(), chain.orderNo);
            ASSERT_NO_FATAL_FAILURE(meter.write(QByteArray(r.length) + " M\r\n"));
            // The reading arrives through the event loop, so the test has to let events run, for
            // at most 5 seconds. Neighbouring rolls must differ in length, or the previous roll's
            // value could end the wait too early.
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.MJLen->text() == QLatin1String(r.length); }, 5000))
                << f.MJLen->text().toStdString();
            type(f, "MJMaoZ", QString::fromLatin1(r.gross));
            // One defect per roll, the first of the list, from 12 to 13. checkLinks() counts on it
            // when it expects as many defect rows as rolls.
            f.DefectButtons[0]->click();
            type(f, "Edit1", QStringLiteral("12"));
            type(f, "Edit2", QStringLiteral("13"));
            press(f, "Button7");
            if (r.second)
                QTest::mouseClick(f.Edit4, Qt::LeftButton);
            // Ends the roll. It must also send one label to the printer, as the test body checks
            // job by job.
            press(f, "BTPrint");
        }
        chain.rolls = column("select MJID from WFB_MJJY where SubId=:s order by MJID", {{"s", chain.orderLine}});
        ASSERT_EQ(chain.rolls.size(), rolls.size()) << dialogs.texts().join(u'|').toStdString();
    }

    // Two rolls of the first vat packed into one bale, in the packing window of the roll list.
    void packBale()
    {
        auto& rollList = open<ui::Form>(19, kInspector);
        press(rollList, "TBDBao");
        // The packing window is a child of the roll list and not a modal form, so it is found and
        // driven directly instead of through whenShown().
        auto* w = rollList.findChild<TfrmCPDBao*>();
        ASSERT_NE(w, nullptr);
        w->OrderNo->setText(chain.orderNo);
        press(*w, "BtnRefresh");
        // The bale number is read before the scans, so the query below can show that both rolls
        // received this very number.
        chain.bale = w->BaoID->text();
        scan(*w, "SmNO", chain.rolls[0]);
        scan(*w, "SmNO", chain.rolls[1]);
        press(*w, "FileName");
        ASSERT_EQ(column("select distinct BaoID from WFB_MJJY where MJID in (:a, :b)",
                         {{"a", chain.rolls[0]}, {"b", chain.rolls[1]}}),
                  QStringList{chain.bale})
            << dialogs.texts().join(u'|').toStdString();
        press(*w, "Button4");
    }

    // The order line's rolls go into the warehouse: the bale by its label, the rest one by one.
    void putAway()
    {
        auto& s = open<ui::Form>(13, QStringLiteral("吴仓管"), "", "", "管理");
        whenShown<TOrderPickerBase>([&](TOrderPickerBase& picker) {
            tick(picker.CDS_OrderSel, "SubId", chain.orderLine);
            press(picker, "TBOK");
        });
        press(s, "Button3");
        press(s, "Button6");
        // The bale's label goes into the field Bao and stands for two rolls; the other three are
        // scanned singly into BaoID. That makes five put away.
        scan(s, "Bao", chain.bale);
        for (const QString& roll : chain.rolls.mid(2))
            scan(s, "BaoID", roll);
        ASSERT_EQ(count("select count(*) from WFB_MJJY where SubId=:s and MJStr2='已入库'", {{"s", chain.orderLine}}),
                  chain.rolls.size())
            << dialogs.texts().join(u'|').toStdString();
    }

    // Everything first grade leaves for the customer; the second-grade roll stays in stock.
    void dispatch(const QStringList& singles)
    {
        auto& s = open<ui::Form>(14, QStringLiteral("吴仓管"), "", "", "管理");
        whenShown<TOrderPickerBase>([&](TOrderPickerBase& picker) {
            tick(picker.CDS_OrderSel, "SubId", chain.orderLine);
            press(picker, "TBOK");
        });
        press(s, "Button3");
        // The field is called bao on this screen and Bao on the put-away screen, and findChild()
        // compares names with case.
        scan(s, "bao", chain.bale);
        for (const QString& roll : singles)
            scan(s, "BaoID", roll);
    }

    // The shipping plan for what left, audited.
    void shippingPlan(double shipped)
    {
        auto& list = open<TfrmShipListBase>(25);
        whenShown<TfrmOrderInPut_CY>([&](TfrmOrderInPut_CY& d) {
            // Waits for the order picker that orderNoBtnClick() opens inside the plan dialog.
            whenShown<TfrmProductOrderListSel>([&](TfrmProductOrderListSel& picker) {
                scan(picker, "OrderNoM", chain.orderNo);
                ASSERT_TRUE(picker.Order_Main.locate({QStringLiteral("MainId")}, {chain.orderId}));
                picker.setModalResult(ui::mrOk);
            });
            d.orderNoBtnClick();
            ASSERT_EQ(d.Order_Sub.recordCount(), 1);
            // The quantity is replaced by the 395 m that left, and the invoice later bills that
            // figure.
            setCells(d.Order_Sub, 0, {{"SordQty1", shipped}});
            ASSERT_NO_FATAL_FAILURE(save(d));
            chain.planId = d.EditMainId;
            chain.planNo = d.headerText(QStringLiteral("CYNO"));
        });
        press(list, "TBAdd");
        ASSERT_FALSE(chain.planId.isEmpty()) << dialogs.texts().join(u'|').toStdString();
        // The list was loaded before the plan existed, so it must be read again before the plan
        // can be located and audited.
        press(list, "TBRafresh");
        ASSERT_TRUE(list.Order_Main.locate({QStringLiteral("MainId")}, {chain.planId}));
        press(list, "TChk");
        ASSERT_EQ(text("select status from JYOrderCY_Main where MainId=:m", {{"m", chain.planId}}), "1")
            << dialogs.texts().join(u'|').toStdString();
    }

    // The forwarder is entrusted with the plan's goods; the entrustment is audited.
    void freightEntrustment()
    {
        auto& list = open<TfrmShipListBase>(26);
        whenShown<TFrmOrderInPut_HYWT_Sub>([&](TFrmOrderInPut_HYWT_Sub& d) {
            // The picker shows shipping plans and is closed by its own button, so the script sets
            // no result itself.
            whenShown<TfrmProductOrderNewList_CY_Sel>([&](TfrmProductOrderNewList_CY_Sel& picker) {
                ASSERT_TRUE(picker.Order_Main.locate({QStringLiteral("MainId")}, {chain.planId}));
                press(picker, "ToolButton3");
            });
            d.CYNOBtnClick();
            d.setHeaderText(QStringLiteral("vessel"), QStringLiteral("MSC ANNA"));
            ASSERT_NO_FATAL_FAILURE(save(d));
            chain.freightId = d.EditMainId;
        });
        press(list, "TBAdd");
        ASSERT_FALSE(chain.freightId.isEmpty()) << dialogs.texts().join(u'|').toStdString();
        press(list, "TBRafresh");
        ASSERT_TRUE(list.Order_Main.locate({QStringLiteral("MainId")}, {chain.freightId}));
        press(list, "TChk");
        // Here the audit is recognised by the operator's name, where the shipping plan has a
        // status of 1.
        ASSERT_EQ(text("select chker from JYOrderWT_Main where MainId=:m", {{"m", chain.freightId}}), kOffice)
            << dialogs.texts().join(u'|').toStdString();
    }

    // The customer's invoice for the plan's goods, in dollars, with its receivable.
    void invoice()
    {
        auto& list = open<TfrmShipListBase>(27);
        whenShown<TfrmOrderInPut_FB>([&](TfrmOrderInPut_FB& d) {
            whenShown<TfrmProductOrderNewList_CY_Sel>([&](TfrmProductOrderNewList_CY_Sel& picker) {
                ASSERT_TRUE(picker.Order_Main.locate({QStringLiteral("MainId")}, {chain.planId}));
                press(picker, "ToolButton3");
            });
            d.CYNOBtnClick();
            ASSERT_EQ(d.Order_Sub.recordCount(), 1);
            auto* type = qobject_cast<QComboBox*>(d.headerControl(QStringLiteral("OrdDefStr15")));
            ASSERT_NE(type, nullptr);
            // The kind of invoice has to be chosen before saving, because the number checked below
            // has the form for export invoices.
            type->setCurrentIndex(type->findText(QStringLiteral("外销")));
            ASSERT_NO_FATAL_FAILURE(save(d));
            chain.invoiceId = d.EditMainId;
            chain.invoiceNo = d.headerText(QStringLiteral("InvoiceNo"));
        });
        press(list, "TBAdd");
        // The counter is 001 because this is the first invoice in the database, and the two digits
        // are the current year's.
        ASSERT_FALSE(chain.invoiceId.isEmpty()) << dialogs.texts().join(u'|').toStdString();
        // Export invoices are numbered "K", the customer's short name, the year and a counter.
        EXPECT_EQ(chain.invoiceNo, "KGF" + QDate::currentDate().toString(QStringLiteral("yy")) + "001");
    }

    // ------------------------------------------------------------ what the database must hold

    // Each record points at the one it was made from.
    void checkLinks()
    {
        // The checks here are non-fatal, so one run reports every broken link instead of stopping
        // at the first.
        const db::Params order{{"o", chain.orderId}};
        EXPECT_EQ(text("select ConNo from JYOrder_Main where MainId=:o", order), chain.conNo);
        EXPECT_EQ(text("select Sorddefstr10 from JYOrder_Sub where SubId=:s", {{"s", chain.orderLine}}),
                  chain.contractLine);
        EXPECT_EQ(text("select M.OrderNo from Contract_Main M inner join Contract_Sub S on S.MainId=M.MainId"
                       " where S.SubId=:s",
                       {{"s", chain.purchaseLine}}),
                  chain.orderNo);
        // No order is given in the condition: the whole table is read, so a stray row of another
        // line would fail as well. Several checks below work this way.
        EXPECT_EQ(column("select distinct SubId from Contract_Sub_Mx"), QStringList{chain.purchaseLine});
        EXPECT_EQ(text("select SubId from Contract_Cloth_DH where DHId=:d", {{"d", chain.stockRecord}}),
                  chain.purchaseLine);
        EXPECT_EQ(text("select DHID from Contract_Cloth_LL where LLID=:l", {{"l", chain.issueRow}}), chain.stockRecord);
        EXPECT_EQ(column("select distinct OrdSubId from Contract_Cloth_LL"), QStringList{chain.orderLine});
        // Rows with a ToName are the moves on to the finishing works, and their DHId names the
        // issue they came from.
        EXPECT_EQ(column("select distinct DHId from Contract_Cloth_LLMx where isnull(ToName,'')<>''"),
                  QStringList{chain.issueRow});
        EXPECT_EQ(column("select distinct LLID from JYOrder_Sub_AnPai"), QStringList{chain.processedRow});
        EXPECT_EQ(column("select distinct MainId from JYOrder_Sub_AnPai"), QStringList{chain.orderId});
        QStringList rollBatches = column("select distinct APId from WFB_MJJY order by APId");
        EXPECT_EQ(rollBatches, chain.batches);
        EXPECT_EQ(column("select distinct SubId from WFB_MJJY"), QStringList{chain.orderLine});
        // This count and the plain one after it must both be 5: together they rule out a defect
        // row whose roll does not exist.
        EXPECT_EQ(count("select count(*) from WFB_MJJY_CD C inner join WFB_MJJY R on R.MJID=C.MJID"),
                  chain.rolls.size());
        EXPECT_EQ(count("select count(*) from WFB_MJJY_CD"), chain.rolls.size());
        EXPECT_EQ(column("select distinct SubId from CK_BanCP_CR"), QStringList{chain.orderLine});
        EXPECT_EQ(column("select distinct APID from CK_BanCP_CR order by APID"), chain.batches);
        EXPECT_EQ(column("select MJID from CK_BanCP_CR where BaoID=:b and CRType='检验入库' order by MJID",
                         {{"b", chain.bale}}),
                  chain.rolls.mid(0, 2));
        // A left join keeps movements without a roll, with nulls on the right; there must be none.
        EXPECT_EQ(count("select count(*) from CK_BanCP_CR R left join WFB_MJJY J on J.MJID=R.MJID"
                        " where J.MJID is null"),
                  0);
        // Sorddefstr10 holds the key of the line one step back: the contract line in the order,
        // the order line in the plan, the plan line in the invoice.
        EXPECT_EQ(column("select distinct Sorddefstr10 from JYOrderCY_Sub where MainId=:p", {{"p", chain.planId}}),
                  QStringList{chain.orderLine});
        EXPECT_EQ(text("select orderNo from JYOrderCY_Main where MainId=:p", {{"p", chain.planId}}), chain.orderNo);
        EXPECT_EQ(text("select CYNO from JYOrderWT_Main where MainId=:f", {{"f", chain.freightId}}), chain.planNo);
        EXPECT_EQ(column("select distinct SOrdDefNote4 from JYOrderWT_Sub where MainId=:f", {{"f", chain.freightId}}),
                  column("select SubId from JYOrderCY_Sub where MainId=:p", {{"p", chain.planId}}));
        EXPECT_EQ(text("select CYNO from JYOrderFB_Main where MainId=:i", {{"i", chain.invoiceId}}), chain.planNo);
        EXPECT_EQ(text("select OrderNo from JYOrderFB_Main where MainId=:i", {{"i", chain.invoiceId}}), chain.orderNo);
        EXPECT_EQ(column("select Sorddefstr10 from JYOrderFB_Sub where MainId=:i", {{"i", chain.invoiceId}}),
                  column("select SubId from JYOrderCY_Sub where MainId=:p", {{"p", chain.planId}}));
        EXPECT_EQ(column("select distinct YFTypeId from YF_Money_CR where YFID like 'YS%'"), QStringList{chain.invoiceId});
        EXPECT_EQ(column("select SubId from YF_Money_CR where YFID like 'YS%'"),
                  column("select SubId from JYOrderFB_Sub where MainId=:i", {{"i", chain.invoiceId}}));
    }

    // Greige: 1,200 m arrived at the dye house, 1,000 m issued and moved on, 970 m came back.
    void checkGreigeStock()
    {
        const db::RowSet dh = rows("select DHQty, DHPS, TPQtyHZ, TPPSHZ, FirstName from Contract_Cloth_DH");
        ASSERT_EQ(dh.rowCount(), 1);
        EXPECT_DOUBLE_EQ(dh.toFloat(0, 0), 1200);
        EXPECT_DOUBLE_EQ(dh.toFloat(0, 1), 40);
        EXPECT_DOUBLE_EQ(dh.toFloat(0, 2), 1000);
        EXPECT_DOUBLE_EQ(dh.toFloat(0, 3), 34);
        EXPECT_EQ(dh.text(0, 4).trimmed(), kDyeHouse);
        // Packs a row into one string, quantity out / pieces back / quantity back / flag and
        // works, so that a failure shows all five values side by side.
        const auto returned = [&](const QString& llid) {
            const db::RowSet r = rows("select TPQty, HCPS, HCQty, JXJGFlag, FirstName from Contract_Cloth_LL"
                                      " where LLID=:l",
                                      {{"l", llid}});
            return QStringLiteral("%1/%2/%3/%4 %5")
                .arg(r.toFloat(0, 0))
                .arg(r.toFloat(0, 1))
                .arg(r.toFloat(0, 2))
                .arg(r.toInt(0, 3))
                .arg(r.text(0, 4).trimmed());
        };
        // The issue counts as fully back, 1000 of 1000, since all of it moved on. The 970 m from
        // the two vats are credited to the processed row, which is the one the batches came from.
        EXPECT_EQ(returned(chain.issueRow), QStringLiteral("1000/34/1000/1 ") + kDyeHouse);
        EXPECT_EQ(returned(chain.processedRow), QStringLiteral("1000/34/970/0 ") + kFinisher);
    }

    // Finished goods: four rolls left, the second-grade roll is in stock under its put-away.
    void checkFinishedStock(const QString& keptRoll, double keptLength)
    {
        EXPECT_EQ(column("select MJStr2 from WFB_MJJY where MJID=:r", {{"r", keptRoll}}), QStringList{"已入库"});
        EXPECT_EQ(count("select count(*) from WFB_MJJY where MJStr2='已出库'"), chain.rolls.size() - 1);
        EXPECT_EQ(count("select count(*) from CK_BanCP_CR where CRType='检验入库'"), chain.rolls.size());
        EXPECT_EQ(count("select count(*) from CK_BanCP_CR where CRType='正常出库'"), chain.rolls.size() - 1);
        // One roll with anything left by length or by weight; the emptied stock rows of the other
        // four may remain.
        EXPECT_EQ(column("select MJID from CK_BanCP_KC where KCQty>0 or KCKGQty>0"), QStringList{keptRoll});
        EXPECT_NEAR(number("select sum(KCQty) from CK_BanCP_KC"), keptLength, 1e-9);
        // Five put-aways share one document number and four dispatches another, as each was done
        // in one sitting.
        EXPECT_EQ(count("select count(distinct RKOrdId) from CK_BanCP_CR where CRType='检验入库'"), 1);
        EXPECT_EQ(count("select count(distinct CKOrdNo) from CK_BanCP_CR where CRType='正常出库'"), 1);
        FinishedStockLedger ledger(db->conn(), kOffice);
        EXPECT_EQ(ledger.violations(), QStringList());
    }

    // The screens the office reads stock from tell the same story as the tables: the greige
    // summary, the cloth waiting for inspection, the returned batches and the finished stock.
    void checkStockScreens(const QString& keptRoll)
    {
        // Finds one row of a movement screen and compares the named columns. The fatal assertion
        // leaves only this lambda, so the next screen is still checked.
        const auto figures = [](TfrmMovementBase& f, const char* key, const QString& value,
                                std::initializer_list<std::pair<const char*, double>> expected) {
            ASSERT_TRUE(f.Order_Main.locate({QString::fromLatin1(key)}, {value})) << key << " " << value.toStdString();
            for (const auto& [field, v] : expected)
                EXPECT_DOUBLE_EQ(f.Order_Main.field(QString::fromLatin1(field)).asFloat(), v)
                    << f.objectName().toStdString() << " " << field;
        };
        auto& summary = open<TfrmMovementBase>(24);
        ASSERT_EQ(summary.Order_Main.recordCount(), 1);
        // Stock is the difference of the two: 1200 - 1000 = 200 m and 40 - 34 = 6 pieces.
        figures(summary, "FirstName", kDyeHouse,
                {{"C_Qty", 1200}, {"DHQty", 1200}, {"DHPS", 40}, {"TPQty", 1000}, {"TPPS", 34}, {"KCQty", 200},
                 {"KCPS", 6}});
        auto& waiting = open<TfrmMovementBase>(21);
        ASSERT_EQ(waiting.Order_Main.recordCount(), 1);
        // Waiting is what came back less what was inspected: 34 - 5 = 29 pieces and 970 - 450 =
        // 520 m.
        figures(waiting, "OrderNo", chain.orderNo,
                {{"HCPS", 34}, {"HCQty", 970}, {"JY_PS", 5}, {"JY_Qty", 450}, {"KCPS", 29}, {"KCQty", 520}});
        auto& returned = open<TfrmMovementBase>(22);
        ASSERT_EQ(returned.Order_Main.recordCount(), 2);
        // The first vat's rolls are 101 + 98 + 100 = 299 m, all three put away and gone.
        figures(returned, "APID", chain.batches[0],
                {{"AOrdQty1", 500}, {"JY_PS", 3}, {"JY_Qty", 299}, {"RK_RollNum", 3}, {"RK_Qty", 299},
                 {"CK_RollNum", 3}, {"CK_Qty", 299}});
        // The second vat's are 96 + 55 = 151 m; the 55 m roll was not dispatched, which leaves one
        // roll and 96 m going out.
        figures(returned, "APID", chain.batches[1],
                {{"AOrdQty1", 470}, {"JY_PS", 2}, {"JY_Qty", 151}, {"RK_RollNum", 2}, {"RK_Qty", 151},
                 {"CK_RollNum", 1}, {"CK_Qty", 96}});
        // The roll list shows every roll of the day with where it went.
        auto& rollList = open<TfrmJYOrderCDOne>(19, kInspector);
        press(rollList, "TBRafresh");
        QStringList states;
        for (int r = 0; r < rollList.CDS_Main.recordCount(); ++r)
            states << rollList.CDS_Main.text(r, rollList.CDS_Main.indexOf(u"MJID")).trimmed() + " "
                          + rollList.CDS_Main.text(r, rollList.CDS_Main.indexOf(u"MJStr2")).trimmed();
        // Sorted because the screen's order is not the point here. The expected list needs no
        // sorting, as chain.rolls is already ordered by MJID.
        states.sort();
        QStringList expectedStates;
        for (const QString& roll : chain.rolls)
            expectedStates << roll + (roll == keptRoll ? " 已入库" : " 已出库");
        EXPECT_EQ(states, expectedStates);
        auto& stock = open<TfrmCKProductBCPKCList>(17, QStringLiteral("吴仓管"));
        EXPECT_EQ(stock.CDS_Main.recordCount(), 0);  // empty until 刷新
        press(stock, "TBRafresh");
        QStringList inStock;
        for (int r = 0; r < stock.CDS_Main.recordCount(); ++r)
            inStock << stock.CDS_Main.text(r, stock.CDS_Main.indexOf(u"MJID")).trimmed();
        EXPECT_EQ(inStock, QStringList{keptRoll});
    }

    // The warehouse's daily summaries: what was inspected, put away and dispatched today, and
    // what is left, per grade where the summary groups by it.
    void checkSummaries()
    {
        // Rolls and quantity per grade of a summary's rows (CPType; "" where it has none).
        const auto perGrade = [](TSummaryListBase& f, const char* qty) {
            std::map<QString, std::pair<int, double>> out;
            const int grade = f.CDS_Main.indexOf(u"CPType");
            for (int r = 0; r < f.CDS_Main.recordCount(); ++r) {
                // A new grade starts from zero rolls and zero quantity, and several rows of one
                // grade are added up, so it does not matter how finely the summary groups.
                auto& [rolls, sum] = out[grade < 0 ? QString() : f.CDS_Main.text(r, grade).trimmed()];
                rolls += f.CDS_Main.value(r, f.CDS_Main.indexOf(u"JQty")).toInt();
                sum += f.CDS_Main.value(r, f.CDS_Main.indexOf(QString::fromLatin1(qty))).toDouble();
            }
            return out;
        };
        using Grades = std::map<QString, std::pair<int, double>>;
        auto& putAways = open<TSummaryListBase>(30, QStringLiteral("吴仓管"));
        EXPECT_EQ(putAways.CDS_Main.recordCount(), 0);  // empty until 刷新
        press(putAways, "TBRafresh");
        // First grade is 101 + 98 + 100 + 96 = 395 m in four rolls, second grade the single roll
        // of 55 m.
        EXPECT_EQ(perGrade(putAways, "Qty"), (Grades{{"正品", {4, 395}}, {"次品", {1, 55}}}));
        auto& dispatches = open<TSummaryListBase>(31, QStringLiteral("吴仓管"));
        press(dispatches, "TBRafresh");
        EXPECT_EQ(perGrade(dispatches, "Qty"), (Grades{{"正品", {4, 395}}}));
        auto& stock = open<TSummaryListBase>(18, QStringLiteral("吴仓管"));
        press(stock, "TBRafresh");
        EXPECT_EQ(perGrade(stock, "KCQty"), (Grades{{"次品", {1, 55}}}));
        auto& inspected = open<TSummaryListBase>(32, QStringLiteral("吴仓管"));
        inspected.cxTabControl1->setCurrentIndex(2);  // 全部
        press(inspected, "TBRafresh");
        // This summary has no grade column, so all five rolls, 450 m, fall under the empty key.
        EXPECT_EQ(perGrade(inspected, "Qty"), (Grades{{"", {5, 450}}}));
    }

    // The order's progress, as the merchandiser reads it: issued, back from dyeing, put away,
    // dispatched, in stock, and the losses between the steps.
    void checkOrderProgress()
    {
        auto& progress = open<TfrmProductOrderNewList_JD>(23);
        press(progress, "TBRafresh");
        ASSERT_TRUE(progress.Order_Main.locate({QStringLiteral("SubId")}, {chain.orderLine}));
        // Losses are differences between steps: TP_SH is 1000 - 970 = 30, JY_SH is 970 - 450 = 520
        // and SH is 1000 - 450 = 550. The percentages refer to the earlier quantity: 520 / 970 is
        // 53.608, expected as 53.61, so the procedure's figure has to be rounded to two places.
        const std::pair<const char*, double> expected[] = {
            {"TP_RollNum", 34}, {"TP_Qty", 1000}, {"HC_RollNum", 34}, {"HC_Qty", 970}, {"TP_SH", 30},
            {"TP_SL", 3},       {"RK_RollNum", 5}, {"RK_Qty", 450},   {"JY_SH", 520},   {"JY_SL", 53.61},
            {"CK_RollNum", 4},  {"CK_Qty", 395},   {"KC_RollNum", 1}, {"KC_Qty", 55},   {"SH", 550},
            {"SL", 55},
        };
        for (const auto& [field, v] : expected)
            EXPECT_DOUBLE_EQ(progress.Order_Main.field(QString::fromLatin1(field)).asFloat(), v) << field;
    }

    // Every entry of every kind, and each account equal to the sum of its entries.
    void checkLedger(double dispatched)
    {
        // The first two letters of YFID give the kind of entry; the digits after them are left out
        // because they are not what is compared.
        const db::RowSet r = rows("select substr(YFID,1,2), FactoryName, YFName, Qty, Money, MainId from YF_Money_CR"
                                  " order by YFID");
        QStringList seen;
        for (int i = 0; i < r.rowCount(); ++i)
            seen << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(r.text(i, 0), r.text(i, 1).trimmed(), r.text(i, 2).trimmed())
                        .arg(r.toFloat(i, 3))
                        .arg(r.toFloat(i, 4));
        seen.sort();
        // The full list, so a missing, doubled or additional entry fails. The goods dispatched
        // appear twice for the customer: as CS with the quantity and no money, and as YS with 395
        // x 2.5 = 987.5.
        QStringList expected = {
            QStringLiteral("PF %1 坯布费用 700 4200").arg(kWeaver),
            QStringLiteral("PF %1 坯布费用 500 3000").arg(kWeaver),
            QStringLiteral("GF %1 缸费 1 80").arg(kDyeHouse),
            QStringLiteral("RF %1 染费 1000 1200").arg(kDyeHouse),
            QStringLiteral("RJ %1 加工费 500 0").arg(kFinisher),
            QStringLiteral("RJ %1 加工费 470 0").arg(kFinisher),
            QStringLiteral("CS %1 销售金额 %2 0").arg(kCustomer).arg(dispatched),
            QStringLiteral("YS %1 销售金额 %2 %3").arg(kCustomer).arg(dispatched).arg(dispatched * 2.5),
        };
        expected.sort();
        EXPECT_EQ(seen, expected);
        // The dollar receivable in the base currency at the rate of the currency list.
        const db::RowSet ys = rows("select HuiLv, BBMoney, BZType from YF_Money_CR where YFID like 'YS%'");
        ASSERT_EQ(ys.rowCount(), 1);
        EXPECT_DOUBLE_EQ(ys.toFloat(0, 0), 7.1);
        // 987.5 USD at 7.1 are 7011.25 in the base currency; the tolerance allows for rounding in
        // the multiplication.
        EXPECT_NEAR(ys.toFloat(0, 1), dispatched * 2.5 * 7.1, 1e-6);
        EXPECT_EQ(ys.text(0, 2).trimmed(), "USD");
        // The order's entries carry the order.
        EXPECT_EQ(column("select distinct MainId from YF_Money_CR where substr(YFID,1,2) in ('RF','RJ','CS')"),
                  QStringList{chain.orderId});
        // Counts entries whose account is missing or belongs to another party.
        EXPECT_EQ(count("select count(*) from YF_Money_CR E left join YF_Money_KC A on A.CRID=E.CRID"
                        " where A.CRID is null or A.FactoryName<>E.FactoryName"),
                  0);
        // The account's stored balances are set beside sums recomputed from its entries, with
        // QtyFlag as the factor that gives an entry its sign, in the entry's currency and in the
        // base currency.
        const db::RowSet accounts = rows(
            "select A.FactoryName, A.KCMoney, A.KCBBMoney, (select isnull(sum(Money*QtyFlag),0) from YF_Money_CR E"
            " where E.CRID=A.CRID), (select isnull(sum(BBMoney*QtyFlag),0) from YF_Money_CR E where E.CRID=A.CRID)"
            " from YF_Money_KC A order by A.FactoryName");
        QStringList parties;
        for (int i = 0; i < accounts.rowCount(); ++i) {
            parties << accounts.text(i, 0).trimmed();
            EXPECT_NEAR(accounts.toFloat(i, 1), accounts.toFloat(i, 3), 1e-6) << parties.last().toStdString();
            EXPECT_NEAR(accounts.toFloat(i, 2), accounts.toFloat(i, 4), 1e-6) << parties.last().toStdString();
        }
        QStringList expectedParties = {kCustomer, kDyeHouse, kFinisher, kWeaver};
        // The databases may order Chinese names differently from Qt, so both lists are sorted the
        // same way here.
        expectedParties.sort();
        parties.sort();
        EXPECT_EQ(parties, expectedParties);
    }

    // The audits are in the operation log under the screens' captions, by the operator.
    void checkLog()
    {
        // The two audits must be the only log entries, in this order. The entrustment's number is
        // read from its table because the chain does not keep it.
        EXPECT_EQ(column("select Model || '|' || acction || '|' || opevent || '|' || operor from SY_SysLog"
                         " order by LogId"),
                  (QStringList{QStringLiteral("出运计划|出运单审核|出运单号：%1|%2").arg(chain.planNo, kOffice),
                               QStringLiteral("货运委托|货运委托审核|委托单号：%1|%2")
                                   .arg(text("select WTNo from JYOrderWT_Main where MainId=:f",
                                             {{"f", chain.freightId}}),
                                        kOffice)}));
    }

    // Every number and key the chain drew, whatever its table, was drawn once.
    void checkNumbersUnique()
    {
        const char* numbers[][2] = {
            {"JYOrderCon_Main", "MainId"}, {"JYOrderCon_Main", "ConNo"}, {"JYOrderCon_Sub", "SubId"},
            {"JYOrder_Main", "MainId"},    {"JYOrder_Main", "OrderNo"},  {"JYOrder_Sub", "SubId"},
            {"Contract_Main", "MainId"},   {"Contract_Sub", "SubId"},    {"Contract_Sub_Mx", "MxId"},
            {"Contract_Cloth_DH", "DHId"}, {"Contract_Cloth_LL", "LLID"}, {"Contract_Cloth_LLMx", "MXId"},
            {"JYOrder_Sub_AnPai", "APID"}, {"WFB_MJJY", "MJID"},         {"WFB_MJJY_CD", "MCID"},
            {"WFB_MJJY", "BaoID"},         {"CK_BanCP_CR", "BCID"},      {"CK_BanCP_CR", "RKOrdId"},
            {"CK_BanCP_CR", "CKOrdNo"},    {"YF_Money_CR", "YFID"},      {"JYOrderCY_Main", "MainId"},
            {"JYOrderCY_Main", "CYNO"},    {"JYOrderCY_Sub", "SubId"},   {"JYOrderWT_Main", "MainId"},
            {"JYOrderWT_Main", "WTNo"},    {"JYOrderWT_Sub", "SubId"},   {"JYOrderFB_Main", "MainId"},
            {"JYOrderFB_Main", "InvoiceNo"}, {"JYOrderFB_Sub", "SubId"},
        };
        // "distinct" folds a number that several rows of a column share by design, such as the
        // bale on its two rolls. "union all" then keeps one copy per column, so a count above 1
        // means the same number turned up under two of the listed columns.
        QStringList parts;
        for (const auto& n : numbers)
            parts << QStringLiteral("select distinct %2 as N from %1 where isnull(%2,'')<>''")
                         .arg(QString::fromLatin1(n[0]), QString::fromLatin1(n[1]));
        const QString all = parts.join(QStringLiteral(" union all "));
        EXPECT_EQ(column("select N from (" + all + ") X group by N having count(*)>1"), QStringList());
        // Guards against passing on empty tables: the chain must have drawn at least 40 numbers.
        EXPECT_GE(count("select count(*) from (" + all + ") X"), 40);
    }

    // Optional so that the database is made in SetUp, after the backend check, and not together
    // with the fixture.
    std::optional<testing_support::TestDb> db;
    QTemporaryDir host;
    testing_support::Pty meter;  // the length meter's serial line
    QMainWindow main;
    ui::ScriptedDialogs dialogs;
    report::RecordingPrintService printer;
    // Declared after printer because it refers to it: members are built in this order and
    // destroyed in reverse.
    report::ScopedPrintService usePrinter{printer};
    struct Waiting {
        std::function<bool(ui::Form&)> matches;
        std::function<void(ui::Form&)> play;
    };
    std::deque<Waiting> waiting;
    Chain chain;
};

TEST_P(OrderChain, OneExportOrderFromContractToInvoice)
{
    // An ASSERT inside a step returns from that step alone; the wrapper ends the whole test, since
    // later steps would only fail on empty keys.
    ASSERT_NO_FATAL_FAILURE(salesContract());
    ASSERT_NO_FATAL_FAILURE(productionOrder());
    ASSERT_NO_FATAL_FAILURE(greigePurchase());
    ASSERT_NO_FATAL_FAILURE(greigeArrival());
    ASSERT_NO_FATAL_FAILURE(greigeIssue());
    ASSERT_NO_FATAL_FAILURE(outsideProcessing());
    ASSERT_NO_FATAL_FAILURE(inspectionBatches());
    // Lengths sum to 450 m: 299 from the first vat and 151 from the second, of which the last roll
    // is second grade.
    ASSERT_NO_FATAL_FAILURE(inspectRolls({{0, "101", "25.6", false},
                                          {0, "98", "24.9", false},
                                          {0, "100", "25.3", false},
                                          {1, "96", "24.4", false},
                                          {1, "55", "14.1", true}}));
    ASSERT_NO_FATAL_FAILURE(packBale());
    ASSERT_NO_FATAL_FAILURE(putAway());
    // Rolls 2 and 3 leave singly and 0 and 1 with their bale, so roll 4 is what the stock checks
    // must find.
    ASSERT_NO_FATAL_FAILURE(dispatch(chain.rolls.mid(2, 2)));
    ASSERT_NO_FATAL_FAILURE(shippingPlan(101 + 98 + 100 + 96));
    ASSERT_NO_FATAL_FAILURE(freightEntrustment());
    ASSERT_NO_FATAL_FAILURE(invoice());

    // From here nothing is wrapped: the checks do not depend on each other, and one run should
    // show all that is wrong.
    checkLinks();
    checkGreigeStock();
    checkFinishedStock(chain.rolls[4], 55);
    checkStockScreens(chain.rolls[4]);
    checkOrderProgress();
    checkSummaries();
    checkLedger(101 + 98 + 100 + 96);
    checkNumbersUnique();
    checkLog();

    // Every screen said only what a good day's work says; every label went to the printer.
    EXPECT_EQ(dialogs.texts(), (QStringList{"保存成功！", "保存成功！", "保存成功！", "操作成功！", "操作成功！",
                                            "操作成功！", "保存成功!", "保存成功！", "审核成功！", "保存成功！",
                                            "审核成功", "保存成功！"}));
    EXPECT_TRUE(waiting.empty()) << "a form the story waited for never opened";
    // Five roll labels and one bale label. Fatal, because the loop below indexes the jobs.
    ASSERT_EQ(printer.jobs.size(), size_t(chain.rolls.size() + 1));
    for (int i = 0; i < chain.rolls.size(); ++i)
        EXPECT_TRUE(printer.jobs[i].document.pageTexts(0).contains(chain.rolls[i])) << i;
    // The bale was packed after the last roll was inspected, so its label is the last job, and it
    // names the two rolls inside.
    EXPECT_TRUE(printer.jobs.back().document.pageTexts(0).contains("ROLLS: 2"));
    for (const auto& job : printer.jobs)
        EXPECT_TRUE(job.direct);
}

// The whole story runs once per backend, each time with its own database and host folder.
INSTANTIATE_TEST_SUITE_P(Drivers, OrderChain, testing_support::allBackends(), testing_support::backendName);

}  // namespace

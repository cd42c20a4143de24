// The installed default templates: the generic roll label with its QR code, and the
// export contract.
#include "ReportTestSupport.h"

#include "platform/devices/QrImage.h"
#include "platform/report/PrintService.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

using report_test::rows;

// Runs the templates that are really installed, copied into a temporary host folder, so a change
// to a template that loses a field shows up here.
class InstalledTemplates : public report_test::HostFolderFixture {
protected:
    void SetUp() override
    {
        // The base class sets up the host folder first, because reportFolder() is a path inside
        // it.
        HostFolderFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(report::reportFolder()));
        const QDir installed(QStringLiteral(INSTALLED_REPORT_DIR));
        for (const QString& name : installed.entryList({QStringLiteral("*.rmf")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(installed.filePath(name), report::reportFolder() + name));
        // Stops early if the installed folder was empty or wrong; the loop above would pass
        // without copying anything.
        ASSERT_TRUE(QFile::exists(report::templatePath(QStringLiteral("通用英文标签"))));
    }
    void installQrLibrary()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(QR_LIBRARY_FILE), host.filePath(QStringLiteral("MakeQRBarcode.so"))));
    }

    // The label row of one roll, as the inspection station reads it.
    static db::RowSet labelRow()
    {
        // Values stand in the order of the names, so a column added to one list needs its value at
        // the same place in the other. Most values differ from each other, which lets the PDF test
        // tell a swapped field: 17 is the roll number, 150 the width, 200 the weight.
        return rows({"MJID", "orderNo", "conNo", "khConNo", "MPRTCodeNameEng", "MPRTKuanNO", "MPRTCF",
                     "SOrddefstr4", "SOrddefstr1", "MJStr4", "MJXH", "MJFK", "MJSJKZ", "MJLen", "QtyUnit",
                     "MJType", "MJQty4", "MJMaoZ", "MQty"},
                    {{"R2403050017", "M240305", "XV240301", "PO-7781", "COTTON JERSEY", "K-55",
                      "95% COTTON 5% SPANDEX", "NAVY", "C-12", "G0815", 17, 150, 200, 100.5, "M", "正品",
                      30.0, 30.8, 100}});
    }

    // Runs a tool and returns its output. A failed start, a timeout or a non-zero exit code gives
    // a "<failed: ...>" text instead, which matches no expected value and brings the tool's own
    // error into the test's message.
    static QString run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("<failed: ") + QString::fromUtf8(p.readAllStandardError()) + QLatin1Char('>');
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // What the inspection station does for one roll, up to the printing.
    bool prepareLabel(report::Report& r)
    {
        // The code is made first, and a failure ends the work before the template is loaded, so no
        // label can come out without its QR code.
        if (!devices::QrImage(QStringLiteral("R2403050017")))
            return false;
        EXPECT_TRUE(r.load(report::templatePath(QStringLiteral("通用英文标签")))) << r.errorText().toStdString();
        // The report gets the path of the bitmap, not its pixels, so the file must stay in place
        // until the report has been laid out.
        r.setVariable(QStringLiteral("QRBARCODE"), devices::qrBitmapPath());
        r.setDataSet(QStringLiteral("RMDB_Main"), labelRow());
        return true;
    }
};

TEST_F(InstalledTemplates, RollLabelPdfCarriesTheRollAndItsQrCode)
{
    installQrLibrary();
    report::Report r;
    ASSERT_TRUE(prepareLabel(r));
    const QString pdf = host.filePath(QStringLiteral("label.pdf"));
    ASSERT_TRUE(r.exportPdf(pdf));
    // The bitmap is read when the label is laid out; the next roll may overwrite it.
    ASSERT_TRUE(QFile::remove(devices::qrBitmapPath()));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // The export has already been checked at this point; without the tools only the reading back
    // is skipped.
    if (pdftotext.isEmpty() || pdftoppm.isEmpty() || zbarimg.isEmpty())
        GTEST_SKIP() << "poppler-utils or zbar-tools are not installed";

    // The dash sends the text to standard output, where run() collects it.
    const QString text = run(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* expected : {"ORDER NO: M240305", "PO#: PO-7781", "COTTON JERSEY", "LOT NO: G0815",
                                 "ROLL NO: 17", "LENGTH: 100.5 M", "N.W.: 30.0 KG", "G.W.: 30.8 KG",
                                 "WIDTH: 150CM", "WEIGHT: 200G/M2", "GRADE: 正品", "R2403050017"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // The name has no suffix because pdftoppm adds .png itself, which is why the next call appends
    // it.
    const QString png = host.filePath(QStringLiteral("label"));
    run(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), pdf, png});
    // Scanning the rendered page proves more than the bitmap's presence: the code must still be
    // large and sharp enough to read at 300 dpi.
    EXPECT_EQ(run(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), png + QStringLiteral(".png")}).trimmed(),
              QStringLiteral("R2403050017"));
}

TEST_F(InstalledTemplates, RollLabelPrintsDirectlyWithItsCopies)
{
    installQrLibrary();
    report::Report r;
    ASSERT_TRUE(prepareLabel(r));
    r.setCopies(3);
    report::RecordingPrintService service;
    // Jobs go to the recorder while this object lives. It is declared after the recorder and so is
    // destroyed before it.
    report::ScopedPrintService use(service);
    ASSERT_TRUE(r.print());
    ASSERT_EQ(service.jobs.size(), 1);
    EXPECT_TRUE(service.jobs[0].direct);
    // Copies are multiplied in the pages sent, 1 page x 3 copies = 3, while the document itself
    // keeps its single page.
    EXPECT_EQ(service.jobs[0].pages.size(), 3);
    EXPECT_EQ(service.jobs[0].document.pageCount(), 1);
}

// No library is installed here, so prepareLabel stops at its first step and leaves no bitmap.
TEST_F(InstalledTemplates, MissingQrLibraryStopsTheLabel)
{
    report::Report r;
    EXPECT_FALSE(prepareLabel(r));
    EXPECT_FALSE(QFile::exists(devices::qrBitmapPath()));
    EXPECT_EQ(devices::kQrFailedText, QStringLiteral("条形码生成失败！"));
}

TEST_F(InstalledTemplates, ExportContractListsItsLinesOverPagesWithTheTotal)
{
    QList<QVariantList> data;
    const QDateTime ordDate(QDate(2024, 3, 1), QTime(0, 0));
    // Forty equal lines are enough to overflow one page and give totals that are easy to check: 40
    // x 1,000 = 40,000 in quantity and 40 x 2,500 = 100,000 in money. The last value starts with a
    // space because the template joins it directly to "FOB".
    for (int i = 1; i <= 40; ++i)
        data.append({ordDate, "XV240301", "ACME TEXTILES", "杭州某某纺织有限公司", i, "COTTON JERSEY", "95/5",
                     160, 200, 1000.0, "M", "USD", 2.5, 2500.0, "FOB", " NINGBO"});
    report::Report r;
    ASSERT_TRUE(r.load(report::templatePath(QStringLiteral("外销合同")))) << r.errorText().toStdString();
    r.setDataSet(QStringLiteral("RMDBDataSet1"),
                 rows({"OrdDate", "ConNo", "CustomerNoName", "SYRName", "XHNo", "PRTCodeName", "PRTspec", "PRTMF",
                       "PRTKZ", "PRTOrderQty", "OrderUnit", "PriceUnit", "PRTPrice", "ConMoney", "PriceNote",
                       "PriceNote10"},
                      data));
    // The amount in words is supplied by the caller; the report does not work it out from the
    // rows.
    r.setVariable(QStringLiteral("EngMoney"), QStringLiteral("ONE HUNDRED THOUSAND DOLLARS ONLY"));
    const report::Document doc = r.build();
    // With a single page the check for repeated column heads below would prove nothing.
    ASSERT_GE(doc.pageCount(), 2);
    QStringList all;
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QStringList texts = doc.pageTexts(i);
        EXPECT_TRUE(texts.contains(QStringLiteral("DESCRIPTION"))) << "page " << i;
        // The total number of pages is printed on the first page too, so it has to be known before
        // the texts are final.
        EXPECT_TRUE(texts.contains(QStringLiteral("PAGE %1 / %2").arg(i + 1).arg(doc.pageCount())));
        all += texts;
    }
    EXPECT_TRUE(all.contains(QStringLiteral("杭州某某纺织有限公司")));
    EXPECT_TRUE(all.contains(QStringLiteral("CONTRACT NO: XV240301")));
    EXPECT_TRUE(all.contains(QStringLiteral("DATE: 2024-03-01")));
    EXPECT_TRUE(all.contains(QStringLiteral("40,000.00")));
    EXPECT_TRUE(all.contains(QStringLiteral("100,000.00")));
    EXPECT_TRUE(all.contains(QStringLiteral("SAY TOTAL: ONE HUNDRED THOUSAND DOLLARS ONLY")));
    EXPECT_TRUE(all.contains(QStringLiteral("1. PRICE TERM: FOB NINGBO")));
}

}  // namespace

/*
 * Checks the report engine from template text to finished output. A template is loaded, variables
 * and data sets are attached by name, and build() lays them out as pages of drawn items measured
 * in millimetres, which the tests inspect directly. Printing, preview and export start from the
 * same report, and a recording print service stands in for the printer. Other tests cover template
 * names and the messages for missing or malformed templates.
 */
#include "ReportTestSupport.h"

#include "platform/data/DataSet.h"
#include "platform/report/PrintService.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

using report_test::rows;

class ReportEngine : public report_test::HostFolderFixture {
protected:
    // A template that does not load marks the test as failed, but the report is still returned, so
    // the checks after it run as well.
    report::Report loaded(const QByteArray& text)
    {
        report::Report r;
        EXPECT_TRUE(r.loadText(text)) << r.errorText().toStdString();
        return r;
    }
    static QStringList allTexts(const report::Document& doc)
    {
        QStringList out;
        for (int i = 0; i < doc.pageCount(); ++i)
            out += doc.pageTexts(i);
        return out;
    }
};

// A 100 x 50 mm page with 5 mm margins: 40 mm of body, a 10 mm page header, 5 mm column heads.
const QByteArray listTemplate = R"({
  "name": "list",
  "page": {"size": "100x50", "margins": [5, 5, 5, 5]},
  "bands": [
    {"kind": "pageHeader", "height": 10, "items": [{"text": "[Title] [#PAGE]/[#PAGES]", "w": 90, "h": 10}]},
    {"kind": "data", "dataSet": "RMDBMain", "height": 10,
     "header": {"height": 5, "items": [{"text": "COLS", "w": 90, "h": 5}]},
     "items": [{"text": "[#LINE] [Name] [Qty:0.0]", "w": 60, "h": 10},
               {"text": "BIG", "x": 60, "w": 30, "h": 10, "showIf": "[Qty]>=3"}],
     "footer": {"height": 5, "items": [{"text": "TOTAL [SUM(Qty):0.0] N [COUNT(RMDBMain)]", "w": 90, "h": 5}]}},
    {"kind": "summary", "height": 5, "items": [{"text": "LAST [Name] OTHER [RMDBOther.Name] [MISSING]|", "w": 90, "h": 5}]}
  ]})";

TEST_F(ReportEngine, DataBandsFlowOverPagesWithHeadersRepeated)
{
    report::Report r = loaded(listTemplate);
    // This name and the data set's below differ in case from the template on purpose: both are
    // matched without regard to case.
    r.setVariable(QStringLiteral("title"), QStringLiteral("清单"));
    // Row d has no quantity. It prints as empty text, fails the "[Qty]>=3" condition and adds
    // nothing to the sum, 1 + 2 + 3.5 + 4 = 10.5, yet COUNT still includes it and gives 5.
    r.setDataSet(QStringLiteral("rmdbmain"),
                 rows({QStringLiteral("Name"), QStringLiteral("Qty")},
                      {{QStringLiteral("a"), 1.0}, {QStringLiteral("b"), 2.0}, {QStringLiteral("c"), 3.5},
                       {QStringLiteral("d"), QVariant()}, {QStringLiteral("e"), 4.0}}));
    r.setDataSet(QStringLiteral("RMDBOther"), rows({QStringLiteral("Name")}, {{QStringLiteral("x")}}));

    const report::Document doc = r.build();
    // Page 1: header, heads, a, b (c would end at 50 > 45); page 2: header, heads, c, d;
    // page 3: header, heads, e, total, summary.
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.pageTexts(0), (QStringList{"清单 1/3", "COLS", "1 a 1.0", "2 b 2.0"}));
    EXPECT_EQ(doc.pageTexts(1), (QStringList{"清单 2/3", "COLS", "3 c 3.5", "BIG", "4 d "}));
    // The summary follows the data band, and its unqualified [Name] still reads the last row, e.
    // The unknown [MISSING] prints as nothing rather than as an error.
    EXPECT_EQ(doc.pageTexts(2),
              (QStringList{"清单 3/3", "COLS", "5 e 4.0", "BIG", "TOTAL 10.5 N 5", "LAST e OTHER x |"}));

    // Positions in millimetres from the page's corner: the first row sits below header and heads.
    EXPECT_EQ(doc.page(0)[2].rect, QRectF(5, 20, 60, 10));
    EXPECT_EQ(doc.pageSizeMm(), QSizeF(100, 50));
}

TEST_F(ReportEngine, VariablesComeBeforeFieldsAndDataSetNamesPickTheRow)
{
    report::Report r = loaded(R"({"bands": [{"kind": "title", "height": 5, "items": [
        {"text": "[SYRName]|[RMDBMain.SYRName]|[RMDBMain.\"OrderNo\"]|[[x]", "w": 100, "h": 5}]}]})");
    r.setDataSet(QStringLiteral("RMDBMain"), rows({QStringLiteral("SYRName"), QStringLiteral("OrderNo")},
                                                  {{QStringLiteral("卖方"), QStringLiteral("M1")}}));
    // An empty variable still hides the field of the same name, so the first part of the text
    // prints as nothing. Only the form with the data set's name reaches the row. A doubled opening
    // bracket stands for a plain one, so "[[x]" prints as "[x]".
    r.setVariable(QStringLiteral("SYRName"), QString());
    EXPECT_EQ(r.build().pageTexts(0), QStringList{"|卖方|M1|[x]"});
}

TEST_F(ReportEngine, AWorkingCopyGivesItsVisibleRowsInItsOrder)
{
    db::DataSet copy;
    copy.setFields({db::FieldDef{QStringLiteral("No"), db::FieldType::Integer, 0},
                    db::FieldDef{QStringLiteral("Kind"), db::FieldType::Text, 10}});
    copy.createDataSet();
    copy.appendRow({1, QStringLiteral("a")});
    copy.appendRow({2, QStringLiteral("b")});
    copy.appendRow({3, QStringLiteral("a")});
    // The filter hides row 2 and the sort runs downwards, so the report must show 3 and then 1,
    // not the order in which the rows were added.
    copy.applyFilter(QStringLiteral("Kind='a'"));
    copy.setSort({QStringLiteral("No")}, {true});

    report::Report r = loaded(R"({"bands": [{"dataSet": "RMDBMain", "height": 5,
        "items": [{"text": "[No]", "w": 10, "h": 5}]}]})");
    r.setDataSet(QStringLiteral("RMDBMain"), copy);
    EXPECT_EQ(r.build().pageTexts(0), (QStringList{"3", "1"}));
}

TEST_F(ReportEngine, EveryRowOfANewPageBandGetsItsOwnPage)
{
    // Rows of 5 mm would all fit on one 40 mm page, so only newPage can separate them. Three
    // pages, not four, also show that the first row does not leave a blank page before it.
    report::Report r = loaded(R"({"page": {"size": "60x40"}, "bands": [
        {"dataSet": "L", "newPage": true, "height": 5, "items": [{"text": "[No]", "w": 10, "h": 5}]}]})");
    r.setDataSet(QStringLiteral("L"), rows({QStringLiteral("No")}, {{1}, {2}, {3}}));
    const report::Document doc = r.build();
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.pageTexts(2), QStringList{"3"});
}

TEST_F(ReportEngine, GrowingTextStretchesItsBandAndPushesTheNextDown)
{
    report::Report r = loaded(R"({"bands": [
        {"dataSet": "D", "height": 6, "items": [
            {"text": "[Note]", "w": 30, "h": 6, "grow": true},
            {"text": "[No]", "x": 30, "w": 10, "h": 6, "stretch": true, "frame": "all"}]},
        {"kind": "summary", "height": 5, "items": [{"text": "END", "w": 10, "h": 5}]}]})");
    // Long enough to need several lines in a cell 30 mm wide.
    const QString longText = QStringLiteral("染色要求说明 ").repeated(20);
    r.setDataSet(QStringLiteral("D"), rows({QStringLiteral("Note"), QStringLiteral("No")}, {{longText, 1}}));
    const auto& page = r.build().page(0);
    ASSERT_EQ(page.size(), 3);
    const double grown = page[0].rect.height();
    // More than twice the designed 6 mm, so the cell has really grown and the two checks after it
    // mean something.
    EXPECT_GT(grown, 12.0);
    EXPECT_DOUBLE_EQ(page[1].rect.height(), grown);  // the cell beside it reaches as far down
    // The summary starts where the stretched band ends, not at the designed height of 6 mm.
    EXPECT_DOUBLE_EQ(page[2].rect.top(), page[0].rect.top() + grown);
}

TEST_F(ReportEngine, GrowingTextMovesWhatIsBelowItAndGoesOnOverThePage)
{
    // A 100 x 60 mm page, 5 mm margins: 50 mm of body. The summary's remark grows, the
    // item below it and the band's signature line move down, onto the next page if need be.
    const QByteArray text = R"({"page": {"size": "100x60", "margins": [5, 5, 5, 5]}, "bands": [
        {"kind": "summary", "height": 20, "items": [
            {"text": "TOP", "w": 90, "h": 5},
            {"text": "R: [Note]", "y": 5, "w": 90, "h": 5, "wrap": true, "grow": true},
            {"text": "NEXT", "y": 10, "w": 40, "h": 5},
            {"text": "SIDE", "x": 50, "y": 5, "w": 40, "h": 5},
            {"type": "line", "x1": 0, "y1": 18, "x2": 90, "y2": 18}]}]})";
    // Three words fit the remark's one line, forty make it grow within the page, and a hundred
    // push the signature line onto a second page.
    struct Case {
        int words;
        int pages;
    };
    for (const Case c : {Case{3, 1}, Case{40, 1}, Case{100, 2}}) {
        SCOPED_TRACE(c.words);
        report::Report r = loaded(text);
        r.setDataSet(QStringLiteral("D"), rows({QStringLiteral("Note")}, {{QStringLiteral("word ").repeated(c.words)}}));
        const report::Document doc = r.build();
        ASSERT_EQ(doc.pageCount(), c.pages);
        // Finds the first item whose text starts with the given words, or the first drawn line if
        // the text is empty. It returns the page with the item, and page -1 if there is none,
        // which fails the page checks below.
        const auto find = [&](const QString& t) -> std::pair<int, report::Drawn> {
            for (int p = 0; p < doc.pageCount(); ++p)
                for (const report::Drawn& d : doc.page(p))
                    if ((d.kind == report::Drawn::Kind::Line && t.isEmpty()) || (!t.isEmpty() && d.text.startsWith(t)))
                        return {p, d};
            return {-1, {}};
        };
        const auto [rp, remark] = find(QStringLiteral("R:"));
        const auto [np, next] = find(QStringLiteral("NEXT"));
        const auto [sp, side] = find(QStringLiteral("SIDE"));
        const auto [lp, line] = find(QString());
        EXPECT_EQ(rp, 0);
        EXPECT_DOUBLE_EQ(side.rect.top(), 10.0);  // beside the remark: stays
        EXPECT_EQ(np, 0);
        // In the template the remark ends at 5 + 5 = 10, just where NEXT begins, so the two must
        // still touch after growing. The tolerance allows for rounding in the added heights.
        EXPECT_NEAR(next.rect.top(), remark.rect.bottom(), 1e-6);
        EXPECT_EQ(lp, c.pages - 1);
        // On the same page the line keeps its designed distance from NEXT, 18 - 10 = 8 mm. On a
        // new page it starts again from the 5 mm top margin and may lie at most those 8 mm below
        // it, hence the limit of 13.
        if (lp == np)
            EXPECT_NEAR(line.line.y1() - next.rect.top(), 8.0, 1e-6);
        else
            EXPECT_TRUE(line.line.y1() >= 5.0 && line.line.y1() < 13.0) << line.line.y1();  // at the next page's top
    }
}

TEST_F(ReportEngine, FixedCellsShrinkTheirFontToFit)
{
    // The same text stands in three cells: a narrow fixed one, a wide one, and a narrow one that
    // may grow. Only the first may change its font size.
    report::Report r = loaded(R"({"font": {"size": 9}, "bands": [{"height": 7, "items": [
        {"text": "120G/M2", "w": 8, "h": 7, "frame": "all", "padding": 0.6},
        {"text": "120G/M2", "x": 20, "w": 40, "h": 7},
        {"text": "[Grow]", "x": 60, "w": 8, "h": 7, "wrap": true, "grow": true}]}]})");
    r.setVariable(QStringLiteral("Grow"), QStringLiteral("120G/M2"));
    const auto& page = r.build().page(0);
    ASSERT_EQ(page.size(), 3);
    EXPECT_LT(page[0].font.pointSizeF(), 9.0);
    // The shrinking has a lower limit, so the text stays legible.
    EXPECT_GE(page[0].font.pointSizeF(), 4.0);
    EXPECT_DOUBLE_EQ(page[1].font.pointSizeF(), 9.0);  // fits as it is
    EXPECT_DOUBLE_EQ(page[2].font.pointSizeF(), 9.0);  // growing text wraps instead
    EXPECT_EQ(page[0].text, "120G/M2");
}

// No data set is given at all. The data band then leaves out its column heads and its total along
// with its rows, while the page header and the summary still print with their fields empty.
TEST_F(ReportEngine, AnEmptyOrMissingDataSetPrintsNoRowsButTheRestStays)
{
    report::Report r = loaded(listTemplate);
    const report::Document doc = r.build();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageTexts(0), (QStringList{" 1/1", "LAST  OTHER  |"}));
}

TEST(TemplateNames, OnlyPlainFileNamesOfTheReportFolderPass)
{
    // A dot inside a name is allowed, but ".." alone, either kind of slash and a drive colon are
    // refused, since such names could point outside the report folder.
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"通用卷标签", true},   {"label.v2", true},  {"../secret", false}, {"a/b", false},
        {"a\\b", false},        {"C:label", false},  {"..", false},        {"sub/../x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::isPlainTemplateName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

TEST_F(ReportEngine, MissingTemplateNamesThePathItWasToldOrLookedFor)
{
    const QString folder = host.path() + QStringLiteral("/Report/");
    EXPECT_EQ(report::reportFolder(), folder);
    EXPECT_EQ(report::templatePath(QStringLiteral("外销合同")), folder + QStringLiteral("外销合同.rmf"));

    report::Report r;
    // Set before loading so that the last check can show that failed loads do not clear the
    // variables.
    r.setVariable(QStringLiteral("QRBARCODE"), QStringLiteral("x"));
    EXPECT_FALSE(r.load(report::templatePath(QStringLiteral("通用英文标签"))));
    EXPECT_EQ(r.errorText(), QStringLiteral("没有找") + folder + QStringLiteral("通用英文标签.rmf"));
    EXPECT_FALSE(r.isLoaded());

    // A roll label whose order names no template is reported with the folder alone.
    EXPECT_FALSE(r.load(report::templatePath(QString()), report::reportFolder()));
    EXPECT_EQ(r.errorText(), QStringLiteral("没有找") + folder);

    // Nothing reaches the printer from a report that did not load.
    report::RecordingPrintService service;
    report::ScopedPrintService use(service);
    r.print();
    // The print call still hands over a job, but its document has no pages.
    ASSERT_EQ(service.jobs.size(), 1);
    EXPECT_EQ(service.jobs[0].document.pageCount(), 0);
    EXPECT_EQ(r.variable(QStringLiteral("qrbarcode")), QVariant(QStringLiteral("x")));
}

TEST_F(ReportEngine, MalformedTemplateIsReportedWithItsPath)
{
    QDir().mkpath(report::reportFolder());
    const QString path = report::templatePath(QStringLiteral("坏"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The comma before the closing brace makes this invalid JSON.
    f.write("{ \"bands\": [ { \"kind\": \"data\", } ] }");
    f.close();
    report::Report r;
    EXPECT_FALSE(r.load(path));
    // The message starts with the path, and the parser's own explanation may follow, so only the
    // beginning is compared.
    EXPECT_TRUE(r.errorText().startsWith(QStringLiteral("报表模板有误：") + path)) << r.errorText().toStdString();
}

TEST_F(ReportEngine, DirectPrintSendsEveryCopyAndPreviewOneDocument)
{
    report::Report r = loaded(R"({"page": {"size": "100x75"}, "bands": [
        {"height": 10, "items": [{"text": "[MJID]", "w": 50, "h": 10}]}]})");
    r.setDataSet(QStringLiteral("RMDB_Main"), rows({QStringLiteral("MJID")}, {{QStringLiteral("R1")}}));
    r.setCopies(report::copiesFromText(QStringLiteral("3")));

    // The recorder is declared outside the block so that its jobs can still be read after the
    // previous print service has been put back, which the first check after the block confirms.
    report::RecordingPrintService service;
    {
        report::ScopedPrintService use(service);
        EXPECT_TRUE(r.print());
        r.preview();
    }
    EXPECT_NE(&report::printService(), &service);
    ASSERT_EQ(service.jobs.size(), 2);
    const auto& printed = service.jobs[0];
    EXPECT_TRUE(printed.direct);
    EXPECT_EQ(printed.copies, 3);
    ASSERT_EQ(printed.pages.size(), 3);
    // 100 / 25.4 x 100 = 393.7 and 75 / 25.4 x 100 = 295.3, each rounded to the nearest pixel.
    EXPECT_EQ(printed.pages[2].size(), QSize(394, 295));  // 100 x 75 mm at 100 dpi
    EXPECT_EQ(printed.pages[0], printed.pages[2]);
    EXPECT_FALSE(service.jobs[1].direct);
    // Preview shows the document once, although three copies are set.
    EXPECT_EQ(service.jobs[1].pages.size(), 1);

    // Empty text, text that is no number, zero and negative numbers all count as one copy; spaces
    // around a number are ignored.
    const QList<QPair<QString, int>> copies{{"", 1}, {"x", 1}, {"0", 1}, {"-2", 1}, {" 4 ", 4}};
    for (const auto& [text, n] : copies)
        EXPECT_EQ(report::copiesFromText(text), n) << text.toStdString();
}

TEST_F(ReportEngine, PagesPaintTheSameOnImageAndPdf)
{
    report::Report r = loaded(R"({"page": {"size": "40x20", "margins": [0, 0, 0, 0]}, "bands": [
        {"height": 20, "items": [{"type": "box", "x": 0, "y": 0, "w": 20, "h": 20, "width": 0, "fill": "#000000"}]}]})");
    const report::Document doc = r.build();
    // The box covers the left 20 mm, pixels 0 to 200, so the point at 100 must be black and the
    // one at 300 must show the white page.
    const QImage img = doc.pageImage(0, 254);  // 10 pixels a millimetre
    EXPECT_EQ(img.size(), QSize(400, 200));
    EXPECT_EQ(img.pixelColor(100, 100), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(300, 100), QColor(Qt::white));
    const QByteArray pdf = doc.toPdf(2);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The shorter text also matches inside "/Type /Pages", the page tree's own entry, so those
    // matches are taken off. What remains is one page for each of the two copies.
    EXPECT_EQ(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 2);
    const QString out = host.filePath(QStringLiteral("out.pdf"));
    EXPECT_TRUE(r.exportPdf(out));
    EXPECT_TRUE(QFile::exists(out));
}

}  // namespace

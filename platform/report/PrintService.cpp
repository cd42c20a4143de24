/*
 * Sends finished documents to a preview window or the default printer, or records them as images.
 * Callers reach the active service through printService, which falls back to a static Qt service
 * while the replacement pointer is null. Both Qt routes end in Document::print, which sets the
 * paper and paints the pages. The recording service renders the same pages with pageImage and
 * returns preset answers.
 */
#include "platform/report/PrintService.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

namespace report {
namespace {
PrintService*& current()
{
    static PrintService* service = nullptr;
    return service;
}
}  // namespace

PrintService& printService()
{
    static QtPrintService qt;
    PrintService* s = current();
    return s ? *s : qt;
}

PrintService* setPrintService(PrintService* service)
{
    // The result is null when the Qt service was active; passing it back restores that state, so
    // nested replacements unwind correctly in reverse order.
    PrintService* previous = current();
    current() = service;
    return previous;
}

namespace {

// A whole page at the screen's resolution, with the toolbar uncut, as far as the screen
// allows; centred on the screen.
void sizeToPage(QDialog& dialog, const QSizeF& pageMm)
{
    QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    const double dpi = screen->logicalDotsPerInch();
    // A4 on a 96 dpi screen asks for 794 + 80 by 1123 + 120 pixels; boundedTo then caps each side
    // at 95 percent of the available area.
    QSize want(qRound(pageMm.width() / 25.4 * dpi) + 80, qRound(pageMm.height() / 25.4 * dpi) + 120);
    if (QToolBar* bar = dialog.findChild<QToolBar*>())
        want.setWidth(qMax(want.width(), bar->sizeHint().width() + 40));
    const QSize size = want.boundedTo(avail.size() * 0.95);
    dialog.resize(size);
    dialog.move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace

bool QtPrintService::preview(const Document& doc)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(doc.pageLayout());
    printer.setDocName(doc.title());
    // An open modal dialog comes first as the parent, so the preview belongs to the window that
    // currently takes input.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setWindowTitle(doc.title());
    // The signal comes each time the preview needs its pages, so the document is painted again
    // then. Capturing doc by reference works because exec blocks until the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&doc](QPrinter* p) { doc.print(*p, 1); });
    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
        QAction* pdf = bar->addAction(QStringLiteral("PDF"));
        pdf->setToolTip(QStringLiteral("导出PDF"));
        QObject::connect(pdf, &QAction::triggered, &dialog, [&dialog, &doc] {
            const QString path = QFileDialog::getSaveFileName(&dialog, QStringLiteral("导出PDF"),
                                                              doc.title() + QStringLiteral(".pdf"),
                                                              QStringLiteral("PDF(*.pdf)"));
            // An empty path means the file dialog was cancelled, which is no error and shows no
            // message.
            if (!path.isEmpty() && !doc.writePdf(path))
                QMessageBox::warning(&dialog, QStringLiteral("提示"), QStringLiteral("创建失败：") + path);
        });
    }
    // Runs after the PDF button is added, because the toolbar's width hint has to include it.
    sizeToPage(dialog, doc.pageSizeMm());
    // The dialog is accepted only once its print dialog was accepted and the pages went out.
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintService::print(const Document& doc, int copies)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    // Copies are painted one after the other: not every printer driver honours a count.
    printer.setCopyCount(1);
    return doc.print(printer, copies);
}

bool RecordingPrintService::preview(const Document& doc)
{
    Job job;
    job.document = doc;
    for (int i = 0; i < doc.pageCount(); ++i)
        job.pages.append(doc.pageImage(i, dpi));
    jobs.append(std::move(job));
    return previewPrints;
}

bool RecordingPrintService::print(const Document& doc, int copies)
{
    Job job;
    job.direct = true;
    job.copies = copies;
    job.document = doc;
    // Renders as many copies as Document::print would paint, at least one, while the job keeps the
    // requested number as given. The job is recorded even when printResult is false.
    for (int c = 0; c < qMax(1, copies); ++c)
        for (int i = 0; i < doc.pageCount(); ++i)
            job.pages.append(doc.pageImage(i, dpi));
    jobs.append(std::move(job));
    return printResult;
}

}  // namespace report

#include "platform/report/PrintService.h"

#include <QAction>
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
    PrintService* previous = current();
    current() = service;
    return previous;
}

void QtPrintService::preview(const Document& doc)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(doc.pageLayout());
    printer.setDocName(doc.title());
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(doc.title());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&doc](QPrinter* p) { doc.print(*p, 1); });
    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
        QAction* pdf = bar->addAction(QStringLiteral("PDF"));
        pdf->setToolTip(QStringLiteral("导出PDF"));
        QObject::connect(pdf, &QAction::triggered, &dialog, [&dialog, &doc] {
            const QString path = QFileDialog::getSaveFileName(&dialog, QStringLiteral("导出PDF"),
                                                              doc.title() + QStringLiteral(".pdf"),
                                                              QStringLiteral("PDF(*.pdf)"));
            if (!path.isEmpty() && !doc.writePdf(path))
                QMessageBox::warning(&dialog, QStringLiteral("提示"), QStringLiteral("创建失败：") + path);
        });
    }
    dialog.exec();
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

void RecordingPrintService::preview(const Document& doc)
{
    Job job;
    job.document = doc;
    for (int i = 0; i < doc.pageCount(); ++i)
        job.pages.append(doc.pageImage(i, dpi));
    jobs.append(std::move(job));
}

bool RecordingPrintService::print(const Document& doc, int copies)
{
    Job job;
    job.direct = true;
    job.copies = copies;
    job.document = doc;
    for (int c = 0; c < qMax(1, copies); ++c)
        for (int i = 0; i < doc.pageCount(); ++i)
            job.pages.append(doc.pageImage(i, dpi));
    jobs.append(std::move(job));
    return printResult;
}

}  // namespace report

#pragma once
// Where laid-out reports go: the preview window or the printer. Tests put their own
// service in place and receive the pages instead.
#include "platform/report/Document.h"

namespace report {

class PrintService {
public:
    virtual ~PrintService() = default;
    // Shows the preview, from which the operator prints or saves a PDF; returns when it
    // closes, true when the pages were printed from it.
    virtual bool preview(const Document& doc) = 0;
    // Prints every page `copies` times on the default printer, without a dialog. False when
    // there is no printer or printing failed.
    virtual bool print(const Document& doc, int copies) = 0;
};

// The service in use: the Qt one unless replaced.
PrintService& printService();
// Not owned; nullptr puts the Qt service back. Returns the service that was in use before.
PrintService* setPrintService(PrintService* service);

// Puts a service in place for a scope.
class ScopedPrintService {
public:
    explicit ScopedPrintService(PrintService& s) : previous_(setPrintService(&s)) {}
    ~ScopedPrintService() { setPrintService(previous_); }
    ScopedPrintService(const ScopedPrintService&) = delete;
    ScopedPrintService& operator=(const ScopedPrintService&) = delete;

private:
    PrintService* previous_;
};

// The Qt service: QPrintPreviewDialog with a PDF button, QPrinter on the default printer.
class QtPrintService : public PrintService {
public:
    bool preview(const Document& doc) override;
    bool print(const Document& doc, int copies) override;
};

// Keeps every job with its pages rendered as images; nothing reaches a screen or printer.
class RecordingPrintService : public PrintService {
public:
    struct Job {
        bool direct = false;  // print() rather than preview()
        int copies = 1;
        Document document;
        QList<QImage> pages;  // every page of every copy, copy after copy
    };

    bool preview(const Document& doc) override;
    bool print(const Document& doc, int copies) override;

    QList<Job> jobs;
    int dpi = 100;
    bool printResult = true;    // what print() answers
    bool previewPrints = true;  // what preview() answers: the operator printed from it
};

}  // namespace report

#pragma once
// A printable report: a template file from the host folder's Report folder, report
// variables and named data sets. It is shown in the preview, printed directly with a
// number of copies or exported to PDF; preview and printing go through printService().
//
//   report::Report r;
//   if (!r.load(report::templatePath(QStringLiteral("外销合同")))) { show r.errorText(); return; }
//   r.setVariable(QStringLiteral("EngMoney"), words);
//   r.setDataSet(QStringLiteral("RMDBMain"), rows);
//   r.preview();
#include "platform/data/RowSet.h"
#include "platform/report/Document.h"
#include "platform/report/Template.h"

#include <QHash>
#include <QVariant>

namespace db {
class Query;
class DataSet;
}

namespace report {

// "<host folder>/Report/", the folder of the templates.
QString reportFolder();
// "<host folder>/Report/<name>.rmf".
QString templatePath(const QString& name);
// A template name read from data (an order, a dictionary) names a file of the report
// folder only; anything that could reach outside it is refused.
bool isPlainTemplateName(const QString& name);
// What the operator reads when a template is missing: "没有找" followed by the path.
QString missingTemplateText(const QString& shownPath);
// A copies box read as a whole number; 1 when it holds none (or less than 1).
int copiesFromText(const QString& text);

class Report {
public:
    Report();
    ~Report();

    // Reads the template. A missing file sets errorText() to missingTemplateText() of
    // shownPath (the path itself when none is given); a malformed one to a text naming the
    // file and the fault. Variables and data sets already set are kept.
    bool load(const QString& path, const QString& shownPath = {});
    bool loadText(const QByteArray& text, const QString& sourceName = {});
    bool isLoaded() const { return loaded_; }
    QString errorText() const { return error_; }
    QString fileName() const { return fileName_; }
    const Template& templ() const { return templ_; }

    // Names compare without case, as fields do.
    void setVariable(const QString& name, const QVariant& value);
    QVariant variable(const QString& name) const;
    void clearVariables();
    // The rows are copied; a band names its data set, and a name used outside data bands
    // reads the data set's current row (the first before its band, the last after it).
    void setDataSet(const QString& name, db::RowSet rows);
    void setDataSet(const QString& name, const db::Query& query);
    // A working copy gives its visible rows: filtered and in its sort order.
    void setDataSet(const QString& name, const db::DataSet& workingCopy);
    bool hasDataSet(const QString& name) const;
    void clearDataSets();

    void setCopies(int copies) { copies_ = qMax(1, copies); }
    int copies() const { return copies_; }

    // Lays out the pages. Without a template the document has no pages.
    Document build() const;
    // Through printService(): the preview, from which the operator prints or saves a PDF.
    // True when the pages went to a printer from it.
    bool preview() const;
    // Through printService(): direct print on the default printer with copies(), no dialog.
    bool print() const;
    bool exportPdf(const QString& path) const;

private:
    struct DataSet {
        QString name;
        db::RowSet rows;
    };
    friend class Layout;

    Template templ_;
    bool loaded_ = false;
    QString error_;
    QString fileName_;
    QHash<QString, QPair<QString, QVariant>> variables_;  // folded name -> (name, value)
    QList<DataSet> dataSets_;
    int copies_ = 1;
};

}  // namespace report

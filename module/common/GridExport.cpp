#include "module/common/GridExport.h"

#include "module/common/U_SelExportField.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Host.h"
#include "platform/ui/grid/Grid.h"
#include "platform/ui/grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cmath>
#include <memory>

namespace {

// Excel's own limit on the characters of one cell.
constexpr int kMaxCellText = 32767;

bool hasDigitPlaceholder(const QString& picture)
{
    return picture.contains(u'0') || picture.contains(u'#');
}

// Appends literal text to an Excel format in quotes (a quote inside cannot be kept).
void appendLiteral(QString& out, QString& literal)
{
    literal.remove(u'"');
    if (!literal.isEmpty())
        out += u'"' + literal + u'"';
    literal.clear();
}

// One section of a grid picture less its optional decimals ("#,0.##" -> "#,0") when the value
// shows none in it. Excel keeps the point of "#,##0.##" for a whole number ("60.") where the
// grid shows "60", and no Excel format drops it, so each number gets the picture it shows with.
// Required decimals ("0.0#") keep the point anyway.
QString withoutOptionalDecimals(const QString& section, double value)
{
    int point = -1, end = -1;
    bool percent = false;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar ch = section[i];
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'"' || ch == u'\'') {
            quote = ch;
        } else if (ch == u'%') {
            percent = true;
        } else if (ch == u'.' && point < 0 && i > 0 && QStringView(u"#0,").contains(section[i - 1])) {
            point = i;
            end = i + 1;
            while (end < section.size() && (section[end] == u'#' || section[end] == u'0'))
                ++end;
        }
    }
    if (point < 0 || section.mid(point + 1, end - point - 1).contains(u'0'))
        return section;
    // Rounded as the grid rounds what it shows (report::formatNumber).
    const double unit = std::pow(10.0, end - point - 1);
    const double shown = std::round(std::fabs(percent ? value * 100 : value) * unit * (1 + 1e-15));
    if (std::fmod(shown, unit) != 0)
        return section;
    return section.left(point) + section.mid(end);
}

// Splits a picture into its sections ("positive;negative;zero"), quotes kept whole.
QStringList pictureSections(const QString& picture)
{
    QStringList out{QString()};
    QChar quote;
    for (const QChar ch : picture) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'"' || ch == u'\'') {
            quote = ch;
        } else if (ch == u';') {
            out.append(QString());
            continue;
        }
        out.last() += ch;
    }
    return out;
}

// A number picture of the grid ("#,0.00", "合计:0.0", "0%", "#,0.##") as the Excel number
// format that shows value as the grid does.
QString excelNumberFormat(const QString& gridPicture, double value)
{
    QStringList sections = pictureSections(gridPicture);
    for (QString& section : sections)
        section = withoutOptionalDecimals(section, value);
    const QString picture = sections.join(u';');
    QString out, literal;
    QChar quote;
    for (const QChar ch : picture) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            else
                literal += ch;
        } else if (ch == u'"' || ch == u'\'') {
            quote = ch;
        } else if (QStringView(u"0#.,%;").contains(ch)) {
            appendLiteral(out, literal);
            out += ch;
        } else {
            literal += ch;
        }
    }
    appendLiteral(out, literal);
    // Excel's own spelling of the thousands separator.
    static const QRegularExpression shortGrouping(QStringLiteral("(?<![#0,])#,0"));
    return out.replace(shortGrouping, QStringLiteral("#,##0"));
}

// A Qt date picture ("yyyy-MM-dd HH:mm") as an Excel date format.
QString excelDateFormat(const QString& picture)
{
    QString out, literal;
    QChar quote;
    for (const QChar ch : picture) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            else
                literal += ch;
        } else if (ch == u'\'') {
            quote = ch;
        } else if (QStringView(u"dyhms").contains(ch)) {
            appendLiteral(out, literal);
            out += ch;
        } else if (ch == u'M' || ch == u'H') {
            appendLiteral(out, literal);
            out += ch.toLower();
        } else if (ch == u'z') {
            continue;  // Excel shows no milliseconds in this form
        } else if (QStringView(u"-/:. ").contains(ch)) {
            appendLiteral(out, literal);
            out += ch;
        } else {
            literal += ch;
        }
    }
    appendLiteral(out, literal);
    return out;
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QDateTime asDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

// One workbook being written: the sheet, its formats by number format, the first error.
class Sheet {
public:
    explicit Sheet(const QString& path)
    {
        book_ = workbook_new(QFile::encodeName(path).constData());
        if (book_)
            sheet_ = workbook_add_worksheet(book_, nullptr);
        if (!sheet_)
            error_ = LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    ~Sheet()
    {
        if (book_)
            workbook_close(book_);
    }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    bool ok() const { return error_ == LXW_NO_ERROR; }
    lxw_worksheet* ws() const { return sheet_; }

    // Closes the workbook, which writes the file; the first error of the whole run.
    lxw_error close()
    {
        const lxw_error e = book_ ? workbook_close(book_) : LXW_ERROR_MEMORY_MALLOC_FAILED;
        book_ = nullptr;
        return error_ != LXW_NO_ERROR ? error_ : e;
    }
    const char* errorText(lxw_error e) const { return lxw_strerror(e); }

    lxw_format* format(const QString& numFormat, bool bold = false)
    {
        if (numFormat.isEmpty() && !bold)
            return nullptr;
        const QString key = (bold ? QStringLiteral("b|") : QStringLiteral("|")) + numFormat;
        if (lxw_format* f = formats_.value(key))
            return f;
        lxw_format* f = workbook_add_format(book_);
        if (!numFormat.isEmpty())
            format_set_num_format(f, numFormat.toUtf8().constData());
        if (bold)
            format_set_bold(f);
        formats_.insert(key, f);
        return f;
    }

    void check(lxw_error e)
    {
        if (error_ == LXW_NO_ERROR && e != LXW_NO_ERROR)
            error_ = e;
    }

    void text(int row, int col, const QString& s, lxw_format* f = nullptr)
    {
        if (s.isEmpty() && !f)
            return;
        check(worksheet_write_string(sheet_, row, lxw_col_t(col), s.left(kMaxCellText).toUtf8().constData(), f));
    }
    void number(int row, int col, double v, const QString& numFormat)
    {
        if (!std::isfinite(v))
            return text(row, col, QString::number(v));
        check(worksheet_write_number(sheet_, row, lxw_col_t(col), v, format(numFormat)));
    }
    void date(int row, int col, const QDateTime& dt, const QString& qtPicture)
    {
        // Excel's calendar starts in 1900; older dates stay readable as text.
        if (!dt.isValid() || dt.date().year() < 1900 || dt.date().year() > 9999)
            return text(row, col, dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QString picture = qtPicture;
        if (picture.isEmpty())
            picture = dt.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
        lxw_datetime d{};
        d.year = dt.date().year();
        d.month = dt.date().month();
        d.day = dt.date().day();
        d.hour = dt.time().hour();
        d.min = dt.time().minute();
        d.sec = dt.time().second() + dt.time().msec() / 1000.0;
        check(worksheet_write_datetime(sheet_, row, lxw_col_t(col), &d, format(excelDateFormat(picture))));
    }
    // A caption across columns [first, last]: merged when it spans more than one.
    void span(int row, int first, int last, const QString& s, lxw_format* f)
    {
        if (last > first)
            check(worksheet_merge_range(sheet_, row, lxw_col_t(first), row, lxw_col_t(last),
                                        s.left(kMaxCellText).toUtf8().constData(), f));
        else
            text(row, first, s, f);
    }
    void outline(int row, int level)
    {
        if (level <= 0)
            return;
        lxw_row_col_options o{};
        o.level = uint8_t(std::min(level, 7));
        check(worksheet_set_row_opt(sheet_, row, LXW_DEF_ROW_HEIGHT, nullptr, &o));
    }

private:
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_error error_ = LXW_NO_ERROR;
    QHash<QString, lxw_format*> formats_;
};

// A value as Excel should hold it: numbers as numbers, dates as dates, the rest as shown.
void writeValue(Sheet& s, int row, int col, const QVariant& v, const QString& picture, const QString& shown)
{
    if (!v.isValid() || v.isNull())
        return;
    if (v.typeId() == QMetaType::Bool)
        s.check(worksheet_write_boolean(s.ws(), row, lxw_col_t(col), v.toBool(), nullptr));
    else if (isNumber(v))
        s.number(row, col, v.toDouble(), hasDigitPlaceholder(picture) ? excelNumberFormat(picture, v.toDouble()) : QString());
    else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        s.date(row, col, asDateTime(v), hasDigitPlaceholder(picture) ? QString() : picture);
    else if (v.typeId() != QMetaType::QByteArray)
        s.text(row, col, shown);
}

// A footer or group-footer summary. A format without digit places (a marker of the row
// binders, or plain text) is written as the text the grid shows.
void writeSummary(Sheet& s, int row, int col, const QVariant& v, ui::SummaryKind kind, const QString& format)
{
    if (kind == ui::SummaryKind::None)
        return;
    const QString shown = ui::GridModel::formatSummary(v, kind, format);
    if (!format.isEmpty() && !hasDigitPlaceholder(format))
        return s.text(row, col, shown);
    QVariant value = v;
    if (!value.isValid() && (kind == ui::SummaryKind::Sum || kind == ui::SummaryKind::Count))
        value = 0.0;
    writeValue(s, row, col, value, format, shown);
}

// The group-footer summary of column c in a group of the given level, as the grid finds it.
bool groupFooterSummary(const ui::GridTableView& view, const ui::GridColumn* c, int level, ui::SummaryKind& kind,
                        QString& format)
{
    if (c->groupFooterKind() != ui::SummaryKind::None) {
        kind = c->groupFooterKind();
        format = c->groupFooterFormat();
        return true;
    }
    const QList<ui::GridColumn*> grouped = view.groupedColumns();
    ui::GridColumn* gc = grouped.value(level);
    for (int g = 0; gc && g < view.summaryGroupCount(); ++g) {
        const ui::GridSummaryGroup& group = view.summaryGroup(g);
        if (!group.links.contains(gc))
            continue;
        for (const ui::GridSummaryItem& it : group.items) {
            if (it.position == ui::GridSummaryItem::Position::GroupFooter && it.column == c) {
                kind = it.kind;
                format = it.format;
                return true;
            }
        }
    }
    return false;
}

// Columns as the operator sees them: visible, not grouped, in a shown band.
QList<ui::GridColumn*> shownColumns(const ui::GridTableView& view)
{
    QList<ui::GridColumn*> out;
    for (int i = 0; i < view.columnCount(); ++i) {
        ui::GridColumn* c = view.column(i);
        const bool bandHidden = view.isBanded() && c->band() >= 0 && c->band() < view.bandCount() &&
                                !view.band(c->band()).visible;
        if (c->isVisible() && c->groupIndex() < 0 && !bandHidden)
            out.append(c);
    }
    return out;
}

void writeSheet(Sheet& s, const ui::GridTableView& view)
{
    const QList<ui::GridColumn*> cols = shownColumns(view);
    db::DataSet* ds = view.dataSet();
    lxw_format* bold = s.format({}, true);
    int row = 0;

    for (int i = 0; i < cols.size(); ++i)
        s.check(worksheet_set_column(s.ws(), lxw_col_t(i), lxw_col_t(i), std::max(1.0, cols[i]->width() / 7.0), nullptr));

    if (view.isBanded()) {
        for (int i = 0; i < cols.size();) {
            int j = i;
            while (j + 1 < cols.size() && cols[j + 1]->band() == cols[i]->band())
                ++j;
            const int b = cols[i]->band();
            s.span(row, i, j, b >= 0 && b < view.bandCount() ? view.band(b).caption : QString(), bold);
            i = j + 1;
        }
        ++row;
    }
    for (int i = 0; i < cols.size(); ++i)
        s.text(row, i, cols[i]->caption(), bold);
    ++row;
    worksheet_freeze_panes(s.ws(), lxw_row_t(row), 0);

    QList<int> fields;
    for (const ui::GridColumn* c : cols)
        fields.append(ds && ds->isActive() ? ds->indexOf(c->fieldName().trimmed()) : -1);

    int lastData = -1;
    for (const ui::GridRowRef& ref : view.allRows(true)) {
        if (!s.ok())
            return;
        switch (ref.kind) {
        case ui::GridRowKind::Group:
            if (!cols.isEmpty())
                s.span(row, 0, int(cols.size()) - 1, ref.text, bold);
            s.outline(row, ref.level);
            break;
        case ui::GridRowKind::Data:
            lastData = ref.dataRow;
            for (int i = 0; i < cols.size(); ++i) {
                const ui::GridColumn* c = cols[i];
                const int f = fields[i];
                if (f < 0 || ds->isNull(ref.dataRow, f))
                    continue;
                if (c->editor() == ui::EditorKind::CheckBox)
                    s.text(row, i, view.cellText(ref.dataRow, c));
                else
                    writeValue(s, row, i, ds->value(ref.dataRow, f), c->displayFormat(),
                               view.cellText(ref.dataRow, c));
            }
            s.outline(row, ref.level);
            break;
        case ui::GridRowKind::GroupFooter:
            // All groups are expanded, so the group's data rows are those since its first one.
            for (int i = 0; i < cols.size(); ++i) {
                ui::SummaryKind kind = ui::SummaryKind::None;
                QString format;
                if (fields[i] < 0 || !groupFooterSummary(view, cols[i], ref.level, kind, format))
                    continue;
                const QVariant v = view.model()->summarize(fields[i], kind, ref.dataRow, lastData);
                writeSummary(s, row, i, v, kind, format);
            }
            s.outline(row, ref.level + 1);
            break;
        }
        ++row;
    }

    if (view.showFooter()) {
        for (int i = 0; i < cols.size(); ++i) {
            // A total the grid withholds (rows of unlike units) is not written as 0 either.
            if (view.footerText(cols[i]).isEmpty())
                continue;
            writeSummary(s, row, i, view.footerValue(cols[i]), cols[i]->footerKind(), cols[i]->footerFormat());
        }
    }
}

void tellOperator(const QString& text, ui::MsgIcon icon)
{
    ui::messageBox(text, ui::kTitleInfo, icon, ui::MsgButtons::Ok);
}

}  // namespace

QString ExportFieldSetFile(const QString& exportName)
{
    return ui::hostPath(QStringLiteral("FieldExportSet/") + exportName.trimmed() + QStringLiteral(".INI"));
}

bool WriteGridToXlsx(const QString& path, const ui::GridTableView& view, QString* error)
{
    // Written beside the target first, so a failed export leaves an earlier file whole.
    const QFileInfo target(path);
    const QString part = target.dir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".part"));
    lxw_error e = LXW_NO_ERROR;
    QString reason;
    {
        Sheet s(part);
        try {
            if (s.ok())
                writeSheet(s, view);
        } catch (const db::DbError& ex) {
            reason = ex.message();
        } catch (const std::exception& ex) {
            reason = QString::fromUtf8(ex.what());
        }
        e = s.close();
    }
    if (reason.isEmpty() && e != LXW_NO_ERROR)
        reason = QString::fromUtf8(lxw_strerror(e));
    if (reason.isEmpty()) {
        if (QFile::exists(path) && !QFile::remove(path))
            reason = QStringLiteral("cannot replace %1").arg(path);
        else if (!QFile::rename(part, path))
            reason = QStringLiteral("cannot write %1").arg(path);
        else
            return true;
    }
    QFile::remove(part);
    if (error)
        *error = reason;
    return false;
}

void ExportGridToXls(const QString& defaultFileName, ui::Grid* grid)
{
    ExportGridToXls(defaultFileName, grid ? grid->view() : nullptr);
}

void ExportGridToXls(const QString& defaultFileName, ui::GridTableView* view)
{
    QString preset = defaultFileName;
    if (!preset.isEmpty() && QFileInfo(preset).suffix().isEmpty())
        preset += u'.' + kExportExtension;
    QString path = ui::saveFileName(QString(), preset, kExportFilter, kExportExtension);
    if (path.isEmpty())
        return;
    // The dialog adds the extension and asks before replacing; a name that comes back
    // without one still never replaces a workbook unasked.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += u'.' + kExportExtension;
        if (QFileInfo::exists(path) && !ui::askYesNo(kExportReplace.arg(QDir::toNativeSeparators(path))))
            return;
    }
    if (!view) {
        tellOperator(kExportNoGrid, ui::MsgIcon::Warning);
        return;
    }
    if (WriteGridToXlsx(path, *view))
        tellOperator(kExportDone, ui::MsgIcon::Information);
    else
        tellOperator(kExportFailed, ui::MsgIcon::Error);
}

namespace {

void runSelection(ui::GridTableView* view, const db::RowSet& rows, const QString& exportName)
{
    // Preparing the dialog fails quietly: the list stays as it was.
    try {
        auto dlg = std::make_unique<TfrmSelExportField>(ui::hostMainWindow());
        dlg->ExpGrid->clearColumns();
        dlg->ExportName = exportName;
        dlg->ExpGrid->setShowFooter(view->showFooter());
        for (int i = 0; i < view->columnCount(); ++i) {
            const ui::GridColumn* c = view->column(i);
            ui::ColumnSpec spec;
            spec.name = c->spec().name;
            spec.caption = c->caption();
            spec.field = c->fieldName();
            spec.width = c->width();
            spec.visible = c->isVisible();
            spec.footerKind = c->footerKind();
            // The list's own pictures, check boxes and footer rules, so the file reads as the
            // list does: no total over unlike units there either.
            spec.editor = c->editor();
            spec.displayFormat = c->displayFormat();
            spec.footerFormat = c->footerFormat();
            spec.footerUnitField = c->footerUnitField();
            dlg->ExpGrid->addColumn(spec);
        }
        dlg->bindRows(rows);
        dlg->showModal();
    } catch (...) {
    }
}

}  // namespace

void ExportWithFieldSelection(ui::GridTableView* view, db::Query& query, const QString& exportName)
{
    if (!view || !query.isOpen() || query.isEmpty())
        return;
    runSelection(view, query.rows(), exportName);
}

void ExportWithFieldSelection(ui::GridTableView* view, db::DataSet& rows, const QString& exportName)
{
    if (!view || !rows.isActive() || rows.rows().rowCount() == 0)
        return;
    runSelection(view, rows.rows(), exportName);
}

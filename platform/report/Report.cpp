/*
 * Fills a template with variables and data sets and lays it out as pages for preview, printing or
 * PDF. A report needs a successful load before build produces pages; variables and data sets are
 * set separately and survive a new load. Layout first splits the bands over pages, storing for
 * each placed section its position and the current row of every data set. It then expands the
 * texts against those stored rows with the final page count. Positions are in millimetres
 * throughout, so the result does not depend on an output device.
 */
#include "platform/report/Report.h"

#include "platform/data/DataSet.h"
#include "platform/data/Number.h"
#include "platform/data/Query.h"
#include "platform/devices/HostFolder.h"
#include "platform/report/Format.h"
#include "platform/report/PrintService.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace report {

QString reportFolder() { return devices::hostPath(QStringLiteral("Report/")); }

QString templatePath(const QString& name) { return reportFolder() + name + QStringLiteral(".rmf"); }

// templatePath joins the name without looking at it; a name with a separator, a colon or ".."
// could lead out of the report folder, and this test tells such names apart.
bool isPlainTemplateName(const QString& name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral("..")) &&
           !name.contains(u':');
}

QString missingTemplateText(const QString& shownPath) { return QStringLiteral("没有找") + shownPath; }

int copiesFromText(const QString& text)
{
    // Unreadable text takes the fallback 0 and so ends, like zero and negative numbers, as one
    // copy.
    const int n = db::intOr(text, 0);
    return n > 0 ? n : 1;
}

Report::Report() = default;
Report::~Report() = default;

bool Report::load(const QString& path, const QString& shownPath)
{
    // Cleared before anything can fail, so after a failed load build returns no pages instead of
    // using the previous template.
    loaded_ = false;
    fileName_ = path;
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        error_ = missingTemplateText(shownPath.isEmpty() ? path : shownPath);
        return false;
    }
    return loadText(f.readAll(), path);
}

bool Report::loadText(const QByteArray& text, const QString& sourceName)
{
    loaded_ = false;
    QString why;
    auto t = Template::parse(text, &why);
    if (!t) {
        error_ = QStringLiteral("报表模板有误：%1\n%2").arg(sourceName, why);
        return false;
    }
    templ_ = std::move(*t);
    // The name becomes the document title, so a nameless template takes its file name without the
    // last extension: "a.b.rmf" gives "a.b".
    if (templ_.name.isEmpty())
        templ_.name = QFileInfo(sourceName).completeBaseName();
    error_.clear();
    loaded_ = true;
    return true;
}

void Report::setVariable(const QString& name, const QVariant& value)
{
    // The key is trimmed and case-folded, and valueOf looks names up the same way, so [Name] and
    // [NAME] mean one variable. Setting it again replaces the value.
    variables_.insert(name.trimmed().toCaseFolded(), {name, value});
}

QVariant Report::variable(const QString& name) const
{
    return variables_.value(name.trimmed().toCaseFolded()).second;
}

void Report::clearVariables() { variables_.clear(); }

void Report::setDataSet(const QString& name, db::RowSet rows)
{
    // A set that is already present is replaced in place and keeps its position. That position
    // matters: unqualified field names are searched in this order, and COUNT() outside a band
    // takes the first set.
    for (DataSet& ds : dataSets_) {
        if (ds.name.compare(name, Qt::CaseInsensitive) == 0) {
            ds.rows = std::move(rows);
            return;
        }
    }
    dataSets_.append(DataSet{name.trimmed(), std::move(rows)});
}

void Report::setDataSet(const QString& name, const db::Query& query) { setDataSet(name, query.rows()); }

void Report::setDataSet(const QString& name, const db::DataSet& workingCopy)
{
    const db::RowSet& all = workingCopy.rows();
    // Takes a snapshot of the records the working copy presents, in its order; storedRow maps each
    // record number to its row in the underlying storage.
    db::RowSet visible;
    for (int i = 0; i < all.fieldCount(); ++i)
        visible.addField(all.field(i));
    visible.reserveRows(workingCopy.recordCount());
    for (int r = 0; r < workingCopy.recordCount(); ++r)
        visible.appendRow(all.rowValues(workingCopy.storedRow(r)));
    setDataSet(name, std::move(visible));
}

bool Report::hasDataSet(const QString& name) const
{
    for (const DataSet& ds : dataSets_)
        if (ds.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Report::clearDataSets() { dataSets_.clear(); }

// Two passes: the first places band instances on pages (so [#PAGES] is known), the second
// evaluates and draws them.
class Layout {
public:
    explicit Layout(const Report& r) : r_(r), t_(r.templ_), rows0_(int(r.dataSets_.size()), 0) {}

    // Run this once per object, since it accumulates pages and footer height in the members. Bands
    // other than page headers and footers are printed in template order.
    Document run()
    {
        QList<const Band*> flow;
        for (const Band& b : t_.bands) {
            if (b.kind == Band::Kind::PageHeader)
                pageHeaders_.append(&b);
            else if (b.kind == Band::Kind::PageFooter)
                pageFooters_.append(&b);
            else
                flow.append(&b);
        }
        Ctx ctx{rows0_, -1, 0};
        // Footers are measured before any page is filled because each page break depends on
        // bottom_. With a 297 mm page, a 10 mm bottom margin and 15 mm of footers, body content
        // ends at 272 mm.
        for (const Band* f : pageFooters_)
            if (visible(f->showIf, ctx))
                footerHeight_ += measure(f->body, ctx);
        bottom_ = t_.page.size.height() - t_.page.margins.bottom() - footerHeight_;

        newPage(ctx);
        for (const Band* b : flow) {
            if (b->kind != Band::Kind::Data) {
                if (visible(b->showIf, ctx))
                    placeBody(b->body, ctx, nullptr);
                continue;
            }
            // A data band without a data set prints once. One that names an unknown or empty set
            // has zero rows and is skipped together with its header and footer.
            int ds = -1;
            int rows = 1;
            if (!b->dataSet.isEmpty()) {
                ds = dataSetIndex(b->dataSet);
                rows = ds >= 0 ? r_.dataSets_[ds].rows.rowCount() : 0;
            }
            if (rows == 0)
                continue;
            // Fields in the band's header already refer to the first row. After the band the set
            // stays on its last row, so later bands that name its fields read that row.
            ctx.bandDs = ds;
            if (ds >= 0)
                ctx.rows[ds] = 0;
            ctx.line = 1;
            const Section* header = b->header.isEmpty() ? nullptr : &b->header;
            if (header)
                placeBody(*header, ctx, nullptr);
            for (int row = 0; row < rows; ++row) {
                if (ds >= 0)
                    ctx.rows[ds] = row;
                // Numbering follows the data rows, hidden ones included: if row 2 of 3 is hidden,
                // [#LINE] prints 1 and 3.
                ctx.line = row + 1;
                if (!visible(b->showIf, ctx))
                    continue;
                // Without the bodyOnPage_ test, a break on a page that has no body yet would leave
                // that page blank.
                if (b->newPage && bodyOnPage_) {
                    newPage(ctx);
                    if (header)
                        placeBody(*header, ctx, nullptr);
                }
                placeBody(b->body, ctx, header);
            }
            if (!b->footer.isEmpty())
                placeBody(b->footer, ctx, nullptr);
            ctx.bandDs = -1;
            ctx.line = 0;
        }
        // newPage closes each earlier page; the last one gets its footers here.
        closePage(ctx);

        QList<QList<Drawn>> pages;
        const int total = int(placed_.size());
        for (int p = 0; p < total; ++p) {
            QList<Drawn> drawn;
            for (const Placed& pl : placed_[p])
                draw(pl, p + 1, total, drawn);
            pages.append(std::move(drawn));
        }
        return Document(t_.name, t_.page.size, std::move(pages));
    }

private:
    struct Ctx {
        // Stored by value with every placed section, so the drawing pass sees the rows as they
        // stood at placement, not where the loop ended.
        QList<int> rows;  // current row per data set
        int bandDs;  // data set of the band being printed, -1 for none
        int line;  // 1-based row number within the band
    };
    struct Placed {
        const Section* section;
        // The page position of the section's own top. For a continued slice it lies above the
        // slice and may be negative.
        double y;
        Ctx ctx;
        // The slice of the section on this page: items whose (pushed) top lies in [from, to).
        double from = 0;
        double to = 1e9;
    };
    // Where each item of a section lands once growing text has pushed down what is below it.
    struct Arranged {
        QList<double> dy;     // per item
        double height = 0;    // of the whole section
    };

    int dataSetIndex(QStringView name) const
    {
        const QStringView n = name.trimmed();
        for (int i = 0; i < r_.dataSets_.size(); ++i)
            if (n.compare(r_.dataSets_[i].name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    QVariant cell(int ds, int col, const Ctx& ctx) const
    {
        const db::RowSet& rs = r_.dataSets_[ds].rows;
        // A row outside the set, as with an empty set, yields an invalid value, which prints as
        // nothing.
        const int row = ctx.rows.value(ds);
        if (col < 0 || row < 0 || row >= rs.rowCount())
            return {};
        return rs.value(row, col);
    }

    // The data set and column a field name means: the band's own first, then any other.
    std::pair<int, int> findField(QStringView field, int preferred) const
    {
        if (preferred >= 0) {
            const int col = r_.dataSets_[preferred].rows.indexOf(field);
            if (col >= 0)
                return {preferred, col};
        }
        // When several sets have the field, the one added first wins.
        for (int i = 0; i < r_.dataSets_.size(); ++i) {
            const int col = r_.dataSets_[i].rows.indexOf(field);
            if (col >= 0)
                return {i, col};
        }
        return {-1, -1};
    }

    // "DataSet.field", "DataSet.\"field\"" or "field".
    std::pair<int, int> resolveField(QStringView name, const Ctx& ctx) const
    {
        const int dot = name.indexOf(QLatin1Char('.'));
        // A prefix that names a data set is binding: if that set lacks the field, no other set is
        // tried. A prefix that names none leaves the whole text, dot included, as a field name.
        if (dot > 0) {
            const int ds = dataSetIndex(name.left(dot));
            if (ds >= 0) {
                QString field = name.mid(dot + 1).trimmed().toString();
                field.remove(QLatin1Char('"'));
                return {ds, r_.dataSets_[ds].rows.indexOf(field)};
            }
        }
        return findField(name, ctx.bandDs);
    }

    QVariant aggregate(const QString& fn, QStringView arg, const Ctx& ctx) const
    {
        // Aggregates run over all rows of the set, not just those printed so far or visible. An
        // empty argument means the band's set, or the first one outside a band; a set's name is
        // tried before a field's, so COUNT(set) counts rows.
        int ds = -1, col = -1;
        if (arg.trimmed().isEmpty()) {
            ds = ctx.bandDs >= 0 ? ctx.bandDs : (r_.dataSets_.isEmpty() ? -1 : 0);
        } else if (const int whole = dataSetIndex(arg); whole >= 0) {
            ds = whole;
        } else {
            std::tie(ds, col) = resolveField(arg.trimmed(), ctx);
        }
        if (ds < 0)
            return fn == QLatin1String("COUNT") ? QVariant(0) : QVariant();
        const db::RowSet& rs = r_.dataSets_[ds].rows;
        if (col < 0)
            return fn == QLatin1String("COUNT") ? QVariant(rs.rowCount()) : QVariant();
        int n = 0;
        double sum = 0, lo = 0, hi = 0;
        for (int row = 0; row < rs.rowCount(); ++row) {
            // Nulls don't take part: for 5, null and 3, COUNT is 2, SUM 8, AVG 4 and MIN 3. With
            // no values left SUM is 0, while AVG, MIN and MAX print nothing.
            if (rs.isNull(row, col))
                continue;
            const double v = rs.toFloat(row, col);
            lo = n ? std::min(lo, v) : v;
            hi = n ? std::max(hi, v) : v;
            sum += v;
            ++n;
        }
        if (fn == QLatin1String("COUNT"))
            return n;
        if (fn == QLatin1String("SUM"))
            return sum;
        if (n == 0)
            return {};
        if (fn == QLatin1String("AVG"))
            return sum / n;
        return fn == QLatin1String("MIN") ? lo : hi;
    }

    QVariant valueOf(const QString& name, const Ctx& ctx, int page, int pages) const
    {
        // Names are tried in a fixed order: # built-ins, aggregates, variables, then fields, so a
        // variable hides a field of the same name. An unknown # name ends here as empty text and
        // is not looked up further.
        if (name.startsWith(QLatin1Char('#'))) {
            const QString key = name.mid(1).toUpper();
            if (key == QLatin1String("PAGE"))
                return page;
            if (key == QLatin1String("PAGES"))
                return pages;
            if (key == QLatin1String("LINE"))
                return ctx.line;
            if (key == QLatin1String("DATE"))
                return QDate::currentDate();
            if (key == QLatin1String("TIME"))
                return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
            return {};
        }
        static const QRegularExpression agg(QStringLiteral("^(SUM|COUNT|AVG|MIN|MAX)\\s*\\((.*)\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
        if (const auto m = agg.match(name); m.hasMatch())
            return aggregate(m.captured(1).toUpper(), m.capturedView(2), ctx);
        const auto var = r_.variables_.constFind(name.toCaseFolded());
        if (var != r_.variables_.constEnd())
            return var->second;
        const auto [ds, col] = resolveField(name, ctx);
        return ds >= 0 ? cell(ds, col, ctx) : QVariant();
    }

    QString expand(const QString& text, const Ctx& ctx, int page, int pages) const
    {
        QString out;
        out.reserve(text.size());
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c != QLatin1Char('[')) {
                out += c;
                continue;
            }
            // A doubled bracket prints a single one, so "[[x]" gives "[x]".
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
                out += c;
                ++i;
                continue;
            }
            const int close = text.indexOf(QLatin1Char(']'), i + 1);
            // Without a closing bracket the rest is literal text, not an error.
            if (close < 0) {
                out += text.mid(i);
                break;
            }
            const QString inner = text.mid(i + 1, close - i - 1);
            // Field names hold no ':'; the rest is the format, and may hold ':' itself.
            const int colon = inner.indexOf(QLatin1Char(':'));
            const QString name = (colon < 0 ? inner : inner.left(colon)).trimmed();
            const QString format = colon < 0 ? QString() : inner.mid(colon + 1);
            out += formatValue(valueOf(name, ctx, page, pages), format);
            i = close;
        }
        return out;
    }

    bool visible(const QString& condition, const Ctx& ctx) const
    {
        if (condition.trimmed().isEmpty())
            return true;
        // Page number and count are 0 here, because placement asks before they are known. The
        // drawing pass asks with the same zeros, so both passes agree on what is visible.
        const QString c = expand(condition, ctx, 0, 0);
        // Two-character operators have to come first: looking for "=" or "<" before "<=" would
        // split "3<=5" at the wrong place and leave a stray character in an operand.
        static const QStringList ops{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral(">="),
                                     QStringLiteral("<="), QStringLiteral("="), QStringLiteral(">"),
                                     QStringLiteral("<")};
        for (const QString& op : ops) {
            const int at = c.indexOf(op);
            if (at < 0)
                continue;
            const QString a = c.left(at).trimmed(), b = c.mid(at + op.size()).trimmed();
            const std::optional<double> x = db::parseNumber(a), y = db::parseNumber(b);
            // Two numbers compare by value, so 10 > 9 holds although the text "10" sorts before
            // "9". Otherwise the comparison is textual and case-sensitive.
            const int cmp = x && y ? (*x < *y ? -1 : *x > *y ? 1 : 0) : a.compare(b);
            if (op == QLatin1String("<>") || op == QLatin1String("!="))
                return cmp != 0;
            if (op == QLatin1String(">="))
                return cmp >= 0;
            if (op == QLatin1String("<="))
                return cmp <= 0;
            if (op == QLatin1String("="))
                return cmp == 0;
            return op == QLatin1String(">") ? cmp > 0 : cmp < 0;
        }
        // Without an operator, empty text, 0 and false hide the item. Boolean values arrive as "1"
        // or "0" from displayText, so a lone field works as a condition.
        const QString v = c.trimmed();
        return !v.isEmpty() && v != QLatin1String("0") && v.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }

    static double textHeight(const Item& it, const QString& text)
    {
        // Measured at a fixed fine resolution so that every output device gets the same pages.
        static const double dpi = 720;
        static const QImage reference = [] {
            QImage img(1, 1, QImage::Format_RGB32);
            img.setDotsPerMeterX(qRound(dpi / 0.0254));
            img.setDotsPerMeterY(qRound(dpi / 0.0254));
            return img;
        }();
        const double k = dpi / 25.4;
        const QFontMetricsF fm(it.font, &reference);
        // Padding is taken off both sides as paintPage does, so the lines are measured at the
        // width they are drawn in. The huge height leaves the text unbounded downwards.
        const QRectF br = fm.boundingRect(QRectF(0, 0, std::max(0.0, it.rect.width() - 2 * it.padding) * k, 1e7),
                                          it.align | Qt::TextWordWrap, text);
        // Back in millimetres, with half a millimetre to spare.
        return br.height() / k + 0.5;
    }

    double itemHeight(const Item& it, const Ctx& ctx) const
    {
        if (it.kind != Item::Kind::Text || !it.grow)
            return it.rect.height();
        return std::max(it.rect.height(), textHeight(it, expand(it.text, ctx, 0, 0)));
    }

    static double itemTop(const Item& it)
    {
        // A line may run upwards, so its top is the smaller of its two y values.
        return it.kind == Item::Kind::Line ? std::min(it.line.y1(), it.line.y2()) : it.rect.top();
    }
    static double itemBottom(const Item& it)
    {
        return it.kind == Item::Kind::Line ? std::max(it.line.y1(), it.line.y2()) : it.rect.bottom();
    }

    // A growing text item pushes down every item that starts below its bottom; items side
    // by side push by the most either needs. The section keeps its gap below the lowest item.
    Arranged arrange(const Section& s, const Ctx& ctx) const
    {
        const qsizetype n = s.items.size();
        Arranged a;
        a.dy.fill(0, n);
        QList<double> growth(n, 0);
        QList<qsizetype> order(n);
        std::iota(order.begin(), order.end(), 0);
        // Working from the top down means that the growth of upper items is known before the items
        // beneath them are placed. Sorting indices leaves dy in template order, as its readers
        // expect.
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype x, qsizetype y) { return itemTop(s.items[x]) < itemTop(s.items[y]); });
        double lowest = 0, reach = 0;
        for (const qsizetype j : order) {
            const Item& it = s.items[j];
            // Hidden items still count towards the designed lowest edge, so hiding one doesn't
            // enlarge the gap below the rest, but they neither grow nor push.
            lowest = std::max(lowest, itemBottom(it));
            if (!visible(it.showIf, ctx))
                continue;
            double dy = 0;
            for (const qsizetype i : order) {
                if (i == j || growth[i] <= 0)
                    continue;
                // Compares the designed positions, not the pushed ones; the tolerance lets items
                // that touch count as one below the other. An earlier push is carried on by adding
                // dy[i] to the growth.
                if (itemBottom(s.items[i]) <= itemTop(it) + 1e-6)
                    dy = std::max(dy, a.dy[i] + growth[i]);
            }
            a.dy[j] = dy;
            if (it.kind == Item::Kind::Text && it.grow)
                growth[j] = std::max(0.0, itemHeight(it, ctx) - it.rect.height());
            reach = std::max(reach, itemBottom(it) + dy + growth[j]);
        }
        // In a section 20 mm high, a text at 0 to 5 that grows by 4 moves an item at 5 to 10 down
        // to 14. The designed gap was 20 - 10 = 10, so the section becomes 24 mm. It never gets
        // lower than its designed height.
        a.height = std::max(s.height, reach + std::max(0.0, s.height - lowest));
        return a;
    }

    double measure(const Section& s, const Ctx& ctx) const { return arrange(s, ctx).height; }

    // The largest size, at most the item's own, at which a fixed text fits its cell; a
    // cell that cuts "120G/M2" to "120G/M" prints a wrong weight.
    static QFont fittedFont(const Item& it, const QString& text)
    {
        static const double dpi = 720;
        static const QImage reference = [] {
            QImage img(1, 1, QImage::Format_RGB32);
            img.setDotsPerMeterX(qRound(dpi / 0.0254));
            img.setDotsPerMeterY(qRound(dpi / 0.0254));
            return img;
        }();
        const double k = dpi / 25.4;
        const double w = std::max(0.0, it.rect.width() - 2 * it.padding) * k, h = it.rect.height() * k;
        QFont f = it.font;
        // A font set in pixels reports a negative point size and can't be stepped down in points,
        // so it is left as it is.
        if (text.isEmpty() || f.pointSizeF() <= 0)
            return f;
        // Tries 10, 9.5, 9 and so on down to 4 points and stops at the first fit. If none fits,
        // the last size tried remains; a font that starts below 4 points is not changed.
        for (double size = f.pointSizeF(); size >= 4.0; size -= 0.5) {
            f.setPointSizeF(size);
            const QFontMetricsF fm(f, &reference);
            const bool fits = it.wrap
                                  ? fm.boundingRect(QRectF(0, 0, w, 1e7), it.align | Qt::TextWordWrap, text).height() <= h
                                  : fm.horizontalAdvance(text) <= w && fm.height() <= h + 1e-6;
            if (fits)
                break;
        }
        return f;
    }

    void newPage(const Ctx& ctx)
    {
        // The old page takes its footers while ctx still describes its content; the first call has
        // no page to close.
        if (!placed_.isEmpty())
            closePage(ctx);
        placed_.append(QList<Placed>());
        y_ = t_.page.margins.top();
        // Page headers don't count as body. If they did, a section too tall for the page would be
        // sent on again instead of being sliced.
        bodyOnPage_ = false;
        for (const Band* h : pageHeaders_) {
            if (!visible(h->showIf, ctx))
                continue;
            placed_.last().append(Placed{&h->body, y_, ctx});
            y_ += measure(h->body, ctx);
        }
    }

    void closePage(const Ctx& ctx)
    {
        // Footers stack downwards from bottom_, into the space that run reserved for them.
        double y = bottom_;
        for (const Band* f : pageFooters_) {
            if (!visible(f->showIf, ctx))
                continue;
            placed_.last().append(Placed{&f->body, y, ctx});
            y += measure(f->body, ctx);
        }
    }

    void placeBody(const Section& s, const Ctx& ctx, const Section* repeatHeader)
    {
        if (s.isEmpty())
            return;
        const Arranged a = arrange(s, ctx);
        const double h = a.height;
        const auto breakPage = [&] {
            // The repeated header is placed directly, not through placeBody, so it can't cause a
            // break itself and leaves bodyOnPage_ false.
            newPage(ctx);
            if (repeatHeader) {
                placed_.last().append(Placed{repeatHeader, y_, ctx});
                y_ += measure(*repeatHeader, ctx);
            }
        };
        // A page without body already offers all the room there is, so another break would gain
        // nothing.
        if (bodyOnPage_ && y_ + h > bottom_ + 1e-6)
            breakPage();
        // A section taller than what is left of a fresh page goes on in slices, cut between
        // items, so grown text moves what follows onto the next page instead of losing it.
        double from = 0;
        // Slicing stops when headers leave 1 mm or less, since more pages would never finish the
        // section; what remains is then placed in one piece.
        while (y_ + (h - from) > bottom_ + 1e-6 && bottom_ - y_ > 1) {
            // The end of the page in the section's own coordinates. With 200 mm free, an item from
            // 180 to 220 pulls the cut back to 180 and opens the next page.
            const double room = from + (bottom_ - y_);
            double to = room;
            const auto extent = [&](qsizetype i) {
                const Item& it = s.items[i];
                const double top = itemTop(it) + a.dy[i];
                const double height = it.kind == Item::Kind::Text && it.grow ? itemHeight(it, ctx)
                                                                               : itemBottom(it) - itemTop(it);
                return std::pair{top, top + height};
            };
            for (qsizetype i = 0; i < s.items.size(); ++i) {
                const auto [top, bottom] = extent(i);
                // An item at the very start of the slice can't be put off, because the cut would
                // fall on from and the loop would not advance.
                if (top >= from + 1e-6 && top < to && bottom > room + 1e-6)
                    to = top;  // starts here but would run past the page: begins the next slice
            }
            if (to <= from + 1e-6) {
                // One item taller than a page: it takes this page as it is, the rest follows.
                to = room;
                for (qsizetype i = 0; i < s.items.size(); ++i)
                    if (const auto [top, bottom] = extent(i); top >= from - 1e-6 && top < room)
                        to = std::max(to, bottom);
            }
            // Subtracting from lifts the section so that its slice starts at y_: with from 180 and
            // y_ 10 the origin is -170, and an item at 180 lands at 10.
            placed_.last().append(Placed{&s, y_ - from, ctx, from, to});
            bodyOnPage_ = true;
            from = to;
            breakPage();
        }
        // The last slice keeps the default upper limit and takes everything that is left.
        placed_.last().append(Placed{&s, y_ - from, ctx, from});
        y_ += h - from;
        bodyOnPage_ = true;
    }

    QImage image(const QString& path)
    {
        if (path.isEmpty())
            return {};
        // Each path is read once per layout, and a failed read is remembered as a null image. The
        // cached pixels are what later pages use, even if the file changes meanwhile.
        auto it = images_.constFind(path);
        if (it != images_.constEnd())
            return *it;
        QImage img(path);
        if (!img.isNull())
            img = img.convertToFormat(img.allGray() ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        images_.insert(path, img);
        return img;
    }

    void draw(const Placed& pl, int page, int pages, QList<Drawn>& out)
    {
        const Section& s = *pl.section;
        const Ctx& ctx = pl.ctx;
        // Works out the same arrangement as placeBody did, from the same stored context, so the
        // slice limits still match the items.
        const Arranged a = arrange(s, ctx);
        const double height = a.height;
        for (qsizetype i = 0; i < s.items.size(); ++i) {
            const Item& it = s.items[i];
            if (!visible(it.showIf, ctx))
                continue;
            const double top = itemTop(it) + a.dy[i];
            // Both limits are shifted by the same tolerance, so an item that starts right at a cut
            // falls into exactly one of the two slices.
            if (top < pl.from - 1e-6 || top >= pl.to - 1e-6)
                continue;  // on another slice of the section
            // Item coordinates count from the left margin and the section's top; the push from
            // growing text is added to the latter.
            const QPointF origin(t_.page.margins.left(), pl.y + a.dy[i]);
            Drawn d;
            d.penWidth = it.penWidth;
            d.color = it.color;
            d.fill = it.fill;
            d.frameSides = it.frameSides;
            d.padding = it.padding;
            switch (it.kind) {
            case Item::Kind::Text:
                d.kind = Drawn::Kind::Text;
                d.text = expand(it.text, ctx, page, pages);
                d.rect = it.rect.translated(origin);
                if (it.grow)
                    d.rect.setHeight(std::max(it.rect.height(), textHeight(it, d.text)));
                // Extends a cell to the section's bottom so that neighbouring frames end level: in
                // a row grown to 24 mm, a cell at 0 with height 8 becomes 24 high.
                if (it.stretch)
                    d.rect.setHeight(std::max(d.rect.height(), height - it.rect.y()));
                // Growing text gets more height and keeps its size; fixed text keeps its cell and
                // gets a smaller font if necessary.
                d.font = it.grow ? it.font : fittedFont(it, d.text);
                d.align = it.align;
                d.wrap = it.wrap;
                break;
            case Item::Kind::Image:
                d.kind = Drawn::Kind::Image;
                d.rect = it.rect.translated(origin);
                d.text = expand(it.text, ctx, page, pages).trimmed();
                d.image = image(d.text);
                d.keepAspect = it.keepAspect;
                break;
            case Item::Kind::Line:
                d.kind = Drawn::Kind::Line;
                d.line = it.line.translated(origin);
                break;
            case Item::Kind::Box:
                d.kind = Drawn::Kind::Box;
                d.rect = it.rect.translated(origin);
                break;
            }
            out.append(std::move(d));
        }
    }

    // Both references, and the band and section pointers taken from them, point into the report,
    // which must outlive the layout and stay unchanged while it runs.
    const Report& r_;
    const Template& t_;
    QList<int> rows0_;
    QList<const Band*> pageHeaders_, pageFooters_;
    double footerHeight_ = 0;
    double bottom_ = 0;
    // The top of the next section on the current page, measured from the paper's upper edge.
    double y_ = 0;
    bool bodyOnPage_ = false;
    QList<QList<Placed>> placed_;
    QHash<QString, QImage> images_;
};

Document Report::build() const
{
    // The empty document still carries the template's page size, so callers get a valid object
    // with no pages.
    if (!loaded_)
        return Document(QString(), templ_.page.size, {});
    return Layout(*this).run();
}

// Preview, print and export each lay the report out anew, so they pick up variables and data set
// since the last call, and the current date and time.
bool Report::preview() const { return printService().preview(build()); }

bool Report::print() const { return printService().print(build(), copies_); }

// The loaded_ test comes first so that an unloaded report neither creates nor truncates the target
// file.
bool Report::exportPdf(const QString& path) const { return loaded_ && build().writePdf(path); }

}  // namespace report

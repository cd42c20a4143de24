/*
 * Saves a grid view's column layout as INI text, puts it back, and adds group summaries. Plain and
 * banded views share one save and one restore, with a flag for the band parts; both build the path
 * through GridLayoutFile and name column sections in the same way, so a saved section finds its
 * column again. Restoring runs in stages: band visibility, then width, visibility and band by
 * column, then the order, and last sorting and grouping. For plain views the group summaries
 * follow, since they depend on which columns ended up visible and in what order.
 */
#include "module/common/GridLayout.h"

#include "platform/data/Number.h"
#include "platform/ui/Host.h"
#include "platform/ui/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kView = QStringLiteral("View");
const QString kColumnPrefix = QStringLiteral("Column.");
const QString kBandPrefix = QStringLiteral("Band.");

// Columns are known by their design name; one without a name by its field.
QString columnKey(const ui::GridColumn* c)
{
    return c->objectName().isEmpty() ? QLatin1Char('#') + c->fieldName().trimmed() : c->objectName();
}

// Reverses columnKey: a key such as "#Qty" looks only among columns without a design name and
// compares their field without case, the first match winning; other keys are looked up by name.
// Null means the view has no such column.
ui::GridColumn* findColumn(ui::GridTableView* view, const QString& key)
{
    if (key.startsWith(QLatin1Char('#'))) {
        for (int i = 0; i < view->columnCount(); ++i)
            if (view->column(i)->objectName().isEmpty()
                && view->column(i)->fieldName().trimmed().compare(key.mid(1), Qt::CaseInsensitive) == 0)
                return view->column(i);
        return nullptr;
    }
    return view->columnByName(key);
}

QString orderText(ui::SortOrder o)
{
    switch (o) {
    case ui::SortOrder::Ascending:
        return QStringLiteral("Ascending");
    case ui::SortOrder::Descending:
        return QStringLiteral("Descending");
    default:
        return QStringLiteral("None");
    }
}

ui::SortOrder orderOf(const QString& t)
{
    if (t.compare(u"Ascending", Qt::CaseInsensitive) == 0)
        return ui::SortOrder::Ascending;
    if (t.compare(u"Descending", Qt::CaseInsensitive) == 0)
        return ui::SortOrder::Descending;
    return ui::SortOrder::None;
}

int intOf(const ui::IniFile& ini, const QString& section, const QString& key, int def)
{
    return db::intOr(ini.readString(section, key), def);
}

bool save(const QString& name, ui::GridTableView* view, const QString& folder, bool banded)
{
    if (!view)
        return false;
    const QString path = GridLayoutFile(name, folder);
    // The whole Layout folder is made when missing: a first run must not lose its layouts.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Starting without the old file keeps sections of columns the view no longer has from
    // surviving; for a banded view, restore would create those columns again.
    QFile::remove(path);
    ui::IniFile ini(path);
    ini.writeString(kView, QStringLiteral("Kind"), banded ? QStringLiteral("Banded") : QStringLiteral("Table"));
    for (int i = 0; i < view->columnCount(); ++i) {
        const ui::GridColumn* c = view->column(i);
        const QString s = kColumnPrefix + columnKey(c);
        // The column's place at the time of saving. Restore sorts by it and does not rely on the
        // order of the sections in the file.
        ini.writeString(s, QStringLiteral("Index"), QString::number(i));
        ini.writeString(s, QStringLiteral("Field"), c->fieldName());
        ini.writeString(s, QStringLiteral("Caption"), c->caption());
        ini.writeString(s, QStringLiteral("Visible"), c->isVisible() ? QStringLiteral("1") : QStringLiteral("0"));
        ini.writeString(s, QStringLiteral("Width"), QString::number(c->width()));
        ini.writeString(s, QStringLiteral("SortOrder"), orderText(c->sortOrder()));
        ini.writeString(s, QStringLiteral("SortIndex"), QString::number(c->sortIndex()));
        ini.writeString(s, QStringLiteral("GroupIndex"), QString::number(c->groupIndex()));
        if (banded)
            ini.writeString(s, QStringLiteral("Band"), QString::number(c->band()));
    }
    if (banded)
        for (int b = 0; b < view->bandCount(); ++b) {
            const QString s = kBandPrefix + QString::number(b);
            ini.writeString(s, QStringLiteral("Name"), view->band(b).name);
            ini.writeString(s, QStringLiteral("Caption"), view->band(b).caption);
            ini.writeString(s, QStringLiteral("Visible"), view->band(b).visible ? QStringLiteral("1") : QStringLiteral("0"));
        }
    return ini.save();
}

void restore(const QString& name, ui::GridTableView* view, const QString& folder, bool banded)
{
    const QString path = GridLayoutFile(name, folder);
    if (!QFileInfo::exists(path))
        return;
    const ui::IniFile ini(path);

    if (banded) {
        for (const QString& s : ini.sections()) {
            if (!s.startsWith(kBandPrefix, Qt::CaseInsensitive))
                continue;
            // A section whose number is unreadable becomes -1 and is passed over, as is a band the
            // view does not have: with 3 bands, Band.3 is ignored.
            const int b = db::intOr(s.mid(kBandPrefix.size()), -1);
            if (b >= 0 && b < view->bandCount())
                view->setBandVisible(b, ini.readString(s, QStringLiteral("Visible"), QStringLiteral("1")).trimmed() != u"0");
        }
    }

    // Order, sorting and grouping can only be settled once all columns are known, so the loop
    // collects them here and applies only width, visibility and band directly.
    struct Stored {
        ui::GridColumn* column;
        int index, sortIndex, groupIndex;
        ui::SortOrder order;
    };
    QList<Stored> stored;
    for (const QString& s : ini.sections()) {
        if (!s.startsWith(kColumnPrefix, Qt::CaseInsensitive))
            continue;
        const QString key = s.mid(kColumnPrefix.size());
        ui::GridColumn* c = findColumn(view, key);
        const int width = intOf(ini, s, QStringLiteral("Width"), -1);
        const bool visible = ini.readString(s, QStringLiteral("Visible"), QStringLiteral("1")).trimmed() != u"0";
        if (!c) {
            if (!banded)
                continue;
            ui::ColumnSpec spec;
            // A "#" key came from a column without a name; the new column stays nameless too, so
            // it gets the same key at the next save.
            spec.name = key.startsWith(QLatin1Char('#')) ? QString() : key;
            spec.field = ini.readString(s, QStringLiteral("Field"));
            spec.caption = ini.readString(s, QStringLiteral("Caption"));
            c = view->addColumn(spec);
        }
        if (width > 0)
            c->setWidth(width);
        c->setVisible(visible);
        if (banded) {
            // The column's present band is the fallback, and a band number the view lacks leaves
            // it there.
            const int band = intOf(ini, s, QStringLiteral("Band"), c->band());
            if (band >= 0 && band < view->bandCount())
                c->setBand(band);
        }
        // A missing Index falls back to the count collected so far, so such a column lands roughly
        // where the file lists it.
        stored.append({c, intOf(ini, s, QStringLiteral("Index"), int(stored.size())),
                       intOf(ini, s, QStringLiteral("SortIndex"), -1), intOf(ini, s, QStringLiteral("GroupIndex"), -1),
                       orderOf(ini.readString(s, QStringLiteral("SortOrder")))});
    }

    // Order: the file's columns by their stored place; a column the file does not know
    // keeps its own place among them.
    std::stable_sort(stored.begin(), stored.end(), [](const Stored& a, const Stored& b) { return a.index < b.index; });
    // Counted after the loop, which may have added columns to a banded view.
    const int n = view->columnCount();
    QList<ui::GridColumn*> places(n, nullptr);
    auto known = [&](const ui::GridColumn* c) {
        return std::any_of(stored.begin(), stored.end(), [c](const Stored& s) { return s.column == c; });
    };
    // Columns without a section hold their places first, and the stored ones fill the gaps. View
    // A, B, C, D with a file listing C, A, D in that order: B keeps place 1, C takes 0, A takes 2
    // and D takes 3, giving C, B, A, D.
    for (int i = 0; i < n; ++i)
        if (!known(view->column(i)))
            places[i] = view->column(i);
    int next = 0;
    for (const Stored& s : stored) {
        while (next < n && places[next])
            ++next;
        if (next < n)
            places[next] = s.column;
    }
    if (banded) {
        // Columns stay together under their bands.
        std::stable_sort(places.begin(), places.end(),
                         [](const ui::GridColumn* a, const ui::GridColumn* b) { return a && b && a->band() < b->band(); });
    }
    view->setColumnOrder(places);

    // A grouped column passes its sort order along with the group, so it is not listed among the
    // sorts as well; a column with neither is in neither list.
    QList<Stored> groups, sorts;
    for (const Stored& s : stored) {
        if (s.groupIndex >= 0)
            groups.append(s);
        else if (s.order != ui::SortOrder::None)
            sorts.append(s);
    }
    // GroupIndex and SortIndex decide precedence, not the place on screen. Equal indexes keep the
    // column order, because stored is already sorted by Index and the sort is stable.
    std::stable_sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.groupIndex < b.groupIndex; });
    std::stable_sort(sorts.begin(), sorts.end(), [](auto& a, auto& b) { return a.sortIndex < b.sortIndex; });
    QList<QPair<ui::GridColumn*, ui::SortOrder>> g, k;
    for (const Stored& s : groups)
        g.append({s.column, s.order});
    for (const Stored& s : sorts)
        k.append({s.column, s.order});
    view->setSortAndGrouping(g, k);
}

}  // namespace

QString GridLayoutFile(const QString& name, const QString& folder)
{
    return ui::hostPath(QStringLiteral("Layout/") + folder + QLatin1Char('/') + name.trimmed() + QStringLiteral(".dbg"));
}

void RestoreGridLayout(const QString& name, ui::GridTableView* view, const QString& folder)
{
    if (!view)
        return;
    restore(name, view, folder, false);
    SetupGroupSummaries(view);
}

bool SaveGridLayout(const QString& name, ui::GridTableView* view, const QString& folder)
{
    return save(name, view, folder, false);
}

void RestoreBandedGridLayout(const QString& name, ui::GridBandedTableView* view, const QString& folder)
{
    if (view)
        restore(name, view, folder, true);
}

bool SaveBandedGridLayout(const QString& name, ui::GridBandedTableView* view, const QString& folder)
{
    return save(name, view, folder, true);
}

void SetupGroupSummaries(ui::GridTableView* view)
{
    if (!view)
        return;
    ui::GridSummaryGroup& group = view->summaryGroup(view->addSummaryGroup());
    for (int i = 0; i < view->columnCount(); ++i) {
        ui::GridColumn* c = view->column(i);
        // Hidden columns get neither item nor link, so the group has to be set up after visibility
        // has been restored.
        if (!c->isVisible())
            continue;
        switch (c->footerKind()) {
        case ui::SummaryKind::Sum: {
            // A caption holding picture characters would be read as digits: quote it then.
            QString caption = c->caption().trimmed();
            // Quote marks inside are dropped first, as one would end the quoted part early. The
            // caption 50% becomes "50%"小计=#,0.0.
            if (caption.contains(QLatin1Char('0')) || caption.contains(QLatin1Char('#'))
                || caption.contains(QLatin1Char('%')) || caption.contains(QLatin1Char(';')))
                caption = QLatin1Char('"') + caption.remove(QLatin1Char('"')) + QLatin1Char('"');
            group.items.append({c, ui::SummaryKind::Sum, caption + QStringLiteral("小计=#,0.0")});
            c->setGroupFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,0.00"));
            break;
        }
        case ui::SummaryKind::Count:
            c->setGroupFooterSummary(ui::SummaryKind::Count, c->groupFooterFormat());
            group.items.append({c, ui::SummaryKind::Count, QString()});
            break;
        default:
            group.links.append(c);
            break;
        }
    }
}

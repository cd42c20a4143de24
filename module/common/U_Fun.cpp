/*
 * Moves values between screen controls, database records and in-memory data sets, and turns search
 * panels into SQL conditions. Controls are tied to columns by object name or hint and picked by
 * tag; one save routine and one load routine serve both the newer and the older form through a
 * flag. Working copies take two steps: the target's columns are defined first, then rows are
 * appended. The number, clock and combo functions run their statements on the caller's query
 * object, which loses whatever SQL, parameters and result it had before.
 */
#include "module/common/U_Fun.h"

#include "module/common/BtnEdit.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <optional>

using ui::ControlKind;

namespace {

// A null container gives an empty list, so saving or loading then touches nothing. Labels are left
// out even when they carry the tag.
QList<QWidget*> taggedControls(QWidget* container, int tag)
{
    QList<QWidget*> out;
    if (!container)
        return out;
    for (QWidget* w : ui::directControls(container))
        if (ui::kindOf(w) != ControlKind::Label && ui::tag(w) == tag)
            out.append(w);
    return out;
}

// A time of exactly midnight is taken as "no time" and only the date is shown, so a real 00:00:00
// looks the same as a pure date.
QString dateText(const QDateTime& dt)
{
    return dt.time() == QTime(0, 0) ? dt.toString(QString::fromLatin1(ui::kDateFormat))
                                    : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A column's value as the screens show it: dates in the module's short format rather than
// the stored text form.
QString shownText(const db::Field& f)
{
    if (f.isNull())
        return {};
    // Kept as the fallback: a date column whose text cannot be parsed is shown raw rather than
    // blank.
    const QString raw = f.asString();
    if (f.type() == db::FieldType::DateTime) {
        const QDateTime dt = db::parseDbDateTime(raw);
        if (dt.isValid())
            return dateText(dt);
    }
    return raw;
}

// The column name is trimmed as well, because it may come from an object name that carries blanks.
QString trimmedValue(const db::Query& record, const QString& column)
{
    return shownText(record.field(column.trimmed())).trimmed();
}

// Either code edit; null for every other control.
TBtnEditBase* codeEdit(QWidget* w)
{
    return qobject_cast<TBtnEditBase*>(w);
}

// A hint with a slash is not taken as a column name by the newer form, except on a TBtnEditA. Save
// and load must apply the same test, or a code would be loaded from a column it is not saved to.
bool isListHint(const QString& hint)
{
    return hint.contains(QLatin1Char('/'));
}

// Tries the Qt classes in turn and gives empty text for a control that is none of them. Its
// counterpart setPlainText knows just the first three and does nothing for the rest.
QString plainText(QWidget* w)
{
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* d = qobject_cast<QDateTimeEdit*>(w))
        return d->text();
    return {};
}

void setPlainText(QWidget* w, const QString& text)
{
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // QLineEdit cuts text to its maximum length; a shortened value would go back to the column
        // with the next save.
        ui::unlimitLength(e);
        e->setText(text);
    }
}

// The older save writes a code edit's text into its Hint column only while the edit keeps
// its parent's 3-D look, which is the default.
bool parentCtl3D(const QWidget* w)
{
    const QVariant v = w->property("ParentCtl3D");
    return !v.isValid() || v.toBool();
}

// Time-only forms come first, then a full date-time whose time part is used. "8:05" has no
// seconds, so only the last two forms can fit it. Text that fits nothing gives an invalid QTime,
// which the caller has to test.
QTime readTime(const QString& text)
{
    for (const char* f : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime t = QTime::fromString(text, QString::fromLatin1(f));
        if (t.isValid())
            return t;
    }
    const QDateTime dt = db::parseDbDateTime(text);
    return dt.isValid() ? dt.time() : QTime();
}

// Fills the record in memory, control by control, with the object name as the column. The older
// form leaves check boxes and currency edits out and swaps the two columns of a code edit. An
// exception part way leaves the values set so far in the record.
void saveControls(db::Record& record, QWidget* container, int tag, bool older)
{
    for (QWidget* w : taggedControls(container, tag)) {
        const QString name = w->objectName();
        switch (ui::kindOf(w)) {
        case ControlKind::Edit: {
            // A cleared edit clears its column in both forms: leaving the old value in place
            // would report a save that did not happen.
            const QString t = plainText(w).trimmed();
            if (!t.isEmpty())
                record.setValue(name, t);
            else
                record.setNull(name);
            break;
        }
        // Stored as typed, with line breaks and outer blanks; the single-line cases trim.
        case ControlKind::Memo:
        case ControlKind::RichEdit:
            record.setValue(name, plainText(w));
            break;
        case ControlKind::CheckBox:
            if (!older)
                if (auto* c = qobject_cast<QCheckBox*>(w))
                    record.setValue(name, c->isChecked() ? 1 : 0);
            break;
        case ControlKind::ComboBox:
            record.setValue(name, plainText(w).trimmed());
            break;
        case ControlKind::DatePicker:
            if (auto* d = qobject_cast<ui::DatePicker*>(w)) {
                // An unticked picker means "no date" and stores NULL, whatever date it still
                // displays.
                if (d->isChecked())
                    record.setValue(name, d->dateTime());
                else
                    record.setNull(name);
            }
            break;
        case ControlKind::CodeEdit:
            if (TBtnEditBase* e = codeEdit(w)) {
                const QString hint = ui::hint(w).trimmed();
                const bool isA = qobject_cast<TBtnEditA*>(w) != nullptr;
                // The two forms use the columns the opposite way round. For an edit named Cust
                // with the hint CustNo, the older form puts the code in Cust and the shown text in
                // CustNo; the newer one puts the shown text in Cust and the code in CustNo.
                if (older) {
                    record.setValue(name, e->CodeText.trimmed());
                    if (isA && !hint.isEmpty() && parentCtl3D(w))
                        record.setValue(hint, e->text().trimmed());
                } else {
                    record.setValue(name, e->text().trimmed());
                    if (!hint.isEmpty() && (isA || !isListHint(hint)))
                        record.setValue(hint, e->CodeText.trimmed());
                }
            }
            break;
        case ControlKind::TimeEdit:
        case ControlKind::ButtonEdit:
            record.setValue(name, plainText(w).trimmed());
            break;
        case ControlKind::CurrencyEdit:
            if (!older)
                if (auto* c = qobject_cast<ui::CurrencyEdit*>(w)) {
                    // Text that yields no number stops the whole save with the operator's message
                    // instead of storing a wrong amount.
                    const std::optional<double> v = c->number();
                    if (!v)
                        throw db::DbError(ui::notANumberMessage(c->text()));
                    record.setValue(name, *v);
                }
            break;
        default:
            break;
        }
    }
}

// MatchFixedString ignores case, so the value "abc" selects an item "ABC", and the next save
// writes the item's spelling. With no match the index becomes -1, which drops the selection left
// by the previous record.
void loadCombo(QComboBox* combo, const QString& value)
{
    ui::unlimitLength(combo->lineEdit());
    const int i = combo->count() == 0 ? -1 : combo->findText(value, Qt::MatchFixedString);
    combo->setCurrentIndex(i);
    // A drop-down combo holds free text: a value outside its list is shown as typed, so the
    // next save writes it back instead of an empty text.
    if (i < 0 && combo->isEditable())
        combo->setEditText(value);
}

// The counterpart of saveControls: the same tag, names and flag must be used for both. An empty
// record returns at once and the controls keep what they show.
void loadControls(const db::Query& record, QWidget* container, int tag, bool older)
{
    if (record.isEmpty())
        return;
    for (QWidget* w : taggedControls(container, tag)) {
        const QString name = w->objectName();
        switch (ui::kindOf(w)) {
        case ControlKind::Edit:
            // An empty column empties the edit in both forms, or the next save would write
            // the text of the record shown before.
            setPlainText(w, trimmedValue(record, name));
            break;
        case ControlKind::RichEdit: {
            const QString v = trimmedValue(record, name);
            if (!v.isEmpty())
                setPlainText(w, v);
            break;
        }
        case ControlKind::Memo:
        case ControlKind::ButtonEdit:
            setPlainText(w, trimmedValue(record, name));
            break;
        case ControlKind::CurrencyEdit:
            setPlainText(w, shownText(record.field(name)));
            break;
        case ControlKind::ComboBox:
            if (auto* c = qobject_cast<QComboBox*>(w))
                loadCombo(c, trimmedValue(record, name));
            break;
        case ControlKind::CodeEdit:
            if (TBtnEditBase* e = codeEdit(w)) {
                const QString hint = ui::hint(w).trimmed();
                const bool isA = qobject_cast<TBtnEditA*>(w) != nullptr;
                // Mirrors the column swap in saveControls. The older load takes the shown text
                // from the hint column for either kind of code edit, although the older save
                // writes that column only for a TBtnEditA.
                if (older) {
                    e->CodeText = trimmedValue(record, name);
                    if (!hint.isEmpty())
                        e->setText(trimmedValue(record, hint));
                } else {
                    e->setText(trimmedValue(record, name));
                    if (!hint.isEmpty() && (isA || !isListHint(hint)))
                        e->CodeText = trimmedValue(record, hint);
                }
            }
            break;
        case ControlKind::DatePicker:
            if (auto* d = qobject_cast<ui::DatePicker*>(w)) {
                const db::Field f = record.field(name);
                if (!shownText(f).trimmed().isEmpty()) {
                    d->setDateTime(f.asDateTime());
                    // Setting a value ticks the picker, as the native control does; otherwise
                    // the next save would write NULL over the date just loaded.
                    if (d->showCheckbox())
                        d->setChecked(true);
                } else {
                    // Unticking is what makes the next save write NULL again for an empty column.
                    d->setChecked(false);
                }
            }
            break;
        case ControlKind::DateEdit:
            if (auto* d = qobject_cast<ui::DateEdit*>(w)) {
                const db::Field f = record.field(name);
                if (!f.isNull())
                    d->setDateText(shownText(f));
            }
            break;
        case ControlKind::TimeEdit:
            if (auto* t = qobject_cast<QTimeEdit*>(w)) {
                const QString v = shownText(record.field(name)).trimmed();
                if (!v.isEmpty()) {
                    const QTime time = readTime(v);
                    if (time.isValid())
                        t->setTime(time);
                }
            }
            break;
        case ControlKind::CheckBox:
            if (auto* c = qobject_cast<QCheckBox*>(w)) {
                const db::Field f = record.field(name);
                // NULL is tested first and shows as unticked.
                c->setChecked(!f.isNull() && f.asBool());
            }
            break;
        default:
            break;
        }
    }
}

}  // namespace

// The newer form: shown text under the control's name, code under its hint. Load such a screen
// with LoadRecordToControlsEx; the older pair would exchange the two.
void SaveControlsToRecordEx(db::Record& record, const QString&, QWidget* container, int tag)
{
    saveControls(record, container, tag, false);
}

void LoadRecordToControlsEx(const db::Query& record, QWidget* container, int tag)
{
    loadControls(record, container, tag, false);
}

// The older form, to be paired with LoadRecordToControls: code under the control's name, shown
// text under its hint.
void SaveControlsToRecord(db::Record& record, const QString&, QWidget* container, int tag)
{
    saveControls(record, container, tag, true);
}

void LoadRecordToControls(const db::Query& record, QWidget* container, int tag)
{
    loadControls(record, container, tag, true);
}

// ---------------------------------------------------------------- working copy

namespace {

// Rebuilds the target's columns from the source without copying rows. Existing definitions are
// cleared first, and createDataSet comes last because it works from the finished list.
void defineLike(const db::RowSet& source, db::DataSet& target, bool withExtras)
{
    target.clearFields();
    for (int i = 0; i < source.fieldCount(); ++i) {
        db::FieldDef def = source.field(i);
        def.name = def.name.trimmed();
        // A text column reported with size 0 still gets room for one character.
        if (def.type == db::FieldType::Text && def.size == 0)
            def.size = 1;
        target.addField(def);
    }
    // The extra columns must follow the copied ones: extrasTail starts looking for them at the
    // source's field count.
    if (withExtras) {
        target.addField({QStringLiteral("Sflag"), db::FieldType::Text, 1});
        target.addField({QStringLiteral("Sindex"), db::FieldType::Integer, 0});
        target.addField({QStringLiteral("Ssel"), db::FieldType::Boolean, 0});
        target.addField({QStringLiteral("SDefNote"), db::FieldType::Text, 20});
    }
    target.createDataSet();
}

// None stands for a field behind the copied columns that has no known name; it is filled with
// NULL.
enum class Extra { None, Sflag, Sindex, Ssel, SDefNote };

// The values of the target's fields after the copied ones, found by name so that a target
// whose extra fields are ordered otherwise still gets each value in its own field.
db::DataSet::Tail extrasTail(int copied, const db::DataSet& target)
{
    // Names are resolved once here, so that filling a row only walks this list and compares no
    // text.
    std::vector<Extra> extras;
    for (int c = copied; c < target.fieldCount(); ++c) {
        const QString& n = target.fieldDef(c).name;
        auto is = [&n](const char* s) { return n.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };
        extras.push_back(is("Sflag") ? Extra::Sflag
                         : is("Sindex") ? Extra::Sindex
                         : is("Ssel") ? Extra::Ssel
                         : is("SDefNote") ? Extra::SDefNote
                                          : Extra::None);
    }
    // The list is moved into the returned function, which runs after this one has ended. The
    // writer is given values without field names, so each entry must put exactly one, NULL
    // included, or later values would land in the wrong field.
    return [extras = std::move(extras)](db::DataSet::TailWriter& w, int n) {
        for (Extra e : extras) {
            switch (e) {
            case Extra::Sflag:
                w.putText("1", 1);
                break;
            case Extra::Sindex:
                w.putInt(n + 1);
                break;
            case Extra::Ssel:
                w.putBool(false);
                break;
            case Extra::SDefNote:
                w.putText("", 0);
                break;
            case Extra::None:
                w.putNull();
                break;
            }
        }
    };
}

// Appends to what the target already holds. The target's first columns have to match the source's,
// and its filter stays off afterwards. A null list of row numbers means all rows.
void copyRows(const db::RowSet& source, const std::vector<int>* only, db::DataSet& target, bool withExtras)
{
    db::DataSet::DisplaySuspender quiet(target);
    target.setFiltered(false);
    target.appendRows(source, withExtras ? extrasTail(source.fieldCount(), target) : db::DataSet::Tail(), only);
    target.first();
}

// An empty source leaves the target untouched, its filter and position included. Otherwise the
// source moves to its first row.
void copyQuery(db::Query& source, db::DataSet& target, bool withExtras)
{
    if (source.isEmpty())
        return;
    source.first();
    copyRows(source.rows(), nullptr, target, withExtras);
}

// Copies the rows listed by visibleRows(), not everything the source holds.
void copyDataSet(db::DataSet& source, db::DataSet& target, bool withExtras)
{
    if (source.isEmpty())
        return;
    db::DataSet::DisplaySuspender quiet(source);
    source.first();
    if (&source == &target) {
        // Appending to the set being read: copy what is to be read first.
        const db::RowSet rows = source.rows();
        // The list is copied along with the rows, because copyRows switches off the filter of this
        // same set and appends to it while reading.
        const std::vector<int> visible = source.visibleRows();
        copyRows(rows, &visible, target, withExtras);
        return;
    }
    copyRows(source.rows(), &source.visibleRows(), target, withExtras);
}

}  // namespace

// Call this before CopyDataSetToCds: it defines the source's columns plus Sflag, Sindex, Ssel and
// SDefNote, which the copy then fills.
void CreateCdsLike(const db::Query& source, db::DataSet& target)
{
    defineLike(source.rows(), target, true);
}

void CreateCdsLike(const db::DataSet& source, db::DataSet& target)
{
    defineLike(source.rows(), target, true);
}

void CopyDataSetToCds(db::Query& source, db::DataSet& target)
{
    copyQuery(source, target, true);
}

// Appended rows start with Sflag "1", Ssel false and an empty SDefNote, whatever the source rows
// carried in their own columns.
void CopyDataSetToCds(db::DataSet& source, db::DataSet& target)
{
    copyDataSet(source, target, true);
}

// Defines the source's columns alone. Use it with CopyQueryToCdsPlain, which writes no extra
// values.
void CreateCdsLikePlain(const db::Query& source, db::DataSet& target)
{
    defineLike(source.rows(), target, false);
}

void CreateCdsLikePlain(const db::DataSet& source, db::DataSet& target)
{
    defineLike(source.rows(), target, false);
}

void CopyQueryToCdsPlain(db::Query& source, db::DataSet& target)
{
    copyQuery(source, target, false);
}

void CopyQueryToCdsPlain(db::DataSet& source, db::DataSet& target)
{
    copyDataSet(source, target, false);
}

// ---------------------------------------------------------------- search panels

namespace {

// Conditions are built to begin with exactly "and ", which finishWhere relies on. Only the value
// is quoted; the column goes in as it stands, and the callers take it from object names and hints,
// not from typed text.
void addEquals(QString& where, const QString& column, const QString& value)
{
    where += QStringLiteral("and ") + column + QLatin1Char('=') + db::quoted(value);
}

enum class Match { Contains, Prefix };

// The operator's text matches itself only: a typed % or _ is no wildcard. The escape clause
// is added only where the text needed escaping, so ordinary filters read as they always did.
void addLike(QString& where, const QString& column, const QString& text, Match match)
{
    const QString literal = db::likeLiteral(text);
    // For the literal AB, Contains gives %AB% and Prefix gives AB%.
    const QString pattern = (match == Match::Contains ? QStringLiteral("%") : QString()) + literal + QLatin1Char('%');
    where += QStringLiteral("and ") + column + QStringLiteral(" like ") + db::quoted(pattern);
    if (literal != text)
        where += db::likeEscape();
}

// Every word must occur, in any order.
void addWords(QString& where, const QString& column, const QString& text)
{
    // "red 40" becomes two conditions, one for red and one for 40; repeated blanks produce no
    // empty word.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        addLike(where, column, word, Match::Contains);
}

// A tag that equals neither value adds no condition. When both values are the same, the exact
// comparison wins.
void addEdit(QString& where, const QString& column, const QString& text, int tag, int exactTag, int containsTag)
{
    if (tag == exactTag)
        addEquals(where, column, text);
    else if (tag == containsTag)
        addWords(where, column, text);
}

void finishWhere(QString& where)
{
    // Cuts the four characters "and " of the first condition. A builder that started its condition
    // differently would lose part of its column name here.
    if (!where.trimmed().isEmpty())
        where = where.mid(4).trimmed();
}

}  // namespace

// Builds the condition text without the word "where" and replaces whereText with it. Filled
// controls are joined by "and"; a null panel or one with nothing filled in gives empty text, so
// the caller has to cope with having no condition.
void BuildPanelWhere(QWidget* panel, int exactTag, int containsTag, QString& whereText)
{
    // A fixed tag besides the two the caller chooses. The caller's tags are tested first, so
    // passing 99 as one of them hides the prefix search.
    constexpr int kPrefixTag = 99;
    QString where;
    for (QWidget* w : panel ? ui::directControls(panel) : QList<QWidget*>()) {
        const QString name = w->objectName();
        const int tag = ui::tag(w);
        switch (ui::kindOf(w)) {
        case ControlKind::Edit: {
            const QString text = plainText(w).trimmed();
            if (!text.isEmpty())
                addEdit(where, name, text, tag, exactTag, containsTag);
            break;
        }
        // Unlike an edit, a combo's text is searched as one phrase: "red 40" must occur exactly
        // so, blank included.
        case ControlKind::ComboBox: {
            const QString text = plainText(w).trimmed();
            if (text.isEmpty())
                break;
            if (tag == exactTag)
                addEquals(where, name, text);
            else if (tag == containsTag)
                addLike(where, name, text, Match::Contains);
            break;
        }
        case ControlKind::CodeEdit:
            if (TBtnEditBase* e = codeEdit(w)) {
                const bool isA = qobject_cast<TBtnEditA*>(w) != nullptr;
                const QString code = e->CodeText.trimmed();
                const QString text = e->text().trimmed();
                // What counts as filled differs: a TBtnEditA is judged by its shown text, the
                // other code edits by their code.
                if ((isA ? text : code).isEmpty())
                    break;
                // The exact and prefix searches compare the code, the contains search compares the
                // shown text. An edit named Cust is searched by text in the column CustName, and
                // with the prefix tag the code 01 also finds 0102.
                if (tag == exactTag)
                    addEquals(where, name, code);
                else if (tag == containsTag)
                    addLike(where, name + QStringLiteral("Name"), text, Match::Contains);
                else if (tag == kPrefixTag && isA)
                    addLike(where, name, code, Match::Prefix);
            }
            break;
        default:
            break;
        }
    }
    finishWhere(where);
    whereText = where;
}

// Works like BuildPanelWhere but reads plain edits only and takes the column from the hint, so
// several edits can filter the same column under different object names.
void BuildPanelWhereByHint(QWidget* panel, int exactTag, int containsTag, QString& whereText)
{
    QString where;
    for (QWidget* w : panel ? ui::directControls(panel) : QList<QWidget*>()) {
        if (ui::kindOf(w) != ControlKind::Edit)
            continue;
        const QString column = ui::hint(w).trimmed();
        const QString text = plainText(w).trimmed();
        // An edit that names no column has nothing to filter.
        if (!column.isEmpty() && !text.isEmpty())
            addEdit(where, column, text, ui::tag(w), exactTag, containsTag);
    }
    finishWhere(where);
    whereText = where;
}

// The filter is switched off while its text changes and on again afterwards. Blank text only
// switches it off; the earlier filter text is not replaced.
void SetQueryFilter(db::DataSet& dataSet, const QString& filterText)
{
    db::DataSet::DisplaySuspender quiet(dataSet);
    if (!filterText.trimmed().isEmpty()) {
        dataSet.setFiltered(false);
        dataSet.setFilter(filterText);
        dataSet.setFiltered(true);
    } else {
        dataSet.setFiltered(false);
    }
}

void SetAllSelected(db::DataSet& rows, bool value)
{
    if (rows.isEmpty())
        return;
    db::DataSet::DisplaySuspender quiet(rows);
    // Fetched once before the loop and used for each row in turn, as it follows the set's current
    // row.
    const db::DataField sel = rows.field(QStringLiteral("SSel"));
    for (rows.first(); !rows.eof(); rows.next()) {
        // Rows that already have the wanted mark are skipped, so they go through no edit and post.
        if (sel.asBool() != value) {
            rows.edit();
            sel.setValue(value);
            rows.post();
        }
    }
}

// ---------------------------------------------------------------- numbers and clock

namespace {

// Closes the old result and drops its parameters before the new text is set. Parameters therefore
// have to be set after this call, as FillComboFromSql does.
void replaceSql(db::Query& query, const QString& sql)
{
    query.close();
    query.clearParams();
    query.setSql(sql);
}

}  // namespace

// True comes only with a non-empty number. On false the number is empty and the operator has
// already seen a message, so callers need not show another.
bool GetNextNumber(db::Query& query, QString& number, const QString& prefix, const QString& tableName,
                   int length, int flag)
{
    try {
        replaceSql(query, QStringLiteral("exec Get_SY_MaxBH %1,%2,%3,%4")
                              .arg(db::quoted(prefix.trimmed()), db::quoted(tableName.trimmed()))
                              .arg(length)
                              .arg(flag));
        query.open();
        if (!query.isEmpty()) {
            number = query.field(QStringLiteral("MaxBH")).trimmed();
            if (!number.isEmpty())
                return true;
        }
    } catch (const std::exception& e) {
        // Reported below like a missing number (or as the lost connection it was); the
        // caller rolls back.
        number.clear();
        // Called with empty fallback text: a non-empty answer is a message of its own and is shown
        // instead of the general one below.
        const QString lost = ui::failureText(e, QString());
        if (!lost.isEmpty()) {
            ui::showInfo(lost);
            return false;
        }
    }
    number.clear();
    ui::showInfo(QStringLiteral("无法生成流水号(") + prefix + QLatin1Char(')'));
    return false;
}

// Draws several runs of numbers at once, all or nothing: on failure the list is emptied and
// failed, when given, holds the index of the request. Counts of 2 and 3 give five numbers, the
// first two for request 0.
bool GetNextNumbers(db::Query& query, const QList<NumberRequest>& requests, QStringList& numbers, int* failed)
{
    numbers.clear();
    // shown tells that the operator has already had a message; without it the general one is shown
    // with the prefix of the failed request.
    const auto fail = [&](int request, bool shown) {
        numbers.clear();
        if (failed)
            *failed = request;
        if (!shown)
            ui::showInfo(QStringLiteral("无法生成流水号(") + requests.value(request).prefix + QLatin1Char(')'));
        return false;
    };
    // Here each number is a call of its own through GetNextNumber, which reports its own failures.
    // The other way asks for all numbers in one statement.
    if (query.connection().driver().passesSqlThrough()) {
        for (int r = 0; r < requests.size(); ++r)
            for (int i = 0; i < requests[r].count; ++i) {
                QString number;
                if (!GetNextNumber(query, number, requests[r].prefix, requests[r].tableName, requests[r].length,
                                   requests[r].flag))
                    return fail(r, true);
                numbers << number;
            }
        return true;
    }
    // Without requests the statement below would be sent with no arguments.
    if (requests.isEmpty())
        return true;
    QStringList args;
    for (const NumberRequest& r : requests)
        args << db::quoted(r.prefix.trimmed()) << QString::number(r.length) << QString::number(r.flag)
             << QString::number(r.count);
    QStringList got;
    try {
        replaceSql(query, QStringLiteral("exec Get_SY_MaxBHs ") + args.join(u','));
        query.open();
        for (query.first(); !query.eof(); query.next())
            got << query.field(QStringLiteral("MaxBH")).trimmed();
    } catch (const std::exception& e) {
        const QString lost = ui::failureText(e, QString());
        if (!lost.isEmpty()) {
            ui::showInfo(lost);
            // The batch failed as a whole, so the first request stands for it.
            return fail(0, true);
        }
        // Rows read before the error are dropped; the loop below then fails at the first request
        // that wants a number.
        got.clear();
    }
    // The rows come in the order asked; the first request left short failed.
    for (int r = 0; r < requests.size(); ++r)
        for (int i = 0; i < requests[r].count; ++i) {
            // The count of accepted numbers is also the index of the next row, and value() gives
            // empty text past the end. With counts 2 and 3 but four rows, index 4 is empty and
            // request 1 fails. The prefix test catches rows that belong to another request.
            const QString number = got.value(numbers.size());
            if (number.isEmpty() || !number.startsWith(requests[r].prefix.trimmed(), Qt::CaseInsensitive))
                return fail(r, false);
            numbers << number;
        }
    return true;
}

// Only builds the statement; nothing is run. The arguments are inserted as SQL expressions, so
// literals must arrive quoted. The day key takes digits from fixed places in the clock's text:
// 2024-03-05 gives 240305. A new prefix and day starts at count; an existing row is raised by it,
// so 7 with a count of 3 becomes 10.
QString ChainedNumberDraw(const QString& prefix, const QString& count, const QString& source)
{
    return QStringLiteral("insert into SY_MaxBH (Prefix, BHDate, MaxNo) select %1, substring(clk.t, 3, 2) ||"
                          " substring(clk.t, 6, 2) || substring(clk.t, 9, 2), %2 from (select getDate() as t) clk%3"
                          " where 1 = 1 on conflict (Prefix, BHDate) do update set MaxNo = SY_MaxBH.MaxNo + excluded.MaxNo")
        .arg(prefix, count, source.isEmpty() ? QString() : QStringLiteral(", ") + source);
}

// Builds an SQL expression that joins prefix, day and zero-padded number. lpad cuts text longer
// than its width, so greatest widens it when needed: with width 4, 37 becomes 0037 and 12345 stays
// 12345.
QString ChainedNumberKey(const QString& prefix, const QString& day, const QString& number, int width)
{
    return QStringLiteral("cast(%1 as varchar(20)) || %2 || lpad(cast(%3 as varchar(20)), greatest(%4,"
                          " length(cast(%3 as varchar(20)))), '0')")
        .arg(prefix, day, number)
        .arg(width);
}

namespace {

// The server's clock, or nullopt after the message.
std::optional<QDateTime> readServerClock(db::Query& query)
{
    // The default message, also shown when the query succeeds but yields no valid date; an
    // exception may replace it.
    QString failure = QStringLiteral("获取当前日期发生错误!");
    try {
        replaceSql(query, QStringLiteral("select getDate()as dt"));
        query.open();
        const QDateTime dt = query.field(QStringLiteral("dt")).asDateTime();
        // Closes the result and leaves the caller's query without a statement once the time has
        // been read.
        replaceSql(query, QString());
        if (dt.isValid())
            return dt;
    } catch (const std::exception& e) {
        query.close();
        failure = ui::failureText(e, failure);
    }
    ui::showMessage(failure, ui::kTitleInfo);
    return std::nullopt;
}

}  // namespace

// Failure is reported to the operator and then returned as kZeroDate, so callers must test for
// that value before using the date.
QDate GetServerDate(db::Query& query)
{
    const std::optional<QDateTime> dt = readServerClock(query);
    return dt ? dt->date() : kZeroDate;
}

// Failure gives kZeroDate at midnight, again after the message.
QDateTime GetServerDateTime(db::Query& query)
{
    const std::optional<QDateTime> dt = readServerClock(query);
    return dt ? *dt : QDateTime(kZeroDate, QTime(0, 0));
}

// ---------------------------------------------------------------- combo boxes

namespace {

QStringList trimmedColumn(db::Query& query, const QString& column)
{
    QStringList out;
    const db::Field f = query.field(column);
    for (query.first(); !query.eof(); query.next())
        out.append(f.trimmed());
    return out;
}

// Items ending in an empty one, nothing selected.
void fillWithEmptyLast(QComboBox* combo, const QStringList& items)
{
    combo->clear();
    combo->addItems(items);
    combo->addItem(QString());
    // Adding items to an empty combo makes Qt select the first one, so the selection has to be
    // cleared last.
    combo->setCurrentIndex(-1);
}

// The statement must name its result column Code. An empty result still refills the combo, leaving
// just the empty item.
void fillDistinct(db::Query& query, QComboBox* combo, const QString& sql)
{
    replaceSql(query, sql);
    query.open();
    fillWithEmptyLast(combo, trimmedColumn(query, QStringLiteral("Code")));
}

}  // namespace

// The statement must return a column called Name. With selectFirst the first item is chosen and no
// empty item is added; otherwise the list ends in an empty one and nothing is selected.
void FillComboFromSql(db::Query& query, QComboBox* combo, bool selectFirst, const QString& sqlText,
                      const db::Params& params)
{
    replaceSql(query, sqlText);
    for (const auto& [name, value] : params)
        query.setParam(name, value);
    query.open();
    // Returns before anything is cleared, so without rows the combo keeps its items and selection.
    if (query.isEmpty())
        return;
    const QStringList items = trimmedColumn(query, QStringLiteral("Name"));
    if (!selectFirst) {
        fillWithEmptyLast(combo, items);
        return;
    }
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void FillAnPaiCodeCombo(const QString& subId, QComboBox* combo, db::Query& query)
{
    fillDistinct(query, combo,
                 QStringLiteral("select distinct AOrdDefStr1 as Code from JYOrder_Sub_AnPai where Subid=")
                     + db::quoted(subId.trimmed()));
}

void FillOrderColorCombo(const QString& mainId, QComboBox* combo, db::Query& query)
{
    fillDistinct(query, combo,
                 QStringLiteral("select distinct PRTColor as Code from JYOrder_Sub where Mainid=")
                     + db::quoted(mainId.trimmed()));
}

// Counts characters below 0x80 as one and others as two, as in a double-byte code page: "附件A"
// gives 5. A character stored as a surrogate pair counts four.
int AnsiTextLength(const QString& text)
{
    int n = 0;
    for (const QChar c : text)
        n += c.unicode() < 0x80 ? 1 : 2;
    return n;
}

// Returns the trimmed text only when it is longer than minLength, otherwise empty text. With 2,
// "ab" and a single Chinese character are refused, while "abc" and two Chinese characters pass.
QString SearchText(const QString& text, int minLength)
{
    const QString t = text.trimmed();
    return AnsiTextLength(t) > minLength ? t : QString();
}

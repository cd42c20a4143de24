/*
 * Keeps an INI file in memory as an ordered list of sections, each with an ordered list of key and
 * value pairs. The constructor reads and decodes the file once; reads and writes then work on that
 * list, and changes reach the disk only through save(). Section and key names match without regard
 * to case. Comments and unparsable lines are not kept, so saving drops them.
 */
#include "platform/ui/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace ui {

namespace {
bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
}  // namespace

IniFile::IniFile(const QString& path) : path_(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    existed_ = true;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Bytes that are not valid UTF-8 are decoded again as GBK if Qt offers that codec. save()
    // writes UTF-8 in either case.
    if (utf8.hasError()) {
        QStringDecoder gbk("GBK");
        if (gbk.isValid())
            text = gbk(bytes);
    }
    parse(text);
}

void IniFile::parse(const QString& text)
{
    Section* cur = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A section header that appears twice continues the first section, so lookups see the
            // entries of both.
            cur = findSection(name);
            if (!cur) {
                sections_.append({name, {}});
                cur = &sections_.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Drops entries before the first header, lines without '=' and lines that start with it.
        if (!cur || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Only the key is trimmed on both sides: "Port = 80" gives key "Port" and value " 80",
        // with the leading space.
        const QString value = line.mid(eq + 1);
        bool replaced = false;
        for (auto& kv : cur->values)
            if (same(kv.first, key)) {
                // For a repeated key the last value wins, but the entry keeps its first position
                // and spelling.
                kv.second = value;
                replaced = true;
            }
        if (!replaced)
            cur->values.append({key, value});
    }
}

// Tells whether the file could be opened at construction; a later save() does not change the
// answer.
bool IniFile::exists() const
{
    return existed_;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    for (Section& s : sections_)
        if (same(s.name, name))
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : sections_)
        if (same(s.name, name))
            return &s;
    return nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    if (const Section* s = findSection(section))
        for (const auto& kv : s->values)
            if (same(kv.first, key))
                return true;
    return false;
}

// The default applies only to a missing section or key; an entry such as "Key=" returns its empty
// value.
QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    if (const Section* s = findSection(section))
        for (const auto& kv : s->values)
            if (same(kv.first, key))
                return kv.second;
    return def;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Section* s = findSection(section);
    if (!s) {
        sections_.append({section, {}});
        s = &sections_.last();
    }
    // Line breaks would split the entry into lines of their own.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (auto& kv : s->values)
        if (same(kv.first, key)) {
            kv.second = v;
            return;
        }
    s->values.append({key, v});
}

void IniFile::eraseSection(const QString& section)
{
    sections_.removeIf([&](const Section& s) { return same(s.name, section); });
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section& s : sections_)
        out.append(s.name);
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = findSection(section))
        for (const auto& kv : s->values)
            out.append(kv.first);
    return out;
}

bool IniFile::save() const
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QString text;
    for (const Section& s : sections_) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const auto& kv : s.values)
            text += kv.first + QLatin1Char('=') + kv.second + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    // QSaveFile writes to a temporary file and commit() puts it in place, so a failed write leaves
    // the old file intact and returns false.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return f.commit();
}

}  // namespace ui

#pragma once
// A small INI reader/writer that keeps Chinese section and key names readable: files are
// written as UTF-8; files from older installations in the Chinese code page are read too.
// Section and key names compare without case; order of sections and keys is kept.
#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }
    bool exists() const;  // whether the file was there when read

    bool hasKey(const QString& section, const QString& key) const;
    // A key that exists with an empty value reads as empty; a missing key as def.
    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    void eraseSection(const QString& section);
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Writes the file (creating its folder); false when it cannot be written.
    bool save() const;

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> values;
    };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    void parse(const QString& text);

    QString path_;
    bool existed_ = false;
    QList<Section> sections_;
};

}  // namespace ui

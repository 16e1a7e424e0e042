#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Reads an INI file the way the Windows profile functions do: section and key
// names are case-insensitive, the first occurrence wins, values are trimmed and
// lose one pair of surrounding quotes, lines starting with ";" are comments.
// Encodings: UTF-8 with or without BOM, UTF-16 with BOM, else Windows-1252.
// (QSettings splits values at commas and interprets quotes and backslashes.)
class IniFile {
public:
    IniFile() = default;
    // With sections named, only those are kept (and warned about): a reader
    // that needs two sections passes over the rest of a large file without
    // building them.
    explicit IniFile(const QString& path, const QStringList& onlySections = {});

    bool load(const QString& path, const QStringList& onlySections = {});
    void parse(const QByteArray& content, const QStringList& onlySections = {});
    bool isLoaded() const { return m_loaded; }
    QString path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    bool hasKey(const QString& section, const QString& key) const;
    bool hasSection(const QString& section) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    static QString decodeText(const QByteArray& content);
    // Lines the reader took in a way the writer may not have meant: a section
    // head without "]" and a section that appears again (only its first
    // occurrence is read). One text per line: "Zeile N: ..."; after the first
    // fifty, one line says that more follow.
    QStringList warnings() const { return m_warnings; }

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> values;  // in file order, duplicates kept
        // Case-folded key -> index of its first occurrence in values.
        QHash<QString, qsizetype> firstValue;
    };
    const Section* findSection(const QString& name) const;
    // A section head's line: the section it starts, or nullptr when it is not read.
    Section* startSection(QStringView line, int lineNumber, const QStringList& onlySections);
    void addValue(Section& section, QStringView line, qsizetype eq);
    static constexpr qsizetype MaxWarnings = 50;
    void warn(int lineNumber, const QString& text);
    const QString* findValue(const QString& section, const QString& key) const;

    QString m_path;
    bool m_loaded = false;
    QList<Section> m_sections;
    // Case-folded name -> index of its first occurrence in m_sections.
    QHash<QString, qsizetype> m_firstSection;
    QStringList m_warnings;
};

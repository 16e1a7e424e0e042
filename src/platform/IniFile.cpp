/*
 * Reads INI text into sections kept in file order, each holding its key/value pairs in file order.
 * Hash maps from case-folded names to the index of the first occurrence make lookups ignore case
 * and hide later duplicates. load() opens the file and passes its bytes to parse(), which decodes
 * them and walks the lines once. startSection() and addValue() fill the containers, and warn()
 * collects a capped list of warnings. Every read method goes through findSection() and
 * findValue().
 */
#include "platform/IniFile.h"

#include "platform/Windows1252.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

IniFile::IniFile(const QString& path, const QStringList& onlySections)
{
    load(path, onlySections);
}

bool IniFile::load(const QString& path, const QStringList& onlySections)
{
    m_path = path;
    m_sections.clear();
    m_firstSection.clear();
    m_warnings.clear();
    QFile file(path);
    // If the file cannot be opened, the object stays empty and every read returns its default.
    m_loaded = file.open(QIODevice::ReadOnly);
    if (m_loaded)
        parse(file.readAll(), onlySections);
    return m_loaded;
}

QString IniFile::decodeText(const QByteArray& content)
{
    // A BOM decides the encoding and is dropped. Without one, text that decodes as UTF-8 with no
    // error is UTF-8, and anything else is Windows-1252.
    if (content.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(content.mid(3));
    if (content.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(content.mid(2));
    if (content.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(content.mid(2));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(content);
    if (!utf8.hasError())
        return text;
    return Windows1252::decode(content);
}

// The lines are looked at in place: only what is kept becomes a string of
// its own, so a file of millions of lines (or of junk) reads in one pass.
void IniFile::parse(const QByteArray& content, const QStringList& onlySections)
{
    m_sections.clear();
    m_firstSection.clear();
    m_warnings.clear();
    const QString text = decodeText(content);
    const QStringView all(text);
    Section* current = nullptr;
    int lineNumber = 0;
    // pos runs up to size inclusive, so a last line without a newline is still read. A trailing
    // newline yields one empty line, which is skipped; the trim also removes the '\r' of CRLF
    // endings.
    for (qsizetype pos = 0; pos <= all.size();) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = all.size();
        const QStringView line = all.sliced(pos, end - pos).trimmed();
        pos = end + 1;
        ++lineNumber;
        if (line.isEmpty() || line.front() == QLatin1Char(';'))
            continue;
        if (line.front() == QLatin1Char('[')) {
            current = startSection(line, lineNumber, onlySections);
            continue;
        }
        // Key lines before the first section head, or inside a skipped section, are dropped.
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Because the line is trimmed, eq > 0 means the key is not empty. Lines starting with '='
        // or lacking one are ignored without a warning.
        if (eq > 0)
            addValue(*current, line, eq);
    }
}

// A file of junk would give a warning a line: the first ones tell enough.
void IniFile::warn(int lineNumber, const QString& text)
{
    // The first 50 calls add their text, the 51st adds the single "more follow" line, and later
    // calls add nothing, so at most 51 lines are kept.
    if (m_warnings.size() < MaxWarnings)
        m_warnings << QStringLiteral("Zeile %1: %2").arg(lineNumber).arg(text);
    else if (m_warnings.size() == MaxWarnings)
        m_warnings << QStringLiteral("Zeile %1: weitere Zeilen dieser Art werden nicht genannt").arg(lineNumber);
}

IniFile::Section* IniFile::startSection(QStringView line, int lineNumber, const QStringList& onlySections)
{
    const qsizetype end = line.indexOf(QLatin1Char(']'));
    // Without ']', the rest of the line is the name; with it, text after ']' is ignored. For
    // example, "[Main] x" gives "Main".
    const QStringView name = (end < 0 ? line.sliced(1) : line.sliced(1, end - 1)).trimmed();
    // Sections not in onlySections return here, before any warning or storage.
    if (!onlySections.isEmpty()
        && std::none_of(onlySections.cbegin(), onlySections.cend(),
                        [name](const QString& wanted) { return name.compare(wanted, Qt::CaseInsensitive) == 0; }))
        return nullptr;
    // The size test skips formatting the text once warn() would add nothing.
    if (end < 0 && m_warnings.size() <= MaxWarnings)
        warn(lineNumber, QStringLiteral("Abschnittskopf ohne \"]\": %1").arg(line));
    // Looked up by hash: a file of many sections stays linear to read.
    const QString folded = name.toString().toCaseFolded();
    if (m_firstSection.contains(folded)) {
        // Its lines are never read.
        if (m_warnings.size() <= MaxWarnings)
            warn(lineNumber, QStringLiteral("Abschnitt [%1] steht doppelt, nur der erste wird gelesen").arg(name));
        return nullptr;
    }
    // The returned pointer is valid only until the next append, which may move the list; parse()
    // replaces it at each new head.
    m_firstSection.insert(folded, m_sections.size());
    m_sections.append(Section{name.toString(), {}, {}});
    return &m_sections.last();
}

void IniFile::addValue(Section& section, QStringView line, qsizetype eq)
{
    QStringView value = line.sliced(eq + 1).trimmed();
    // One pair of quotes is removed only when both ends match, so 'a" stays as written.
    if (value.size() >= 2 && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                              || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
        value = value.sliced(1, value.size() - 2);
    const QString key = line.first(eq).trimmed().toString();
    // Looked up by hash as the sections are: a section of many keys stays
    // linear to read. The first occurrence of a key wins.
    const QString folded = key.toCaseFolded();
    // Every pair is appended, so keys() lists duplicates too, but only the first index is hashed,
    // and that is the one findValue() returns.
    if (!section.firstValue.contains(folded))
        section.firstValue.insert(folded, section.values.size());
    section.values.append({key, value.toString()});
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    const auto first = m_firstSection.constFind(name.toCaseFolded());
    return first == m_firstSection.cend() ? nullptr : &m_sections.at(*first);
}

const QString* IniFile::findValue(const QString& section, const QString& key) const
{
    // A section may appear twice; Windows reads the first one only.
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    const auto first = s->firstValue.constFind(key.toCaseFolded());
    return first == s->firstValue.cend() ? nullptr : &s->values.at(*first).second;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString* value = findValue(section, key);
    return value ? *value : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const QString* value = findValue(section, key);
    if (!value)
        return defaultValue;
    bool ok = false;
    const QString v = value->trimmed();
    // A 0x or 0X prefix reads hexadecimal, so "0x1F" gives 31. Text that does not parse gives the
    // default.
    const int number = v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? v.mid(2).toInt(&ok, 16) : v.toInt(&ok);
    return ok ? number : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Any integer other than 0 is true. Text such as "true" falls back to the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return findValue(section, key) != nullptr;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) != nullptr;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& s : m_sections)
        names.append(s.name);
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    if (const Section* s = findSection(section))
        for (const auto& pair : s->values)
            names.append(pair.first);
    return names;
}

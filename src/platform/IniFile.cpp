#include "platform/IniFile.h"

#include "platform/Windows1252.h"

#include <QFile>
#include <QStringDecoder>

IniFile::IniFile(const QString& path)
{
    load(path);
}

bool IniFile::load(const QString& path)
{
    m_path = path;
    m_sections.clear();
    m_firstSection.clear();
    m_warnings.clear();
    QFile file(path);
    m_loaded = file.open(QIODevice::ReadOnly);
    if (m_loaded)
        parse(file.readAll());
    return m_loaded;
}

QString IniFile::decodeText(const QByteArray& content)
{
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

void IniFile::parse(const QByteArray& content)
{
    m_sections.clear();
    m_firstSection.clear();
    m_warnings.clear();
    const QString text = decodeText(content);
    Section* current = nullptr;
    int lineNumber = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        ++lineNumber;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int end = line.indexOf(QLatin1Char(']'));
            const QString name = line.mid(1, end < 0 ? -1 : end - 1).trimmed();
            if (end < 0)
                m_warnings << QStringLiteral("Zeile %1: Abschnittskopf ohne \"]\": %2").arg(lineNumber).arg(line);
            // Looked up by hash: a file of many sections stays linear to read.
            const auto first = m_firstSection.constFind(name.toCaseFolded());
            if (first != m_firstSection.cend())
                m_warnings << QStringLiteral("Zeile %1: Abschnitt [%2] steht doppelt, nur der erste wird gelesen")
                                  .arg(lineNumber)
                                  .arg(name);
            else
                m_firstSection.insert(name.toCaseFolded(), m_sections.size());
            m_sections.append(Section{name, {}, {}});
            current = &m_sections.last();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || !current)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && ((value.startsWith('"') && value.endsWith('"'))
                                  || (value.startsWith('\'') && value.endsWith('\''))))
            value = value.mid(1, value.size() - 2);
        const QString key = line.left(eq).trimmed();
        // Looked up by hash as the sections are: a section of many keys stays
        // linear to read. The first occurrence of a key wins.
        const QString folded = key.toCaseFolded();
        if (!current->firstValue.contains(folded))
            current->firstValue.insert(folded, current->values.size());
        current->values.append({key, value});
    }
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
    const int number = v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? v.mid(2).toInt(&ok, 16) : v.toInt(&ok);
    return ok ? number : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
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

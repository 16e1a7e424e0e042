#include "platform/RtfPlainText.h"

#include "platform/RtfReader.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {
QString plainBlockText(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (c == QChar::LineSeparator)
            plain.append(QLatin1String("\r\n"));
        else if (c == QChar::ObjectReplacementCharacter || c.unicode() == 0x00AD)
            continue;  // pictures and soft hyphens have no plain text
        else
            plain.append(c);
    }
    return plain;
}
}  // namespace

QString RtfPlainText::fromDocument(const QTextDocument* document)
{
    QString plain;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin())
            plain.append(QLatin1String("\r\n"));
        plain.append(plainBlockText(block.text()));
    }
    return plain;
}

QString RtfPlainText::fromStoredText(const QString& value)
{
    QTextDocument document;
    RtfReader::readStoredText(value, &document);
    return fromDocument(&document);
}

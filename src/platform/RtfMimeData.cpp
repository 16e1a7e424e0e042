/*
 * Serves a copied or dragged selection in two formats, RTF and plain text. Each is built from the
 * owned selection document the first time a reader asks for it. It is then cached in mutable
 * members, since retrieveData is const. The RTF comes from RtfWriter; the plain text comes from
 * RtfPlainText with CR LF turned into LF. Any other type falls through to QMimeData's own lookup.
 */
#include "platform/RtfMimeData.h"

#include "platform/RtfPlainText.h"
#include "platform/RtfWriter.h"

#include <QTextDocument>

namespace {
const QString kPlainType = QStringLiteral("text/plain");
}

RtfMimeData::RtfMimeData(std::unique_ptr<QTextDocument> selection)
    : m_selection(std::move(selection))
{
}

RtfMimeData::~RtfMimeData() = default;

QStringList RtfMimeData::formats() const
{
    return {QString::fromLatin1(kRtfType), kPlainType};
}

bool RtfMimeData::hasFormat(const QString& mimeType) const
{
    return formats().contains(mimeType);
}

QVariant RtfMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (mimeType == QLatin1String(kRtfType)) {
        // The flag marks the cache rather than an empty result, so an empty RTF is not written
        // again.
        if (!m_rtfMade) {
            m_rtf = RtfWriter::write(m_selection.get());
            m_rtfMade = true;
        }
        return m_rtf;
    }
    if (mimeType == kPlainType) {
        if (!m_textMade) {
            // Lines end as the clipboards of this system have them.
            m_text = RtfPlainText::fromDocument(m_selection.get()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
            m_textMade = true;
        }
        // A caller asking for bytes gets UTF-8; any other requested type gets the string.
        return type.id() == QMetaType::QByteArray ? QVariant(m_text.toUtf8()) : QVariant(m_text);
    }
    return QMimeData::retrieveData(mimeType, type);
}

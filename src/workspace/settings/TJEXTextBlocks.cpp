#include "workspace/settings/TJEXTextBlocks.h"

#include "platform/RtfPlaceholders.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/Windows1252.h"

#include <QTextDocument>

namespace {

// The block as 7-bit RTF for the caller's editor. RTF text keeps its bytes in
// code page 1252 (as declared by \ansi); a character that page has no byte
// for goes out as a Unicode escape. A block stored as plain text becomes an
// RTF paragraph per line, every character escaped as RTF needs it.
QByteArray rtfStream(const QString& filled)
{
    if (!RtfReader::isRtf(filled)) {
        QTextDocument plain;
        plain.setPlainText(QString(filled).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return RtfWriter::write(&plain);
    }
    QByteArray out;
    out.reserve(filled.size());
    for (const QChar c : filled) {
        const int byte = Windows1252::byteFor(c);
        if (byte >= 0)
            out.append(char(byte));
        else
            out.append("{\\uc0\\u" + QByteArray::number(int(qint16(c.unicode()))) + "}");
    }
    return out;
}

}  // namespace

TJEXTextBlocks::TJEXTextBlocks(const QSqlDatabase& db, QObject* parent) : QObject(parent), QueryComponent(db)
{
    QueryComponent.setObjectName(QStringLiteral("QueryComponent"));
    QueryComponent.setSql(QStringLiteral("select * from TEXTBAUSTEINE ORDER BY ID"));
    QueryComponent.setUpdatingTable(QStringLiteral("TEXTBAUSTEINE"));
    QueryComponent.setKeyFields({QStringLiteral("ID")});
    QueryComponent.fieldDef(QStringLiteral("ID")).displayLabel = QStringLiteral("lfd.Nr");
    QueryComponent.fieldDef(QStringLiteral("ID")).readOnly = true;
    TJEXFieldDef& title = QueryComponent.fieldDef(QStringLiteral("BESCHREIBUNG"));
    title.displayLabel = QStringLiteral("Beschreibung");
    title.required = true;
    TJEXFieldDef& text = QueryComponent.fieldDef(QStringLiteral("LANGTEXT"));
    text.displayLabel = QStringLiteral("Text");
    text.required = true;
    text.visible = false;
}

bool TJEXTextBlocks::Activate()
{
    FRichStream.clear();
    FResult = ResultAbort;
    if (QueryComponent.isOpen())
        QueryComponent.close();
    QueryComponent.open();
    return CanTake();
}

bool TJEXTextBlocks::Take(const QDateTime& now, const QString& userName)
{
    if (!CanTake())
        return false;
    const QString rtf = QueryComponent.value(QStringLiteral("LANGTEXT")).toString();
    // The filled-in values go in as escapes; nothing the block holds is lost.
    FRichStream = rtfStream(RtfPlaceholders::fill(rtf, now, userName));
    FResult = ResultOk;
    return true;
}

void TJEXTextBlocks::Close()
{
    if (QueryComponent.isOpen()) {
        if (QueryComponent.isEditing())
            QueryComponent.cancel();
        QueryComponent.close();
    }
}

/*
 * Offers the rows of TEXTBAUSTEINE for choosing a text block. Activate reopens the query and
 * resets the result to abort; Take fills the current block's RTF with the time and user name and
 * keeps it, encoded, in FRichStream with the result set to ok; Close drops a pending edit and
 * closes the query. Take gives false and leaves the result at abort whenever CanTake refuses.
 */
#include "workspace/TJEXTextBlocks.h"

#include "platform/RtfPlaceholders.h"
#include "platform/Windows1252.h"

TJEXTextBlocks::TJEXTextBlocks(const QSqlDatabase& db, QObject* parent) : QObject(parent), QueryComponent(db)
{
    QueryComponent.setObjectName(QStringLiteral("QueryComponent"));
    QueryComponent.setSql(QStringLiteral("select * from TEXTBAUSTEINE ORDER BY ID"));
    QueryComponent.setUpdatingTable(QStringLiteral("TEXTBAUSTEINE"));
    QueryComponent.setKeyFields({QStringLiteral("ID")});
    QueryComponent.fieldDef(QStringLiteral("ID")).displayLabel = QStringLiteral("lfd.Nr");
    // ID is the key field and is shown as a serial number that the grid cannot edit.
    QueryComponent.fieldDef(QStringLiteral("ID")).readOnly = true;
    TJEXFieldDef& title = QueryComponent.fieldDef(QStringLiteral("BESCHREIBUNG"));
    title.displayLabel = QStringLiteral("Beschreibung");
    title.required = true;
    TJEXFieldDef& text = QueryComponent.fieldDef(QStringLiteral("LANGTEXT"));
    text.displayLabel = QStringLiteral("Text");
    text.required = true;
    // LANGTEXT is required but hidden: the grid shows only the description, and Take reads the
    // text.
    text.visible = false;
}

bool TJEXTextBlocks::Activate()
{
    FRichStream.clear();
    FResult = ResultAbort;
    // Closing first makes a second Activate read the table again instead of keeping the old rows.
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
    // RTF is 7-bit text with \ansi code page 1252; what the block holds beyond
    // that goes out in the same code page, the filled-in values as escapes.
    FRichStream = Windows1252::encode(RtfPlaceholders::fill(rtf, now, userName));
    FResult = ResultOk;
    return true;
}

void TJEXTextBlocks::Close()
{
    if (QueryComponent.isOpen()) {
        // A pending edit is cancelled, not saved, before the query closes.
        if (QueryComponent.isEditing())
            QueryComponent.cancel();
        QueryComponent.close();
    }
}

/*
 * Maps the row rules' findings to the German texts the project and archive pages show. There is
 * one refusal text per TJEXFinishRefusal value, and a label for whether a document is linked.
 */
#include "workspace/project/TProjectRowTexts.h"

QString TProjectRowTexts::finishHint(TJEXFinishRefusal refusal)
{
    switch (refusal) {
    case TJEXFinishRefusal::None: return {};
    case TJEXFinishRefusal::NoProject: return QStringLiteral("Abrechnen nicht möglich: Es ist kein Projekt gewählt.");
    case TJEXFinishRefusal::Deleted: return QStringLiteral("Abrechnen nicht möglich: Das Projekt ist gelöscht.");
    case TJEXFinishRefusal::NotToBill:
        return QStringLiteral("Abrechnen nicht möglich: Das Projekt steht nicht auf \"Abrechnen\".");
    case TJEXFinishRefusal::NoDocument:
        return QStringLiteral("Abrechnen nicht möglich: Dem Projekt ist kein Vorgang zugewiesen.");
    case TJEXFinishRefusal::NoRight:
        return QStringLiteral("Abrechnen nicht möglich: Sie haben keine Berechtigung, das Projekt zu bearbeiten.");
    case TJEXFinishRefusal::NoTimes: return QStringLiteral("Abrechnen nicht möglich: Es sind keine Zeiten vorhanden.");
    }
    // This is reached only by a value outside the listed enumerators, which gets no hint, the same
    // as None.
    return {};
}

QString TProjectRowTexts::documentLabel(bool documentLinked)
{
    // With a document linked, the label stands before the document; without one, the whole text is
    // the note.
    return documentLinked ? QStringLiteral("Beleg:") : QStringLiteral("- Kein Beleg zugeteilt - ");
}

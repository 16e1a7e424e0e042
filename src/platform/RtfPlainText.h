#pragma once

#include <QString>

class QTextDocument;

// The plain text of a rich text as the twin columns (BESCHREIBUNG_PLAINTEXT,
// KOMMENTAR_PLAINTEXT) and the billing position texts hold it: paragraphs
// separated by CR LF, tabs kept, no line break added at the end.
class RtfPlainText {
public:
    static QString fromDocument(const QTextDocument* document);
    // A memo column's value, RTF or plain text.
    static QString fromStoredText(const QString& value);
};

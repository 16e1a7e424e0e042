#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;
class QTextFrame;

// The plain text of a rich text as the twin columns (BESCHREIBUNG_PLAINTEXT,
// KOMMENTAR_PLAINTEXT) and the billing position texts hold it: paragraphs
// separated by CR LF, tabs kept, no line break added at the end; a table
// row a line with its cells separated by tabs.
class RtfPlainText {
public:
    static QString fromDocument(const QTextDocument* document);
    // A memo column's value, RTF or plain text.
    static QString fromStoredText(const QString& value);

private:
    static void appendFrame(const QTextFrame* frame, QStringList& lines);
};

#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QTextFormat>

class QTextCharFormat;
class QTextDocument;

// A part of an RTF text this editor cannot show as it is: an OLE object, a
// footnote, a comment, a bookmark, a field other than a hyperlink, a section
// break, a shape. It stands in the document as one object character that
// shows what can be shown, read-only (the text of a field's result, a
// footnote's number, a small marker; a footnote's or comment's text as the
// tool tip), and is written back as the very RTF it was read from.
class RtfKeptPart {
public:
    static constexpr int kObjectType = QTextFormat::UserObject + 0x52;

    QByteArray source;           // as read, made 7-bit (see sevenBit)
    QString shownText;           // drawn in the text; empty: a small marker
    QString toolTip;
    bool hidden = false;         // takes no room (a footnote's reference mark)
    bool endsParagraph = false;  // a section break: written in place of the paragraph mark

    // The format of the object character, in the character format around it.
    QTextCharFormat toFormat(const QTextCharFormat& around) const;
    static bool isKept(const QTextFormat& format);
    static RtfKeptPart of(const QTextFormat& format);

    // What the reader kept before the text's first paragraph (style sheet,
    // list tables, document information, page settings); written after the
    // font and colour tables.
    static QByteArray headerOf(const QTextDocument* document);
    static void setHeader(QTextDocument* document, const QByteArray& rtf);

    // The font and colour tables as read: kept parts name fonts and colours
    // by their number, so the writer keeps the numbers and their meaning.
    struct Font {
        int number = 0;
        QString family;
        int codePage = 1252;
    };
    static QList<Font> fontTableOf(const QTextDocument* document);
    static QList<QColor> colorTableOf(const QTextDocument* document);
    static void setTables(QTextDocument* document, const QList<Font>& fonts, const QList<QColor>& colors);

    // The RTF with \bin data as hex digits and 8-bit bytes as \'hh, which
    // means the same to every reader: a memo column holds it unchanged.
    static QByteArray sevenBit(const QByteArray& rtf);

    // Lets the document's layout draw kept parts (an editor, a printed
    // text); a document only read for its text needs no layout.
    static void showIn(QTextDocument* document);
};

#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QTextBlock;
class QTextBlockFormat;
class QTextCharFormat;
class QTextDocument;
class QTextFrame;
class QTextTable;
class QTextTableCell;

// Writes a QTextDocument as RTF that the Windows program, Orbeka and WordPad
// read: a font and a colour table, one \pard per paragraph with alignment,
// indents and tab stops, and one group per run of equal character format;
// tables as rows of cells (merged cells, borders and tables within cells
// included), hyperlinks as fields, pictures as \pict groups (see RtfPicture)
// and what the reader kept as it was read (see RtfKeptPart).
// The text is 7-bit: Windows-1252 characters as \'hh, all others as \uN with
// "?" for readers without Unicode.
class RtfWriter {
public:
    static QByteArray write(const QTextDocument* document);
    // Text escaped for the body of an RTF document written with \uc1.
    static QByteArray escapeText(const QString& text);

private:
    explicit RtfWriter(const QTextDocument* document);
    QByteArray run();

    void collectTables();
    int fontIndex(const QTextCharFormat& format) const;
    int colorIndex(const QColor& color) const;
    QString familyOf(const QTextCharFormat& format) const;
    double pointSizeOf(const QTextCharFormat& format) const;

    QByteArray header() const;
    QByteArray frame(const QTextFrame* frame) const;
    QByteArray table(const QTextTable* table, int depth) const;
    QByteArray cellContent(const QTextTableCell& cell, int depth) const;
    QList<int> columnEdges(const QTextTable* table) const;
    QByteArray rowDefinition(const QTextTable* table, int row, const QList<int>& edges) const;
    QByteArray paragraph(const QTextBlock& block, int depth, QByteArray* sectionBreak) const;
    static QByteArray tableParagraphStart(int depth);
    QByteArray paragraphFormat(const QTextBlock& block, int depth) const;
    QByteArray paragraphStart(const QTextBlock& block, int depth) const;
    QByteArray fragments(const QTextBlock& block, int depth, QByteArray* sectionBreak) const;
    static QByteArray linkInstruction(const QTextCharFormat& format);
    QByteArray characterFormat(const QTextCharFormat& format) const;
    static QByteArray lineSpacing(const QTextBlockFormat& format);
    QByteArray paragraphFrame(const QTextBlockFormat& format) const;
    static QByteArray tabLeader(const QTextBlockFormat& format, int position);
    QByteArray cellDefinition(const QTextTableCell& cell, int row) const;

    const QTextDocument* m_document;
    // A font of the font table: a family in a code page (\fcharset), so
    // that kept parts read in that code page mean the same when read again.
    struct Font {
        QString family;
        int codePage = 1252;
        bool operator==(const Font&) const = default;
    };
    Font fontOf(const QTextCharFormat& format) const;
    static QByteArray escapeRun(const QString& text, int codePage);

    QList<Font> m_fonts;
    QList<int> m_fontNumbers;  // of m_fonts: those read keep theirs
    QList<QColor> m_colors;  // entry 0 first; an invalid colour is "auto"
};

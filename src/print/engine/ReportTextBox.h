#pragma once

#include "print/engine/ReportDocument.h"

#include <QFont>
#include <QList>
#include <QString>
#include <memory>

class QTextTable;

// The text of one cell broken into lines for a given width, measured on the
// engine's reference resolution. Plain text keeps its line breaks and wraps
// at words; text stored as RTF is read with the rich-text reader and keeps
// its fonts, paragraphs, tables and pictures. Lines can be handed out in slices, so a row
// taller than a page continues on the next one.
class ReportTextBox {
public:
    ReportTextBox() = default;
    ReportTextBox(const QString& text, const QFont& font, double widthMm, ReportAlignment alignment);

    double heightMm() const { return m_lines.isEmpty() ? 0 : m_lines.last().top + m_lines.last().height; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // Line boundaries (mm from the box's top) where the box may be cut.
    QList<double> lineBottoms() const;

    // Items for the lines that start at or below `from` and above `to` (mm
    // from the box's top), placed with `from` at (x, y) on the page.
    void emitItems(double from, double to, double x, double y, QList<ReportItem>& out) const;

private:
    struct Line {
        double top = 0, height = 0, ascent = 0, x = 0;  // mm, within the box
        QString text;  // plain lines only
    };
    void layoutPlain(const QString& text, ReportAlignment alignment);
    void layoutRich(const QString& rtf);
    void addTableRows(const QTextTable* table);

    QFont m_font;
    double m_width = 0;
    QList<Line> m_lines;
    std::shared_ptr<QTextDocument> m_document;  // set for RTF
};

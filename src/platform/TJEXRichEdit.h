#pragma once

#include "platform/TJEXRichEditStyle.h"

#include <QByteArray>
#include <QTextCharFormat>
#include <QTextEdit>

// The rich-text editor of descriptions, comments and text blocks. Texts are
// loaded from and saved as RTF (or read as plain text when a column holds
// no RTF); the plain text for the twin columns comes from the same document.
// Tab and Shift+Tab move on as in every other field; Ctrl+Tab types a tab.
class TJEXRichEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit TJEXRichEdit(QWidget* parent = nullptr);

    // The memo column's value: RTF, or plain text when it is no RTF.
    void loadStoredText(const QString& value);
    void loadRtf(const QByteArray& rtf);
    QByteArray rtf() const;
    QString rtfText() const;   // the same as a string for a memo column
    QString plainTextTwin() const;
    bool isEmptyText() const;

    // Inserts RTF (a text block) at the caret as one undoable edit.
    bool insertRtf(const QByteArray& rtf);
    bool insertRtf(const QString& rtf);
    // Inserts a chosen text block as a paragraph of its own, in the font of
    // the text at the caret (the block keeps its bold, italics and colours).
    bool insertTextBlock(const QByteArray& rtf);

    // The style of new text; used for empty texts.
    void setDefaultRichText(const TJEXRichEditStyle& style);
    TJEXRichEditStyle defaultRichText() const { return m_style; }

    // Empties the text without counting as the user's edit.
    void clear();

signals:
    // The text changed by the user's hand (typing, pasting, inserting a text
    // block); loading, clearing and a new default style never emit it.
    void userTextChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Cut, copy and drag carry the selection as RTF of this program's writer
    // (under "text/rtf"), so kept parts and pictures keep their bytes; a
    // paste or drop takes RTF first, from these editors and other programs.
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Marks the program's own changes of the document while it lives.
    class ProgramChange {
    public:
        explicit ProgramChange(TJEXRichEdit* editor) : m_editor(editor) { ++m_editor->m_programChanges; }
        ~ProgramChange() { --m_editor->m_programChanges; }

    private:
        TJEXRichEdit* m_editor;
    };

    void applyStyleToEmptyText();
    void showFromTheTop();
    QTextCharFormat fontAtCaret() const;
    bool insertDocument(QTextDocument* block);

    TJEXRichEditStyle m_style;
    int m_programChanges = 0;
};

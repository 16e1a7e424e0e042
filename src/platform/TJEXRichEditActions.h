#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QWidget;
class TJEXRichEdit;

// The rich-text editing actions that the forms link to their tool bars and
// menus (the data module owns one set). Each acts on the rich-text editor
// that has or last had the focus.
class TJEXRichEditActions : public QObject {
    Q_OBJECT

public:
    using FontChooser = std::function<std::optional<QFont>(const QFont& current, QWidget* parent)>;
    using ColorChooser = std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;

    explicit TJEXRichEditActions(QObject* parent = nullptr);

    QAction* RVCut = nullptr;
    QAction* RVCopy = nullptr;
    QAction* RVPaste = nullptr;
    QAction* RVUndo = nullptr;
    QAction* RVRedo = nullptr;
    QAction* RVSelectAll = nullptr;
    QAction* RVFonts = nullptr;
    QAction* RVBold = nullptr;
    QAction* RVItalic = nullptr;
    QAction* RVUnderline = nullptr;
    QAction* RVFontColor = nullptr;
    QAction* RVAlignLeft = nullptr;
    QAction* RVAlignRight = nullptr;
    QAction* RVAlignCenter = nullptr;
    QAction* RVAlignJustify = nullptr;

    QList<QAction*> actions() const;
    QAction* action(const QString& name) const;

    // The editor the actions work on; follows the focus on its own.
    TJEXRichEdit* editor() const { return m_editor; }
    void setEditor(TJEXRichEdit* editor);

    // The font and colour dialogs; replaceable for tests.
    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }
    void setColorChooser(ColorChooser chooser) { m_colorChooser = std::move(chooser); }

private:
    QAction* makeAction(const char* name, const QString& hint, const QKeySequence& shortcut,
                        const QString& iconName, bool checkable = false);
    void connectActions();
    void onFocusChanged(QWidget* old, QWidget* now);
    void updateStates();
    void toggleCharFormat(int which, bool on);
    void chooseFont();
    void chooseColor();
    void align(Qt::Alignment alignment);

    QPointer<TJEXRichEdit> m_editor;
    // The same editor for comparisons only: while it is being destroyed it is
    // no TJEXRichEdit any more, and reading m_editor would cast it back to one.
    const QObject* m_editorObject = nullptr;
    QList<QMetaObject::Connection> m_editorConnections;
    QActionGroup* m_alignGroup = nullptr;
    FontChooser m_fontChooser;
    ColorChooser m_colorChooser;
};

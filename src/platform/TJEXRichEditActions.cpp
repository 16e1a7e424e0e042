/*
 * Makes the rich-text editing actions, with their names, hints, shortcuts and theme icons, and
 * keeps them pointed at one TJEXRichEdit at a time. The target is chosen by following the
 * application's focus, or set directly through setEditor. Each triggered action runs on the
 * current target and does nothing when there is none. The actions' enabled and checked states are
 * refreshed from that editor's signals. Font and colour come from replaceable chooser functions,
 * so tests can run without opening dialogs.
 */
#include "platform/TJEXRichEditActions.h"

#include "platform/TJEXRichEdit.h"
#include "platform/TJEXLazyThemeIcon.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QIcon>
#include <QTextCharFormat>
#include <QTextCursor>

namespace {
// Passed to toggleCharFormat as an int; any value other than Bold or Italic is treated as
// underline.
enum CharSwitch { Bold, Italic, Underline };

// QFontDialog reports a cancel only through the ok flag, so a cancel becomes nullopt and the
// caller changes nothing.
std::optional<QFont> runFontDialog(const QFont& current, QWidget* parent)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current, parent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

// QColorDialog returns an invalid colour on cancel, and that is mapped to nullopt.
std::optional<QColor> runColorDialog(const QColor& current, QWidget* parent)
{
    const QColor color = QColorDialog::getColor(current, parent);
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}
}  // namespace

// The real dialogs are the default choosers; setFontChooser and setColorChooser replace them.
TJEXRichEditActions::TJEXRichEditActions(QObject* parent)
    : QObject(parent)
    , m_fontChooser(runFontDialog)
    , m_colorChooser(runColorDialog)
{
    // The object name is the key that action(name) looks up, and the hint serves as text, tool tip
    // and status tip.
    RVCut = makeAction("RVCut", QStringLiteral("Ausschneiden"), QKeySequence(Qt::CTRL | Qt::Key_X), "edit-cut");
    RVCopy = makeAction("RVCopy", QStringLiteral("Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C), "edit-copy");
    RVPaste = makeAction("RVPaste", QStringLiteral("Einfügen"), QKeySequence(Qt::CTRL | Qt::Key_V), "edit-paste");
    RVUndo = makeAction("RVUndo", QStringLiteral("Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z), "edit-undo");
    RVRedo = makeAction("RVRedo", QStringLiteral("Wiederherstellen"), QKeySequence(Qt::CTRL | Qt::Key_Y), "edit-redo");
    RVSelectAll = makeAction("RVSelectAll", QStringLiteral("Alles markieren"), QKeySequence(Qt::CTRL | Qt::Key_A),
                             "edit-select-all");
    RVFonts = makeAction("RVFonts", QStringLiteral("Zeichensätze"), QKeySequence(), "preferences-desktop-font");
    RVBold = makeAction("RVBold", QStringLiteral("Fett"), QKeySequence(Qt::CTRL | Qt::Key_B), "format-text-bold", true);
    RVItalic = makeAction("RVItalic", QStringLiteral("Kursiv"), QKeySequence(Qt::CTRL | Qt::Key_I),
                          "format-text-italic", true);
    RVUnderline = makeAction("RVUnderline", QStringLiteral("Unterstrichen"), QKeySequence(Qt::CTRL | Qt::Key_U),
                             "format-text-underline", true);
    // With an empty hint this action shows only its icon and has no tool tip.
    RVFontColor = makeAction("RVFontColor", QString(), QKeySequence(), "format-text-color");
    RVAlignLeft = makeAction("RVAlignLeft", QStringLiteral("Linksbündig"), QKeySequence(), "format-justify-left", true);
    RVAlignRight = makeAction("RVAlignRight", QStringLiteral("Rechtsbündig"), QKeySequence(), "format-justify-right",
                              true);
    RVAlignCenter = makeAction("RVAlignCenter", QStringLiteral("Zentriert"), QKeySequence(), "format-justify-center",
                               true);
    RVAlignJustify = makeAction("RVAlignJustify", QStringLiteral("Blocktext"), QKeySequence(), "format-justify-fill",
                                true);
    // QActionGroup is exclusive by default, so checking one alignment in updateStates unchecks the
    // other three.
    m_alignGroup = new QActionGroup(this);
    for (QAction* a : {RVAlignLeft, RVAlignRight, RVAlignCenter, RVAlignJustify})
        m_alignGroup->addAction(a);
    connectActions();
    // Runs last, so every action exists before the first state update; with no editor yet, all
    // actions start disabled.
    connect(qApp, &QApplication::focusChanged, this, &TJEXRichEditActions::onFocusChanged);
    updateStates();
}

// Only bold, italic, underline and the alignments pass checkable = true.
QAction* TJEXRichEditActions::makeAction(const char* name, const QString& hint, const QKeySequence& shortcut,
                                         const QString& iconName, bool checkable)
{
    auto* a = new QAction(hint, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    a->setShortcut(shortcut);
    a->setIcon(TJEXLazyThemeIcon::icon(iconName));  // looked up when first painted
    a->setCheckable(checkable);
    return a;
}

QList<QAction*> TJEXRichEditActions::actions() const
{
    return {RVCut, RVCopy, RVPaste, RVUndo, RVRedo, RVSelectAll, RVFonts, RVBold,
            RVItalic, RVUnderline, RVFontColor, RVAlignLeft, RVAlignRight, RVAlignCenter, RVAlignJustify};
}

// A linear search over actions(); an unknown name gives nullptr.
QAction* TJEXRichEditActions::action(const QString& name) const
{
    for (QAction* a : actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void TJEXRichEditActions::connectActions()
{
    // Wraps a QTextEdit slot so that m_editor is checked when the action fires, not when it is
    // connected; once the editor is destroyed the QPointer reads null and the action does nothing.
    auto onEditor = [this](void (QTextEdit::*slot)()) {
        return [this, slot] {
            if (m_editor)
                (m_editor->*slot)();
        };
    };
    connect(RVCut, &QAction::triggered, this, onEditor(&QTextEdit::cut));
    connect(RVCopy, &QAction::triggered, this, onEditor(&QTextEdit::copy));
    connect(RVPaste, &QAction::triggered, this, onEditor(&QTextEdit::paste));
    connect(RVUndo, &QAction::triggered, this, onEditor(&QTextEdit::undo));
    connect(RVRedo, &QAction::triggered, this, onEditor(&QTextEdit::redo));
    connect(RVSelectAll, &QAction::triggered, this, onEditor(&QTextEdit::selectAll));
    // For a checkable action, triggered carries the new checked state, which is then applied as on
    // or off.
    connect(RVBold, &QAction::triggered, this, [this](bool on) { toggleCharFormat(Bold, on); });
    connect(RVItalic, &QAction::triggered, this, [this](bool on) { toggleCharFormat(Italic, on); });
    connect(RVUnderline, &QAction::triggered, this, [this](bool on) { toggleCharFormat(Underline, on); });
    connect(RVFonts, &QAction::triggered, this, &TJEXRichEditActions::chooseFont);
    connect(RVFontColor, &QAction::triggered, this, &TJEXRichEditActions::chooseColor);
    // AlignAbsolute keeps left as left in right-to-left layouts, so the button means the same side
    // in every language.
    connect(RVAlignLeft, &QAction::triggered, this, [this] { align(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(RVAlignRight, &QAction::triggered, this, [this] { align(Qt::AlignRight | Qt::AlignAbsolute); });
    connect(RVAlignCenter, &QAction::triggered, this, [this] { align(Qt::AlignHCenter); });
    connect(RVAlignJustify, &QAction::triggered, this, [this] { align(Qt::AlignJustify); });
}

// Walking up the parents also finds the editor when focus lands on one of its child widgets. Focus
// on any other widget leaves the target unchanged.
void TJEXRichEditActions::onFocusChanged(QWidget*, QWidget* now)
{
    // Tool bar buttons take no focus, so the last focused editor stays the target.
    for (QWidget* w = now; w; w = w->parentWidget()) {
        if (auto* editor = qobject_cast<TJEXRichEdit*>(w)) {
            setEditor(editor);
            return;
        }
    }
}

void TJEXRichEditActions::setEditor(TJEXRichEdit* editor)
{
    // Returning early when focus comes back to the same editor avoids connecting its signals a
    // second time.
    if (m_editorObject == static_cast<const QObject*>(editor))
        return;
    // The old editor's connections are dropped so its signals stop changing these actions' states.
    for (const auto& c : std::as_const(m_editorConnections))
        disconnect(c);
    m_editorConnections.clear();
    m_editor = editor;
    m_editorObject = editor;
    if (editor) {
        // Updates follow format, caret, selection and undo or redo changes. On destroyed the
        // target falls back to nullptr, which disconnects it and disables the actions.
        m_editorConnections << connect(editor, &QTextEdit::currentCharFormatChanged, this,
                                       &TJEXRichEditActions::updateStates)
                            << connect(editor, &QTextEdit::cursorPositionChanged, this,
                                       &TJEXRichEditActions::updateStates)
                            << connect(editor, &QTextEdit::selectionChanged, this, &TJEXRichEditActions::updateStates)
                            << connect(editor, &QTextEdit::undoAvailable, this, &TJEXRichEditActions::updateStates)
                            << connect(editor, &QTextEdit::redoAvailable, this, &TJEXRichEditActions::updateStates)
                            << connect(editor, &QObject::destroyed, this, [this] { setEditor(nullptr); });
    }
    updateStates();
}

// Copy needs only a selection, so it stays usable in a read-only editor; cut, paste, undo, redo
// and formatting also need the editor to be writable.
void TJEXRichEditActions::updateStates()
{
    TJEXRichEdit* editor = m_editor;
    const bool present = editor != nullptr;
    const bool writable = present && !editor->isReadOnly();
    const bool selection = present && editor->textCursor().hasSelection();
    RVCut->setEnabled(writable && selection);
    RVCopy->setEnabled(selection);
    // Thanks to the short-circuit, canPaste is asked only when an editor is present and writable.
    RVPaste->setEnabled(writable && editor->canPaste());
    RVUndo->setEnabled(writable && editor->document()->isUndoAvailable());
    RVRedo->setEnabled(writable && editor->document()->isRedoAvailable());
    RVSelectAll->setEnabled(present);
    for (QAction* a : {RVFonts, RVBold, RVItalic, RVUnderline, RVFontColor, RVAlignLeft, RVAlignRight, RVAlignCenter,
                       RVAlignJustify})
        a->setEnabled(writable);
    if (!present)
        return;
    const QTextCharFormat format = editor->currentCharFormat();
    // Any weight from DemiBold up counts as bold, so a semi-bold font also shows the button
    // pressed.
    RVBold->setChecked(format.fontWeight() >= QFont::DemiBold);
    RVItalic->setChecked(format.fontItalic());
    RVUnderline->setChecked(format.fontUnderline());
    // Only the horizontal bits are tested, centre first. Any alignment without centre, justify or
    // right, including the default, shows as left.
    const Qt::Alignment alignment = editor->alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        RVAlignCenter->setChecked(true);
    else if (alignment & Qt::AlignJustify)
        RVAlignJustify->setChecked(true);
    else if (alignment & Qt::AlignRight)
        RVAlignRight->setChecked(true);
    else
        RVAlignLeft->setChecked(true);
}

void TJEXRichEditActions::toggleCharFormat(int which, bool on)
{
    if (!m_editor || m_editor->isReadOnly())
        return;
    // The format carries only the one property, so merging leaves family, size and colour
    // untouched; it applies to the selection, or to the caret format when nothing is selected.
    QTextCharFormat format;
    if (which == Bold)
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else if (which == Italic)
        format.setFontItalic(on);
    else
        format.setFontUnderline(on);
    m_editor->mergeCurrentCharFormat(format);
    updateStates();
}

void TJEXRichEditActions::chooseFont()
{
    if (!m_editor || m_editor->isReadOnly())
        return;
    const std::optional<QFont> font = m_fontChooser(m_editor->currentFont(), m_editor);
    if (!font)
        return;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{font->family()});
    // pointSizeF is negative when the font was sized in pixels, and then the size is left as it
    // is.
    if (font->pointSizeF() > 0)
        format.setFontPointSize(font->pointSizeF());
    format.setFontWeight(font->weight());
    format.setFontItalic(font->italic());
    format.setFontUnderline(font->underline());
    format.setFontStrikeOut(font->strikeOut());
    m_editor->mergeCurrentCharFormat(format);
    updateStates();
}

void TJEXRichEditActions::chooseColor()
{
    if (!m_editor || m_editor->isReadOnly())
        return;
    // The dialog opens with the colour at the caret.
    const std::optional<QColor> color = m_colorChooser(m_editor->textColor(), m_editor);
    if (!color)
        return;
    QTextCharFormat format;
    format.setForeground(*color);
    m_editor->mergeCurrentCharFormat(format);
}

void TJEXRichEditActions::align(Qt::Alignment alignment)
{
    if (!m_editor || m_editor->isReadOnly())
        return;
    // Applies to the caret's paragraph, or to every paragraph the selection touches.
    m_editor->setAlignment(alignment);
    updateStates();
}

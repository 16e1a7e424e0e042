/*
 * Builds the widget groups the stamp and task editors share and returns pointers to the pieces in
 * small structs, so the caller can wire them up. addDescription and richTextToolbar both fill a
 * horizontal bar through addActionButtons. addDescription then adds the text-block button at the
 * right and the rich-text editor below it, while addSaveCloseBar appends a right-aligned button
 * row to the column. Every widget gets a Qt parent, so it is deleted along with that parent.
 */
#include "workspace/TJEXEditorParts.h"

#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXToolbutton.h"
#include "platform/TJEXRichEdit.h"
#include "platform/TJEXRichEditActions.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The rich-text actions of the tool bar in their groups: alignment, style,
// font, clipboard, undo.
void addActionButtons(QWidget* toolbar, QHBoxLayout* layout, const TJEXRichEditActions& a)
{
    // Each inner list is one visual group, and the order here is the order of the buttons from
    // left to right.
    const QList<QList<QAction*>> groups{{a.RVAlignLeft, a.RVAlignCenter, a.RVAlignRight, a.RVAlignJustify},
                                        {a.RVBold, a.RVItalic, a.RVUnderline},
                                        {a.RVFonts, a.RVFontColor},
                                        {a.RVCut, a.RVCopy, a.RVPaste, a.RVSelectAll},
                                        {a.RVUndo, a.RVRedo}};
    for (const QList<QAction*>& group : groups) {
        for (QAction* action : group) {
            // One button per action: an action named X gets a button named btnX, and
            // setDefaultAction makes the button follow the action's text, icon, check state and
            // enabled state.
            auto* button = new QToolButton(toolbar);
            button->setObjectName(QStringLiteral("btn") + action->objectName());
            button->setDefaultAction(action);
            button->setAutoRaise(true);
            // The colour's action has no caption or hint of its own: a screen reader is told what it does.
            if (action == a.RVFontColor)
                button->setAccessibleName(QStringLiteral("Schriftfarbe"));
            layout->addWidget(button);
        }
        // The 6-pixel gap follows every group, including the last, so the next widget in the
        // layout keeps its distance from the undo buttons.
        layout->addSpacing(6);
    }
}

}  // namespace

TJEXDescriptionParts TJEXEditorParts::addDescription(QWidget* owner, QBoxLayout* column, TJEXRichEditActions* actions)
{
    TJEXDescriptionParts parts;
    parts.group = new TGUXGroupBox(QStringLiteral("Beschreibung"), owner);
    auto* layout = new QVBoxLayout(parts.group);
    parts.toolbar = new QWidget(parts.group);
    // These object names match the names of the corresponding members of TJEXEditorDialog.
    parts.toolbar->setObjectName(QStringLiteral("tlb1"));
    auto* toolbar = new QHBoxLayout(parts.toolbar);
    toolbar->setContentsMargins(0, 0, 0, 0);
    // Without actions the tool bar holds only the text-block button.
    if (actions)
        addActionButtons(parts.toolbar, toolbar, *actions);
    parts.textBlock = new TGUXToolbutton(QStringLiteral("&Textbaustein"), parts.toolbar);
    parts.textBlock->setObjectName(QStringLiteral("btnTextModul"));
    // The stretch pushes the text-block button to the right end, past the action buttons.
    toolbar->addStretch(1);
    toolbar->addWidget(parts.textBlock);
    parts.editor = new TJEXRichEdit(parts.group);
    parts.editor->setObjectName(QStringLiteral("rvText"));
    layout->addWidget(parts.toolbar);
    // Stretch 1 gives the editor the group's spare height, and the group takes the column's spare
    // height in turn.
    layout->addWidget(parts.editor, 1);
    column->addWidget(parts.group, 1);
    return parts;
}

QWidget* TJEXEditorParts::richTextToolbar(QWidget* parent, const TJEXRichEditActions& actions, const char* name)
{
    auto* toolbar = new QWidget(parent);
    toolbar->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(toolbar);
    layout->setContentsMargins(0, 0, 0, 0);
    addActionButtons(toolbar, layout, actions);
    // Here the stretch comes last, which keeps the buttons packed at the left.
    layout->addStretch(1);
    return toolbar;
}

TJEXSaveCloseParts TJEXEditorParts::addSaveCloseBar(QWidget* owner, QBoxLayout* column)
{
    TJEXSaveCloseParts parts;
    // The row layout has no parent of its own; addLayout below hands it to the column.
    auto* bar = new QHBoxLayout;
    parts.save = new TGUXToolbutton(QStringLiteral("&Speichern"), owner);
    parts.save->setObjectName(QStringLiteral("btnSave"));
    // The hints only name the keys; TJEXEditorDialog handles Ctrl+S and Esc itself.
    parts.save->setToolTip(QStringLiteral("(STRG+S)"));
    // The mnemonic is Alt+C because Speichern already uses S.
    parts.close = new TGUXToolbutton(QStringLiteral("S&chliessen"), owner);
    parts.close->setObjectName(QStringLiteral("btnClose"));
    parts.close->setToolTip(QStringLiteral("(ESC)"));
    bar->addStretch(1);
    bar->addWidget(parts.save);
    bar->addWidget(parts.close);
    column->addLayout(bar);
    return parts;
}

QSpinBox* TJEXEditorParts::progressEditor(const char* name, int step, QWidget* parent)
{
    auto* editor = new QSpinBox(parent);
    editor->setObjectName(QString::fromLatin1(name));
    editor->setRange(0, 999);
    // The step is the increment of the arrows, so a step of 10 moves 20 to 30.
    editor->setSingleStep(step);
    return editor;
}

QProgressBar* TJEXEditorParts::progressBar(const char* name, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 100);
    return bar;
}

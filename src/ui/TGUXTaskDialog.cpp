/*
 * Builds a QDialog from a dialog request. The constructor assembles a message area (icon, heading,
 * content, radios, optional expandable text) above a footer (check box and buttons). Each button's
 * click goes through pressButton, which stores the id and ends exec() with it, and answer() then
 * reads that id together with the check box and radio state. Link clicks in the texts go to the
 * request's handler, or to DocumentOpener when it has none. The accessors expose the created
 * widgets.
 */
#include "ui/TGUXTaskDialog.h"

#include "GUX/TGUXStyle.h"

#include "platform/DocumentOpener.h"
#include "ui/TGUXDialogText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Maps the request icon to a standard style pixmap; the None case is never reached here because
// buildMessageArea skips the icon label for it.
QStyle::StandardPixmap pixmapFor(TGUXDialogIcon icon)
{
    switch (icon) {
    case TGUXDialogIcon::Information:
        return QStyle::SP_MessageBoxInformation;
    case TGUXDialogIcon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case TGUXDialogIcon::Error:
        return QStyle::SP_MessageBoxCritical;
    case TGUXDialogIcon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case TGUXDialogIcon::None:
        break;
    }
    return QStyle::SP_CustomBase;
}

// Builds a selectable, word-wrapped rich-text label from the request text converted by
// TGUXDialogText::toHtml.
QLabel* textLabel(const QString& text, const TGUXDialogRequest& request, QWidget* parent)
{
    auto* label = new QLabel(TGUXDialogText::toHtml(text), parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    // With external opening off, every click arrives as linkActivated and is routed below.
    label->setOpenExternalLinks(false);
    // The handler is copied into the lambda, so the label keeps working whatever happens to the
    // request object afterwards.
    const auto handler = request.onHyperlinkClick;
    QObject::connect(label, &QLabel::linkActivated, label, [handler](const QString& link) {
        if (handler)
            handler(link);
        else
            DocumentOpener::open(link);
    });
    return label;
}
}  // namespace

TGUXTaskDialog::TGUXTaskDialog(const TGUXDialogRequest& request, QWidget* parent)
    : QDialog(parent)
    , m_request(request)
{
    setObjectName(QStringLiteral("GUXTaskDialog"));
    setWindowTitle(request.title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildMessageArea());
    layout->addWidget(buildFooter());
    // A fixed size constraint makes the dialog follow the layout's size hint, so showing or hiding
    // the expanded text grows or shrinks the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Paints the upper area in the palette's Base colour to set it off from the footer, which keeps
// the dialog's Window colour.
QWidget* TGUXTaskDialog::buildMessageArea()
{
    auto* area = new QWidget(this);
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    area->setPalette(palette);

    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    if (m_request.icon != TGUXDialogIcon::None) {
        auto* icon = new QLabel(area);
        icon->setObjectName(QStringLiteral("icon"));
        icon->setPixmap(style()->standardIcon(pixmapFor(m_request.icon), nullptr, this).pixmap(32, 32));
        icon->setAlignment(Qt::AlignTop);
        row->addWidget(icon, 0, Qt::AlignTop);
    }

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    if (!m_request.heading.isEmpty()) {
        auto* heading = new QLabel(m_request.heading, area);
        heading->setObjectName(QStringLiteral("heading"));
        heading->setTextFormat(Qt::PlainText);
        heading->setWordWrap(true);
        QFont font = heading->font();
        // Scales the heading relative to the current font; for example, 9 points become 11.7.
        font.setPointSizeF(font.pointSizeF() * 1.3);
        heading->setFont(font);
        // Dark blue on the plain style, light blue on the dark one.
        heading->setStyleSheet(TGUXStyle::isWindowsStyle() ? QStringLiteral("color: #003399;")
                                                            : QStringLiteral("color: #8ab4f8;"));
        column->addWidget(heading);
    }
    m_content = textLabel(m_request.content, m_request, area);
    m_content->setObjectName(QStringLiteral("content"));
    // Together with word wrap, these limits keep long messages between 340 and 560 pixels wide, so
    // they wrap instead of widening the dialog.
    m_content->setMinimumWidth(340);
    m_content->setMaximumWidth(560);
    column->addWidget(m_content);

    if (!m_request.radioButtons.isEmpty()) {
        m_radios = new QButtonGroup(this);
        for (int i = 0; i < m_request.radioButtons.size(); ++i) {
            auto* radio = new QRadioButton(m_request.radioButtons.at(i), area);
            // Radio ids start at FirstRadio in list order; radioButton(index) and the scripted
            // presenter undo the same offset.
            m_radios->addButton(radio, TGUXButtonId::FirstRadio + i);
            column->addWidget(radio);
        }
        m_radios->button(m_request.effectiveDefaultRadioButton())->setChecked(true);
    }

    // Either an expanded text or a custom expand caption is enough to create the toggle.
    if (!m_request.expandedText.isEmpty() || !m_request.expandControlText.isEmpty()) {
        m_expandButton = new QToolButton(area);
        m_expandButton->setObjectName(QStringLiteral("expand"));
        m_expandButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_expandButton->setAutoRaise(true);
        m_expandButton->setArrowType(Qt::DownArrow);
        // Without a custom caption, the translatable "Details" is used.
        m_expandButton->setText(m_request.expandControlText.isEmpty() ? tr("Details") : m_request.expandControlText);
        connect(m_expandButton, &QToolButton::clicked, this, &TGUXTaskDialog::toggleExpanded);
        column->addWidget(m_expandButton, 0, Qt::AlignLeft);
        m_expanded = textLabel(m_request.expandedText, m_request, area);
        m_expanded->setObjectName(QStringLiteral("expandedText"));
        m_expanded->setMaximumWidth(560);
        // The expanded text starts hidden; toggleExpanded shows it.
        m_expanded->setVisible(false);
        column->addWidget(m_expanded);
    }
    row->addLayout(column, 1);
    return area;
}

QWidget* TGUXTaskDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(12, 8, 12, 8);
    if (m_request.hasVerification()) {
        m_verification = new QCheckBox(m_request.verificationText, footer);
        m_verification->setObjectName(QStringLiteral("verification"));
        row->addWidget(m_verification);
    }
    // The stretch pushes the buttons to the right, while the check box stays on the left.
    row->addStretch(1);
    // Buttons appear in the order that buttonIds() returns.
    for (int id : m_request.buttonIds())
        addButton(row, id);
    return footer;
}

// Creates a push button for one id and keys it in m_buttons for button(id). Only the effective
// default button is marked as default and given focus, so Enter triggers it.
void TGUXTaskDialog::addButton(QHBoxLayout* layout, int id)
{
    auto* button = new QPushButton(m_request.buttonCaption(id), this);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    const bool isDefault = id == m_request.effectiveDefaultButton();
    button->setDefault(isDefault);
    button->setAutoDefault(true);
    if (isDefault)
        button->setFocus();
    // The id is captured by value, so each button reports its own id.
    connect(button, &QPushButton::clicked, this, [this, id] { pressButton(id); });
    m_buttons.insert(id, button);
    layout->addWidget(button);
}

QAbstractButton* TGUXTaskDialog::radioButton(int index) const
{
    return m_radios ? m_radios->button(TGUXButtonId::FirstRadio + index) : nullptr;
}

// Saves the id before done(), so answer() can report it once exec() has returned the same id.
void TGUXTaskDialog::pressButton(int id)
{
    m_pressed = id;
    done(id);
}

void TGUXTaskDialog::toggleExpanded()
{
    // The current visibility decides the direction, so repeated clicks alternate.
    const bool show = !m_expanded->isVisible();
    m_expanded->setVisible(show);
    m_expandButton->setArrowType(show ? Qt::UpArrow : Qt::DownArrow);
    // The captions swap only when both are given; otherwise the initial caption stays.
    if (!m_request.collapseControlText.isEmpty() && !m_request.expandControlText.isEmpty())
        m_expandButton->setText(show ? m_request.collapseControlText : m_request.expandControlText);
}

// Esc and the close box act like Cancel when the dialog has it, or like the
// only button when there is just one; otherwise the dialog stays.
void TGUXTaskDialog::reject()
{
    // For example, a dialog with only Yes and No has neither Cancel nor a single button, so Esc
    // does nothing.
    const QList<int> ids = m_request.buttonIds();
    if (ids.contains(TGUXButtonId::Cancel))
        pressButton(TGUXButtonId::Cancel);
    else if (ids.size() == 1)
        pressButton(ids.first());
}

// Collects the pressed button (0 until pressButton runs), the check box state (false when there is
// none) and the checked radio id (FirstRadio when there are no radios).
TGUXDialogAnswer TGUXTaskDialog::answer() const
{
    TGUXDialogAnswer result;
    result.buttonId = m_pressed;
    result.verificationChecked = m_verification && m_verification->isChecked();
    result.radioButtonId = m_radios ? m_radios->checkedId() : TGUXButtonId::FirstRadio;
    return result;
}

/*
 * Keeps a line edit in step with one field of a data source, with a glow button inside its right
 * end whose clicks are passed on as ClickBtn. The source's signals drive dataChanged and
 * stateChanged, which refresh the text and the read-only flag. Typed text goes back through
 * userEdited and writeField; m_writing keeps the echoed dataChanged from resetting the text, and
 * m_modified marks text the field has not taken yet. Loaded applies the glyph and the button
 * colours. placeButton reserves the button's width as a right text margin, and resizeEvent calls
 * it again.
 */
#include "GUX/TGUXDBEditButton.h"

#include "GUX/TGUXGlowButton.h"
#include "platform/EDatabaseError.h"
#include "GUX/TGUXReport.h"

#include <QKeyEvent>
#include <QTimer>

namespace {
// Starting height of the edit, and the least height it is raised to when a glyph is applied.
constexpr int minimumEditHeight = 21;
constexpr TColor hotAndDownColor = 0xFDD5AB;

// Saved colours count only when positive, as the platform's signed colour
// values did: system colours are negative there and are not put back.
bool isSavedColor(TColor color) { return qint32(color) > 0; }
} // namespace

TGUXDBEditButton::TGUXDBEditButton(QWidget* parent)
    : QLineEdit(parent)
    , m_button(new TGUXGlowButton(this))
{
    m_button->setText(QStringLiteral("..."));
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setRounded(false);
    m_button->setStyle(tasButton);
    m_button->setCheckable(false);
    TGUXGlowAppearance look = m_button->Appearance();
    look.Color = look.ColorTo = look.ColorMirror = look.ColorMirrorTo = 0xFBF7F3;
    look.BorderColor = clSilver;
    look.ColorHot = look.ColorHotTo = look.ColorMirrorHot = look.ColorMirrorHotTo = hotAndDownColor;
    look.ColorDown = look.ColorDownTo = look.ColorMirrorDown = look.ColorMirrorDownTo = hotAndDownColor;
    m_button->setAppearance(look);
    // Receivers connect to the edit's ClickBtn signal and never need the inner button.
    connect(m_button, &QAbstractButton::clicked, this, &TGUXDBEditButton::ClickBtn);
    // textEdited is emitted only for user input, not for setText, so a refresh from the field is
    // not written back.
    connect(this, &QLineEdit::textEdited, this, &TGUXDBEditButton::userEdited);
    resize(121, minimumEditHeight);
    // Lays out the button for the starting size now, without waiting for a resize event.
    placeButton();
}

// Drops every connection from the old source to this edit, so it no longer updates it. It then
// refreshes text and read-only state; with a null source this gives empty, read-only text.
void TGUXDBEditButton::setDataSource(TGUXDataSource* source)
{
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = source;
    if (source) {
        connect(source, &TGUXDataSource::dataChanged, this, &TGUXDBEditButton::dataChanged);
        connect(source, &TGUXDataSource::stateChanged, this, &TGUXDBEditButton::stateChanged);
    }
    dataChanged();
    stateChanged();
}

// A field the data set lacks counts as no data: the text empties and the edit turns read-only.
void TGUXDBEditButton::setDataField(const QString& field)
{
    m_dataField = field;
    dataChanged();
    stateChanged();
}

void TGUXDBEditButton::setImages(TGUXImageList* images)
{
    m_images = images;
    Loaded();
}

// Setting the current index again skips Loaded; the other look setters call it every time.
void TGUXDBEditButton::setImagesIndex(int index)
{
    if (m_imagesIndex == index)
        return;
    m_imagesIndex = index;
    Loaded();
}

void TGUXDBEditButton::setButtonTransparent(bool on)
{
    m_buttonTransparent = on;
    Loaded();
}

QString TGUXDBEditButton::ButtonHint() const { return m_button->toolTip(); }

void TGUXDBEditButton::setButtonHint(const QString& hint) { m_button->setToolTip(hint); }

void TGUXDBEditButton::setButtonStyle(TButtonStyle style)
{
    m_buttonStyle = style;
    Loaded();
}

void TGUXDBEditButton::setButtonWidth(int width)
{
    m_buttonWidth = width;
    placeButton();
}

void TGUXDBEditButton::Loaded()
{
    applyGlyph();
    applyButtonColors();
}

void TGUXDBEditButton::applyGlyph()
{
    // Acts only with an image list, a non-negative index and the bsButton style; otherwise the
    // button keeps its text and icon.
    if (!m_images || m_imagesIndex < 0 || m_buttonStyle != bsButton)
        return;
    m_button->setIcon(m_images->icon(m_imagesIndex));
    m_button->setIconSize(m_images->imageSize());
    m_button->setText(QString());
    // An edit lower than the minimum is raised with its width unchanged, e.g. 121 by 18 becomes
    // 121 by 21.
    if (height() < minimumEditHeight)
        resize(width(), minimumEditHeight);
}

void TGUXDBEditButton::applyButtonColors()
{
    TGUXGlowAppearance look = m_button->Appearance();
    // Saves the current base, border, hot and down colours, then paints base and border in the
    // edit's own base colour.
    if (m_buttonTransparent) {
        m_savedColor = look.Color;
        m_savedBorderColor = look.BorderColor;
        m_savedHotColor = look.ColorHot;
        m_savedDownColor = look.ColorDown;
        const TColor editColor = GUXColor::fromQColor(palette().color(QPalette::Base));
        look.Color = look.ColorTo = look.ColorMirror = look.ColorMirrorTo = editColor;
        look.BorderColor = editColor;
        look.ColorHot = look.ColorHotTo = look.ColorMirrorHot = look.ColorMirrorHotTo = hotAndDownColor;
        look.ColorDown = look.ColorDownTo = look.ColorMirrorDown = look.ColorMirrorDownTo = hotAndDownColor;
    } else {
        // Puts back only the saved colours isSavedColor accepts; zero or negative ones leave the
        // current colour in place.
        if (isSavedColor(m_savedColor))
            look.Color = look.ColorTo = look.ColorMirror = look.ColorMirrorTo = m_savedColor;
        if (isSavedColor(m_savedBorderColor))
            look.BorderColor = m_savedBorderColor;
        if (isSavedColor(m_savedHotColor))
            look.ColorHot = look.ColorHotTo = look.ColorMirrorHot = look.ColorMirrorHotTo = m_savedHotColor;
        if (isSavedColor(m_savedDownColor))
            look.ColorDown = look.ColorDownTo = look.ColorMirrorDown = look.ColorMirrorDownTo = m_savedDownColor;
    }
    m_button->setAppearance(look);
}

bool TGUXDBEditButton::hasDataSet() const
{
    // Needs a live, active source that has the named field; each refresh and each write checks
    // this first.
    return m_dataSource && m_dataSource->active() && m_dataSource->hasField(m_dataField);
}

void TGUXDBEditButton::dataChanged()
{
    if (m_writing)
        return; // our own value coming back: keep the cursor where it is
    // A refresh from the source drops any pending typed text.
    m_modified = false;
    const QString shown = hasDataSet() ? m_dataSource->fieldText(m_dataField) : QString();
    // Skipping an equal text leaves the cursor and selection where they are.
    if (text() != shown)
        setText(shown);
}

void TGUXDBEditButton::stateChanged()
{
    // Read-only whenever there is no data set or the source refuses changes.
    setReadOnly(!hasDataSet() || !m_dataSource->canModify());
}

void TGUXDBEditButton::userEdited()
{
    if (!hasDataSet())
        return;
    // Written at once, so that saving from a button that takes no focus sees
    // it; a refused text stays pending and is written again on focus loss.
    m_modified = true;
    // A refused write is dropped here. m_modified stays true because writeField clears it only
    // after success, so focusOutEvent tries again and reports the error.
    try {
        writeField();
    } catch (const EDatabaseError&) {
    }
}

void TGUXDBEditButton::writeField()
{
    // Without a data set or write rights, the pending text is dropped rather than written.
    if (!hasDataSet() || !m_dataSource->canModify()) {
        m_modified = false;
        return;
    }
    // Set while writing so that the dataChanged which setFieldValue may emit is ignored. It is
    // reset on both paths before the exception travels on.
    m_writing = true;
    try {
        // A false edit() skips the write but still clears m_modified. Empty text is stored as a
        // null QVariant.
        if (m_dataSource->edit())
            m_dataSource->setFieldValue(m_dataField, text().isEmpty() ? QVariant() : QVariant(text()));
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
    m_modified = false;
}

void TGUXDBEditButton::keyPressEvent(QKeyEvent* event)
{
    // Esc shows the field's value again; without a change it goes on to the form.
    if (event->key() == Qt::Key_Escape && m_modified) {
        // Cleared before dataChanged reloads the field's text, and the text is selected so that
        // typing replaces it.
        m_modified = false;
        dataChanged();
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TGUXDBEditButton::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_modified)
        return;
    try {
        // Runs after the base focus-out handling, and only when typed text is still pending.
        writeField();
    } catch (const EDatabaseError& error) {
        // The text is refused: the edit keeps the focus and the report shows why.
        setFocus(Qt::OtherFocusReason);
        const QString message = error.userText();
        // The message is copied into the lambda, and the report is deferred to the event loop so
        // that it opens after the focus change has finished.
        QTimer::singleShot(0, this, [message] { TGUXReport::Error(message); });
    }
}

void TGUXDBEditButton::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeButton();
}

void TGUXDBEditButton::placeButton()
{
    // Width and height are held at least 1. With width 121, height 21 and button width 18, the
    // button sits at x 102, y 1 and is 18 by 19.
    const int side = qMax(1, m_buttonWidth);
    m_button->setGeometry(width() - side - 1, 1, side, qMax(1, height() - 2));
    // The same width stays free on the right, so typed text does not run under the button.
    setTextMargins(0, 0, side, 0);
}

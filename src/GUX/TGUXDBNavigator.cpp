/*
 * Builds a row of ten tool buttons, one per TGUXNavigateBtn value and indexed by it, and runs the
 * matching data source operation on click. Each state or data change of the source, and each mask
 * change, sets visibility from m_visible. It sets enablement from m_enabled together with
 * possible(), which reads the source's position, rights and edit state. BtnClick checks the same
 * two conditions again before it acts, so calls from code obey the masks too. Only in flat mode
 * does paintEvent draw anything: the border lines.
 */
#include "GUX/TGUXDBNavigator.h"

#include "GUX/TGUXBorderLinePainter.h"
#include "GUX/TGUXDataSource.h"
#include "GUX/TGUXToolbutton.h"
#include "platform/EDatabaseError.h"
#include "GUX/TGUXReport.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
// Both arrays are indexed by TGUXNavigateBtn, so they must keep its order and length.
const char* const captions[] = {"|◀", "◀", "▶", "▶|", "+", "−", "✎", "✓", "✗", "↻"};
const char* const hints[] = {"Erster Datensatz", "Vorheriger Datensatz", "Nächster Datensatz",
                             "Letzter Datensatz", "Datensatz einfügen", "Datensatz löschen",
                             "Datensatz bearbeiten", "Daten speichern", "Bearbeitung abbrechen",
                             "Daten aktualisieren"};
} // namespace

TGUXDBNavigator::TGUXDBNavigator(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Buttons are appended in enum order, so m_buttons.at(i) and button(which) find them by enum
    // value.
    for (int i = nbFirst; i <= nbRefresh; ++i) {
        auto* button = new TGUXToolbutton(QString::fromUtf8(captions[i]), this);
        button->setCaptionAlignment(Qt::AlignCenter);
        button->setToolTip(QString::fromUtf8(hints[i]));
        // Read out by what it does, not by its glyph.
        button->setAccessibleName(QString::fromUtf8(hints[i]));
        layout->addWidget(button);
        // i is captured by value, so each lambda keeps its own button.
        connect(button, &QAbstractButton::clicked, this, [this, i] { BtnClick(TGUXNavigateBtn(i)); });
        m_buttons.append(button);
    }
    resize(240, 25);
    updateButtons();
}

void TGUXDBNavigator::setDataSource(TGUXDataSource* source)
{
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = source;
    if (source) {
        connect(source, &TGUXDataSource::stateChanged, this, &TGUXDBNavigator::updateButtons);
        connect(source, &TGUXDataSource::dataChanged, this, &TGUXDBNavigator::updateButtons);
    }
    updateButtons();
}

void TGUXDBNavigator::setVisibleButtons(unsigned mask)
{
    m_visible = mask;
    updateButtons();
}

void TGUXDBNavigator::setEnabledButtons(unsigned mask)
{
    m_enabled = mask;
    updateButtons();
}

void TGUXDBNavigator::setFlat(bool flat)
{
    m_flat = flat;
    update();
}

bool TGUXDBNavigator::possible(TGUXNavigateBtn which) const
{
    // With no source, or an inactive one, every button is impossible, refresh included.
    if (!m_dataSource || !m_dataSource->active())
        return false;
    const TGUXDataSource& ds = *m_dataSource;
    switch (which) {
    case nbFirst:
    case nbPrior:
        return !ds.bof();
    case nbNext:
    case nbLast:
        return !ds.eof();
    case nbInsert:
        return ds.canModify();
    case nbDelete:
        // Delete also needs a non-empty set, and edit is offered only when not already editing.
        return ds.canModify() && !ds.isEmpty();
    case nbEdit:
        return ds.canModify() && !ds.editing();
    case nbPost:
    case nbCancel:
        return ds.editing();
    case nbRefresh:
        return true;
    }
    return false;
}

void TGUXDBNavigator::updateButtons()
{
    for (int i = nbFirst; i <= nbRefresh; ++i) {
        const auto which = TGUXNavigateBtn(i);
        m_buttons.at(i)->setVisible(m_visible & maskOf(which));
        // Both the mask and the source must allow the button; e.g. if m_enabled lacks
        // maskOf(nbDelete), which is bit 5 or 32, delete stays disabled even on a modifiable,
        // non-empty set.
        m_buttons.at(i)->setEnabled((m_enabled & maskOf(which)) && possible(which));
    }
}

void TGUXDBNavigator::BtnClick(TGUXNavigateBtn which)
{
    if (!(m_enabled & maskOf(which)) || !possible(which))
        return;
    TGUXDataSource& ds = *m_dataSource;
    try {
        switch (which) {
        case nbFirst: ds.first(); break;
        case nbPrior: ds.prior(); break;
        case nbNext: ds.next(); break;
        case nbLast: ds.last(); break;
        case nbInsert: ds.insert(); break;
        case nbEdit: ds.edit(); break;
        case nbDelete:
            // With ConfirmDelete off the record is removed without asking; a declined confirm
            // leaves it in place.
            if (!m_confirmDelete || TGUXReport::Confirm(QStringLiteral("Datensatz löschen?")))
                ds.remove();
            break;
        case nbPost: ds.post(); break;
        case nbCancel: ds.cancel(); break;
        case nbRefresh: ds.refresh(); break;
        }
    } catch (const EDatabaseError& error) {
        // The click comes from the event loop: report here.
        TGUXReport::Error(error.userText());
    }
    // Runs after every click, failed ones too, so the buttons match the state the operation left.
    updateButtons();
}

void TGUXDBNavigator::paintEvent(QPaintEvent*)
{
    if (!m_flat)
        return;
    QPainter painter(this);
    // The styled colour is stored back, so BorderLinesColor returns it from then on.
    m_borderLinesColor = TGUXBorderLinePainter::styledColor(m_borderLinesColor);
    TGUXBorderLinePainter::paint(painter, m_borderLines, size(), 0, m_borderLinesColor, m_borderLinesWidth);
}

/*
 * Binds a glow button to a data source and one TGUXDBButtonType. While AutoDisable is on, the
 * source's state and data changes recompute enablement through actionPossible. A click runs the
 * matching operation through runOn and reports a database error itself. dbCustom buttons count as
 * possible even without a data set and run nothing on click here.
 */
#include "GUX/TGUXDBToolbutton.h"

#include "GUX/TGUXDataSource.h"
#include "GUX/TGUXToolbutton.h"
#include "platform/EDatabaseError.h"
#include "GUX/TGUXReport.h"

TGUXDBToolbutton::TGUXDBToolbutton(QWidget* parent)
    : TGUXGlowButton(parent)
{
    setAntiAlias(false);
    setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setIconSize(QSize(16, 16));
    TGUXToolbutton::applyToolLook(*this, false);
    setRounded(false);
    connect(this, &QAbstractButton::clicked, this, &TGUXDBToolbutton::runAction);
}

TGUXDBToolbutton::TGUXDBToolbutton(const QString& caption, QWidget* parent)
    : TGUXDBToolbutton(parent)
{
    setText(caption);
    resize(sizeHint());
}

void TGUXDBToolbutton::setAppearanceWarn(bool warn)
{
    // Setting the same value again skips reapplying the tool look.
    if (m_appearanceWarn == warn)
        return;
    m_appearanceWarn = warn;
    TGUXToolbutton::applyToolLook(*this, warn);
}

void TGUXDBToolbutton::setDataSource(TGUXDataSource* source)
{
    // Setting the same source again keeps its connections as they are.
    if (m_dataSource == source)
        return;
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = source;
    if (source) {
        connect(source, &TGUXDataSource::stateChanged, this, &TGUXDBToolbutton::updateEnabled);
        connect(source, &TGUXDataSource::dataChanged, this, &TGUXDBToolbutton::updateEnabled);
    }
    updateEnabled();
}

void TGUXDBToolbutton::setDBButtonType(TGUXDBButtonType type)
{
    m_buttonType = type;
    updateEnabled();
}

void TGUXDBToolbutton::setAutoDisable(bool on)
{
    m_autoDisable = on;
    updateEnabled();
}

bool TGUXDBToolbutton::actionPossible() const
{
    // Without an active source only dbCustom counts as possible.
    if (!m_dataSource || !m_dataSource->active())
        return m_buttonType == dbCustom;
    const TGUXDataSource& ds = *m_dataSource;
    switch (m_buttonType) {
    case dbFirst:
    case dbPrior:
        // Unlike the navigator, moves and refresh are refused while the source is editing.
        return !ds.editing() && !ds.bof();
    case dbNext:
    case dbLast:
        return !ds.editing() && !ds.eof();
    case dbInsert:
    case dbAppend:
        return ds.canModify();
    case dbDelete:
        return ds.canModify() && !ds.isEmpty();
    case dbEdit:
        return ds.canModify() && !ds.editing();
    case dbPost:
    case dbCancel:
        return ds.editing();
    case dbRefresh:
        return !ds.editing();
    case dbCustom:
        return true;
    }
    return true;
}

void TGUXDBToolbutton::updateEnabled()
{
    // With AutoDisable off, or no source, the enabled state is left as it was; turning AutoDisable
    // off later does not re-enable the button.
    if (m_autoDisable && m_dataSource)
        setEnabled(actionPossible());
}

void TGUXDBToolbutton::runAction()
{
    // Checked again at click time, since with AutoDisable off the button can be enabled while its
    // action is impossible.
    if (!m_dataSource || m_buttonType == dbCustom || !actionPossible())
        return;
    if (m_confirmAction && !TGUXReport::Confirm(m_confirmText))
        return;
    // The click comes from the event loop: a failed write is reported here.
    try {
        runOn(*m_dataSource);
    } catch (const EDatabaseError& error) {
        TGUXReport::Error(error.userText());
    }
}

void TGUXDBToolbutton::runOn(TGUXDataSource& ds)
{
    switch (m_buttonType) {
    case dbFirst: ds.first(); break;
    case dbPrior: ds.prior(); break;
    case dbNext: ds.next(); break;
    case dbLast: ds.last(); break;
    case dbInsert:
    // Append runs the same insert as Insert.
    case dbAppend: ds.insert(); break;
    case dbDelete: ds.remove(); break;
    case dbEdit: ds.edit(); break;
    case dbPost: ds.post(); break;
    case dbCancel: ds.cancel(); break;
    case dbRefresh: ds.refresh(); break;
    case dbCustom: break;
    }
}

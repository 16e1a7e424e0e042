/*
 * A modal busy window bound to one client through attach. The client's waitStarted shows it and
 * waitEnded hides it. Rejecting it, by the button, Esc or closing the window, calls the client's
 * Cancel. While it is visible it pushes an arrow cursor over the caller's wait cursor and pops it
 * when hidden.
 */
#include "remote/TTeamviewerWaitDialog.h"

#include "GUX/TGUXButton.h"
#include "remote/TJEXTeamviewer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TTeamviewerWaitDialog::TTeamviewerWaitDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgTeamviewerWait"));
    setWindowTitle(QStringLiteral("Teamviewer Verbindungen"));
    setWindowModality(Qt::ApplicationModal);
    m_text = new QLabel(QStringLiteral("Warte auf die Antwort des Teamviewer-Webdienstes …"), this);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0);  // no known end: a busy bar
    bar->setTextVisible(false);
    btnCancel = new TGUXButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancelWait"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(bar);
    layout->addLayout(buttons);
    // reject emits rejected, which attach connects to the client's Cancel.
    connect(btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TTeamviewerWaitDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The caller's wait cursor would hide that "Abbrechen" can be clicked.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // The flag pairs each restore with a set, so hiding a dialog that was never shown does not
    // remove the caller's cursor.
    m_cursorSet = true;
}

void TTeamviewerWaitDialog::hideEvent(QHideEvent* event)
{
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
    m_cursorSet = false;
    QDialog::hideEvent(event);
}

void TTeamviewerWaitDialog::attach(TJEXTeamviewer& client)
{
    // Without this the client's wait loop would keep user input away, and the button could not be
    // clicked.
    client.setCancelable(true);
    connect(&client, &TJEXTeamviewer::waitStarted, this, &QWidget::show);
    connect(&client, &TJEXTeamviewer::waitEnded, this, &QWidget::hide);
    connect(this, &QDialog::rejected, &client, &TJEXTeamviewer::Cancel);
}

/*
 * Shows the recording controller's running stamp in the window. Each runningChanged signal reaches
 * follow, which either fills the status-bar label with a link, shows the tray balloon and starts
 * both blink timers, or stops them, puts the resting icon back and clears the label. Two timers
 * alternate frames 1 and 2, one on the window icon and one on the tray icon, and m_playFrame and
 * m_trayFrame remember the frame last shown so that a stop can reset to frame 1. The tray icon
 * exists only where the platform has a tray, so every tray access checks for null. What the user
 * asks for leaves through stopRequested and showRequested.
 */
#include "workspace/times/TRunningStampIndicator.h"

#include "GUX/TGUXStyle.h"
#include "workspace/times/TJEXAppIcons.h"
#include "workspace/times/core/TTimeRecordingController.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

TRunningStampIndicator::TRunningStampIndicator(QWidget& window, QLabel& panel, TTimeRecordingController& recording)
    : QObject(&window), m_window(window), m_panel(panel), m_recording(recording)
{
    // The indicator, its two timers, its menu and its tray icon carry object names, so they can be
    // found with findChild.
    setObjectName(QStringLiteral("RunningStampIndicator"));
    m_window.setWindowIcon(TJEXAppIcons::Icon1());
    m_playTimer = new QTimer(this);
    m_playTimer->setObjectName(QStringLiteral("PlayTimer"));
    m_playTimer->setInterval(1000);
    connect(m_playTimer, &QTimer::timeout, this, [this] {
        // Toggles 1→2→1 each second; Frame maps any value other than 2 to the resting icon.
        m_playFrame = m_playFrame == 1 ? 2 : 1;
        m_window.setWindowIcon(TJEXAppIcons::Frame(m_playFrame));
    });
    m_trayTimer = new QTimer(this);
    m_trayTimer->setObjectName(QStringLiteral("TrayAnimateTimer"));
    connect(m_trayTimer, &QTimer::timeout, this, [this] {
        m_trayFrame = m_trayFrame == 1 ? 2 : 1;
        if (m_trayIcon)
            m_trayIcon->setIcon(TJEXAppIcons::Frame(m_trayFrame));
    });

    // The menu is parented to the window, not to the indicator, and it exists even when there is
    // no tray to show it.
    m_trayMenu = new QMenu(&m_window);
    m_trayMenu->setObjectName(QStringLiteral("pmTray"));
    QAction* stop = m_trayMenu->addAction(QStringLiteral("Zeiterfassung abschließen"));
    stop->setObjectName(QStringLiteral("miTrayStopTime"));
    connect(stop, &QAction::triggered, this, &TRunningStampIndicator::stopRequested);

    // The running stamp's text is a link to its project.
    m_panel.setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // linkActivated carries the link target, but showRequested takes no argument, so the target is
    // dropped and the receiver has to locate the running stamp itself.
    connect(&m_panel, &QLabel::linkActivated, this, &TRunningStampIndicator::showRequested);
    // This is the only way the display changes on its own; start and stop elsewhere reach it
    // through the controller's signal.
    connect(&m_recording, &TTimeRecordingController::runningChanged, this, &TRunningStampIndicator::follow);

    // Offscreen and on desktops without a tray there is no icon at all.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayIcon = new QSystemTrayIcon(TJEXAppIcons::Icon1(), this);
    m_trayIcon->setObjectName(QStringLiteral("TrayIcon"));
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Single clicks and context clicks do nothing here; the context menu is shown by the tray
        // itself.
        if (reason == QSystemTrayIcon::DoubleClick)
            emit showRequested();
    });
}

// Call this before a stamp runs: it gives the balloon its title and the tray timer its one-second
// pace, which is set nowhere else.
void TRunningStampIndicator::setTrayTexts()
{
    m_balloonTitle = QStringLiteral("Zeiterfassung gestartet");
    m_trayTimer->setInterval(1000);
    if (m_trayIcon)
        m_trayIcon->setToolTip(QStringLiteral("JEX-Projekt: Zeit gestartet"));
}

bool TRunningStampIndicator::trayAnimated() const
{
    return m_trayTimer->isActive();
}

// For example, the project number "A<1" appears as "A&lt;1" both as the link target and as the
// link text.
QString TRunningStampIndicator::RunningPanelText(const QString& projectNumber)
{
    // The number is shown as text, never as markup; a click locates by the
    // running stamp's number, not by the link target.
    const QString pnr = projectNumber.toHtmlEscaped();
    // Red of the active style: the dark status bar needs a lighter one.
    const QString red = TGUXStyle::alertTextColor().name().toUpper();
    return QStringLiteral("<P align=\"right\"><B><FONT color=\"") + red
        + QStringLiteral("\">Zeitstempel für Projekt <a href=\"") + pnr
        + QStringLiteral("\">") + pnr + QStringLiteral("</a> läuft</FONT></B></P>");
}

QString TRunningStampIndicator::BalloonText(const QString& projectNumber)
{
    return QStringLiteral("Zeitstempel für Projekt ") + projectNumber
        + QStringLiteral(" läuft!\n\rDoppelklick um zum Projekt zu springen.");
}

void TRunningStampIndicator::follow()
{
    // Called for every change of the running state; a running stamp refreshes the text and the
    // balloon again each time.
    if (m_recording.Started().isRunning()) {
        showRunning();
        return;
    }
    stopAnimation();
    m_panel.clear();
}

void TRunningStampIndicator::showRunning()
{
    const TJEXLastTime& started = m_recording.Started();
    m_panel.setText(RunningPanelText(started.pnr));
    if (m_trayIcon) {
        // The tray icon's "Tag" holds the running project's id; stopAnimation sets it back to -1.
        m_trayIcon->setProperty("Tag", started.pid);
        m_trayIcon->setVisible(true);
        m_trayIcon->showMessage(m_balloonTitle, BalloonText(started.pnr),
                                QSystemTrayIcon::Information);
    }
    setTrayAnimate(true);
    m_playTimer->start();
}

// The clock icons stand still and the tray icon goes.
void TRunningStampIndicator::stopAnimation()
{
    m_playTimer->stop();
    // Every widget of the window hears of a new icon: only when the blink left the other one.
    if (m_playFrame != 1)
        m_window.setWindowIcon(TJEXAppIcons::Icon1());
    m_playFrame = 1;
    setTrayAnimate(false);
    if (m_trayIcon) {
        m_trayIcon->setVisible(false);
        m_trayIcon->setProperty("Tag", -1);
    }
}

void TRunningStampIndicator::setTrayAnimate(bool on)
{
    if (on) {
        m_trayTimer->start();
        return;
    }
    m_trayTimer->stop();
    // Resets the frame so that the next start blinks from frame 1 and the stopped icon shows
    // ICON1.
    m_trayFrame = 1;
    if (m_trayIcon)
        m_trayIcon->setIcon(TJEXAppIcons::Icon1());
}

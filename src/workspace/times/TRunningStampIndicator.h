#pragma once

#include <QObject>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;
class TTimeRecordingController;

// Shows the session's running stamp: the link in the status bar field, the
// blinking window icon, the animated tray icon with its balloon and its menu.
// It follows the recording controller; what the user asks of it (stop the
// stamp, show its project) it reports through signals.
class TRunningStampIndicator : public QObject {
    Q_OBJECT

public:
    TRunningStampIndicator(QWidget& window, QLabel& panel, TTimeRecordingController& recording);

    // The tray's texts and blinking pace (set at every sign-in).
    void setTrayTexts();
    bool trayAnimated() const;
    QSystemTrayIcon* trayIcon() const { return m_trayIcon; }

    // The status bar's link to the running stamp's project and the tray's balloon.
    static QString RunningPanelText(const QString& projectNumber);
    static QString BalloonText(const QString& projectNumber);

signals:
    // "Zeiterfassung abschließen" in the tray menu.
    void stopRequested();
    // A double click on the tray icon or the link in the status bar.
    void showRequested();

private:
    void follow();
    void showRunning();
    void stopAnimation();
    void setTrayAnimate(bool on);

    QWidget& m_window;
    QLabel& m_panel;
    TTimeRecordingController& m_recording;
    QSystemTrayIcon* m_trayIcon = nullptr;  // none where the platform has no tray
    QTimer* m_playTimer = nullptr;          // the blinking window icon
    QTimer* m_trayTimer = nullptr;          // swaps the tray icon's frames
    QMenu* m_trayMenu = nullptr;
    QString m_balloonTitle;
    int m_playFrame = 1;  // frame shown last: 1 "ICON1", 2 "ICON2"
    int m_trayFrame = 1;
};

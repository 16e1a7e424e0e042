#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The start box shown while the long-lived modules and forms are created.
// With Modal set, a click on the picture or a released key hides it early.
class TStartBox : public QWidget {
    Q_OBJECT

public:
    explicit TStartBox(QWidget* parent = nullptr);

    bool Modal = false;

    void setAppText(const QString& text);
    void setZusatzText(const QString& text);
    // Draws the box now, before the next long creation step: the window system
    // must have shown it (waited for, at most a moment) and its paint events
    // must run. Input waits for the event loop.
    void PaintNow();
    // The same for the progress bar alone: the only part that changes between steps.
    void PaintProgress();

    QLabel* Image1 = nullptr;
    QLabel* lblApp = nullptr;
    QLabel* lblZusatz = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblVersion = nullptr;
    QProgressBar* PBar = nullptr;

    // "© 2008-<current year> ..." as shown in Label1.
    static QString NoticeLine();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void PaintPart(QWidget* part);
    void Image1Click();
    void FormKeyUp();
    static QPixmap Background();
};

/*
 * A frameless, always-on-top 436×300 start box. A painted gradient picture lies under labels for
 * the program name, a subtitle, a notice line and a version, with a thin progress bar at the
 * bottom. While start-up keeps the thread busy, callers force drawing through PaintNow or
 * PaintProgress, which run the event loop briefly without user input. With Modal set, a mouse
 * release on the picture or any key release closes the box.
 */
#include "app/TStartBox.h"

#include "platform/JexFunctions.h"
#include "platform/TJEXClock.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>

namespace {
// How long the box waits for the window system to show it before drawing.
constexpr int kExposeWaitMs = 500;

// Makes a child label with a fixed geometry and a font size in pixels, matching the box's fixed
// pixel layout. The transparent background lets the gradient show through.
QLabel* label(QWidget* parent, const QRect& geometry, const QString& family, int pixelSize, QColor color,
              Qt::Alignment alignment)
{
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    QFont font(family);
    font.setPixelSize(pixelSize);
    l->setFont(font);
    l->setAlignment(alignment);
    // QColor::name() gives "#rrggbb", so any alpha of the colour is not carried into the style
    // sheet.
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return l;
}
}  // namespace

TStartBox::TStartBox(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Programm-Information"));
    setFixedSize(436, 300);
    QFont formFont(QStringLiteral("Segoe UI"));
    formFont.setPixelSize(13);
    setFont(formFont);

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 436, 300);
    Image1->setScaledContents(true);
    // Scaled contents would stretch any picture to the box; Background is already drawn at exactly
    // 436×300.
    Image1->setPixmap(Background());
    // QLabel has no click signal, so the box filters the picture's events itself (see
    // eventFilter).
    Image1->installEventFilter(this);

    const QColor ink(0x1E, 0x3C, 0x5A);
    lblApp = label(this, QRect(8, 161, 420, 57), QStringLiteral("Times New Roman"), 51, ink, Qt::AlignCenter);
    lblZusatz = label(this, QRect(69, 209, 294, 28), QStringLiteral("Times New Roman"), 27, ink, Qt::AlignCenter);
    lblZusatz->setText(QStringLiteral("Warenwirtschaftssystem"));
    Label1 = label(this, QRect(8, 263, 268, 17), QStringLiteral("Segoe UI"), 13, Qt::white,
                   Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setWordWrap(true);
    lblVersion = label(this, QRect(276, 262, 129, 17), QStringLiteral("Segoe UI"), 13, Qt::white,
                       Qt::AlignRight | Qt::AlignVCenter);

    PBar = new QProgressBar(this);
    PBar->setGeometry(1, 282, 435, 18);
    PBar->setTextVisible(false);
    // Only an initial value: main sets the maximum to ProgressMaximum and the value to 0 before
    // showing the box.
    PBar->setValue(50);
    PBar->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: transparent; }"
                                       "QProgressBar::chunk { background-color: rgb(61, 120, 176); }"));

    // Centred on the screen like the original box.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // FormCreate sets Modal to false; main sets it to true only after the constructor returns.
    FormCreate();
}

void TStartBox::FormCreate()
{
    Modal = false;
    Label1->setText(NoticeLine());
    lblVersion->setText(GetFullVersionText());
}

QString TStartBox::NoticeLine()
{
    // The end year is today's year from TJEXClock, formatted as four digits.
    return QStringLiteral("© 2008-%1 Orbeka Software").arg(TJEXClock::today().toString(QStringLiteral("yyyy")));
}

void TStartBox::setAppText(const QString& text)
{
    lblApp->setText(text);
}

void TStartBox::PaintNow()
{
    PaintPart(this);
}

void TStartBox::PaintProgress()
{
    PaintPart(PBar);
}

void TStartBox::PaintPart(QWidget* part)
{
    // A box that was never shown (NOSPLASH) returns at once, so the paint calls cost nothing then.
    if (!isVisible())
        return;
    QElapsedTimer waited;
    waited.start();
    // Processes events in 10 ms slices until the native window is exposed or 500 ms have passed,
    // since painting an unexposed window shows nothing. User input is excluded, so a click or key
    // cannot close a Modal box in the middle of a creation step.
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    part->repaint();
    // One more pass lets pending non-input events run before the caller goes back to its long
    // step.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TStartBox::setZusatzText(const QString& text)
{
    lblZusatz->setText(text);
}

void TStartBox::Image1Click()
{
    // close() only hides the box; no delete-on-close is set, so the StartBox pointer stays valid
    // until the main window's first showing or main deletes it.
    if (Modal)
        close();  // hidden, not freed
}

void TStartBox::FormKeyUp()
{
    if (Modal)
        close();
}

void TStartBox::keyReleaseEvent(QKeyEvent* event)
{
    FormKeyUp();
    QWidget::keyReleaseEvent(event);
}

bool TStartBox::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse button's release counts. The base result is returned, so the label still receives
    // the event.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease)
        Image1Click();
    return QWidget::eventFilter(watched, event);
}

// A calm blue background; any picture stretched to the box will do.
QPixmap TStartBox::Background()
{
    // The dark band starting at 0.86 lies under the notice line and the bar: the notice starts at
    // y 262, and 262/300 ≈ 0.87.
    QPixmap pixmap(436, 300);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, 300);
    gradient.setColorAt(0.0, QColor(0xF4, 0xF7, 0xFB));
    gradient.setColorAt(0.75, QColor(0xC9, 0xDA, 0xEC));
    gradient.setColorAt(0.86, QColor(0x2E, 0x5E, 0x8E));
    gradient.setColorAt(1.0, QColor(0x1E, 0x3C, 0x5A));
    painter.fillRect(pixmap.rect(), gradient);
    return pixmap;
}

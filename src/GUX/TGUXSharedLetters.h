#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QWidget;

// Panes side by side that offer the same commands ("Bearbeiten" of the stamps
// and of the tasks) share each such command's Alt letter: it reaches the
// button of the pane the user works in (the one holding the focus; the first
// shown pane while the focus is elsewhere in the window), and only that
// button shows it. Two buttons with one letter would otherwise only pass
// the focus between them.
class TGUXSharedLetters : public QObject {
    Q_OBJECT

public:
    TGUXSharedLetters(const QList<QWidget*>& panes, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Button {
        QPointer<QAbstractButton> button;
        QString caption;  // with its letter
        QWidget* pane;
    };

    void follow(QWidget* focus);
    QWidget* paneOf(QWidget* focus) const;
    QWidget* firstShownPane() const;
    void showLettersOf(QWidget* pane);

    QList<QWidget*> m_panes;
    QList<Button> m_shared;
    QWidget* m_active = nullptr;
};

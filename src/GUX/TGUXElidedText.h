#pragma once

#include <QObject>
#include <QString>

class QWidget;

// A value without bound (a customer's or a user's name) shown in a label or a
// read-only edit: when the widget is too narrow for it, its end gives way to
// "…" and the whole value becomes the widget's tool tip. Shortened anew on
// every change of width. The widget's width must not follow its text (an
// edit, a label with a width of its own or one its layout sizes), or a
// shortened text would never grow back.
class TGUXElidedText : public QObject {
public:
    // Shows the text in the QLabel or QLineEdit; the first `keep` characters
    // (a caption before the value) are never shortened: the widget is at least as wide as they.
    static void show(QWidget* target, const QString& text, int keep = 0);
    // The whole value last shown through show().
    static QString text(const QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TGUXElidedText(QWidget* target);
    static TGUXElidedText* of(const QWidget* target);
    int room() const;
    void fit();

    QWidget* m_target;
    QString m_text;
    QString m_ownTip;
};

#pragma once

#include <QObject>

// Alt with a letter is a command. When no shown, enabled command takes the
// letter (its button is greyed or hidden, or there is none), the key reaches
// the field with the focus, which would type the letter: it types nothing.
// AltGr (Ctrl+Alt on some systems, the group switch on others) still types its character.
class TGUXAltLetterFilter : public QObject {
    Q_OBJECT

public:
    // Watches every key of the program while the owner lives.
    static void install(QObject* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TGUXAltLetterFilter(QObject* owner);
};

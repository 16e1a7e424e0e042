#pragma once

#include <QDateTime>
#include <QDateTimeEdit>

// The date and time editor of the program's forms. Tab and Shift+Tab leave it
// as they leave every other field, with one press, whether it shows a date or
// its blank text; the parts of a date are reached by typing (a dot moves on),
// by the arrow keys and by the mouse.
class TGUXDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit TGUXDateTimeEdit(QWidget* parent = nullptr);
    TGUXDateTimeEdit(const QDateTime& value, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

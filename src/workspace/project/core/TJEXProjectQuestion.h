#pragma once

#include <QString>
#include <QStringList>

// A message or question of the project's rules, as a value: the project pages
// show it through the window's message dialog and hand back the button the
// user chose. The button numbers are the message dialog's.
struct TJEXProjectQuestion {
    enum class Shape {
        Error,           // the short error message, one button
        Question,        // "Ja"/"Nein"
        QuestionCancel,  // "Ja"/"Nein"/"Abbrechen"
        Message,         // the long form: severity, buttons and default as given
    };
    enum class Severity { Info, Warning, Fatal };
    enum class Buttons { None, YesNo, Custom };

    static constexpr int Cancel = 2;
    static constexpr int Yes = 6;
    static constexpr int No = 7;
    static constexpr int FirstCustom = 100;  // the custom buttons count up from here in caption order
    static constexpr int NoDefault = -1;

    Shape shape = Shape::Error;
    QString text;
    Severity severity = Severity::Fatal;
    Buttons buttons = Buttons::None;
    QStringList customButtons;
    int defaultButton = NoDefault;

    static TJEXProjectQuestion error(const QString& text) { return make(Shape::Error, text); }
    static TJEXProjectQuestion question(const QString& text) { return make(Shape::Question, text); }
    static TJEXProjectQuestion questionCancel(const QString& text) { return make(Shape::QuestionCancel, text); }
    // A message with the single close button of the long form.
    static TJEXProjectQuestion message(Severity severity, const QString& text)
    {
        return make(Shape::Message, text, severity);
    }
    static TJEXProjectQuestion warningYesNo(const QString& text)
    {
        return make(Shape::Message, text, Severity::Warning, Buttons::YesNo);
    }

private:
    static TJEXProjectQuestion make(Shape shape, const QString& text, Severity severity = Severity::Fatal,
                                    Buttons buttons = Buttons::None)
    {
        TJEXProjectQuestion question;
        question.shape = shape;
        question.text = text;
        question.severity = severity;
        question.buttons = buttons;
        return question;
    }
};

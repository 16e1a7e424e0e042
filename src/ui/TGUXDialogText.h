#pragma once

#include <QString>

// Turns a dialog text into the rich text a label shows. Everything is plain
// text (data such as names or server messages can never inject markup); the
// one exception is a link written as <a href="target">label</a>, which becomes
// clickable when its target is an http, https or mailto address. Other links
// show their label as plain text. CR/LF pairs and single line ends break lines.
class TGUXDialogText {
public:
    static QString toHtml(const QString& text);
};

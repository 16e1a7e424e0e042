#pragma once

class EDatabaseError;
struct TJEXProjectQuestion;

// How the project's record rules and ERP link reach the user: the project
// pages show the message or question and answer with the button chosen.
class IJEXProjectQuestions {
public:
    virtual ~IJEXProjectQuestions() = default;
    // The button the user chose (TJEXProjectQuestion's numbers).
    virtual int ask(const TJEXProjectQuestion& question) = 0;
    // A database step the user started was refused: the server's text, told.
    virtual void report(const EDatabaseError& error) = 0;
};

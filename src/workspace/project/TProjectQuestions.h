#pragma once

#include "workspace/TWorkspacePage.h"
#include "workspace/project/core/IJEXProjectChangeAnswer.h"
#include "workspace/project/core/IJEXProjectQuestions.h"

#include <QObject>

class TDM1;
class TJEXProjectController;
class TJEXProjectRecord;
class TJEXUiContext;

// The user's side of the open project's rules: their messages and questions
// shown through the window's message dialog, and a project changed by others
// answered (TJEXProjectChangeAnswer), the page that answer names asked for
// (pageAnswered). The project pages hand it to the record rules, the ERP
// link and the time and task lists below them.
class TProjectQuestions : public QObject, public IJEXProjectQuestions, public IJEXProjectChangeAnswer {
    Q_OBJECT
public:
    TProjectQuestions(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TJEXProjectRecord& record,
                      QObject* parent);

    int ask(const TJEXProjectQuestion& question) override;
    void report(const EDatabaseError& error) override;
    bool answerChange(TJEXProjectChange found) override;

signals:
    // The answer to a changed project names this page: shown without another check.
    void pageAnswered(TWorkspacePage page);

private:
    TDM1& m_dm;
    TJEXUiContext& m_ui;
    TJEXProjectController& m_projects;
    TJEXProjectRecord& m_record;
};

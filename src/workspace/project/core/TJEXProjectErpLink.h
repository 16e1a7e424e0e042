#pragma once

#include "workspace/project/core/TJEXProjectQuestion.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

class IJEXErpDialogs;
class IJEXProjectChangeAnswer;
class IJEXProjectQuestions;
class IJEXProjectTimes;
class TDM1;
class TJEXDataSet;
class TJEXProjectController;
class TJEXProjectRecord;

// What the document selection is asked for and what it answers.
struct TJEXProcessRequest {
    int projectId = 0;
    int addrId = -1;
    int journalId = -1;
    int source = 0;     // fixes the kind (0: free choice)
};

struct TJEXProcessChoice {
    bool ok = false;
    int articleAdded = 0;
    bool projectOnly = false;
    int addrId = 0;
    int foreignKey = 0;
    int sourceId = -1;
    QString project;
    QDate dueDate;
};

// The ties of the window's current project to the ERP, without widgets:
// linking an order or invoice (its positions become tasks), refreshing and
// removing that link, checking it before billing and entering billing, and
// the project's customer taken from the ERP addresses. The dialogs it needs
// (document selection, address picker, billing dialog) and the facts of the
// time list are asked of the interfaces handed in, so every flow runs
// headless. Database errors pass to the caller; a failure while a chosen
// document is applied cancels the edit first.
class TJEXProjectErpLink : public QObject {
    Q_OBJECT
public:
    TJEXProjectErpLink(TDM1& dm, TJEXProjectController& list, TJEXProjectRecord& record, IJEXErpDialogs& dialogs,
                       IJEXProjectTimes& times, QObject* parent = nullptr);

    IJEXErpDialogs& dialogs() const { return *m_dialogs; }
    // Other dialogs from now on (a test answering them itself).
    void setDialogs(IJEXErpDialogs& dialogs) { m_dialogs = &dialogs; }

    // Who shows its messages and questions and answers a project changed by
    // others (the project pages); none: nothing is asked, any change refuses.
    void setUser(IJEXProjectQuestions* questions, IJEXProjectChangeAnswer* changeAnswer);

    // ---- the document --------------------------------------------------------------------
    void selectProcess();
    void RefreshReceipt();
    void RemoveReceipt();
    bool CheckReceiptSource(int documentId, int expectedKind);
    bool CheckReceipt();
    // "Abrechnen". True when the project was set active again because times
    // stay open: it belongs on the project page now. Without open times the
    // list page is asked for (listPageRequested).
    bool Finish();
    int RecordSource() const { return m_recordSource; }

    // ---- the customer ----------------------------------------------------------------------
    // Copies an ERP address into the row (left in edit mode); -1 lets the user pick one.
    bool AssignCustomer(int addressId);
    // The number typed into the customer edit; an unknown or ambiguous one opens
    // the picker (customerNumberUnknown comes first).
    void CustomerNumberEntered(const QString& number);
    // The customer edit shows the current row's number after every change of
    // the row; a number the user is typing belongs to the row it is typed in
    // and stays shown only while that row is current.
    void CustomerTyped();
    // True while the edit shows a number typed in the current row; false
    // (the typed number is forgotten) once another row is current.
    bool KeepsTypedCustomer();
    void RemoveCustomer();

    static const char* const ClosedRefreshText;
    static const char* const BilledRemoveText;
    static const char* const RemoveQuestionText;
    static const char* const ClosedBillingText;
    static const char* const VanishedText;
    static const char* const ClosedMeanwhileText;
    static const char* const OpenTimesText;
    static const char* const NoOpenTimesText;
    static const char* const AddressLinkedText;
    static const char* const RemoveAddressText;
    static const char* const NoEditRightText;

    // Custom buttons of the remove question.
    enum RemoveAnswer { WithTodos = 100, WithoutTodos = 101, MoveTimes = 102, CancelRemove = 103 };

signals:
    // A typed customer number found no single address: the picker opens next.
    void customerNumberUnknown();
    // Billing ended with the project not to be shown any more: the list page belongs in front.
    void listPageRequested();

private:
    int Ask(const TJEXProjectQuestion& question) const;
    void ShowMessage(TJEXProjectQuestion::Severity severity, const char* text) const;
    bool Asked(const char* question) const;
    int ProjectId() const;
    int Value(const char* field) const;
    bool Changed();
    bool EnterEdit();
    bool Save();
    void CancelEdit();
    void SaveInTransaction(const std::function<void()>& before, const std::function<void()>& after = {});
    void ApplyChoice(const TJEXProcessChoice& choice);
    void ResetLink(bool activate);
    void AnnounceTodosAndStamps();
    void CloseProject();
    bool CanEdit() const;

    TDM1& m_dm;
    TJEXProjectController& m_list;
    TJEXProjectRecord& m_record;
    TJEXDataSet& m_query;
    IJEXErpDialogs* m_dialogs;
    IJEXProjectTimes& m_times;
    IJEXProjectQuestions* m_questions = nullptr;
    IJEXProjectChangeAnswer* m_changeAnswer = nullptr;
    int m_recordSource = -1;
    bool m_inCustomerExit = false;
    int m_typedCustomerRow = -1;  // ZP_ID of the row the customer number is typed in (0: a new one)
};

#pragma once

#include "platform/TJEXDataSet.h"

#include <QDate>
#include <QString>

class TDM1;
class TJEXUiContext;
class TJEXClients;

// What the ERP document selection does, without its widgets: the documents of
// one kind (orders or invoices) of a customer, the positions of the current
// document, ticking a position for import, and "Übernehmen", which turns the
// ticked positions into tasks of the project in one transaction. The chosen
// document's data is handed back through the outputs; the caller changes the
// project. Messages go through the dialog service.
class TJEXSelectProcessController {
public:
    enum class Kind { Order, Invoice };
    static constexpr int InvoiceSource = 13;
    static const QString OrderSql;
    static const QString PositionSql;
    static const QString InsertTaskSql;
    static const QString ImportedHint;

    // Minutes of a quantity in hours: rounded half to even, kept within the
    // task column's range.
    static int EstimatedMinutes(double hours, qint64 minimum, qint64 maximum);
    // The article's short text, or the first line of the description, cut to maxLength.
    static QString TaskSubject(bool fromArticle, const QString& shortName, const QString& description,
                               int maxLength);
    static QDate TaskDueDate(const QDate& today, int days);

    struct TaskSettings {
        bool subjectFromArticle = false;  // "Betreff aus Kurztext des Artikels"
        int dueDays = 0;                  // "Aufgabenfälligkeit Heute plus Tage:"
    };

    TJEXSelectProcessController(TDM1& dm, TJEXUiContext& ui);

    TJEXDataSet qryOrder;
    TJEXDataSet qryOrderPos;

    // ---- inputs -----------------------------------------------------------------
    int ProjectId = 0;
    int AddrId = 0;      // in: customer filter (-1 none); out: the document's customer
    int JournalId = 0;   // one document only (-1 none)
    // Fixes the kind: 13 invoice, any other value order.
    void SetSource(int source);
    bool KindFixed() const { return m_kindFixed; }
    void ReleaseKind() { m_kindFixed = false; }

    // ---- outputs ------------------------------------------------------------------
    int ArticleAdded = 0;
    bool ProjectOnly = false;
    int SourceId = 0;
    int ForeignKey = 0;
    QString Project;
    QDate DueDate;       // invalid when the document has none

    // ---- lists ----------------------------------------------------------------------
    Kind CurrentKind() const { return m_kind; }
    QString KindLabel() const;
    // A kind button: reopens both lists with that kind.
    void SetKind(Kind kind);
    // The dialog is shown: outputs of the import reset, both lists read anew.
    void Activate();
    void CloseLists();

    // ---- positions ------------------------------------------------------------------
    // Rows are counted from 0 in the position list.
    bool IsImported(int row) const;
    bool CanEditCell(int row, const QString& field) const;
    QString Hint(int row) const;
    // Ticks or unticks "PA" of a position and stores it; false when refused.
    bool SetMarked(int row, bool marked);

    // ---- "Übernehmen" -----------------------------------------------------------------
    // True when the dialog may close with OK; false after a reported failure
    // (nothing imported, the dialog stays).
    bool TakeOver();

private:
    void ApplyConditions();
    void OpenLists();
    void CurrentDocumentChanged();
    void CheckStamps(TJEXDataSet& ds);
    bool FindImportable() const;
    int ImportMarked();
    bool TaskExistsLocked(int positionId);
    TaskSettings ReadTaskSettings();
    TJEXClients& clients() const;

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    Kind m_kind = Kind::Order;
    bool m_kindFixed = false;
};

#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

class IJEXDocumentOpener;
class TJEXDataSet;

// The read-only facts of the customer information dialog: the customer's
// address and telephone data, the contact persons, and the ERP documents the
// project is linked to or billed into. Opens "mailto:" links through the
// document opener. No widgets.
class TJEXCustomerInfo {
public:
    // opener: none opens through the system's document opener.
    explicit TJEXCustomerInfo(const QSqlDatabase& db, IJEXDocumentOpener* opener = nullptr);
    ~TJEXCustomerInfo();

    TJEXDataSet& qryCustomer() { return *m_customer; }
    TJEXDataSet& qryContact() { return *m_contact; }
    TJEXDataSet& qryRecords() { return *m_records; }

    // The customer and its contacts; an unknown id gives empty lists.
    void OpenCustomer(int customerId);
    // The project's documents, newest first; nothing is read for an id of 0 or below.
    void OpenRecords(int projectId);
    void CloseAll();

    // Country, postcode and town on one line as the customer information shows
    // them: "D 70173 Stuttgart" (Germany as "D"; empty parts left out).
    static QString PlaceLine(const QString& country, const QString& postcode, const QString& town);

    // What a mail button opens for the address; empty when nothing may be opened.
    static QString MailTarget(const QString& address);
    // Opens the address in the mail program when it may; an unopened address is ignored.
    void OpenMail(const QString& address) const;

private:
    IJEXDocumentOpener* m_opener;
    std::unique_ptr<TJEXDataSet> m_customer;
    std::unique_ptr<TJEXDataSet> m_contact;
    std::unique_ptr<TJEXDataSet> m_records;
};

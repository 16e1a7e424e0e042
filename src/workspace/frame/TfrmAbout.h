#pragma once

#include "platform/JexFunctions.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QLabel;
class QTabWidget;
class QWidget;
class TGUXButton;
class TGUXInfoPanel;
class TJEXPanel;

// The about box: program version, developers, copyright years and the
// maker's contact links. Created, shown modally and freed by the main window.
class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* owner = nullptr);

    // The version the Info page shows; the program's own unless a test sets one.
    void setVersionInfo(const TJEXVersionInfo& info) { FVersionInfo = info; }
    // The day whose year ends the copyright range (today unless set).
    void setToday(const QDate& today) { FToday = today; }

    static QString CopyrightText(int year);
    // "text<br><a href=target>visible</a>" of one contact link.
    static QString LinkText(const QString& text, const QString& target, const QString& visible);

    QTabWidget* pAbout = nullptr;
    QWidget* pInfo = nullptr;
    QWidget* pContact = nullptr;
    TGUXInfoPanel* pnlMain = nullptr;
    TJEXPanel* pnlTools = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDeveloper = nullptr;
    QLabel* imgVersion = nullptr;    // image 18 of the 16-pixel collection
    QLabel* imgDeveloper = nullptr;  // image 46
    QLabel* lblCopyright = nullptr;
    QList<QLabel*> ContactLinks;
    TGUXButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void btnCancelClick();
    void BuildInfoPage();
    void BuildContactPage();
    QLabel* AddContactLink(const QString& text, const QString& target, const QString& visible);
    void WatchKeys(QObject* object);

    TJEXVersionInfo FVersionInfo;
    QDate FToday;
};

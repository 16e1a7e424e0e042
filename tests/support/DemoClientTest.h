#pragma once

#include "TestDatabase.h"

#include "ui/TGUXScriptedPresenter.h"

#include <QObject>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariant>
#include <initializer_list>
#include <memory>

class TDM1;
class TJEXUiContext;

// The common ground of the tests that run the program on a test database as
// the client "Demo": the client list in a temporary folder, a second
// connection for setting up and checking rows, a scripted presenter for every
// dialog, and per test a fresh data module that has read the client list.
class DemoClientTest : public QObject {
protected:
    DemoClientTest();
    ~DemoClientTest() override;

    // From initTestCase: the database of the name, the second connection, the
    // client list and the presenter; false when the list could not be written.
    bool setUpDemoClient(const QString& name);
    // From init: a fresh data module that has read the client list, with the
    // window services of a UI context; no answers scripted.
    bool openDataModule();
    // From cleanup: the data module closed and the users' stored settings removed.
    void closeDataModule();

    // Deletes every row of the tables, in the order given (dependent rows first).
    void emptyTables(std::initializer_list<const char*> tables);
    // The number range "ZEIT-PROJEKT" that new projects draw their numbers from.
    void addProjectNumberRange();
    int exec(const QString& sql, const QVariantMap& params = {});
    QVariant scalar(const QString& sql, const QVariantMap& params = {});

    TestDatabase m_db;
    QSqlDatabase m_other;
    QTemporaryDir m_dir;
    std::unique_ptr<TDM1> m_dm;
    std::unique_ptr<TJEXUiContext> m_ui;  // the window services, as the program makes them
    TGUXScriptedPresenter m_script;
    std::unique_ptr<TGUXPresenterGuard> m_guard;

private:
    QString m_name;
};

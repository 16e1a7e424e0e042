#pragma once

// Small helpers the benchmarks share: medians and the process's memory figures.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A "VmRSS:"/"VmHWM:"-style line of /proc/self/status in kB.
inline qint64 statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

inline void resetPeak()
{
    // Linux: writing 5 resets the peak resident size (VmHWM) to the current one.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A home of its own for the run (before the application object exists): the
// developer's local store and settings stay untouched; headless unless a
// platform is asked for.
inline void useOwnHome(const QTemporaryDir& home)
{
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// ---- The sign-in the benchmarks of the main window share -------------------

#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "GUX/TGUXToolbutton.h"
#include "signin/TJEXClients.h"
#include "signin/forms/TfrmLogin.h"
#include "workspace/settings/TfrmSettings.h"
#include "workspace/settings/TfrmUserSettings.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "ui/TJEXUiContext.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <functional>

// The program's modules as the start-up makes them before a sign-in: the data
// module with the client list of a folder, the images, the main window at
// 1280x800 and the two settings forms (the window reads their values).
class BenchSignInSession {
public:
    BenchSignInSession(const QString& appName, const QString& clientFolder)
    {
        DM1 = new TDM1(nullptr, appName);
        m_ui = std::make_unique<TJEXUiContext>(DM1->Clients.get());
        DM1->Clients->ReadClients(QStringLiteral("jex15.cfg"), clientFolder);
        dmImages = new TdmImages;
        frmProject = new TfrmProject(*DM1, *m_ui);
        frmProject->resize(1280, 800);
        frmSettings = new TfrmSettings(m_ui->Dialog(), frmProject);
        frmSettings->setClients(DM1->Clients.get());
        frmUserSettings = new TfrmUserSettings(m_ui->Dialog(), frmProject);
        frmUserSettings->setClients(DM1->Clients.get());
    }
    ~BenchSignInSession()
    {
        frmProject->close();
        delete frmProject;
        frmProject = nullptr;
        frmSettings = nullptr;
        frmUserSettings = nullptr;
        delete dmImages;
        dmImages = nullptr;
        m_ui.reset();
        delete DM1;
        DM1 = nullptr;
    }
    BenchSignInSession(const BenchSignInSession&) = delete;
    BenchSignInSession& operator=(const BenchSignInSession&) = delete;

    TfrmProject& window() { return *frmProject; }

private:
    std::unique_ptr<TJEXUiContext> m_ui;  // the window services, as the program makes them
};

// The window's project list with its current row (a project is chosen there as a row is clicked).
inline TJEXProjectController& currentProjectOf(TfrmProject& window)
{
    return *window.findChild<TJEXProjectController*>(QString(), Qt::FindDirectChildrenOnly);
}

// Signs in as demo/demo through the sign-in form once the window opened it:
// fills the form, runs beforeClick (where a measurement starts) and clicks
// the sign-in button.
class BenchSignInClicker {
public:
    explicit BenchSignInClicker(std::function<void()> beforeClick) : m_beforeClick(std::move(beforeClick))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* form = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
            if (!form)
                return;
            m_timer.stop();
            form->edUserName->setText(QStringLiteral("demo"));
            form->edPassWord->setText(QStringLiteral("demo"));
            QCoreApplication::processEvents();
            if (m_beforeClick)
                m_beforeClick();
            m_clicked = true;
            form->btnLogin->click();
        });
    }
    // Starts watching for the form (call before showing the window).
    void start() { m_timer.start(5); }
    bool clicked() const { return m_clicked; }

private:
    std::function<void()> m_beforeClick;
    QTimer m_timer;
    bool m_clicked = false;
};

#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The demo's start gives its program settings the keys the demo needs (the
// calendar page, the remote-support stand-in) and keeps what the program
// stored there before: the main window's size and state come back at the
// next demo run.
class TstDemoSettings : public QObject {
    Q_OBJECT

private slots:
    void storedValuesStay_data();
    void storedValuesStay();
};

namespace {

const QString GeometryKey = QStringLiteral("SOFTWARE/Orbeka/Forms/TimeProjectForm/Geometry");
const QString MaximizedKey = QStringLiteral("SOFTWARE/Orbeka/Forms/TimeProjectForm/Maximized");
const QString CalendarKey = QStringLiteral("Workspace/ShowCalendar");
const QString RemoteKey = QStringLiteral("Remote/TeamviewerBaseAddress");

}  // namespace

void TstDemoSettings::storedValuesStay_data()
{
    QTest::addColumn<QString>("remote");
    QTest::newRow("with the remote-support stand-in") << QStringLiteral("http://127.0.0.1:40123/");
    QTest::newRow("without it") << QString();
}

void TstDemoSettings::storedValuesStay()
{
    QFETCH(QString, remote);
    QTemporaryDir config;
    QVERIFY(config.isValid());
    const QString file = config.filePath(QStringLiteral("Orbeka/Tempalo.conf"));
    const QRect placed(40, 30, 1100, 700);
    {
        // What the program stored at the end of the last demo run, with that run's stand-in.
        QSettings stored(file, QSettings::IniFormat);
        stored.setValue(GeometryKey, placed);
        stored.setValue(MaximizedKey, true);
        stored.setValue(RemoteKey, QStringLiteral("http://127.0.0.1:1/"));
    }
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral("bash"), {QStringLiteral(DEMO_SETTINGS_SCRIPT), QStringLiteral(PROGRAMSETTING_EXE), remote});
    QVERIFY(script.waitForFinished(30000));
    QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0,
             script.readAllStandardError().constData());

    QSettings demo(file, QSettings::IniFormat);
    QCOMPARE(demo.value(GeometryKey).toRect(), placed);
    QCOMPARE(demo.value(MaximizedKey).toBool(), true);
    QCOMPARE(demo.value(CalendarKey).toBool(), true);
    // No address of a stand-in that is gone.
    QCOMPARE(demo.value(RemoteKey).toString(), remote);
    QCOMPARE(demo.contains(RemoteKey), !remote.isEmpty());
}

QTEST_MAIN(TstDemoSettings)
#include "tst_demosettings.moc"

/*
 * Runs the added steps in order. Before each numbered step it moves and repaints the start box's
 * bar. It stops at the first exception, after reporting it with the step's class name.
 */
#include "app/TStartupSequence.h"

#include "app/TJEXTopLevel.h"
#include "app/TStartBox.h"

#include <QLoggingCategory>
#include <QProgressBar>

// "tempalo.startup.debug=true" lists every creation step in the log.
Q_LOGGING_CATEGORY(lcStartup, "tempalo.startup", QtInfoMsg)

void TStartupSequence::add(int progress, const QString& className, std::function<void()> create)
{
    m_steps.push_back({progress, className, std::move(create)});
}

bool TStartupSequence::run()
{
    for (const Step& step : m_steps) {
        // A NoProgress step, or any step while the bar is hidden, leaves the bar as it is; for
        // example, the TdmImages step keeps the 1 set by TDM1.
        if (step.progress != NoProgress && m_showProgress && m_box) {
            m_box->PBar->setValue(step.progress);
            m_box->PaintProgress();  // the bar advances while the program is busy
        }
        qCDebug(lcStartup).noquote() << "Erstelle" << step.className;
        try {
            // A step with an empty function is skipped and still counts as success.
            if (step.create)
                step.create();
        } catch (...) {
            TJEXTopLevel::report(std::current_exception(), QStringLiteral("Start, %1").arg(step.className));
            return false;
        }
    }
    return true;
}

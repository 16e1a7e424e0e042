#pragma once

#include <QString>
#include <functional>
#include <vector>

class TStartBox;

// The creation table of the long-lived modules and forms. Steps run in the
// order they were added; a step with a progress number first moves the start
// box's bar to it (only while the box is shown) and repaints it at once.
// A step that throws is reported with its class name and ends the run: the
// program cannot go on without the modules and forms of the table.
class TStartupSequence {
public:
    static constexpr int ProgressMaximum = 14;
    static constexpr int NoProgress = 0;

    struct Step {
        int progress;
        QString className;
        std::function<void()> create;
    };

    TStartupSequence(TStartBox* box, bool showProgress) : m_box(box), m_showProgress(showProgress) {}

    void add(int progress, const QString& className, std::function<void()> create);
    bool run();  // false: a step failed and was reported
    const std::vector<Step>& steps() const { return m_steps; }

private:
    TStartBox* m_box;
    bool m_showProgress;
    std::vector<Step> m_steps;
};

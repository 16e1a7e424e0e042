#include "workspace/project/TProjectPaneLayout.h"

#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXToolbutton.h"
#include "workspace/TJEXPaneSplitter.h"
#include "workspace/todos/TTodoPane.h"

const QSize TProjectPaneLayout::ReferenceWindow{1280, 800};

TProjectPaneLayout::TProjectPaneLayout(TGUXToolbutton& todoSwitch, TTodoPane& todoPane, TJEXPaneSplitter& todoSplitter,
                                       TGUXGroupBox& timePane, TJEXPaneSplitter& timeSplitter, QObject* parent)
    : QObject(parent),
      m_todoSwitch(todoSwitch),
      m_todoPane(todoPane),
      m_todoSplitter(todoSplitter),
      m_timePane(timePane),
      m_timeSplitter(timeSplitter)
{
    m_todoSwitch.setStyle(tasCheck);  // a switch: stays pressed while the pane is shown
    // The stored sizes are those of a 1280x800 window; what a larger one has
    // beyond it goes to the lists and their neighbours in proportion.
    m_timeSplitter.setReferenceWindow(ReferenceWindow);
    m_todoSplitter.setReferenceWindow(ReferenceWindow);
    // Only a user toggle reaches this lambda; setTodoPaneShown blocks the signal.
    connect(&m_todoSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        m_todoPane.setVisible(on);
        emit todoPaneToggled(on);
    });
    connect(&m_timePane, &TGUXGroupBox::OnExpand, this, [this] {
        // The height is applied before the twin is told, so this group is sized first.
        applyTimeHeight();
        emit timeExpandedChanged(m_timePane.Expanded());
    });
    connect(&m_timeSplitter, &TJEXPaneSplitter::paneResized, this, [this](int size) {
        // Drags while the group is folded are not kept, so the stored height stays that of the
        // open group.
        if (m_timePane.Expanded())
            m_sizes.timeHeight = size;
    });
    connect(&m_todoSplitter, &TJEXPaneSplitter::paneResized, this, [this](int size) { m_sizes.todoWidth = size; });
    connect(m_todoPane.descriptionSplitter(), &TJEXPaneSplitter::paneResized, this,
            [this](int size) { m_sizes.todoDescriptionHeight = size; });
}

void TProjectPaneLayout::load(const Sizes& sizes, bool todoShown, bool timeExpanded)
{
    m_sizes = sizes;
    // The time height is not set here; setTimeExpanded applies it, and only if the group opens.
    m_todoSplitter.setPaneSize(sizes.todoWidth);
    m_todoPane.descriptionSplitter()->setPaneSize(sizes.todoDescriptionHeight);
    setTodoPaneShown(todoShown);
    setTimeExpanded(timeExpanded);
}

bool TProjectPaneLayout::todoPaneShown() const
{
    return m_todoSwitch.isChecked();
}

void TProjectPaneLayout::setTodoPaneShown(bool shown)
{
    {
        const QSignalBlocker quiet(&m_todoSwitch);
        m_todoSwitch.setChecked(shown);
    }
    m_todoPane.setVisible(shown);
}

bool TProjectPaneLayout::timeExpanded() const
{
    return m_timePane.Expanded();
}

void TProjectPaneLayout::setTimeExpanded(bool expanded)
{
    {
        // OnExpand is blocked likewise, so the height is applied explicitly afterwards.
        const QSignalBlocker quiet(&m_timePane);
        m_timePane.setExpanded(expanded);
    }
    applyTimeHeight();
}

void TProjectPaneLayout::shrinkTimeHeight()
{
    // The new height of 200 replaces the stored one, so it is also what gets stored at close.
    m_sizes.timeHeight = 200;
    applyTimeHeight();
}

// A folded time group is only its header; an open one gets its height through its splitter.
void TProjectPaneLayout::applyTimeHeight()
{
    if (!m_timePane.Expanded()) {
        // A fixed height sets the minimum and the maximum alike, so the folded group cannot be
        // dragged taller.
        m_timePane.setFixedHeight(m_timePane.headerHeight());
        return;
    }
    // Lifts the fixed height left by folding, so the splitter can size the group again.
    m_timePane.setMinimumHeight(m_timePane.headerHeight());
    m_timePane.setMaximumHeight(QWIDGETSIZE_MAX);
    m_timeSplitter.setPaneSize(m_sizes.timeHeight);
}

#pragma once

#include <QObject>
#include <QSize>

class TGUXGroupBox;
class TGUXToolbutton;
class TJEXPaneSplitter;
class TTodoPane;

// The panes the project and the archive page arrange alike: the time group
// (folding, its height through its splitter) and the task pane beside the
// rest (its switch "Aufgaben an/aus", its width, the height of its
// description). The sizes the user drags are kept for storing at close.
class TProjectPaneLayout : public QObject {
    Q_OBJECT

public:
    struct Sizes {
        int timeHeight = 160;
        int todoWidth = 370;
        int todoDescriptionHeight = 119;
    };

    TProjectPaneLayout(TGUXToolbutton& todoSwitch, TTodoPane& todoPane, TJEXPaneSplitter& todoSplitter,
                       TGUXGroupBox& timePane, TJEXPaneSplitter& timeSplitter, QObject* parent);

    void load(const Sizes& sizes, bool todoShown, bool timeExpanded);
    const Sizes& sizes() const { return m_sizes; }
    bool todoPaneShown() const;
    void setTodoPaneShown(bool shown);
    bool timeExpanded() const;
    void setTimeExpanded(bool expanded);
    // The room above the time group got too low for its height: it takes a smaller one.
    void shrinkTimeHeight();

signals:
    // By the user, not by the setters.
    void todoPaneToggled(bool shown);
    void timeExpandedChanged(bool expanded);

private:
    static const QSize ReferenceWindow;

    void applyTimeHeight();

    TGUXToolbutton& m_todoSwitch;
    TTodoPane& m_todoPane;
    TJEXPaneSplitter& m_todoSplitter;
    TGUXGroupBox& m_timePane;
    TJEXPaneSplitter& m_timeSplitter;
    Sizes m_sizes;
};

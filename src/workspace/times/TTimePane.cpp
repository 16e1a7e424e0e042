/*
 * Builds one pane of the time list: a group box with a tool row, the view label and the stamp
 * grid, in either the project form or the archive form. The pane holds no data of its own. Its
 * grid shows the list's qryTime and its buttons call the list's commands. It follows the list's
 * rulesChanged signal to enable its tools and the viewLabelChanged signal to relabel the view.
 * initGrid must be called after construction to apply the grid service's layout and, on the
 * project page, its sorting.
 */
#include "workspace/times/TTimePane.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "platform/TJEXDataSet.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/TJEXListParts.h"
#include "workspace/times/TTimeList.h"

#include <QLabel>
#include <QVBoxLayout>

// The keys under which each grid's column layout is stored, one per use, so the project pane and
// the archive pane keep separate layouts.
const char* const TTimePane::ProjectLayoutKey = "ZEITEN_STEMPEL";
const char* const TTimePane::ArchiveLayoutKey = "ZEITEN_STEMPEL_ARCHIV";

using TJEXListParts::toolButton;

TTimePane::TTimePane(TTimeList& list, Use use, QWidget* parent)
    : TGUXGroupBox(QStringLiteral("Zeiten"), parent), m_list(list), m_use(use)
{
    // The object name depends on the use, so the two panes can be told apart by name.
    setObjectName(use == Use::Project ? QStringLiteral("grpDetails") : QStringLiteral("grpDetailsArchiv"));
    setExpandedBox(true);
    // The stored height of the pane goes to its list: the group's own client
    // margins frame it, the layout adds no margins of its own.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    buildTools();
    buildGrid();
    connect(&m_list, &TTimeList::rulesChanged, this, &TTimePane::applyRules);
    connect(&m_list, &TTimeList::viewLabelChanged, m_tools.viewLabel, &QLabel::setText);
}

void TTimePane::buildTools()
{
    // The archive form gets only print and view. The project form adds start/stop, add, edit,
    // delete and remote-support import, each wired to its click slot.
    const bool archive = m_use == Use::Archive;
    m_tools = TJEXListParts::listTools(
        this,
        {archive ? "lblTimeViewArchiv" : "lblTimeView", archive ? "btnShowArchivView" : "btnShowView",
         "Ansichten der Zeiten", archive ? "btnPrintTimeArchiv" : "btnPrintTime",
         "Zeitstempel zu diesem Projekt Drucken"},
        m_list.viewMenu(), m_list.printMenu());
    m_tools.print->setEnabled(false);  // with stamps, the right to print and the print dialog
    if (archive) {
        m_tools.panel->addControl(m_tools.print);
    } else {
        m_start = toolButton(QStringLiteral("Star&t/Stop"), "btnStartTime", QStringLiteral("Projekt Zeiterfassung starten"),
                             m_tools.panel);
        QWidget* panel = m_tools.panel;
        m_add = toolButton(QStringLiteral("Nac&htragen"), "btnAddTime", QStringLiteral("Zeiten nachtragen"), panel);
        m_edit = toolButton(QStringLiteral("&Bearbeiten"), "btnEditTime", QStringLiteral("Zeitstempel bearbeiten"), panel);
        m_remove = toolButton(QStringLiteral("L&öschen"), "btnDelTime", QStringLiteral("Zeitstempel löschen"), panel);
        m_teamviewer = toolButton(QStringLiteral("Team&viewer"), "btnAddTeamviewer",
                                  QStringLiteral("Zeitstempel aus Teamviewer hinzufügen"), m_tools.panel);
        // The import button stays off until applyRules enables it from the list's rules.
        m_teamviewer->setEnabled(false);
        // The order of this list is the order of the buttons in the tool row. The view button is
        // appended after them in both forms.
        for (TGUXToolbutton* button : {m_start, m_add, m_edit, m_remove, m_tools.print, m_teamviewer})
            m_tools.panel->addControl(button);
        connect(m_start, &QAbstractButton::clicked, this, &TTimePane::btnStartTimeClick);
        connect(m_add, &QAbstractButton::clicked, this, &TTimePane::btnAddTimeClick);
        connect(m_edit, &QAbstractButton::clicked, this, &TTimePane::btnEditTimeClick);
        connect(m_remove, &QAbstractButton::clicked, this, &TTimePane::btnDelTimeClick);
        connect(m_teamviewer, &QAbstractButton::clicked, this, &TTimePane::btnAddTeamviewerClick);
    }
    m_tools.panel->addControl(m_tools.view);
    // layout() is the column made in the constructor, so buildTools and buildGrid only work after
    // that column exists.
    layout()->addWidget(m_tools.panel);
    // Under the tools, as in the task pane: the tool row stays narrow enough for a small window.
    layout()->addWidget(m_tools.viewLabel);
}

void TTimePane::buildGrid()
{
    const bool archive = m_use == Use::Archive;
    m_grid = TJEXListParts::listGrid(this, archive ? "grdTimeArchiv" : "grdTime",
                                     archive ? ArchiveLayoutKey : ProjectLayoutKey);
    // The stamp columns in display order, each with its caption and width. The plain-text comment
    // column is added after these, and only on the project page.
    const TJEXGridColumnSpec columns[] = {{"CALC_ABGERECHNET", "Abg.", 40, 0}, {"BEGINN", "Startzeit", 118, 0},
                                          {"ENDE", "Endzeit", 118, 0},         {"ZEIT", "Gesamt", 60, 0},
                                          {"ZEIT_STD", "Stunden", 60, 0},      {"AUFGABE", "Aufgabe", 150, 0},
                                          {"KOMMENTAR", "Kommentar", 250, 0},  {"BELEG", "BelegNr.", 80, 1},
                                          {"ERSTELLT", "Erstellt", 110, 1},    {"ERSTELLT_VON", "Erstellt von", 100, 1},
                                          {"ABGERECHNET", "Abg.", 40, 1},      {"DEL_FLAG", "Gelöscht", 40, 1}};
    TJEXListParts::addColumns(m_grid, columns);
    m_grid->SetFillField(QStringLiteral("KOMMENTAR"));  // the comment takes the width the pane gives
    m_grid->setMinimumVisibleRows(3);  // however small the window, three rows stay in sight
    if (!archive)
        m_grid->AddColumn(QStringLiteral("KOMMENTAR_PLAINTEXT"), QStringLiteral("Kommentar (Plain)"), 250, 1);
    TJEXDataSet* stamps = &m_list.qryTime();
    m_grid->setDataSet(stamps);
    TDBJEXGrid* grid = m_grid;
    TJEXListParts::strikeOutDeletedRows(grid);
    // The comment is cut in its column: its hint shows all of it as plain text.
    grid->OnGridHint = [grid, stamps](int row, int column, QString& hint) {
        const QString field = grid->Column(column).FieldName;
        if (field == QLatin1String("KOMMENTAR") || field == QLatin1String("KOMMENTAR_PLAINTEXT"))
            hint = stamps->displayText(row - 1, stamps->fieldIndex(QStringLiteral("KOMMENTAR")));
    };
    // A double click opens the editor only while the grid has records. On an empty grid it does
    // nothing.
    grid->OnDblClickCell = [this, grid](int, int) {
        if (grid->RecordCount() > 0)
            m_list.editStamp();  // skips deleted stamps itself
    };
    layout()->addWidget(m_grid);
}

void TTimePane::btnStartTimeClick()
{
    m_list.startStopProjectStamp();
}

void TTimePane::btnAddTimeClick()
{
    m_list.addStamp();
}

void TTimePane::btnEditTimeClick()
{
    m_list.editStamp();
}

void TTimePane::btnDelTimeClick()
{
    m_list.deleteStamp();
}

void TTimePane::btnAddTeamviewerClick()
{
    m_list.addStampFromConnectionList();
}

// Only the project grid is sortable. Each sort request makes the list rebuild its query through
// UpdateTimeQuery, and that query follows the sort of the grid handed in by setSortGrid. The
// stored column layout is loaded only while connected.
void TTimePane::initGrid(TJEXGridHelper& helper, bool connected)
{
    helper.Init(m_grid, {});
    if (m_use == Use::Project) {
        helper.Sort(m_grid, true);
        m_grid->OnCanSort = [this](int) { m_list.UpdateTimeQuery(); };
    }
    if (connected)
        helper.GridLoadLayout(m_grid);
}

void TTimePane::setToolsEnabled(bool enabled)
{
    m_tools.panel->setEnabled(enabled);
}

// Runs on every rulesChanged signal. The archive pane has only print and view, so it stops after
// those two. The project pane also applies delete, edit, add, import and the grid itself. The
// start button is not touched here.
void TTimePane::applyRules()
{
    const TTimeListButtons& b = m_list.buttons();
    m_tools.print->setEnabled(b.print);
    m_tools.view->setEnabled(b.showView);
    if (m_use == Use::Archive)
        return;
    m_remove->setEnabled(b.remove);
    m_edit->setEnabled(b.edit);
    m_add->setEnabled(b.add);
    m_teamviewer->setEnabled(b.teamviewer);
    m_grid->setEnabled(b.grid);
}

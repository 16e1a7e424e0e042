/*
 * Builds the main window's dark header strip and keeps its labels and navigation buttons in step
 * with the workspace. The constructor lays out the name, an extra label, the status label, a
 * stretch, the filter label and the three buttons. Each button emits pageRequested with the page
 * bound when it is made. showRow colours and fills the status label from the current row. markPage
 * hands the button for a page to TGUXBase::ResetNaviButtons, and the archive page shares the
 * project button.
 */
#include "workspace/frame/TWorkspaceHeader.h"

#include "GUX/TGUXBase.h"
#include "GUX/TGUXButton.h"
#include "workspace/project/core/TJEXProjectRowRules.h"
#include "workspace/TJEXTimeCodes.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Text colour of the status label by project status; any value besides the three listed falls to
// the default.
QColor statusColor(int status)
{
    switch (status) {
    case TJEXTimeCodes::ProjectActive: return QColor(78, 159, 126);
    case TJEXTimeCodes::ProjectInterrupted: return QColor(203, 77, 51);
    case TJEXTimeCodes::ProjectToBill: return QColor(232, 181, 101);
    // A closed project: light grey, as black would vanish on the dark header strip.
    default: return QColor(0xC8, 0xC8, 0xC8);
    }
}

QLabel* namedLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

TWorkspaceHeader::TWorkspaceHeader(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlHeader"));
    setAutoFillBackground(true);
    // This palette gives every label white text on the dark strip unless a label overrides it, as
    // showRow does for the status label.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x3C, 0x3C, 0x3C));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setFixedHeight(48);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 8, 4);
    QLabel* name = namedLabel("lbHeader", this);
    name->setText(QStringLiteral("  JEX-Tempalo"));
    QFont bold = name->font();
    bold.setBold(true);
    // The name is drawn at 1.4 times the inherited size: a 9 pt font becomes 12.6 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    name->setFont(bold);
    m_status = namedLabel("lblStatus", this);
    m_filter = namedLabel("lblFilter", this);
    row->addWidget(name);
    // This label gets no member pointer; its object name is what identifies it.
    row->addWidget(namedLabel("lblHeaderExtended", this));
    row->addWidget(m_status);
    row->addStretch(1);
    row->addWidget(m_filter);
    m_project = navigationButton(QStringLiteral("Projekt"), "btnProjectDetails", TWorkspacePage::Project);
    m_list = navigationButton(QStringLiteral("Übersicht"), "btnProjectList", TWorkspacePage::List);
    m_calendar = navigationButton(QStringLiteral("Kalender"), "btnCalendar", TWorkspacePage::Calendar);
    for (TGUXButton* button : {m_project, m_list, m_calendar})
        row->addWidget(button);
}

TGUXButton* TWorkspaceHeader::navigationButton(const QString& caption, const char* name, TWorkspacePage page)
{
    auto* button = new TGUXButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setNavigationButton(true);
    // The page is captured by value, so each button asks for its own page.
    connect(button, &QAbstractButton::clicked, this, [this, page] { emit pageRequested(page); });
    return button;
}

TGUXButton* TWorkspaceHeader::button(TWorkspacePage page) const
{
    switch (page) {
    case TWorkspacePage::List: return m_list;
    case TWorkspacePage::Project:
    case TWorkspacePage::Archive: return m_project;
    case TWorkspacePage::Calendar: return m_calendar;
    }
    // Reached for a value the switch does not name; the list button is the fallback.
    return m_list;
}

void TWorkspaceHeader::showRow(const TJEXProjectRowState& row, bool projectReachable)
{
    m_project->setEnabled(projectReachable);
    QPalette colours = m_status->palette();
    // A deleted row is drawn red whatever its status. The colour is set even when the list is
    // empty, where the text is cleared below.
    colours.setColor(QPalette::WindowText, row.deleted ? QColor(255, 0, 0) : statusColor(row.status));
    m_status->setPalette(colours);
    if (row.hasRows && row.deleted)
        m_status->setText(QString::fromUtf8(TJEXTimeCodes::DeletedProjectLabel));
    else if (row.hasRows)
        m_status->setText(TJEXTimeCodes::ProjectStatusLabel(row.status));
    else
        m_status->clear();
}

void TWorkspaceHeader::setFilterLabel(const QString& label)
{
    m_filter->setText(label);
}

void TWorkspaceHeader::clearLabels()
{
    m_status->clear();
    m_filter->clear();
}

void TWorkspaceHeader::setCalendarShown(bool shown)
{
    m_calendar->setVisible(shown);
}

void TWorkspaceHeader::markPage(TWorkspacePage page)
{
    TGUXBase::ResetNaviButtons(this, button(page));
}

#pragma once

#include "workspace/times/core/TTimeListChange.h"
#include "workspace/times/core/TTimeViewConditions.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <memory>

class TDM1;
class TJEXDataSet;

// What the time list's tool buttons and menu items may do now.
struct TTimeListButtonInput {
    bool timesHaveRows = false;
    bool projectsHaveRows = false;
    bool stampDeleted = false;
    int stampBilled = 0;          // ABGERECHNET of the current stamp
    int projectStatus = 0;
    bool canPrint = false;
    bool canDelete = false;
    bool canInsert = false;
    bool useTeamviewer = false;
};

struct TTimeListButtons {
    bool print = false;
    bool remove = false;
    bool edit = false;
    bool add = false;
    bool teamviewer = false;
    bool showView = false;
    bool grid = false;
    bool startTimeAllowed = true;  // false: the project list is empty
    bool gridRestore = false;      // "Wiederherstellen" of the time grid's menu
    bool gridAssign = false;       // "Projekt zuweisen" of the time grid's menu
};

// The time stamps of the current project (qryTime) with their sum (qrySum):
// the views, the change check before every action, the small questions
// other parts ask, deleting, and the texts the window shows. No widgets.
class TTimeListController {
public:
    explicit TTimeListController(TDM1& dm);
    ~TTimeListController();

    TJEXDataSet& qryTime() { return *m_time; }
    TJEXDataSet& qrySum() { return *m_sum; }

    // The project the list follows (without a master data set).
    void SetProjectId(int projectId);
    int ProjectId() const { return m_projectId; }
    // Or follow the project list's current row by its ZP_ID.
    void SetMasterSource(TJEXDataSet* projects);

    TTimeViewOptions Options() const { return m_options; }
    void SetOptions(const TTimeViewOptions& options) { m_options = options; }

    // Rebuilds both statements for the view and opens them. An empty sort
    // field keeps the list's default order (newest first). Returns the view
    // label, null when the view gives none.
    QString UpdateTimeQuery(const QString& sortField = QString(), const QString& sortDirection = QString());

    // A stamp of the project written (started, ended, saved, deleted): its
    // row in the list and the sum follow it without reading the whole list
    // again (the list's view and order apply: a stamp outside the view is not
    // shown). A new running stamp counts nothing in the sum yet; a running one
    // ended adds its whole time; any other change reads the sum again.
    // Several stamps of the shown project (id 0) read the list and the sum again.
    void stampWritten(int timeId, int projectId);

    // What other sessions changed of the list and its current stamp; only reads.
    TTimeListChange TimesChanged(int projectId, int timeId);
    // The check before a start or stop, for a list of any length: the current
    // row as TimesChanged compares it, and instead of counting every stamp of
    // the project, the stamps in the view that are newer than the newest one
    // the list holds (found through the project's index in a few steps).
    // Same findings as TimesChanged. Neither start nor stop reads
    // the list's other rows; a change to one of them (billed, moved, deleted
    // while this window does not have the project open) shows at the next
    // add or edit, whose check still counts, and at every full read.
    TTimeListChange TimesChangedBeforeClock(int projectId, int timeId);
    // The highest ZS_ID the list holds (0 when it is empty).
    qint64 NewestListedStamp() const { return m_newestListed; }
    bool HasBilledTimes(int projectId);
    bool HasOpenTimes(int projectId);

    // Deleting the current stamp: flag it (soft) or remove the row. The
    // notice of the write brings the list and the sum up to date.
    void DeleteCurrent(bool soft);
    static QString DeleteQuestion(bool soft);
    // The stamp's editor is open elsewhere: it is not deleted under it.
    static const char* const LockedDeleteText;

    // Texts.
    static QString SumPanelText(double minutes, const QLocale& locale = QLocale());
    static QString HoursText(double minutes);  // GESAMT_STD without " Std."
    QString SumPanelText() const;

    static TTimeListButtons Buttons(const TTimeListButtonInput& in);

    static const char* const TimeSql;
    static const char* const SumSql;

private:
    void SetupTimeQuery();
    void SetupSumQuery();
    void BindParams(TJEXDataSet& ds) const;
    QString CurrentStempel() const;
    void AddToSum(int timeId);
    void severalWritten(int projectId);
    void NoteListedStamps();
    void NoteListedStamp(int row);
    int listedRow(int timeId) const;  // -1: not in the list
    bool runsInRow(int row) const;
    TTimeListChange Finding(bool rowForm, bool listEmpty, bool rowMissing, bool rowDeleted, const QString& stempel,
                            bool countDiffers) const;

    TDM1& m_dm;
    std::unique_ptr<TJEXDataSet> m_time;
    std::unique_ptr<TJEXDataSet> m_sum;
    TTimeViewOptions m_options;
    int m_projectId = 0;
    bool m_followsMaster = false;
    qint64 m_newestListed = 0;  // kept with the list's rows: read, added or changed
};

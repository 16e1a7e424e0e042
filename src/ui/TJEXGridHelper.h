#pragma once

#include "signin/JexGlobals.h"

#include <QColor>
#include <QHash>
#include <QVariant>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QTableWidget;
class TDBJEXGrid;
class TGUXDialog;
class TJEXClients;
class TfrmDbGridLayoutDialog;

// The grid service: sets every data grid of the program up alike (colours,
// rules, hidden and purchase-price columns, context menu), and loads, saves
// and resets the user's column layouts in REGISTRY under
// "USERSETTINGS\<login>\LAYOUT". One instance serves the whole run; it owns
// the context menu and the column chooser.
//
// How a form sets up a grid (once, when it is created):
//   TJEXGridHelper& gh = ui.GridHelper();       // the one of the program's UI context
//   gh.Init(grdProjects, {cZeigeAktiveZeile});  // or gh.Init(grdTasks)
//   gh.Sort(grdProjects, true);                 // where header clicks sort
//   gh.GridLoadLayout(grdProjects);             // the user's stored layout
//   grdProjects->OnCanSort = [&](int) { qry.setOrderBy(grdProjects->OrderByText()); qry.open(); };
//
// After signing another user in or switching the client, the signing-in code
// calls SignInChanged(): every live grid is set up again for the new user's
// rights and layouts.
//
// Database errors of the reads pass to the calling form (EDatabaseError);
// writes are cancelled silently. The context menu's commands tell the user
// through the dialog service given at construction.
class TJEXGridHelper : public QObject {
    Q_OBJECT
public:
    static constexpr int kTagCopy = 5001;
    static constexpr int kTagSave = 2;
    static constexpr int kTagLoad = 3;
    static constexpr int kTagReset = 4;
    static constexpr int kTagColumns = 5;
    static constexpr int kPurchasePriceModule = 1020;

    explicit TJEXGridHelper(TGUXDialog& dialog, TJEXClients* clients = nullptr, QObject* owner = nullptr);
    ~TJEXGridHelper() override;

    TJEXClients* Clients() const { return m_clients; }
    void setClients(TJEXClients* clients) { m_clients = clients; }
    // The font scale factor of the window's screen (row heights); the UI
    // context installs its source, tests may set a fixed value.
    double ScaleFontFaktor() const;
    void setScaleFontFaktor(double factor) { m_scale = factor > 0 ? factor : 1.0; }
    void setScaleFontFaktorSource(std::function<double()> source) { m_scaleSource = std::move(source); }

    QMenu* Popup() const { return m_popup; }
    QColor PrimaryRowColor() const { return m_primaryRowColor; }
    QColor SecondaryRowColor() const { return m_secondaryRowColor; }
    // The row bands grids get from Init: the two row colours above, or the
    // dark style's own when it is active.
    QColor BandColor(bool primary) const;
    void setIsEditBlocked(bool blocked) { m_isEditBlock = blocked; }

    // ---- set-up ----------------------------------------------------------
    void Init(TDBJEXGrid* grid, TJEXGridOptions options);
    void Init(TDBJEXGrid* grid) { Init(grid, {}); }
    void Init(QTableWidget* grid, bool showBands);  // the plain grid of the remote-support list
    void ResetGrid(TDBJEXGrid* grid, bool showBands);
    void Sort(TDBJEXGrid* grid, bool enable);
    void F9(TDBJEXGrid* grid, bool show);
    // Sets every live grid up again (rights and layouts of the signed-in user).
    void SignInChanged();
    bool CanSeePurchasePrices() const;

    // ---- context menu ------------------------------------------------------
    void OnPopup(QMenu* menu);
    void PopupItemClick(QAction* item);
    static void ColumnSize(TDBJEXGrid* grid, int column, bool& allow);

    // ---- layouts -------------------------------------------------------------
    QString LayoutKey() const;  // "USERSETTINGS\<login>\LAYOUT", empty without a signed-in user
    bool ReadLayout(const QString& key, const QString& regKey, QString& data, int& rowHeight);
    void WriteLayout(const QString& key, const QString& regKey, const QString& data, int rowHeight);
    void DeleteLayout(const QString& regKey);
    void GridLoadLayout(TDBJEXGrid* grid);
    // Reads the stored layouts of several grids with one statement; the next
    // GridLoadLayout of each of them takes its row from there, once.
    // ForgetPrefetchedLayouts drops what was not used.
    void PrefetchLayouts(const QStringList& regKeys);
    void ForgetPrefetchedLayouts() { m_prefetched.clear(); }
    void GridSaveLayout(TDBJEXGrid* grid);
    void GridDeleteLayout(TDBJEXGrid* grid);
    void GridLoadSort(TDBJEXGrid* grid, const QString& defaultSort, const QString& defaultDirection);
    void GridSaveSort(TDBJEXGrid* grid);

    // ---- column chooser --------------------------------------------------------
    // The one instance, created on first use. The main window passes itself as
    // owner: the chooser is centred on it and goes when it is destroyed.
    TfrmDbGridLayoutDialog* ColumnChooser(QWidget* owner = nullptr);
    void GridDialogLayout(TDBJEXGrid* grid);

private:
    struct LiveGrid {
        QPointer<TDBJEXGrid> grid;
        TJEXGridOptions options;
        bool sorted = false;
    };
    void buildMenu();
    void mergeMenu(TDBJEXGrid* grid);
    void rememberGrid(TDBJEXGrid* grid, TJEXGridOptions options);
    LiveGrid* liveGrid(TDBJEXGrid* grid);
    bool connected() const;
    bool signedIn() const;
    void resetToDesign(TDBJEXGrid* grid);
    void applyStoredLayout(TDBJEXGrid* grid, const QString& data, int rowHeight);
    static void tagPass(TDBJEXGrid* grid);
    static void hideTagged(TDBJEXGrid* grid);

    TGUXDialog& m_dialog;
    TJEXClients* m_clients = nullptr;
    QMenu* m_popup = nullptr;
    QColor m_primaryRowColor;
    QColor m_secondaryRowColor;
    bool m_isEditBlock = false;
    double m_scale = 1.0;
    std::function<double()> m_scaleSource;
    QList<LiveGrid> m_grids;
    QPointer<TfrmDbGridLayoutDialog> m_chooser;
    struct StoredLayout {
        bool present = false;
        QVariant data;  // VAL_BIN
        int rowHeight = 0;  // VAL_INT2
    };
    QHash<QString, StoredLayout> m_prefetched;  // by grid key, for the current layout key
    QString m_prefetchedKey;
};

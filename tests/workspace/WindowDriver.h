#pragma once

#include "GUX/TDBJEXGrid.h"
#include "platform/TJEXDataSet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QtTest>

// The main window as its user meets it: widgets and actions found by their
// object names, driven with mouse and key events, read by what they show.
// Each helper returns false (or an empty text) when the widget is missing,
// so a test checks the result with QVERIFY.
namespace win {

template <class T = QWidget>
T* child(const QObject* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

// A widget of the page of the name ("pProjectDetails", "pArchive", ...).
template <class T = QWidget>
T* onPage(const QObject* window, const char* page, const char* name)
{
    const QWidget* pageWidget = child<QWidget>(window, page);
    return pageWidget ? child<T>(pageWidget, name) : nullptr;
}

// "Speichern" of the project page: true when the project was stored (the button goes off).
inline bool saveProject(const QObject* window)
{
    auto* save = onPage<QWidget>(window, "pProjectDetails", "btnSave");
    if (!save || !save->isVisible() || !save->isEnabled())
        return false;
    QTest::mouseClick(save, Qt::LeftButton);
    return !save->isEnabled();
}

inline QString statusText(const QWidget* window, int panel)
{
    const auto* label = window->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel));
    return label ? label->text() : QStringLiteral("<no StatusPanel%1>").arg(panel);
}

// The object name of the page the window shows ("pProjectList", "pProjectDetails", "pArchive", ...).
inline QString currentPage(const QWidget* window)
{
    const auto* pager = child<QTabWidget>(window, "ProjectPager");
    return pager && pager->currentWidget() ? pager->currentWidget()->objectName() : QString();
}

// A left click into the middle of the widget (a button, a tool button, a field).
inline bool click(const QObject* window, const char* name)
{
    auto* target = child<QWidget>(window, name);
    if (!target || !target->isVisible() || !target->isEnabled())
        return false;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    return true;
}

// A menu entry chosen by the user.
inline bool choose(const QObject* window, const char* name)
{
    auto* action = child<QAction>(window, name);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// The entry of the menu bar's menu as the user reads them (without the '&' marks); nullptr when missing.
inline QAction* menuEntry(const QWidget* window, const QString& menu, const QString& entry)
{
    const auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };
    const auto* bar = window->findChild<QMenuBar*>();
    for (QAction* top : bar ? bar->actions() : QList<QAction*>()) {
        if (!top->menu() || plain(top->text()) != menu)
            continue;
        for (QAction* action : top->menu()->actions())
            if (plain(action->text()) == entry)
                return action;
    }
    return nullptr;
}

// The menu entry chosen by the user.
inline bool chooseMenu(const QWidget* window, const QString& menu, const QString& entry)
{
    QAction* action = menuEntry(window, menu, entry);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// A key pressed while the window is the active one (menu shortcuts such as F5).
inline void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QApplication::setActiveWindow(window);
    QWidget* target = QApplication::focusWidget() && QApplication::focusWidget()->window() == window
        ? QApplication::focusWidget()
        : window;
    QTest::keyClick(target, key, modifiers);
}

// Opens the combo box's list with a click and takes the entry at the index, as the user picks it.
inline bool chooseEntry(QComboBox* box, int index)
{
    if (!box || !box->isVisible() || !box->isEnabled() || index < 0 || index >= box->count())
        return false;
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, 2000))
        return false;
    // Pointed at, then taken with Enter (the list ignores a click right after it opened).
    const QRect entry = list->visualRect(box->model()->index(index, box->modelColumn()));
    QTest::mouseMove(list->viewport(), entry.center());
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
    QTest::keyClick(list, Qt::Key_Return);
    return QTest::qWaitFor([list] { return !list->isVisible(); }, 2000);
}

// The text replaces the field's content in one edit, as a paste does.
inline void pasteInto(QLineEdit* field, const QString& text)
{
    QApplication::setActiveWindow(field->window());
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// The grid row whose data row holds the value in the field; -1 when the grid does not list it.
inline int gridRow(const TDBJEXGrid* grid, const char* field, const QVariant& value)
{
    const TJEXDataSet* data = grid ? grid->DataSet() : nullptr;
    if (!data)
        return -1;
    const int index = data->fieldIndex(QString::fromLatin1(field));
    for (int row = 0; index >= 0 && row < data->rowCount(); ++row)
        if (data->value(row, index) == value)
            return row;
    return -1;
}

// A value of the row the grid lists for the key (as the grid's cells and marks show it).
inline QVariant gridValue(const QObject* window, const char* grid, const char* keyField, const QVariant& key,
                          const char* field)
{
    const auto* view = child<TDBJEXGrid>(window, grid);
    const int row = gridRow(view, keyField, key);
    if (row < 0)
        return {};
    const TJEXDataSet* data = view->DataSet();
    return data->value(row, data->fieldIndex(QString::fromLatin1(field)));
}

// A click on the grid row (its first visible cell).
inline bool clickRow(TDBJEXGrid* grid, int row)
{
    if (!grid || row < 0 || row >= grid->model()->rowCount())
        return false;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->isColumnHidden(column) || grid->columnWidth(column) <= 0)
            continue;
        const QModelIndex cell = grid->model()->index(row, column);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
        return grid->currentIndex().row() == row;
    }
    return false;
}

// Clicks the row of the data set's key value in the grid of the name.
inline bool clickRowOf(const QObject* window, const char* grid, const char* field, const QVariant& value)
{
    auto* view = child<TDBJEXGrid>(window, grid);
    return clickRow(view, gridRow(view, field, value));
}

// The project's row clicked in the project list (the list page must show).
inline bool clickProject(const QObject* window, int projectId)
{
    return clickRowOf(window, "grdProjects", "ZP_ID", projectId);
}

// The project's own page (the project page, or the archive page of a project
// to be billed or closed): its row clicked in the list, then the navigation button.
inline bool openProject(QWidget* window, int projectId)
{
    if (currentPage(window) != QStringLiteral("pProjectList") && !click(window, "btnProjectList"))
        return false;
    if (!clickProject(window, projectId) || !click(window, "btnProjectDetails"))
        return false;
    return QTest::qWaitFor([&] { return currentPage(window) != QStringLiteral("pProjectList"); }, 2000);
}

// The rows a grid of the window shows.
inline int gridRows(const QObject* window, const char* grid)
{
    const auto* view = child<QAbstractItemView>(window, grid);
    return view && view->model() ? view->model()->rowCount() : -1;
}

}  // namespace win

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class TJEXDataSet;
class QLineEdit;
class QPlainTextEdit;
class QCheckBox;
class QSpinBox;
class QDoubleSpinBox;
class QDateTimeEdit;
class QComboBox;
class EDatabaseError;

// Binds editor widgets to fields of a data set's current row: shows the
// values when the row, the state or the values change, and writes what the
// user types into the edit buffer (putting the row into edit state first,
// unless autoEdit is off). Widgets are disabled while the data set is closed,
// read-only, or the field is read-only.
//
//   TJEXFieldBinder b(&ds);
//   b.bind(edName, "NAME");
//   b.bind(cbLock, "KUN_LIEFSPERRE", "Y", "N");
//   b.bind(myWidget, "BESCHREIBUNG", [&](const QVariant& v){ ... show ... }, [&]{ return ...; });
//   connect(myWidget, &MyWidget::changed, &b, [&]{ b.commit(myWidget); });
class TJEXFieldBinder : public QObject {
    Q_OBJECT
public:
    using Loader = std::function<void(const QVariant&)>;
    using Reader = std::function<QVariant()>;

    explicit TJEXFieldBinder(TJEXDataSet* dataSet, QObject* parent = nullptr);

    void bind(QLineEdit* w, const QString& field);
    void bind(QPlainTextEdit* w, const QString& field);
    void bind(QCheckBox* w, const QString& field, const QVariant& checked = true, const QVariant& unchecked = false);
    void bind(QSpinBox* w, const QString& field);
    void bind(QDoubleSpinBox* w, const QString& field);
    void bind(QDateTimeEdit* w, const QString& field);  // NULL shows the minimum (use specialValueText)
    void bind(QComboBox* w, const QString& field, bool byItemData = false);  // item index or item data
    // Any other widget: how to show a value and how to read it back; call commit() on a user change.
    void bind(QWidget* w, const QString& field, Loader load, Reader read);

    void commit(QWidget* w);      // writes the widget's value into the edit buffer
    void reload();                // shows the current row's values in every widget
    void setAutoEdit(bool on) { m_autoEdit = on; }
    // Off: every bound widget stays read-only or disabled whatever the row
    // allows (the owner's rule: a missing right, a record edited elsewhere).
    void setEditable(bool editable);
    // The widget bound to the field (named as bound, any case); none when the field has none.
    QWidget* widgetOf(const QString& field) const;
    // Database errors while entering edit state (a lock query, a save on scroll) go here.
    std::function<void(const EDatabaseError&)> onError;

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        Loader load;
        Reader read;
    };
    void add(QWidget* w, const QString& field, Loader load, Reader read);
    void updateEnabled();
    bool isLoading() const { return m_loading > 0; }

    QPointer<TJEXDataSet> m_ds;
    QList<Binding> m_bindings;
    int m_loading = 0;
    QWidget* m_committing = nullptr;
    bool m_autoEdit = true;
    bool m_editable = true;
};

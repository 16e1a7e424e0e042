/*
 * Keeps a list of bindings, each a widget with a field, a loader that shows a value and a reader
 * that takes it back. reload() pushes the current row into every widget with its signals blocked.
 * Each widget's change signal calls commit(), which reads that widget and writes the value into
 * the data set, putting the row into edit state first. Two pieces of shared state keep the two
 * directions apart: m_loading stops commits during a reload, and m_committing keeps the widget
 * being typed in out of the reloads that edit() and setValue set off. updateEnabled runs after
 * every reload.
 */
#include "platform/TJEXWallClock.h"
#include "platform/TJEXFieldBinder.h"

#include "platform/EDatabaseError.h"
#include "platform/TJEXDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QtDebug>

TJEXFieldBinder::TJEXFieldBinder(TJEXDataSet* dataSet, QObject* parent) : QObject(parent), m_ds(dataSet)
{
    // Each of these changes can alter the values shown or whether editing is allowed, so each one
    // triggers a full reload.
    connect(dataSet, &TJEXDataSet::currentRowChanged, this, &TJEXFieldBinder::reload);
    connect(dataSet, &TJEXDataSet::resetDone, this, &TJEXFieldBinder::reload);
    connect(dataSet, &TJEXDataSet::stateChanged, this, &TJEXFieldBinder::reload);
    connect(dataSet, &TJEXDataSet::readOnlyChanged, this, &TJEXFieldBinder::reload);
    // Value changes in rows other than the current one are ignored.
    connect(dataSet, &TJEXDataSet::rowValuesChanged, this, [this](int row) {
        if (m_ds && row == m_ds->currentRow())
            reload();
    });
}

void TJEXFieldBinder::add(QWidget* w, const QString& field, Loader load, Reader read)
{
    // Reloads every binding, so a newly bound widget shows the current value at once.
    m_bindings << Binding{w, field, std::move(load), std::move(read)};
    reload();
}

QWidget* TJEXFieldBinder::widgetOf(const QString& field) const
{
    // If a field is bound twice, the first live widget wins; destroyed widgets are skipped through
    // QPointer.
    for (const Binding& b : m_bindings)
        if (b.widget && b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.widget;
    return nullptr;
}

void TJEXFieldBinder::bind(QLineEdit* w, const QString& field)
{
    add(w, field, [w](const QVariant& v) { w->setText(v.toString()); }, [w] { return QVariant(w->text()); });
    // textEdited fires only for user typing, not for setText.
    connect(w, &QLineEdit::textEdited, this, [this, w] { commit(w); });
}

void TJEXFieldBinder::bind(QPlainTextEdit* w, const QString& field)
{
    add(w, field, [w](const QVariant& v) { w->setPlainText(v.toString()); },
        [w] { return QVariant(w->toPlainText()); });
    // textChanged also fires for setPlainText; the signal blocker in reload and the isLoading
    // check in commit keep that from writing back.
    connect(w, &QPlainTextEdit::textChanged, this, [this, w] { commit(w); });
}

void TJEXFieldBinder::bind(QCheckBox* w, const QString& field, const QVariant& checked, const QVariant& unchecked)
{
    add(w, field,
        [w, checked](const QVariant& v) {
            // With a string for checked, only an exact match shows ticked: bound with "Y", the
            // value "Y" ticks and "N" or "y" does not.
            const bool on = checked.typeId() == QMetaType::QString ? v.toString() == checked.toString() : v.toBool();
            w->setChecked(on);
        },
        [w, checked, unchecked] { return w->isChecked() ? checked : unchecked; });
    connect(w, &QCheckBox::toggled, this, [this, w] { commit(w); });
}

void TJEXFieldBinder::bind(QSpinBox* w, const QString& field)
{
    add(w, field, [w](const QVariant& v) { w->setValue(v.toInt()); }, [w] { return QVariant(w->value()); });
    connect(w, &QSpinBox::valueChanged, this, [this, w] { commit(w); });
}

void TJEXFieldBinder::bind(QDoubleSpinBox* w, const QString& field)
{
    add(w, field, [w](const QVariant& v) { w->setValue(v.toDouble()); }, [w] { return QVariant(w->value()); });
    connect(w, &QDoubleSpinBox::valueChanged, this, [this, w] { commit(w); });
}

void TJEXFieldBinder::bind(QDateTimeEdit* w, const QString& field)
{
    w->setTimeSpec(Qt::UTC);  // stored wall-clock times (TJEXWallClock), shown unshifted
    add(w, field,
        [w](const QVariant& v) {
            if (v.isNull())
                w->setDateTime(w->minimumDateTime());
            else
                w->setDateTime(TJEXWallClock::fromFields(v.toDateTime()));
        },
        [w] {
            // The minimum date maps back to NULL only when specialValueText is set; otherwise it
            // is stored as a real date.
            if (!w->specialValueText().isEmpty() && w->dateTime() == w->minimumDateTime())
                return QVariant();
            return QVariant(w->dateTime());
        });
    connect(w, &QDateTimeEdit::dateTimeChanged, this, [this, w] { commit(w); });
}

void TJEXFieldBinder::bind(QComboBox* w, const QString& field, bool byItemData)
{
    if (byItemData) {
        // A value missing from the item data gives findData -1, which shows no selection.
        add(w, field, [w](const QVariant& v) { w->setCurrentIndex(v.isNull() ? -1 : w->findData(v)); },
            [w] { return w->currentData(); });
    } else {
        // The field stores the item index itself, and no selection writes NULL.
        add(w, field, [w](const QVariant& v) { w->setCurrentIndex(v.isNull() ? -1 : v.toInt()); },
            [w] { return w->currentIndex() < 0 ? QVariant() : QVariant(w->currentIndex()); });
    }
    connect(w, &QComboBox::currentIndexChanged, this, [this, w] { commit(w); });
}

// No signal is connected here; the caller must call commit() on each user change.
void TJEXFieldBinder::bind(QWidget* w, const QString& field, Loader load, Reader read)
{
    add(w, field, std::move(load), std::move(read));
}

void TJEXFieldBinder::commit(QWidget* w)
{
    // Nothing is written during a reload, without a data set, or while it is closed.
    if (isLoading() || !m_ds || !m_ds->isOpen())
        return;
    // Only the first binding of the widget is written.
    for (const Binding& b : std::as_const(m_bindings)) {
        if (b.widget != w)
            continue;
        // Takes the value before edit(), which can set off reloads.
        const QVariant typed = b.read();
        try {
            // Entering edit state reloads the other widgets; the one being
            // typed in keeps what the user just typed.
            m_committing = w;
            if (!m_ds->isEditing()) {
                // With autoEdit off, or when edit() refuses, the typed value is dropped.
                if (!m_autoEdit || !m_ds->edit()) {
                    m_committing = nullptr;
                    reload();  // refused (read-only, lock held elsewhere): show the stored value again
                    return;
                }
            }
            // A rowValuesChanged this causes reloads the other widgets but skips this one.
            m_ds->setValue(b.field, typed);
            m_committing = nullptr;
        } catch (const EDatabaseError& e) {
            m_committing = nullptr;
            reload();
            if (onError)
                onError(e);
            else
                qWarning().noquote() << e.message();
        }
        return;
    }
}

void TJEXFieldBinder::reload()
{
    if (!m_ds)
        return;
    // A counter rather than a flag, so a reload nested in a reload still blocks commits.
    ++m_loading;
    for (const Binding& b : std::as_const(m_bindings)) {
        if (!b.widget || b.widget == m_committing)
            continue;  // the widget being typed in keeps its text and cursor
        const QSignalBlocker blocker(b.widget);  // programmatic changes are no user input
        QVariant v;
        // A closed set, no current row or an unknown field gives the loader a null value; a spin
        // box then shows 0.
        if (m_ds->isOpen() && m_ds->currentRow() >= 0 && m_ds->hasField(b.field))
            v = m_ds->value(b.field);
        b.load(v);
    }
    --m_loading;
    updateEnabled();
}

void TJEXFieldBinder::setEditable(bool editable)
{
    m_editable = editable;
    updateEnabled();
}

void TJEXFieldBinder::updateEnabled()
{
    for (const Binding& b : std::as_const(m_bindings)) {
        if (!b.widget)
            continue;
        // A field the data set does not know counts as not writable.
        const bool fieldWritable = m_ds && m_ds->hasField(b.field) && !m_ds->fieldAt(m_ds->fieldIndex(b.field)).readOnly;
        const bool usable = m_editable && m_ds && m_ds->isOpen() && !m_ds->isReadOnly() && fieldWritable
                            && (m_ds->currentRow() >= 0 || m_ds->isEditing());
        // Text editors become read-only rather than disabled, so their text can still be selected
        // and copied.
        if (auto* line = qobject_cast<QLineEdit*>(b.widget.data()))
            line->setReadOnly(!usable);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(b.widget.data()))
            text->setReadOnly(!usable);
        else
            b.widget->setEnabled(usable);
    }
}

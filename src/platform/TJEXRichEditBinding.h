#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class TJEXDataSet;
class TJEXFieldBinder;
class TJEXRichEdit;

// Binds a rich-text editor to an RTF memo field of a data set through the
// data set's field binder: the editor shows the current row's text (RTF or plain) after
// every scroll, and a change by the user (only the user: loading, clearing and
// a new default style don't count) puts the row into edit state and
// writes the RTF and, when named, the plain-text twin, so posting the row
// stores both.
class TJEXRichEditBinding : public QObject {
    Q_OBJECT

public:
    TJEXRichEditBinding(TJEXDataSet* dataSet, TJEXFieldBinder* binder, TJEXRichEdit* editor, const QString& memoField,
                        const QString& twinField = QString(), QObject* parent = nullptr);

    // The twin of a memo value that did not pass through an editor.
    static QString plainTextOf(const QVariant& memoValue);
    // The plain-text twin to store beside a rich-text column: NULL for NULL, so a
    // row without text does not count as changed by its twin alone.
    static QVariant plainTwinOf(const QVariant& memoValue);

private:
    void load(const QVariant& value);
    void onTextChanged();

    QPointer<TJEXDataSet> m_dataSet;
    QPointer<TJEXFieldBinder> m_binder;
    QPointer<TJEXRichEdit> m_editor;
    QString m_memoField;
    QString m_twinField;
    QString m_shownValue;  // the stored value that the editor shows
    bool m_loading = false;
};

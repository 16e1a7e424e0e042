#pragma once

#include "GUX/TGUXGlowButton.h"

#include <QPointer>

#include "GUX/TGUXDataSource.h"

// The record operation a data-aware tool button runs.
enum TGUXDBButtonType {
    dbFirst, dbPrior, dbNext, dbLast, dbInsert, dbAppend, dbDelete, dbEdit, dbPost, dbCancel, dbRefresh, dbCustom
};

// A tool button whose enabled state and click follow a data source, e.g. the
// "Speichern" and "Abbrechen" buttons of the editors.
class TGUXDBToolbutton : public TGUXGlowButton {
    Q_OBJECT
    Q_PROPERTY(bool AppearanceWarn READ AppearanceWarn WRITE setAppearanceWarn)
    Q_PROPERTY(bool TransparentLayout READ TransparentLayout WRITE setTransparentLayout)

public:
    explicit TGUXDBToolbutton(QWidget* parent = nullptr);
    explicit TGUXDBToolbutton(const QString& caption, QWidget* parent = nullptr);

    bool AppearanceWarn() const { return m_appearanceWarn; }
    void setAppearanceWarn(bool warn);
    bool TransparentLayout() const { return m_transparentLayout; }
    void setTransparentLayout(bool on) { m_transparentLayout = on; }

    TGUXDataSource* DataSource() const { return m_dataSource; }
    void setDataSource(TGUXDataSource* source);
    TGUXDBButtonType DBButtonType() const { return m_buttonType; }
    void setDBButtonType(TGUXDBButtonType type);
    // Disable the button when its action is not possible.
    bool AutoDisable() const { return m_autoDisable; }
    void setAutoDisable(bool on);
    // Ask through the dialog service before running the action.
    bool ConfirmAction() const { return m_confirmAction; }
    void setConfirmAction(bool on) { m_confirmAction = on; }
    QString ConfirmActionString() const { return m_confirmText; }
    void setConfirmActionString(const QString& text) { m_confirmText = text; }

    // Whether the action can run in the data source's current state.
    bool actionPossible() const;

protected:
    int frameOrigin() const override { return 0; }

private:
    void updateEnabled();
    void runAction();
    void runOn(TGUXDataSource& ds);

    bool m_appearanceWarn = false;
    bool m_transparentLayout = false;
    QPointer<TGUXDataSource> m_dataSource;
    TGUXDBButtonType m_buttonType = dbCustom;
    bool m_autoDisable = true;
    bool m_confirmAction = false;
    QString m_confirmText = QStringLiteral("Aktion ausführen?");
};

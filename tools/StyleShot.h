#pragma once

#include <QString>
#include <functional>

class QWidget;

// Writes pictures of forms into one folder, named <form>_<style>.png (blanks
// of the style name become underscores).
class StyleShot {
public:
    StyleShot(const QString& folder, const QString& style) : m_folder(folder), m_style(style) {}

    // Shows the widget, saves what it draws and hides it again.
    void save(QWidget* widget, const QString& name) const;
    // Saves the widget as it is on screen (already shown, e.g. the main window).
    void grab(QWidget* widget, const QString& name) const;
    // Runs `open`, which opens a modal dialog and returns when it closes; the
    // dialog is saved once it settled (after `prepare`, if given) and rejected.
    // Reports on stderr when `open` showed no dialog.
    void saveModal(const QString& name, const std::function<void()>& open,
                   const std::function<void(QWidget*)>& prepare = {}) const;

private:
    QString m_folder;
    QString m_style;
};

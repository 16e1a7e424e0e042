#pragma once

#include "print/engine/ReportDataSource.h"
#include "print/engine/ReportLayout.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

class TGUXDialog;
class TfrmPrintController;

// The layout designer without widgets: a copy of the print dialog's current
// layout that the user changes (columns of a section: which field, order,
// header, width, alignment, format, sum; sections shown or hidden; title,
// page, margins, font size, header and footer), a preview of the first page
// with the current data, and saving into the layout store. No free placement:
// what can be changed is what a list needs.
class TfrmReportDesignerController {
public:
    explicit TfrmReportDesignerController(TfrmPrintController& print);
    // The dialog service of the print dialog.
    TGUXDialog& dialog();

    const ReportLayout& layout() const { return m_layout; }
    QString name() const { return m_name; }
    bool isModified() const { return m_modified; }

    // Every section, depth first; a path is the index at each level.
    struct SectionEntry {
        QList<int> path;
        int depth = 0;
        QString label;  // "Aufgaben (Tabelle)"
    };
    QList<SectionEntry> sections() const;
    const ReportSection& section(const QList<int>& path) const;
    // The fields a section may show, by their display names.
    QList<ReportField> fields(const QList<int>& path) const;

    // ---- changes -----------------------------------------------------------------
    void setTitle(const QString& title);
    void setPageSize(ReportPageSize size);
    void setOrientation(ReportOrientation orientation);
    void setMargins(const ReportMargins& margins);
    void setFontSize(double points);
    void setCompanyHeader(bool on);
    void setFooter(bool on);
    void setSectionVisible(const QList<int>& path, bool visible);
    // Adds a column for the field with the given display name; false when the section has no such field.
    bool addColumn(const QList<int>& path, const QString& displayName);
    void removeColumn(const QList<int>& path, int column);
    void moveColumn(const QList<int>& path, int from, int to);
    void setColumn(const QList<int>& path, int column, const ReportColumn& value);

    // The first page with the current data, as a picture of the given width.
    QImage previewFirstPage(int widthPx);

    // ---- saving -----------------------------------------------------------------------
    // Saves under the current name; false when there is none (ask for one) or it failed.
    // A layout whose page cannot hold its title, a header row and one line
    // of a row is refused with a message (save and saveAs).
    bool save();
    // Saves under a new name: at most 100 characters, asks before replacing a
    // stored layout, never replaces another program's row.
    bool saveAs(const QString& name);
    // Starts again from the built-in layout of the kind (a change until saved).
    void loadDefault();
    // The close question for a changed layout; true when the designer may close.
    // askName gives a name when the layout has none (empty: cancelled).
    bool closeQuery(const std::function<QString()>& askName);

private:
    ReportSection& sectionAt(const QList<int>& path);
    // Shows why the layout cannot be printed; true when it cannot (nothing is saved then).
    bool refuseUnprintable() const;
    void changed() { m_modified = true; }

    TfrmPrintController& m_print;
    ReportLayout m_layout;
    QString m_name;
    bool m_modified = false;
};

/*
 * Edits a report layout interactively and shows its first page as a scaled preview. The section
 * list on the left turns sections on and off with its check boxes and picks the section shown in
 * the column grid. The panel on the right holds the page settings and the preview. Every user edit
 * goes straight to the controller and redraws the preview. m_filling is set while controls are
 * filled from code, so their change signals do not write back. Saving first checks the typed
 * widths, and database errors from the controller are shown instead of passed on. Closing asks the
 * controller through closeQuery and stores the window geometry only when the dialog really closes.
 */
#include "print/TfrmReportDesigner.h"

#include "print/engine/ReportLayoutCodec.h"

#include "platform/EDatabaseError.h"
#include "platform/ProgramSettings.h"
#include "platform/JexFunctions.h"
#include "ui/TGUXDialog.h"
#include "GUX/TGUXLabelBuddies.h"
#include "GUX/TGUXScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLocale>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

namespace {

// A column width in mm as the user reads and types it ("6,35"), without thousands dots.
QString widthText(double width)
{
    // Uses the current locale with up to 6 significant digits; in a German locale 6.35 shows as
    // "6,35" and 1234.5 as "1234,5".
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(width, 'g', 6);
}

// Program settings key for the designer window's geometry on this workstation.
const QString kGeometryKey = QStringLiteral("ReportDesigner/Geometry");

// Column indexes of the grid, in the same order as its header labels in buildForm.
enum ColumnField { colField, colHeader, colWidth, colAlign, colFormat, colSum };

// The combo index is cast straight to ReportAlignment, so this order has to follow that enum.
const QStringList kAlignNames{QStringLiteral("links"), QStringLiteral("zentriert"), QStringLiteral("rechts")};
// Parallel to kFormats: the combo item at index i stands for kFormats[i].
const QStringList kFormatNames{QStringLiteral("Text"), QStringLiteral("Datum"), QStringLiteral("Datum und Zeit"),
                               QStringLiteral("Uhrzeit"), QStringLiteral("0,00"), QStringLiteral("Minuten als hh:mm")};
const QStringList kFormats{ReportFormat::Plain, ReportFormat::Date, ReportFormat::DateTime,
                           ReportFormat::Time, ReportFormat::Decimal2, ReportFormat::Minutes};
// The combo index is cast to ReportAggregate, the same way the alignment names are.
const QStringList kSumNames{QStringLiteral("-"), QStringLiteral("Summe"), QStringLiteral("Anzahl")};

// A width as typed, with a decimal comma or point; false for anything else.
bool parseWidth(const QString& typed, double* width)
{
    bool ok = false;
    const double value = QString(typed.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Accepts 0 to MaxColumnWidth inclusive; an empty text or any other value fails, and *width
    // stays untouched.
    if (!ok || !(value >= 0 && value <= TfrmReportDesigner::MaxColumnWidth))
        return false;
    *width = value;
    return true;
}

QString widthMessage(const QString& typed)
{
    return QStringLiteral("Breite (mm): \u201E%1\u201C ist keine Zahl von 0 bis %2.")
        .arg(typed.trimmed())
        .arg(TfrmReportDesigner::MaxColumnWidth);
}

QComboBox* choice(const QStringList& items, int current)
{
    // Made without a parent; the grid cell or the form row that takes it becomes its owner.
    auto* box = new QComboBox;
    box->addItems(items);
    box->setCurrentIndex(current);
    return box;
}

}  // namespace

TfrmReportDesigner::TfrmReportDesigner(TfrmPrintController& print, QWidget* parent)
    : QDialog(parent), m_controller(print)
{
    setObjectName(QStringLiteral("frmReportDesigner"));
    TGUXScreenFit::fitWhenShown(*this);
    SetFormCaption(this, QStringLiteral("Formular bearbeiten"));
    // The name prompt returns an empty text on cancel; save-as and closeQuery treat that as no
    // name.
    m_askName = [this] {
        return QInputDialog::getText(this, QStringLiteral("Speichern unter"), QStringLiteral("Name des Formulars"));
    };
    // The widgets have to exist before the geometry and the layout are put into them.
    buildForm();
    // The designer's own settings (its window) are program settings of this workstation.
    restoreGeometry(ProgramSettings::value(kGeometryKey, QByteArray()).toByteArray());
    showLayout();
}

void TfrmReportDesigner::buildForm()
{
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);

    lbSections = new QListWidget;
    lbSections->setFixedWidth(200);
    body->addWidget(lbSections);
    connect(lbSections, &QListWidget::currentRowChanged, this, [this] { showSection(); });
    // Check states set while filling are ignored. The item's row indexes the same sections() list
    // showLayout built the rows from.
    connect(lbSections, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_filling) return;
        const auto entries = m_controller.sections();
        m_controller.setSectionVisible(entries[lbSections->row(item)].path, item->checkState() == Qt::Checked);
        showPreview();
    });

    auto* middle = new QVBoxLayout;
    // Six columns, one per ColumnField value.
    grdColumns = new QTableWidget(0, 6);
    grdColumns->setHorizontalHeaderLabels({QStringLiteral("Feld"), QStringLiteral("Überschrift"),
                                           QStringLiteral("Breite (mm)"), QStringLiteral("Ausrichtung"),
                                           QStringLiteral("Format"), QStringLiteral("Summe")});
    grdColumns->horizontalHeader()->setSectionResizeMode(colHeader, QHeaderView::Stretch);
    grdColumns->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdColumns->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fires only for the text cells; the combo cells are wired up one by one in showSection.
    connect(grdColumns, &QTableWidget::cellChanged, this, &TfrmReportDesigner::columnEdited);
    middle->addWidget(grdColumns, 1);
    // In two rows: the dialog keeps to the width of a small screen.
    auto* columnButtons = new QGridLayout;
    cbNewField = new QComboBox;
    auto* add = new QPushButton(QStringLiteral("Spalte hinzufügen"));
    auto* remove = new QPushButton(QStringLiteral("Spalte entfernen"));
    auto* up = new QPushButton(QStringLiteral("Nach oben"));
    auto* down = new QPushButton(QStringLiteral("Nach unten"));
    columnButtons->addWidget(cbNewField, 0, 0, 1, 2);
    columnButtons->addWidget(add, 0, 2);
    columnButtons->addWidget(remove, 1, 0);
    columnButtons->addWidget(up, 1, 1);
    columnButtons->addWidget(down, 1, 2);
    middle->addLayout(columnButtons);
    connect(add, &QPushButton::clicked, this, &TfrmReportDesigner::addColumnClicked);
    connect(remove, &QPushButton::clicked, this, &TfrmReportDesigner::removeColumnClicked);
    // The direction is a step of -1 or +1 from the selected row.
    connect(up, &QPushButton::clicked, this, [this] { moveColumn(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveColumn(1); });
    body->addLayout(middle, 1);
    body->addWidget(buildPagePanel());

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Speichern"));
    auto* saveAs = new QPushButton(QStringLiteral("Speichern unter"));
    auto* loadDefault = new QPushButton(QStringLiteral("Standardformular laden"));
    auto* close = new QPushButton(QStringLiteral("Schließen"));
    buttons->addWidget(save);
    buttons->addWidget(saveAs);
    buttons->addWidget(loadDefault);
    buttons->addStretch(1);
    buttons->addWidget(close);
    root->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TfrmReportDesigner::saveClicked);
    connect(saveAs, &QPushButton::clicked, this, &TfrmReportDesigner::saveAsClicked);
    connect(loadDefault, &QPushButton::clicked, this, &TfrmReportDesigner::loadDefaultClicked);
    connect(close, &QPushButton::clicked, this, &TfrmReportDesigner::reject);
    resize(1200, 640);
    TGUXLabelBuddies::attach(this);  // fields are read out by their captions
}

QWidget* TfrmReportDesigner::buildPagePanel()
{
    auto* panel = new QWidget;
    panel->setFixedWidth(330);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    column->addLayout(form);
    edTitle = new QLineEdit;
    // Limited to the longest title the layout codec takes.
    edTitle->setMaxLength(ReportLayoutCodec::kMaxTitle);
    form->addRow(QStringLiteral("Titel"), edTitle);
    // textEdited, activated and clicked fire only on user action, so these handlers need no
    // m_filling check. valueChanged also fires on setValue, which is why the spin boxes check it.
    connect(edTitle, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_controller.setTitle(t);
        showPreview();
    });
    cbPageSize = choice({QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("Letter")}, 0);
    cbOrientation = choice({QStringLiteral("Hochformat"), QStringLiteral("Querformat")}, 0);
    form->addRow(QStringLiteral("Papier"), cbPageSize);
    form->addRow(QStringLiteral("Ausrichtung"), cbOrientation);
    connect(cbPageSize, &QComboBox::activated, this, [this](int i) {
        // The combo index is cast to ReportPageSize, so the items A4, A5, Letter must follow the
        // enum's order; orientation works the same way.
        m_controller.setPageSize(ReportPageSize(i));
        showPreview();
    });
    connect(cbOrientation, &QComboBox::activated, this, [this](int i) {
        m_controller.setOrientation(ReportOrientation(i));
        showPreview();
    });
    const QStringList marginNames{QStringLiteral("Rand links"), QStringLiteral("Rand oben"),
                                  QStringLiteral("Rand rechts"), QStringLiteral("Rand unten")};
    // The margins go left, top, right, bottom, in the same order showLayout fills them and
    // setMargins receives them.
    for (int i = 0; i < 4; ++i) {
        edMargins[i] = new QDoubleSpinBox;
        edMargins[i]->setRange(0, 100);
        edMargins[i]->setSuffix(QStringLiteral(" mm"));
        form->addRow(marginNames[i], edMargins[i]);
        connect(edMargins[i], &QDoubleSpinBox::valueChanged, this, [this] {
            if (m_filling) return;
            // Any one change sends all four values.
            m_controller.setMargins({edMargins[0]->value(), edMargins[1]->value(), edMargins[2]->value(),
                                     edMargins[3]->value()});
            showPreview();
        });
    }
    edFontSize = new QDoubleSpinBox;
    edFontSize->setRange(4, 72);
    edFontSize->setSuffix(QStringLiteral(" pt"));
    form->addRow(QStringLiteral("Schriftgröße"), edFontSize);
    connect(edFontSize, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (m_filling) return;
        m_controller.setFontSize(v);
        showPreview();
    });
    cbHeader = new QCheckBox(QStringLiteral("Kopf mit Firma und Logo"));
    cbFooter = new QCheckBox(QStringLiteral("Fußzeile mit Datum und Seite"));
    form->addRow(cbHeader);
    form->addRow(cbFooter);
    connect(cbHeader, &QCheckBox::clicked, this, [this](bool on) {
        m_controller.setCompanyHeader(on);
        showPreview();
    });
    connect(cbFooter, &QCheckBox::clicked, this, [this](bool on) {
        m_controller.setFooter(on);
        showPreview();
    });
    // The preview takes the room below the settings, made smaller on a small screen.
    imgPreview = new QLabel;
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->setFrameShape(QFrame::Box);
    imgPreview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Ignored size policy so the pixmap never pushes the label larger; the event filter rescales
    // the image when the label resizes.
    imgPreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    imgPreview->setMinimumHeight(160);
    imgPreview->installEventFilter(this);
    column->addWidget(imgPreview, 1);
    return panel;
}

void TfrmReportDesigner::showLayout()
{
    // Filling from code; check-state and value signals raised in here are ignored.
    m_filling = true;
    const ReportLayout& layout = m_controller.layout();
    edTitle->setText(layout.title);
    cbPageSize->setCurrentIndex(int(layout.page.size));
    cbOrientation->setCurrentIndex(int(layout.page.orientation));
    const double margins[4] = {layout.page.margins.left, layout.page.margins.top, layout.page.margins.right,
                               layout.page.margins.bottom};
    for (int i = 0; i < 4; ++i) edMargins[i]->setValue(margins[i]);
    edFontSize->setValue(layout.fontSize);
    cbHeader->setChecked(layout.companyHeader);
    cbFooter->setChecked(layout.footer);
    // The old row, or 0 when none was selected, is kept across the rebuild.
    const int row = qMax(0, lbSections->currentRow());
    lbSections->clear();
    for (const auto& entry : m_controller.sections()) {
        // Three spaces of indent per depth: a section at depth 2 starts with 6 spaces.
        auto* item = new QListWidgetItem(QString(entry.depth * 3, QLatin1Char(' ')) + entry.label, lbSections);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m_controller.section(entry.path).visible ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
    // Clamped to the new count; an empty list gives -1, meaning no selection.
    lbSections->setCurrentRow(qMin(row, lbSections->count() - 1));
    // Called directly so the grid and preview are filled whatever the row signal did.
    showSection();
    showPreview();
}

QList<int> TfrmReportDesigner::currentPath() const
{
    const auto entries = m_controller.sections();
    const int row = lbSections->currentRow();
    // Empty when no row is selected or the row lies past the current sections.
    return row >= 0 && row < entries.size() ? entries[row].path : QList<int>();
}

void TfrmReportDesigner::showSection()
{
    const QList<int> path = currentPath();
    // setItem raises cellChanged, which columnEdited ignores while this is set.
    m_filling = true;
    grdColumns->setRowCount(0);
    cbNewField->clear();
    // With no section the grid and the field choice stay empty.
    if (path.isEmpty()) {
        m_filling = false;
        return;
    }
    const ReportSection& section = m_controller.section(path);
    const QList<ReportField> fields = m_controller.fields(path);
    for (const ReportField& f : fields) cbNewField->addItem(f.displayName);
    for (int row = 0; row < section.columns.size(); ++row) {
        const ReportColumn& c = section.columns[row];
        grdColumns->insertRow(row);
        // A field not offered for the section keeps its raw name in the grid.
        QString display = c.field;
        for (const ReportField& f : fields)
            if (f.name == c.field) display = f.displayName;
        auto* field = new QTableWidgetItem(display);
        // The field of a column cannot be changed in place; only a new column picks a field.
        field->setFlags(field->flags() & ~Qt::ItemIsEditable);
        grdColumns->setItem(row, colField, field);
        grdColumns->setItem(row, colHeader, new QTableWidgetItem(c.header));
        grdColumns->setItem(row, colWidth, new QTableWidgetItem(widthText(c.width)));
        // Each combo sends its captured row and column; the numbers stay valid until the next
        // showSection rebuilds the grid.
        auto bind = [this, row](QComboBox* box, int column) {
            grdColumns->setCellWidget(row, column, box);
            connect(box, &QComboBox::activated, this, [this, row, column] { columnEdited(row, column); });
        };
        bind(choice(kAlignNames, int(c.alignment)), colAlign);
        // A format not in kFormats shows as the first entry, Text.
        bind(choice(kFormatNames, qMax(0, int(kFormats.indexOf(c.format)))), colFormat);
        bind(choice(kSumNames, int(c.aggregate)), colSum);
    }
    m_filling = false;
}

void TfrmReportDesigner::columnEdited(int row, int column)
{
    // The whole row is read back from its cells, so an edit to any cell rewrites every property of
    // the column.
    if (m_filling) return;
    const QList<int> path = currentPath();
    if (path.isEmpty() || row < 0 || row >= m_controller.section(path).columns.size()) return;
    ReportColumn c = m_controller.section(path).columns[row];
    c.header = grdColumns->item(row, colHeader)->text();
    // A width that is no number stays in its cell for the user to correct;
    // the layout keeps its width and the user is told.
    const QString typed = grdColumns->item(row, colWidth)->text();
    double width = 0;
    // Example: the user types "abc" as width and the layout keeps the old width. The error shows
    // only when the width cell itself was edited, so a later header edit in that row stays silent.
    if (parseWidth(typed, &width))
        c.width = width;
    else if (column == colWidth)
        m_controller.dialog().Error(widthMessage(typed));
    // Each row got all three combos in showSection, so these casts find one.
    c.alignment = ReportAlignment(qobject_cast<QComboBox*>(grdColumns->cellWidget(row, colAlign))->currentIndex());
    c.format = kFormats.value(qobject_cast<QComboBox*>(grdColumns->cellWidget(row, colFormat))->currentIndex());
    c.aggregate = ReportAggregate(qobject_cast<QComboBox*>(grdColumns->cellWidget(row, colSum))->currentIndex());
    m_controller.setColumn(path, row, c);
    showPreview();
}

void TfrmReportDesigner::addColumnClicked()
{
    // The grid and preview are refreshed only when the controller added the column.
    if (m_controller.addColumn(currentPath(), cbNewField->currentText())) {
        showSection();
        showPreview();
    }
}

void TfrmReportDesigner::removeColumnClicked()
{
    const int row = grdColumns->currentRow();
    // With no selected row -1 goes to the controller. The new selection stays at the same index or
    // the last row: removing row 3 of 4 selects row 2.
    m_controller.removeColumn(currentPath(), row);
    showSection();
    grdColumns->selectRow(qMin(row, grdColumns->rowCount() - 1));
    showPreview();
}

void TfrmReportDesigner::moveColumn(int step)
{
    const int row = grdColumns->currentRow();
    m_controller.moveColumn(currentPath(), row, row + step);
    showSection();
    // The selection follows the moved column, bounded to the grid: moving row 0 up asks for -1 and
    // selects row 0.
    grdColumns->selectRow(qBound(0, row + step, grdColumns->rowCount() - 1));
    showPreview();
}

void TfrmReportDesigner::showPreview()
{
    // Skipped while filling; the caller draws once at the end.
    if (m_filling) return;
    try {
        // A database error keeps the old preview and is shown to the user.
        m_preview = m_controller.previewFirstPage(PreviewWidth);
        fitPreview();
    } catch (const EDatabaseError& error) {
        m_controller.dialog().Error(error.userText());
    }
}

void TfrmReportDesigner::fitPreview()
{
    if (m_preview.isNull())
        return;
    const QSize room = imgPreview->contentsRect().size();
    // Only ever scaled down, keeping the aspect ratio, to fit the label; a smaller image is shown
    // at its own size.
    imgPreview->setPixmap(QPixmap::fromImage(
        room.width() < m_preview.width() || room.height() < m_preview.height()
            ? m_preview.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : m_preview));
}

bool TfrmReportDesigner::eventFilter(QObject* watched, QEvent* event)
{
    // Rescales the stored image whenever the preview label changes size.
    if (watched == imgPreview && event->type() == QEvent::Resize)
        fitPreview();
    return QDialog::eventFilter(watched, event);
}

// The message for the first width cell that does not parse; the layout still holds the old width
// for such a cell.
QString TfrmReportDesigner::widthError() const
{
    double width = 0;
    for (int row = 0; row < grdColumns->rowCount(); ++row) {
        const QTableWidgetItem* cell = grdColumns->item(row, colWidth);
        if (cell && !parseWidth(cell->text(), &width))
            return widthMessage(cell->text());
    }
    return {};
}

void TfrmReportDesigner::saveClicked()
{
    // Bad widths block saving so the user sees what was typed rather than saving a different
    // width.
    if (const QString error = widthError(); !error.isEmpty()) {
        m_controller.dialog().Error(error);
        return;
    }
    try {
        // A layout without a name goes the save-as way, which asks for one.
        if (m_controller.name().trimmed().isEmpty())
            saveAsClicked();
        else
            m_controller.save();
    } catch (const EDatabaseError& error) {
        m_controller.dialog().Error(error.userText());
    }
}

void TfrmReportDesigner::saveAsClicked()
{
    if (const QString error = widthError(); !error.isEmpty()) {
        m_controller.dialog().Error(error);
        return;
    }
    const QString name = m_askName();
    // A cancelled or blank name saves nothing.
    if (name.trimmed().isEmpty()) return;
    try {
        m_controller.saveAs(name);
    } catch (const EDatabaseError& error) {
        m_controller.dialog().Error(error.userText());
    }
}

void TfrmReportDesigner::loadDefaultClicked()
{
    // Every control is filled again from the loaded layout.
    m_controller.loadDefault();
    showLayout();
}

void TfrmReportDesigner::reject()
{
    bool close = false;
    try {
        // Reached from the close button and from Escape. closeQuery may ask for a name through
        // m_askName, and a database error leaves the dialog open.
        close = m_controller.closeQuery(m_askName);
    } catch (const EDatabaseError& error) {
        m_controller.dialog().Error(error.userText());
    }
    if (!close) return;
    // The geometry is stored only when the dialog really closes.
    ProgramSettings::setValue(kGeometryKey, saveGeometry());
    QDialog::reject();
}

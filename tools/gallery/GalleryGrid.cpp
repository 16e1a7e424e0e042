/*
 * Builds a self-contained demo grid. An in-memory SQLite table of three projects is opened through
 * a dataset, and the grid shows its STATUS as coloured discs, FORTSCHRITT as a progress bar and
 * ABRECHNEN as the only editable check box column, with a hint on the status cell. The grid is the
 * parent of the dataset and the image list, so the returned widget is all the caller has to keep.
 */
#include "GalleryGrid.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXImageList.h"
#include "platform/DbConnection.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"

#include <QPainter>

namespace {
// A 12-pixel disc is centred in a transparent 16x16 pixmap. Its outline is the fill colour with
// brightness divided by 1.4 (darker(140)).
QIcon disc(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    return QIcon(pixmap);
}
}  // namespace

QWidget* CreateGalleryGrid(QWidget* parent)
{
    // ":memory:" gives an empty database, so the table is created and filled here each time.
    const QSqlDatabase db = DbConnection::openSqlite(QStringLiteral("gallery_grid"), QStringLiteral(":memory:"));
    SqlQuery::execute(db, QStringLiteral("CREATE TABLE PROJEKT (ID INTEGER PRIMARY KEY, STATUS INTEGER, NAME TEXT, "
                                         "FORTSCHRITT INTEGER, ABRECHNEN INTEGER)"));
    SqlQuery::execute(db, QStringLiteral("INSERT INTO PROJEKT VALUES (1, 0, 'Kühlanlage Münster', 40, 1), "
                                         "(2, 1, 'Wartung Bäckerei Größer', 100, 0), (3, 2, 'Umzug Server', 5, 0)"));
    auto* grid = new TDBJEXGrid(parent);
    auto* data = new TJEXDataSet(db, grid);
    data->setSql(QStringLiteral("SELECT ID, STATUS, NAME, FORTSCHRITT, ABRECHNEN FROM PROJEKT"));
    data->setUpdatingTable(QStringLiteral("PROJEKT"));
    data->setKeyFields({QStringLiteral("ID")});
    // ABRECHNEN is stored as an integer 0 or 1 and is marked Boolean so the grid draws it as a
    // check box.
    data->setFieldKind(QStringLiteral("ABRECHNEN"), TJEXFieldKind::Boolean);
    auto* states = new TGUXImageList(QSize(16, 16), grid);
    // The order of the colours fixes the picture index: STATUS 0, 1 and 2 get the green, orange
    // and red disc, matching the three rows inserted above.
    for (const QColor& colour : {QColor(0x2e, 0xa0, 0x43), QColor(0xf0, 0xa0, 0x20), QColor(0xd0, 0x30, 0x30)})
        states->add(disc(colour));
    const int status = grid->AddColumn(QStringLiteral("STATUS"), QStringLiteral("S"), 24);
    grid->AddColumn(QStringLiteral("NAME"), QStringLiteral("Projektname"), 190);
    const int progress = grid->AddColumn(QStringLiteral("FORTSCHRITT"), QStringLiteral("Fortschritt"), 90);
    const int bill = grid->AddColumn(QStringLiteral("ABRECHNEN"), QStringLiteral("Abrechnen"), 70);
    grid->SetPictureColumn(status, states);
    grid->SetProgressColumn(progress);
    grid->setEditing(true);
    // Editing is switched on for the whole grid, but this callback lets only the ABRECHNEN column
    // accept edits.
    grid->OnCanEditCell = [bill](int, int column, bool& canEdit) { canEdit = column == bill; };
    grid->OnGridHint = [grid, status](int row, int column, QString& hint) {
        static const char* texts[] = {"Projekt aktiv", "Projekt unterbrochen", "Projekt abrechnen!"};
        // STATUS is read for the hovered row with -1 as the fallback. A hint is set only on the
        // status column and only for values 0 to 2, so an out-of-range value cannot index past
        // texts.
        const int value = grid->GetValue(QStringLiteral("STATUS"), row, -1);
        if (column == status && value >= 0 && value < 3)
            hint = QString::fromUtf8(texts[value]);
    };
    grid->setDataSet(data);
    // The dataset is opened only after the grid is attached to it.
    data->open();
    grid->setMinimumHeight(110);
    return grid;
}

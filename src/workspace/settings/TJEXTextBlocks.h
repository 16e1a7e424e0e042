#pragma once

#include "platform/TJEXDataSet.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>

// The ERP's text blocks (TEXTBAUSTEINE) behind the text-block dialog: the
// list to pick, create, edit and delete them, and the chosen block handed
// back as RTF with "[DATUM]", "[ZEIT]" and "[BENUTZER]" filled in (escaped,
// so a user name with braces or umlauts reaches the editor intact).
class TJEXTextBlocks : public QObject {
    Q_OBJECT
public:
    static constexpr int ResultOk = 1;
    static constexpr int ResultAbort = 3;

    explicit TJEXTextBlocks(const QSqlDatabase& db, QObject* parent = nullptr);

    TJEXDataSet QueryComponent;

    // Empties the chosen block and opens the list; true when there is a block to take.
    bool Activate();
    bool CanTake() const { return QueryComponent.isOpen() && !QueryComponent.isEmpty(); }
    // Takes the current block with the placeholders filled; false without a block.
    bool Take(const QDateTime& now, const QString& userName);
    // The chosen block as RTF; empty when none was taken.
    QByteArray RichStream() const { return FRichStream; }
    int Result() const { return FResult; }
    void Close();

private:
    QByteArray FRichStream;
    int FResult = ResultAbort;
};

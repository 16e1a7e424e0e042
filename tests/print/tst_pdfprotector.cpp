/*
 * Writes a one-page PDF with QPdfWriter into a temporary folder, passes it through
 * PdfProtector::protect with an author, and opens the result with qpdf. There it checks the
 * encryption, the permissions and the author in the Info dictionary. A missing source must fail
 * with an error that names the file and must leave no output file.
 */
#include "print/PdfProtector.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

// A PDF the engine wrote gets its author and its protection: it opens without
// a password, can be printed and copied from, but not changed.
class TstPdfProtector : public QObject {
    Q_OBJECT

private slots:
    void protectedFileCarriesAuthorAndRights_data();
    void protectedFileCarriesAuthorAndRights();
    void missingSourceIsReported();

private:
    // Writes to the same "plain.pdf" on each call, overwriting the previous data row's file.
    QString writePlainPdf(const QString& title);

    // The folder and everything written into it go away with the test object.
    QTemporaryDir m_dir;
};

QString TstPdfProtector::writePlainPdf(const QString& title)
{
    const QString file = m_dir.filePath(QStringLiteral("plain.pdf"));
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setTitle(title);
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), QStringLiteral("Stundennachweis"));
    // Ending the painter finishes the document, so the file is complete before it is protected.
    painter.end();
    return file;
}

void TstPdfProtector::protectedFileCarriesAuthorAndRights_data()
{
    QTest::addColumn<QString>("author");
    QTest::newRow("plain") << QStringLiteral("Dora Demo");
    // Checks that a non-ASCII author survives; it is read back as UTF-8.
    QTest::newRow("umlauts") << QStringLiteral("Jürgen Größ");
}

void TstPdfProtector::protectedFileCarriesAuthorAndRights()
{
    QFETCH(QString, author);
    const QString source = writePlainPdf(QStringLiteral("Nachweis"));
    const QString target = m_dir.filePath(QStringLiteral("protected.pdf"));
    QString error;
    // On failure, the error text becomes the test's message.
    QVERIFY2(PdfProtector::protect(source, target, author, &error), qPrintable(error));

    QPDF pdf;
    // The empty string is the password, so this fails unless the file opens without one.
    pdf.processFile(QFile::encodeName(target).constData(), "");  // opens without a password
    QVERIFY(pdf.isEncrypted());
    // Printing at full resolution and extracting content are allowed, and every other modification
    // is refused.
    QVERIFY(pdf.allowPrintHighRes());
    QVERIFY(pdf.allowExtractAll());
    QVERIFY(!pdf.allowModifyOther());
    // The author is read from the trailer's Info dictionary and must match exactly, umlauts
    // included.
    QCOMPARE(QString::fromStdString(pdf.getTrailer().getKey("/Info").getKey("/Author").getUTF8Value()), author);
}

void TstPdfProtector::missingSourceIsReported()
{
    QString error;
    // The source was never created, so protect must return false.
    QVERIFY(!PdfProtector::protect(m_dir.filePath(QStringLiteral("none.pdf")), m_dir.filePath(QStringLiteral("out.pdf")),
                                   QStringLiteral("Dora Demo"), &error));
    QVERIFY2(error.contains(QStringLiteral("none.pdf")), qPrintable(error));
    // A failed protect leaves no target file behind.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("out.pdf"))));
}

QTEST_MAIN(TstPdfProtector)
#include "tst_pdfprotector.moc"

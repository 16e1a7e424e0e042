#include "print/PdfProtector.h"

#include <QFile>
#include <QRandomGenerator>
#include <exception>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

QByteArray randomOwnerPassword()
{
    QByteArray bytes(32, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toHex();
}

}  // namespace

bool PdfProtector::protect(const QString& source, const QString& target, const QString& author, QString* error)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(source).constData());
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        if (!info.isDictionary()) {
            info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(author.toStdString()));

        const QByteArray target8 = QFile::encodeName(target);
        QPDFWriter writer(pdf, target8.constData());
        const QByteArray owner = randomOwnerPassword();
        writer.setR6EncryptionParameters("", owner.constData(), /*accessibility*/ true, /*extract*/ true,
                                         /*assemble*/ false, /*annotate and form*/ true, /*form filling*/ true,
                                         /*modify other*/ false, qpdf_r3p_full, /*encrypt metadata*/ true);
        writer.write();
        return true;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

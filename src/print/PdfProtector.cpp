/*
 * Opens a PDF with qpdf's C interface, sets /Author in the trailer's /Info dictionary and writes
 * the result to another file with R6 (AES-256) encryption, an empty user password and a random
 * owner password. The qpdf functions are resolved once into a static table, and QpdfDocument owns
 * the qpdf_data handle so that cleanup runs on every return. Each step is followed by a check of
 * qpdf's error state, which is how failures are read here.
 */
#include "print/PdfProtector.h"

#include "print/OnDemandLibrary.h"

#include <QFile>
#include <QRandomGenerator>
#include <qpdf/qpdf-c.h>

namespace {

QByteArray randomOwnerPassword()
{
    // 32 random bytes, filled as eight 32-bit words, become a 64-character hex password, which is
    // printable and holds no zero byte that would end the C string.
    QByteArray bytes(32, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toHex();
}

// The functions of qpdf's C interface this class uses, from the library
// opened at the first protection.
struct Qpdf {
    decltype(&qpdf_init) init = nullptr;
    decltype(&qpdf_cleanup) cleanup = nullptr;
    decltype(&qpdf_silence_errors) silenceErrors = nullptr;
    decltype(&qpdf_has_error) hasError = nullptr;
    decltype(&qpdf_get_error) getError = nullptr;
    decltype(&qpdf_get_error_full_text) errorText = nullptr;
    decltype(&qpdf_read) read = nullptr;
    decltype(&qpdf_get_trailer) trailer = nullptr;
    decltype(&qpdf_oh_get_key) getKey = nullptr;
    decltype(&qpdf_oh_is_dictionary) isDictionary = nullptr;
    decltype(&qpdf_oh_new_dictionary) newDictionary = nullptr;
    decltype(&qpdf_make_indirect_object) makeIndirect = nullptr;
    decltype(&qpdf_oh_replace_key) replaceKey = nullptr;
    decltype(&qpdf_oh_new_unicode_string) newUnicodeString = nullptr;
    decltype(&qpdf_init_write) initWrite = nullptr;
    decltype(&qpdf_set_r6_encryption_parameters2) r6Encryption = nullptr;
    decltype(&qpdf_write) write = nullptr;
    QString loadError;

    // Resolution stops at the first missing symbol; loadError then holds the reason, and protect
    // refuses to run.
    Qpdf()
    {
        OnDemandLibrary lib(QStringLiteral("qpdf"), TEMPALO_QPDF_VERSION);
        const bool all = lib.resolve(init, "qpdf_init") && lib.resolve(cleanup, "qpdf_cleanup")
                         && lib.resolve(silenceErrors, "qpdf_silence_errors") && lib.resolve(hasError, "qpdf_has_error")
                         && lib.resolve(getError, "qpdf_get_error")
                         && lib.resolve(errorText, "qpdf_get_error_full_text") && lib.resolve(read, "qpdf_read")
                         && lib.resolve(trailer, "qpdf_get_trailer") && lib.resolve(getKey, "qpdf_oh_get_key")
                         && lib.resolve(isDictionary, "qpdf_oh_is_dictionary")
                         && lib.resolve(newDictionary, "qpdf_oh_new_dictionary")
                         && lib.resolve(makeIndirect, "qpdf_make_indirect_object")
                         && lib.resolve(replaceKey, "qpdf_oh_replace_key")
                         && lib.resolve(newUnicodeString, "qpdf_oh_new_unicode_string")
                         && lib.resolve(initWrite, "qpdf_init_write")
                         && lib.resolve(r6Encryption, "qpdf_set_r6_encryption_parameters2")
                         && lib.resolve(write, "qpdf_write");
        if (!all)
            loadError = QStringLiteral("qpdf ist nicht verfügbar: %1").arg(lib.error());
    }
};

const Qpdf& qpdf()
{
    static const Qpdf api;  // the library stays loaded for the rest of the run
    return api;
}

// One document in qpdf's hands; freed on every way out.
class QpdfDocument {
public:
    // Errors are silenced at once, before any read, and taken from failure() instead.
    explicit QpdfDocument(const Qpdf& api) : m_api(api), m_data(api.init()) { api.silenceErrors(m_data); }
    ~QpdfDocument() { m_api.cleanup(&m_data); }
    QpdfDocument(const QpdfDocument&) = delete;
    QpdfDocument& operator=(const QpdfDocument&) = delete;

    qpdf_data data() const { return m_data; }
    // The error of the last step, empty when there was none.
    QString failure() const
    {
        if (!m_api.hasError(m_data))
            return {};
        // The full text of the current error, converted from the local 8-bit encoding.
        return QString::fromLocal8Bit(m_api.errorText(m_data, m_api.getError(m_data)));
    }

private:
    const Qpdf& m_api;
    qpdf_data m_data;
};

}  // namespace

bool PdfProtector::protect(const QString& source, const QString& target, const QString& author, QString* error)
{
    const Qpdf& api = qpdf();
    if (!api.loadError.isEmpty()) {
        if (error) *error = api.loadError;
        return false;
    }
    // qpdf keeps the file names it is given until the document is freed: they outlive it.
    const QByteArray sourceName = QFile::encodeName(source);
    const QByteArray targetName = QFile::encodeName(target);
    QpdfDocument pdf(api);
    qpdf_data q = pdf.data();
    // Copies qpdf's error text into *error only when there is one, and tells whether the last step
    // failed.
    const auto failed = [&] {
        const QString text = pdf.failure();
        if (!text.isEmpty() && error) *error = text;
        return !text.isEmpty();
    };
    api.read(q, sourceName.constData(), nullptr);
    if (failed())
        return false;
    const qpdf_oh trailer = api.trailer(q);
    // A missing /Info entry, or one that is not a dictionary, is replaced by a new indirect
    // dictionary linked from the trailer, so /Author always has a place.
    qpdf_oh info = api.getKey(q, trailer, "/Info");
    if (!api.isDictionary(q, info)) {
        info = api.makeIndirect(q, api.newDictionary(q));
        api.replaceKey(q, trailer, "/Info", info);
    }
    // The author is passed as UTF-8 into a Unicode string, so names beyond Latin-1 keep their
    // characters.
    api.replaceKey(q, info, "/Author", api.newUnicodeString(q, author.toUtf8().constData()));
    if (failed())
        return false;

    api.initWrite(q, targetName.constData());
    if (failed())
        return false;
    // A new owner password is made for each call and never stored.
    const QByteArray owner = randomOwnerPassword();
    // Allowed: accessibility, extraction, annotations and forms, and form filling; denied:
    // assembly and other changes; printing at full quality.
    api.r6Encryption(q, "", owner.constData(), /*accessibility*/ QPDF_TRUE, /*extract*/ QPDF_TRUE,
                     /*assemble*/ QPDF_FALSE, /*annotate and form*/ QPDF_TRUE, /*form filling*/ QPDF_TRUE,
                     /*modify other*/ QPDF_FALSE, qpdf_r3p_full, /*encrypt metadata*/ QPDF_TRUE);
    api.write(q);
    // Whether write() succeeded is judged only by the error state, like every earlier step.
    return !failed();
}

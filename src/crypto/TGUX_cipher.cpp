/*
 * Provides the shared behaviour of every symmetric cipher. It validates the key size, offers
 * Base64 string helpers, derives a key from a hash digest, and handles stream and in-place buffer
 * processing. All of these route through the virtual Encrypt and Decrypt, which descendants
 * override, so the input length is kept throughout. fInitialized records whether a key is set:
 * Init sets it after validation, and Burn clears it.
 */
#include "crypto/TGUX_cipher.h"

#include "crypto/EDCP_cipher.h"
#include "crypto/GUXBase64.h"

#include <QBuffer>
#include <QIODevice>
#include <memory>

TGUX_cipher::TGUX_cipher(QObject* owner)
    : QObject(owner)
{
    // A qualified call, so only the base flag is cleared during construction.
    TGUX_cipher::Burn();
}

// Descendants burn their key material in their own destructors.
TGUX_cipher::~TGUX_cipher() = default;

// Only checks the size and marks the cipher keyed; the key and IV are not read here.
void TGUX_cipher::Init(const void* Key, quint32 Size, const void* InitVector)
{
    Q_UNUSED(Key);
    Q_UNUSED(InitVector);
    if (fInitialized)
        Burn();
    // Below 8 bits the key has no whole byte: the key schedule would cycle
    // through an empty key.
    if (Size < 8 || (Size % 4) != 0 || qint64(Size) > GetMaxKeySize())
        throw EDCP_cipher(QStringLiteral("Invalid key size"));
    fInitialized = true;
}

void TGUX_cipher::Burn()
{
    fInitialized = false;
}

void TGUX_cipher::Encrypt(const void* Indata, void* Outdata, quint32 Size)
{
    // The base transforms nothing, so Outdata is left as it was.
    Q_UNUSED(Indata);
    Q_UNUSED(Outdata);
    Q_UNUSED(Size);
}

void TGUX_cipher::Decrypt(const void* Indata, void* Outdata, quint32 Size)
{
    Q_UNUSED(Indata);
    Q_UNUSED(Outdata);
    Q_UNUSED(Size);
}

QByteArray TGUX_cipher::EncryptString(const QByteArray& Str)
{
    // The output buffer has the input's length, which relies on Encrypt writing exactly Size
    // bytes.
    QByteArray out(Str.size(), '\0');
    Encrypt(Str.constData(), out.data(), quint32(Str.size()));
    return Base64EncodeAnsi(out);
}

QByteArray TGUX_cipher::DecryptString(const QByteArray& Str)
{
    QByteArray bytes = Base64DecodeAnsi(Str);
    // Decrypts in place, in the decoded bytes' own buffer.
    Decrypt(bytes.constData(), bytes.data(), quint32(bytes.size()));
    return bytes;
}

QString TGUX_cipher::EncryptUnicodeString(const QString& Str)
{
    // Encrypts the text's UTF-16LE bytes; the encrypted bytes are then turned back into a QString
    // before the wide Base64 encoding.
    const QByteArray in = Utf16LeBytes(Str);
    QByteArray out(in.size(), '\0');
    Encrypt(in.constData(), out.data(), quint32(in.size()));
    return Base64EncodeWide(FromUtf16LeBytes(out));
}

QString TGUX_cipher::DecryptUnicodeString(const QString& Str)
{
    QByteArray bytes = Utf16LeBytes(Base64DecodeWide(Str));
    Decrypt(bytes.constData(), bytes.data(), quint32(bytes.size()));
    return FromUtf16LeBytes(bytes);
}

void TGUX_cipher::InitKeyedFromDigest(const QByteArray& keyBytes, TGUX_hashclass HashType)
{
    // Any previous key is dropped before the new one is derived.
    if (fInitialized)
        Burn();
    QByteArray digest;
    try {
        if (!HashType.create)
            throw EDCP_cipher(QStringLiteral("no hash class"));
        std::unique_ptr<TGUX_hash> hash(HashType.create(nullptr));
        const int hashBits = hash->GetHashSize();
        // The digest buffer has GetHashSize()/8 bytes; for a 160-bit hash that is 20.
        digest.resize(qMax(0, hashBits / 8));
        hash->Init();
        hash->UpdateStr(keyBytes);
        hash->Final(digest.data());
        // Destroys the hash before keying, so its state does not outlive the digest step.
        hash.reset();
        // The key is the shorter of the digest and the cipher's maximum. For example, a 160-bit
        // digest with a 448-bit cipher gives a 160-bit key, so Init reads the first 20 digest
        // bytes.
        const int keyBits = qMin(GetMaxKeySize(), hashBits);
        Init(digest.constData(), quint32(qMax(0, keyBits)), nullptr);
        // Overwrites the digest once it has served as the key, both on success and in the catch
        // branch.
        digest.fill(char(0xFF));
    } catch (...) {
        digest.fill(char(0xFF));
        throw EDCP_cipher(QStringLiteral("Unable to allocate sufficient memory for hash digest"));
    }
}

void TGUX_cipher::InitStr(const QByteArray& Key, TGUX_hashclass HashType)
{
    InitKeyedFromDigest(Key, HashType);
}

void TGUX_cipher::InitUnicodeStr(const QString& Key, TGUX_hashclass HashType)
{
    InitKeyedFromDigest(Utf16LeBytes(Key), HashType);
}

quint32 TGUX_cipher::ProcessStream(QIODevice* InStream, QIODevice* OutStream, quint32 Size, bool encrypt)
{
    if (Size == 0)
        return 0;
    // The buffer is capped at 8 MiB. For example, Size = 20 MiB gives two full 8 MiB chunks and a
    // 4 MiB remainder; Size = 100 gives one chunk of 100.
    constexpr quint32 maxBuffer = 8 * 1024 * 1024;
    const quint32 bufferSize = qMin(Size, maxBuffer);
    QByteArray buffer(int(bufferSize), '\0');
    quint32 processed = 0;
    auto processChunk = [&](quint32 wanted) {
        const qint64 read = InStream->read(buffer.data(), wanted);
        // A failed or empty read skips writing, but the later chunks are still attempted.
        if (read <= 0)
            return;
        if (encrypt)
            Encrypt(buffer.constData(), buffer.data(), quint32(read));
        else
            Decrypt(buffer.constData(), buffer.data(), quint32(read));
        OutStream->write(buffer.constData(), read);
        processed += quint32(read);
    };
    for (quint32 i = 0; i < Size / bufferSize; ++i)
        processChunk(bufferSize);
    if (Size % bufferSize)
        processChunk(Size % bufferSize);
    // Clears the working buffer so that plaintext or ciphertext does not stay in freed memory.
    buffer.fill('\0');
    return processed;
}

quint32 TGUX_cipher::EncryptStream(QIODevice* InStream, QIODevice* OutStream, quint32 Size)
{
    return ProcessStream(InStream, OutStream, Size, true);
}

quint32 TGUX_cipher::DecryptStream(QIODevice* InStream, QIODevice* OutStream, quint32 Size)
{
    return ProcessStream(InStream, OutStream, Size, false);
}

quint32 TGUX_cipher::ProcessPartial(QBuffer* AStream, quint32 Size, bool encrypt)
{
    constexpr quint32 maxPartial = 16384;
    QByteArray& data = AStream->buffer();
    // Never goes past the buffer's data. For example, 10000 stored bytes with Size = 20000 process
    // 10000 bytes, and Size = 0 or an empty buffer returns 0.
    const quint32 count = qMin(qMin(Size, maxPartial), quint32(data.size()));
    if (count == 0)
        return 0;
    char* bytes = data.data();
    if (encrypt)
        Encrypt(bytes, bytes, count);
    else
        Decrypt(bytes, bytes, count);
    return count;
}

quint32 TGUX_cipher::PartialEncryptStream(QBuffer* AStream, quint32 Size)
{
    return ProcessPartial(AStream, Size, true);
}

quint32 TGUX_cipher::PartialDecryptStream(QBuffer* AStream, quint32 Size)
{
    return ProcessPartial(AStream, Size, false);
}

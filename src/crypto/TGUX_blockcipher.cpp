/*
 * Supplies the block cipher base: a constructor selecting CBC, empty mode functions for
 * descendants to override, Encrypt/Decrypt that dispatch on the current mode, and string helpers
 * that wrap 8-bit CFB in Base64.
 */
#include "crypto/TGUX_blockcipher.h"

#include "crypto/GUXBase64.h"

TGUX_blockcipher::TGUX_blockcipher(QObject* owner)
    : TGUX_cipher(owner)
{
    fCipherMode = cmCBC;
}

// The base class has no block function; descendants supply the modes.
void TGUX_blockcipher::EncryptECB(const void*, void*) {}
void TGUX_blockcipher::DecryptECB(const void*, void*) {}
void TGUX_blockcipher::EncryptCBC(const void*, void*, quint32) {}
void TGUX_blockcipher::DecryptCBC(const void*, void*, quint32) {}
void TGUX_blockcipher::EncryptCFB8bit(const void*, void*, quint32) {}
void TGUX_blockcipher::DecryptCFB8bit(const void*, void*, quint32) {}
void TGUX_blockcipher::EncryptCFBblock(const void*, void*, quint32) {}
void TGUX_blockcipher::DecryptCFBblock(const void*, void*, quint32) {}
void TGUX_blockcipher::EncryptOFB(const void*, void*, quint32) {}
void TGUX_blockcipher::DecryptOFB(const void*, void*, quint32) {}
void TGUX_blockcipher::EncryptCTR(const void*, void*, quint32) {}
void TGUX_blockcipher::DecryptCTR(const void*, void*, quint32) {}

void TGUX_blockcipher::Encrypt(const void* Indata, void* Outdata, quint32 Size)
{
    // Only the five chaining modes in the switch are dispatched; a mode not listed writes nothing
    // to Outdata.
    switch (fCipherMode) {
    case cmCBC:
        EncryptCBC(Indata, Outdata, Size);
        break;
    case cmCFB8bit:
        EncryptCFB8bit(Indata, Outdata, Size);
        break;
    case cmCFBblock:
        EncryptCFBblock(Indata, Outdata, Size);
        break;
    case cmOFB:
        EncryptOFB(Indata, Outdata, Size);
        break;
    case cmCTR:
        EncryptCTR(Indata, Outdata, Size);
        break;
    }
}

void TGUX_blockcipher::Decrypt(const void* Indata, void* Outdata, quint32 Size)
{
    switch (fCipherMode) {
    case cmCBC:
        DecryptCBC(Indata, Outdata, Size);
        break;
    case cmCFB8bit:
        DecryptCFB8bit(Indata, Outdata, Size);
        break;
    case cmCFBblock:
        DecryptCFBblock(Indata, Outdata, Size);
        break;
    case cmOFB:
        DecryptOFB(Indata, Outdata, Size);
        break;
    case cmCTR:
        DecryptCTR(Indata, Outdata, Size);
        break;
    }
}

QByteArray TGUX_blockcipher::EncryptString(const QByteArray& Str)
{
    // CFB8 output has the input's length, so the buffer is sized to Str and returned as Base64
    // text. The call continues from the cipher's current chaining state, so decrypting needs the
    // same starting state.
    QByteArray out(Str.size(), '\0');
    EncryptCFB8bit(Str.constData(), out.data(), quint32(Str.size()));
    return Base64EncodeAnsi(out);
}

QByteArray TGUX_blockcipher::DecryptString(const QByteArray& Str)
{
    // Decrypts in place over the decoded bytes; the result is the raw plaintext bytes.
    QByteArray bytes = Base64DecodeAnsi(Str);
    DecryptCFB8bit(bytes.constData(), bytes.data(), quint32(bytes.size()));
    return bytes;
}

QString TGUX_blockcipher::EncryptUnicodeString(const QString& Str)
{
    const QByteArray in = Utf16LeBytes(Str);
    QByteArray out(in.size(), '\0');
    EncryptCFB8bit(in.constData(), out.data(), quint32(in.size()));
    // The ciphertext bytes are read as UTF-16 text only for Base64EncodeWide to turn them straight
    // back into the same bytes; with an even byte count nothing is lost.
    return Base64EncodeWide(FromUtf16LeBytes(out));
}

QString TGUX_blockcipher::DecryptUnicodeString(const QString& Str)
{
    // Reverses that chain: Base64 to bytes read as UTF-16, back to bytes, decrypted in place, then
    // read as UTF-16LE text.
    QByteArray bytes = Utf16LeBytes(Base64DecodeWide(Str));
    DecryptCFB8bit(bytes.constData(), bytes.data(), quint32(bytes.size()));
    return FromUtf16LeBytes(bytes);
}

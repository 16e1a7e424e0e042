/*
 * Implements the chaining modes for 64-bit block ciphers on top of a descendant's
 * EncryptECB/DecryptECB. IV holds the initial vector and CV the running chaining value: Init runs
 * the key schedule and sets IV, Reset copies IV into CV, and each mode call reads and advances CV,
 * so consecutive calls continue one stream until Reset or SetIV. Every mode function throws
 * EDCP_blockcipher on a cipher that is not initialized.
 */
#include "crypto/TGUX_blockcipher64.h"

#include "crypto/EDCP_blockcipher.h"

#include <cstring>

namespace {
constexpr quint32 block = 8;

void xorBytes(const quint8* a, const quint8* b, quint8* out, quint32 n)
{
    for (quint32 i = 0; i < n; ++i)
        out[i] = a[i] ^ b[i];
}
}  // namespace

TGUX_blockcipher64::TGUX_blockcipher64(QObject* owner)
    : TGUX_blockcipher(owner)
{
    // IV and CV hold 0xFF bytes until Init sets them.
    BurnChaining();
}

TGUX_blockcipher64::~TGUX_blockcipher64()
{
    // The qualified call runs this class's Burn, which overwrites IV and CV before the base's
    // Burn.
    if (fInitialized)
        TGUX_blockcipher64::Burn();
}

void TGUX_blockcipher64::CheckInitialized() const
{
    if (!fInitialized)
        throw EDCP_blockcipher(QStringLiteral("Cipher not initialized"));
}

void TGUX_blockcipher64::Init(const void* Key, quint32 Size, const void* InitVector)
{
    TGUX_blockcipher::Init(Key, Size, InitVector);
    // The key schedule must precede the ECB call below. Without an initial vector, IV is the
    // encryption of eight zero bytes under the new key.
    InitKey(Key, Size);
    if (InitVector) {
        std::memcpy(IV, InitVector, block);
    } else {
        std::memset(IV, 0, block);
        EncryptECB(IV, IV);
    }
    // Reset throws unless fInitialized is set at this point.
    Reset();
}

void TGUX_blockcipher64::BurnChaining()
{
    std::memset(IV, 0xFF, block);
    std::memset(CV, 0xFF, block);
}

void TGUX_blockcipher64::Burn()
{
    BurnChaining();
    TGUX_blockcipher::Burn();
}

void TGUX_blockcipher64::Reset()
{
    CheckInitialized();
    std::memcpy(CV, IV, block);
}

void TGUX_blockcipher64::SetIV(const void* Value)
{
    CheckInitialized();
    std::memcpy(IV, Value, block);
    Reset();
}

void TGUX_blockcipher64::GetIV(void* Value)
{
    CheckInitialized();
    std::memcpy(Value, CV, block);
}

void TGUX_blockcipher64::EncryptCBC(const void* Indata, void* Outdata, quint32 Size)
{
    CheckInitialized();
    const auto* in = static_cast<const quint8*>(Indata);
    auto* out = static_cast<quint8*>(Outdata);
    quint32 i = 0;
    // Whole blocks are XORed with CV, encrypted, and become the next CV. A tail shorter than eight
    // bytes is not padded but XORed with the encryption of CV, so 13 bytes give one CBC block plus
    // 5 stream bytes, 13 output bytes in all.
    for (; i + block <= Size; i += block) {
        quint8 t[block];
        xorBytes(in + i, CV, t, block);
        EncryptECB(t, out + i);
        std::memcpy(CV, out + i, block);
    }
    if (i < Size) {
        EncryptECB(CV, CV);
        xorBytes(in + i, CV, out + i, Size - i);
    }
}

void TGUX_blockcipher64::DecryptCBC(const void* Indata, void* Outdata, quint32 Size)
{
    CheckInitialized();
    const auto* in = static_cast<const quint8*>(Indata);
    auto* out = static_cast<quint8*>(Outdata);
    quint32 i = 0;
    for (; i + block <= Size; i += block) {
        quint8 t[block];
        // The ciphertext block is saved first so it can become the next CV even when Outdata and
        // Indata are the same buffer.
        std::memcpy(t, in + i, block);
        DecryptECB(in + i, out + i);
        xorBytes(out + i, CV, out + i, block);
        std::memcpy(CV, t, block);
    }
    if (i < Size) {
        EncryptECB(CV, CV);
        xorBytes(in + i, CV, out + i, Size - i);
    }
}

void TGUX_blockcipher64::CFB8(const quint8* in, quint8* out, quint32 size, bool encrypt)
{
    CheckInitialized();
    // One block encryption per byte: the first byte of E(CV) is XORed with the input, and the
    // register shifts left one byte, taking in the ciphertext byte (the output when encrypting,
    // the input when decrypting). The input byte is read before the output is written, so in-place
    // use works.
    for (quint32 i = 0; i < size; ++i) {
        quint8 t[block];
        EncryptECB(CV, t);
        const quint8 c = in[i];
        const quint8 p = c ^ t[0];
        std::memmove(CV, CV + 1, block - 1);
        CV[block - 1] = encrypt ? p : c;
        out[i] = p;
    }
}

void TGUX_blockcipher64::EncryptCFB8bit(const void* Indata, void* Outdata, quint32 Size)
{
    CFB8(static_cast<const quint8*>(Indata), static_cast<quint8*>(Outdata), Size, true);
}

void TGUX_blockcipher64::DecryptCFB8bit(const void* Indata, void* Outdata, quint32 Size)
{
    CFB8(static_cast<const quint8*>(Indata), static_cast<quint8*>(Outdata), Size, false);
}

void TGUX_blockcipher64::CFBblock(const quint8* in, quint8* out, quint32 size, bool encrypt)
{
    CheckInitialized();
    quint32 i = 0;
    for (; i + block <= size; i += block) {
        quint8 t[block];
        std::memcpy(t, in + i, block);
        // CV is replaced by its own encryption before the XOR; then the ciphertext block (the
        // output when encrypting, the saved input when decrypting) becomes the next CV.
        EncryptECB(CV, CV);
        xorBytes(in + i, CV, out + i, block);
        std::memcpy(CV, encrypt ? out + i : t, block);
    }
    if (i < size) {
        EncryptECB(CV, CV);
        xorBytes(in + i, CV, out + i, size - i);
    }
}

void TGUX_blockcipher64::EncryptCFBblock(const void* Indata, void* Outdata, quint32 Size)
{
    CFBblock(static_cast<const quint8*>(Indata), static_cast<quint8*>(Outdata), Size, true);
}

void TGUX_blockcipher64::DecryptCFBblock(const void* Indata, void* Outdata, quint32 Size)
{
    CFBblock(static_cast<const quint8*>(Indata), static_cast<quint8*>(Outdata), Size, false);
}

void TGUX_blockcipher64::OFB(const quint8* in, quint8* out, quint32 size)
{
    CheckInitialized();
    // CV is re-encrypted once per eight bytes and used as key stream, so encryption and decryption
    // are the same operation; the last step XORs only the remaining bytes.
    for (quint32 i = 0; i < size; i += block) {
        EncryptECB(CV, CV);
        xorBytes(in + i, CV, out + i, qMin(block, size - i));
    }
}

void TGUX_blockcipher64::EncryptOFB(const void* Indata, void* Outdata, quint32 Size)
{
    OFB(static_cast<const quint8*>(Indata), static_cast<quint8*>(Outdata), Size);
}

void TGUX_blockcipher64::DecryptOFB(const void* Indata, void* Outdata, quint32 Size)
{
    OFB(static_cast<const quint8*>(Indata), static_cast<quint8*>(Outdata), Size);
}

void TGUX_blockcipher64::CTR(const quint8* in, quint8* out, quint32 size)
{
    CheckInitialized();
    for (quint32 i = 0; i < size; i += block) {
        quint8 t[block];
        EncryptECB(CV, t);
        // CV is the counter: its encryption is the key stream, then it is incremented as a
        // big-endian number carrying from the last byte towards the first, so ...00 FF becomes
        // ...01 00.
        for (int b = block - 1; b >= 0; --b) {
            if (++CV[b] != 0)
                break;
        }
        xorBytes(in + i, t, out + i, qMin(block, size - i));
    }
}

void TGUX_blockcipher64::EncryptCTR(const void* Indata, void* Outdata, quint32 Size)
{
    CTR(static_cast<const quint8*>(Indata), static_cast<quint8*>(Outdata), Size);
}

void TGUX_blockcipher64::DecryptCTR(const void* Indata, void* Outdata, quint32 Size)
{
    CTR(static_cast<const quint8*>(Indata), static_cast<quint8*>(Outdata), Size);
}

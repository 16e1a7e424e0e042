/*
 * Implements SHA-1 on the hash base. Update adds the message bit count to the 64-bit length kept
 * in LenHi and LenLo, gathers bytes into a 64-byte block and compresses each full block into the
 * five-word state. Final pads the block, writes the bit length and compresses the last one or two
 * blocks, then emits the state big-endian and burns everything. Update and Final throw unless Init
 * ran after the last Final or Burn.
 */
#include "crypto/TGUX_sha1.h"

#include "crypto/EDCP_hash.h"

#include <cstring>

namespace {
// Used only with shifts of 1, 5 and 30, so neither shift is 32.
quint32 rol(quint32 x, int n)
{
    return (x << n) | (x >> (32 - n));
}

void checkInitialized(bool initialized)
{
    if (!initialized)
        throw EDCP_hash(QStringLiteral("Hash not initialized"));
}
}  // namespace

TGUX_sha1::TGUX_sha1(QObject* owner)
    : TGUX_hash(owner)
{
}

TGUX_sha1::~TGUX_sha1()
{
    if (fInitialized)
        Burn();
}

void TGUX_sha1::Init()
{
    // Clears any earlier message before the standard SHA-1 starting values are loaded.
    Burn();
    CurrentHash[0] = 0x67452301;
    CurrentHash[1] = 0xEFCDAB89;
    CurrentHash[2] = 0x98BADCFE;
    CurrentHash[3] = 0x10325476;
    CurrentHash[4] = 0xC3D2E1F0;
    fInitialized = true;
}

void TGUX_sha1::Burn()
{
    LenHi = 0;
    LenLo = 0;
    Index = 0;
    std::memset(HashBuffer, 0, sizeof HashBuffer);
    std::memset(CurrentHash, 0, sizeof CurrentHash);
    fInitialized = false;
}

void TGUX_sha1::Compress()
{
    quint32 w[80];
    // Reads the block as sixteen big-endian words and expands them to eighty, each rotated one bit
    // left.
    for (int i = 0; i < 16; ++i)
        w[i] = (quint32(HashBuffer[4 * i]) << 24) | (quint32(HashBuffer[4 * i + 1]) << 16)
            | (quint32(HashBuffer[4 * i + 2]) << 8) | quint32(HashBuffer[4 * i + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    quint32 a = CurrentHash[0], b = CurrentHash[1], c = CurrentHash[2], d = CurrentHash[3], e = CurrentHash[4];
    // Eighty steps in four groups of twenty, each group with its own boolean function and
    // constant.
    for (int i = 0; i < 80; ++i) {
        quint32 f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const quint32 t = rol(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rol(b, 30);
        b = a;
        a = t;
    }
    CurrentHash[0] += a;
    CurrentHash[1] += b;
    CurrentHash[2] += c;
    CurrentHash[3] += d;
    CurrentHash[4] += e;
    std::memset(w, 0, sizeof w);
    // Clearing the block after each compression keeps every byte past Index zero, which Final's
    // padding relies on.
    std::memset(HashBuffer, 0, sizeof HashBuffer);
}

void TGUX_sha1::Update(const void* Buffer, quint32 Size)
{
    checkInitialized(fInitialized);
    // The 64-bit bit count is split across two words. For example, LenLo = 0xFFFFFFF8 with Size =
    // 1 adds 8 bits, LenLo wraps to 0, and the carry raises LenHi by one.
    const quint64 bits = quint64(Size) * 8;
    const quint32 low = LenLo;
    LenLo += quint32(bits);
    LenHi += quint32(bits >> 32) + (LenLo < low ? 1 : 0);

    const auto* in = static_cast<const quint8*>(Buffer);
    while (Size > 0) {
        // Fills the block only up to its 64-byte end, so a long input is split into whole blocks
        // with the rest left buffered.
        const quint32 take = qMin<quint32>(Size, 64 - Index);
        std::memcpy(HashBuffer + Index, in, take);
        Index += take;
        in += take;
        Size -= take;
        if (Index == 64) {
            Compress();
            Index = 0;
        }
    }
}

void TGUX_sha1::Final(void* Digest)
{
    checkInitialized(fInitialized);
    // The 0x80 marker goes right after the data; the zero padding is already in place because
    // bytes past Index are zero.
    HashBuffer[Index] = 0x80;
    // From Index 56 on, the length no longer fits after the marker. For example, Index 55 uses one
    // last block, while Index 56 compresses the marker block and writes the length into a fresh,
    // zeroed block.
    if (Index >= 56) {
        Compress();
    }
    // Stores the 64-bit bit count big-endian in bytes 56 to 63.
    for (int i = 0; i < 4; ++i) {
        HashBuffer[56 + i] = quint8(LenHi >> (24 - 8 * i));
        HashBuffer[60 + i] = quint8(LenLo >> (24 - 8 * i));
    }
    Compress();
    auto* out = static_cast<quint8*>(Digest);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = quint8(CurrentHash[i] >> (24 - 8 * j));
    // The object needs Init again before the next message.
    Burn();
}

QByteArray TGUX_sha1::digestOf(const QByteArray& data)
{
    TGUX_sha1 hash;
    hash.Init();
    hash.UpdateStr(data);
    QByteArray digest(20, '\0');
    hash.Final(digest.data());
    return digest;
}

bool TGUX_sha1::SelfTest() const
{
    // Known-answer checks: the three-byte "abc" and a 56-byte message, which needs a second,
    // padding-only block.
    const QByteArray abc = digestOf(QByteArrayLiteral("abc"));
    const QByteArray long448 = digestOf(QByteArrayLiteral("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"));
    return abc == QByteArray::fromHex("A9993E364706816ABA3E25717850C26C9CD0D89D")
        && long448 == QByteArray::fromHex("84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
}

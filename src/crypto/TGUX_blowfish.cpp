/*
 * Implements Blowfish over the 64-bit block base by supplying the key schedule and single-block
 * ECB encryption and decryption, which the base modes build on. InitKey starts from the fixed
 * tables, mixes the key into the P-array, and then replaces every P and S entry with the output of
 * chained encryptions. EncryptECB and DecryptECB read each block as two big-endian 32-bit halves
 * and run them through the round function F. While the cipher is not keyed, both box arrays are
 * filled with 0xFF. SelfTest keys fresh instances and checks two known answers.
 */
#include "crypto/TGUX_blowfish.h"

#include "crypto/BlowfishTables.h"

#include <QByteArray>
#include <cstring>
#include <utility>

namespace {
// Joins four bytes most-significant first, so the bytes 01 02 03 04 give the value 0x01020304.
quint32 readBigEndian(const quint8* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

void writeBigEndian(quint32 v, quint8* p)
{
    p[0] = quint8(v >> 24);
    p[1] = quint8(v >> 16);
    p[2] = quint8(v >> 8);
    p[3] = quint8(v);
}

// Keys a new cipher with the whole key and checks both the expected ciphertext and that decrypting
// it gives back the plaintext.
bool checkVector(const QByteArray& key, const QByteArray& plain, const QByteArray& cipher)
{
    TGUX_blowfish bf;
    // Init takes the key size in bits, so an 8-byte key is passed as 64.
    bf.Init(key.constData(), quint32(key.size() * 8), nullptr);
    quint8 out[8];
    quint8 back[8];
    bf.EncryptECB(plain.constData(), out);
    bf.DecryptECB(out, back);
    return std::memcmp(out, cipher.constData(), 8) == 0 && std::memcmp(back, plain.constData(), 8) == 0;
}
}  // namespace

TGUX_blowfish::TGUX_blowfish(QObject* owner)
    : TGUX_blockcipher64(owner)
{
    // Until a key is set, both tables hold a fixed fill rather than uninitialized memory.
    std::memset(SBox, 0xFF, sizeof SBox);
    std::memset(PBox, 0xFF, sizeof PBox);
}

TGUX_blowfish::~TGUX_blowfish()
{
    // Boxes are wiped only when a key was set; an unkeyed object already holds the 0xFF fill.
    if (fInitialized)
        TGUX_blowfish::Burn();
}

void TGUX_blowfish::Burn()
{
    std::memset(SBox, 0xFF, sizeof SBox);
    std::memset(PBox, 0xFF, sizeof PBox);
    TGUX_blockcipher64::Burn();
}

quint32 TGUX_blowfish::F(quint32 x) const
{
    // Each byte of x, from high to low, indexes one of the four S-boxes; the results are combined
    // by add, xor and add, with wrap-around modulo 2^32.
    return ((SBox[0][x >> 24] + SBox[1][(x >> 16) & 0xFF]) ^ SBox[2][(x >> 8) & 0xFF]) + SBox[3][x & 0xFF];
}

void TGUX_blowfish::EncryptHalves(quint32& left, quint32& right) const
{
    // Runs sixteen rounds, each xoring a P entry into one half and F of that half into the other,
    // then swapping the halves.
    for (int i = 0; i < 16; ++i) {
        left ^= PBox[i];
        right ^= F(left);
        std::swap(left, right);
    }
    // Undoes the last round's swap, then whitens the halves with the two remaining P entries 16
    // and 17.
    std::swap(left, right);
    right ^= PBox[16];
    left ^= PBox[17];
}

void TGUX_blowfish::DecryptHalves(quint32& left, quint32& right) const
{
    // Uses the same round structure as EncryptHalves with P entries 17 down to 2, then whitens
    // with P1 and P0, so it inverts the encryption exactly.
    for (int i = 17; i > 1; --i) {
        left ^= PBox[i];
        right ^= F(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= PBox[1];
    left ^= PBox[0];
}

void TGUX_blowfish::InitKey(const void* Key, quint32 Size)
{
    // The key schedule always starts from the fixed tables, whatever the previous key was.
    std::memcpy(SBox, BlowfishTables::initialS, sizeof SBox);
    std::memcpy(PBox, BlowfishTables::initialP, sizeof PBox);

    const auto* key = static_cast<const quint8*>(Key);
    const quint32 keyLength = Size / 8;  // Init guarantees at least one byte
    quint32 k = 0;
    // Cycles the key bytes through the 18 P words, four bytes per word, big-endian; with a 5-byte
    // key, k runs 0,1,2,3,4,0,… until 72 bytes are used.
    for (quint32& p : PBox) {
        quint32 word = 0;
        for (int b = 0; b < 4; ++b) {
            word = (word << 8) | key[k];
            // The modulo needs keyLength to be at least 1; Init's lower bound of 8 bits makes sure
            // of that.
            k = (k + 1) % keyLength;
        }
        p ^= word;
    }

    // Starting from an all-zero block, each encryption's output is fed to the next and overwrites
    // two entries: 9 encryptions fill P and 512 fill S. Every later encryption therefore uses the
    // entries already replaced.
    quint32 left = 0;
    quint32 right = 0;
    for (int i = 0; i < 18; i += 2) {
        EncryptHalves(left, right);
        PBox[i] = left;
        PBox[i + 1] = right;
    }
    for (auto& box : SBox) {
        for (int i = 0; i < 256; i += 2) {
            EncryptHalves(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

void TGUX_blowfish::EncryptECB(const void* Indata, void* Outdata)
{
    // Throws before any table is read when no key has been set.
    CheckInitialized();
    const auto* in = static_cast<const quint8*>(Indata);
    quint32 left = readBigEndian(in);
    quint32 right = readBigEndian(in + 4);
    EncryptHalves(left, right);
    auto* out = static_cast<quint8*>(Outdata);
    // Writes the halves back in the same big-endian order they were read, so encrypting in place
    // (Indata == Outdata) works.
    writeBigEndian(left, out);
    writeBigEndian(right, out + 4);
}

void TGUX_blowfish::DecryptECB(const void* Indata, void* Outdata)
{
    CheckInitialized();
    const auto* in = static_cast<const quint8*>(Indata);
    quint32 left = readBigEndian(in);
    quint32 right = readBigEndian(in + 4);
    DecryptHalves(left, right);
    auto* out = static_cast<quint8*>(Outdata);
    writeBigEndian(left, out);
    writeBigEndian(right, out + 4);
}

bool TGUX_blowfish::SelfTest() const
{
    // Both vectors must pass; the first check that fails stops the evaluation.
    return checkVector(QByteArray(8, '\0'), QByteArray(8, '\0'), QByteArray::fromHex("4EF997456198DD78"))
        && checkVector(QByteArray::fromHex("7CA110454A1A6E57"), QByteArray::fromHex("01A1D6D039776742"),
                       QByteArray::fromHex("59C68245EB05282B"));
}

/*
 * Declares the SHA-1 hash: Update gathers bytes, Compress handles each full 64-byte block, and
 * Final writes a 20-byte digest. The private fields carry the running state between these calls.
 */
#pragma once

#include "crypto/TGUX_hash.h"

// SHA-1 (FIPS 180-1): 160-bit digest, written big-endian.
class TGUX_sha1 : public TGUX_hash {
    Q_OBJECT

public:
    explicit TGUX_sha1(QObject* owner = nullptr);
    ~TGUX_sha1() override;

    int GetId() const override { return 2; }
    QString GetAlgorithm() const override { return QStringLiteral("SHA1"); }
    int GetHashSize() const override { return 160; }
    bool SelfTest() const override;
    void Init() override;
    void Final(void* Digest) override;
    void Burn() override;
    void Update(const void* Buffer, quint32 Size) override;

    // One-shot digest of a byte string (20 bytes).
    static QByteArray digestOf(const QByteArray& data);

private:
    void Compress();

    // Message length in bits, as a 64-bit value split into high and low words.
    quint32 LenHi = 0;
    quint32 LenLo = 0;
    // Number of bytes waiting in HashBuffer, always below 64 between calls.
    quint32 Index = 0;
    quint32 CurrentHash[5] = {};
    // The block being filled; bytes at Index and beyond are zero.
    quint8 HashBuffer[64] = {};
};

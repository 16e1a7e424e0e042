/*
 * Declares the Blowfish cipher: a 64-bit block cipher whose key may be up to 448 bits. The key
 * schedule fills the private S-boxes and P-array, which the round helpers use for the base class's
 * ECB calls.
 */
#pragma once

#include "crypto/TGUX_blockcipher64.h"

// Blowfish (B. Schneier, 1993): 64-bit blocks, keys of 8 to 448 bits.
class TGUX_blowfish : public TGUX_blockcipher64 {
    Q_OBJECT

public:
    explicit TGUX_blowfish(QObject* owner = nullptr);
    ~TGUX_blowfish() override;

    int GetId() const override { return 5; }
    QString GetAlgorithm() const override { return QStringLiteral("Blowfish"); }
    // The base Init rejects any key size above this value.
    int GetMaxKeySize() const override { return 448; }
    bool SelfTest() const override;
    void Burn() override;
    void EncryptECB(const void* Indata, void* Outdata) override;
    void DecryptECB(const void* Indata, void* Outdata) override;

protected:
    void InitKey(const void* Key, quint32 Size) override;

private:
    quint32 F(quint32 x) const;
    void EncryptHalves(quint32& left, quint32& right) const;
    void DecryptHalves(quint32& left, quint32& right) const;

    // Four S-boxes of 256 words each. They hold key-derived values after InitKey and the 0xFF fill
    // when the cipher is unkeyed.
    quint32 SBox[4][256];
    // Eighteen subkeys: sixteen are used by the rounds and two by the final whitening step.
    quint32 PBox[18];
};

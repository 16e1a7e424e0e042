#pragma once

#include "crypto/TGUX_blockcipher.h"

// Block ciphers with 64-bit blocks: the six modes over EncryptECB/DecryptECB.
// A trailing part shorter than a block is XORed with the next key stream, so
// the output always has the input's length. Input and output may be the same.
class TGUX_blockcipher64 : public TGUX_blockcipher {
    Q_OBJECT

public:
    explicit TGUX_blockcipher64(QObject* owner = nullptr);
    ~TGUX_blockcipher64() override;

    int GetBlockSize() const override { return 64; }
    void Init(const void* Key, quint32 Size, const void* InitVector) override;
    void Burn() override;
    void Reset() override;
    void SetIV(const void* Value) override;
    void GetIV(void* Value) override;

    void EncryptCBC(const void* Indata, void* Outdata, quint32 Size) override;
    void DecryptCBC(const void* Indata, void* Outdata, quint32 Size) override;
    void EncryptCFB8bit(const void* Indata, void* Outdata, quint32 Size) override;
    void DecryptCFB8bit(const void* Indata, void* Outdata, quint32 Size) override;
    void EncryptCFBblock(const void* Indata, void* Outdata, quint32 Size) override;
    void DecryptCFBblock(const void* Indata, void* Outdata, quint32 Size) override;
    void EncryptOFB(const void* Indata, void* Outdata, quint32 Size) override;
    void DecryptOFB(const void* Indata, void* Outdata, quint32 Size) override;
    void EncryptCTR(const void* Indata, void* Outdata, quint32 Size) override;
    void DecryptCTR(const void* Indata, void* Outdata, quint32 Size) override;

protected:
    void CheckInitialized() const;
    void BurnChaining();
    void CFB8(const quint8* in, quint8* out, quint32 size, bool encrypt);
    void CFBblock(const quint8* in, quint8* out, quint32 size, bool encrypt);
    void OFB(const quint8* in, quint8* out, quint32 size);
    void CTR(const quint8* in, quint8* out, quint32 size);

    quint8 IV[8] = {};
    quint8 CV[8] = {};
};

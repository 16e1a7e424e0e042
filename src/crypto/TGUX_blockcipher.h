/*
 * Declares the block cipher interface on top of TGUX_cipher: a current chaining mode, a virtual
 * block function per mode in both directions, access to the chaining value, and the key-schedule
 * hook, with the generic Encrypt/Decrypt and string operations built on them.
 */
#pragma once

#include "crypto/TGUX_cipher.h"
#include "crypto/TGUX_ciphermode.h"

// Base of the block ciphers: Encrypt/Decrypt follow CipherMode; the string
// operations always use 8-bit CFB so that the output has the input's length.
class TGUX_blockcipher : public TGUX_cipher {
    Q_OBJECT
    Q_PROPERTY(int BlockSize READ GetBlockSize)

public:
    explicit TGUX_blockcipher(QObject* owner = nullptr);

    TGUX_ciphermode CipherMode() const { return fCipherMode; }
    void setCipherMode(TGUX_ciphermode mode) { fCipherMode = mode; }
    int BlockSize() const { return GetBlockSize(); }

    // -1 marks a base without a real block size; descendants report theirs in bits.
    virtual int GetBlockSize() const { return -1; }  // in bits
    // No-ops here; ciphers with chaining state override both.
    virtual void SetIV(const void* Value) { Q_UNUSED(Value); }
    // The current chaining value (not the initial vector).
    virtual void GetIV(void* Value) { Q_UNUSED(Value); }
    // ECB works on exactly one block per call, hence no size argument.
    virtual void EncryptECB(const void* Indata, void* Outdata);
    virtual void DecryptECB(const void* Indata, void* Outdata);
    // The chaining modes take a byte count; these base versions do nothing.
    virtual void EncryptCBC(const void* Indata, void* Outdata, quint32 Size);
    virtual void DecryptCBC(const void* Indata, void* Outdata, quint32 Size);
    virtual void EncryptCFB8bit(const void* Indata, void* Outdata, quint32 Size);
    virtual void DecryptCFB8bit(const void* Indata, void* Outdata, quint32 Size);
    virtual void EncryptCFBblock(const void* Indata, void* Outdata, quint32 Size);
    virtual void DecryptCFBblock(const void* Indata, void* Outdata, quint32 Size);
    virtual void EncryptOFB(const void* Indata, void* Outdata, quint32 Size);
    virtual void DecryptOFB(const void* Indata, void* Outdata, quint32 Size);
    virtual void EncryptCTR(const void* Indata, void* Outdata, quint32 Size);
    virtual void DecryptCTR(const void* Indata, void* Outdata, quint32 Size);

    void Encrypt(const void* Indata, void* Outdata, quint32 Size) override;
    void Decrypt(const void* Indata, void* Outdata, quint32 Size) override;
    QByteArray EncryptString(const QByteArray& Str) override;
    QByteArray DecryptString(const QByteArray& Str) override;
    QString EncryptUnicodeString(const QString& Str) override;
    QString DecryptUnicodeString(const QString& Str) override;

protected:
    // The cipher's key schedule (Size in bits).
    virtual void InitKey(const void* Key, quint32 Size)
    {
        Q_UNUSED(Key);
        Q_UNUSED(Size);
    }

    // Defaults to CBC, which the constructor sets as well.
    TGUX_ciphermode fCipherMode = cmCBC;
};

#pragma once

#include "crypto/TGUX_hash.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QBuffer;
class QIODevice;

// Base of the symmetric ciphers. A cipher is not keyed after creation and
// after Burn; Init, InitStr or InitUnicodeStr key it.
class TGUX_cipher : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Id READ GetId)
    Q_PROPERTY(QString Algorithm READ GetAlgorithm)
    Q_PROPERTY(int MaxKeySize READ GetMaxKeySize)

public:
    explicit TGUX_cipher(QObject* owner = nullptr);
    ~TGUX_cipher() override;

    virtual int GetId() const { return -1; }
    virtual QString GetAlgorithm() const { return {}; }
    virtual int GetMaxKeySize() const { return -1; }  // in bits
    virtual bool SelfTest() const { return false; }
    // Key of Size bits; InitVector may be null.
    virtual void Init(const void* Key, quint32 Size, const void* InitVector);
    virtual void Burn();
    virtual void Reset() {}
    virtual void Encrypt(const void* Indata, void* Outdata, quint32 Size);
    virtual void Decrypt(const void* Indata, void* Outdata, quint32 Size);
    // Results and inputs are Base64 text.
    virtual QByteArray EncryptString(const QByteArray& Str);
    virtual QByteArray DecryptString(const QByteArray& Str);
    virtual QString EncryptUnicodeString(const QString& Str);
    virtual QString DecryptUnicodeString(const QString& Str);

    // Keys the cipher with the digest of Key under the given hash class.
    void InitStr(const QByteArray& Key, TGUX_hashclass HashType);
    void InitUnicodeStr(const QString& Key, TGUX_hashclass HashType);

    // Reads up to Size bytes, en-/decrypts them with Encrypt/Decrypt and writes
    // them out; returns the bytes processed.
    quint32 EncryptStream(QIODevice* InStream, QIODevice* OutStream, quint32 Size);
    quint32 DecryptStream(QIODevice* InStream, QIODevice* OutStream, quint32 Size);
    // En-/decrypts the first min(Size, 16384) bytes of the buffer's data in place
    // (never beyond its end); returns that count.
    quint32 PartialEncryptStream(QBuffer* AStream, quint32 Size);
    quint32 PartialDecryptStream(QBuffer* AStream, quint32 Size);

    int Id() const { return GetId(); }
    QString Algorithm() const { return GetAlgorithm(); }
    int MaxKeySize() const { return GetMaxKeySize(); }
    bool Initialized() const { return fInitialized; }

protected:
    void InitKeyedFromDigest(const QByteArray& keyBytes, TGUX_hashclass HashType);
    quint32 ProcessStream(QIODevice* InStream, QIODevice* OutStream, quint32 Size, bool encrypt);
    quint32 ProcessPartial(QBuffer* AStream, quint32 Size, bool encrypt);

    bool fInitialized = false;
};

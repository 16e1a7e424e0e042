#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QIODevice;
class TGUX_hash;

// A hash class as a value: makes new objects of that class. Use
// TGUX_hashclass::of<TGUX_sha1>() where a hash kind is to be chosen.
struct TGUX_hashclass {
    TGUX_hash* (*create)(QObject* owner) = nullptr;

    template <class THash>
    static TGUX_hashclass of()
    {
        return {[](QObject* owner) -> TGUX_hash* { return new THash(owner); }};
    }
};

// Base of the hash functions: Init, any number of updates, Final. The base
// class hashes nothing; descendants override the virtual operations.
class TGUX_hash : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Id READ GetId)
    Q_PROPERTY(QString Algorithm READ GetAlgorithm)
    Q_PROPERTY(int HashSize READ GetHashSize)

public:
    explicit TGUX_hash(QObject* owner = nullptr);
    ~TGUX_hash() override;

    virtual int GetId() const { return -1; }
    virtual QString GetAlgorithm() const { return {}; }
    virtual int GetHashSize() const { return -1; }  // in bits
    virtual bool SelfTest() const { return false; }
    virtual void Init() {}
    // Writes GetHashSize() / 8 bytes to Digest.
    virtual void Final(void* Digest) { Q_UNUSED(Digest); }
    virtual void Burn() {}
    virtual void Update(const void* Buffer, quint32 Size)
    {
        Q_UNUSED(Buffer);
        Q_UNUSED(Size);
    }

    // Hashes up to Size bytes read from the stream, in chunks of 8 KiB.
    void UpdateStream(QIODevice* Stream, quint32 Size);
    void UpdateStr(const QByteArray& Str);
    // Hashes the text's UTF-16LE bytes.
    void UpdateUnicodeStr(const QString& Str);

    int Id() const { return GetId(); }
    QString Algorithm() const { return GetAlgorithm(); }
    int HashSize() const { return GetHashSize(); }
    bool Initialized() const { return fInitialized; }

protected:
    bool fInitialized = false;
};

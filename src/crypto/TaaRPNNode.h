#pragma once

#include <QString>
#include <memory>

// One element of a search expression in reverse Polish notation: a singly
// linked list; a node owns the rest of the list behind it.
class TaaRPNNode {
public:
    virtual ~TaaRPNNode() = default;
    TaaRPNNode* Next() const { return FNext.get(); }
    void SetNext(std::unique_ptr<TaaRPNNode> next) { FNext = std::move(next); }

private:
    std::unique_ptr<TaaRPNNode> FNext;
};

// A search word.
class TaaRPNWord : public TaaRPNNode {
public:
    explicit TaaRPNWord(const QString& word) : FWord(word) {}
    QString PhraseWord() const { return FWord; }

private:
    QString FWord;
};

class TaaRPN_AND : public TaaRPNNode {};
class TaaRPN_OR : public TaaRPNNode {};
class TaaRPN_NOT : public TaaRPNNode {};

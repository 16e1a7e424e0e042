#pragma once

class QObject;

// First or repeated initialisation of a form.
enum class TInitStage { isFirst = 0, isRefresh = 1 };

// A form that a host can translate and (re-)initialise without knowing its class.
class IJEXInterface {
public:
    virtual ~IJEXInterface() = default;
    virtual void Translate() = 0;
    virtual void FormCreate(QObject* Sender) = 0;
    virtual void Init(TInitStage Stage) = 0;
};

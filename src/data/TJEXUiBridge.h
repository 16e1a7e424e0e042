#pragma once

#include <functional>

// A member of the data module that hands out one service of the UI context
// to the project core, which still asks the user itself (see TDM1::Ui). It
// reads like the pointer it replaces: DM.Dialog->Error(...), *DM.Dialog.
template <class T>
class TJEXUiBridge {
public:
    explicit TJEXUiBridge(std::function<T&()> service) : m_service(std::move(service)) {}

    T* get() const { return &m_service(); }
    T* operator->() const { return get(); }
    T& operator*() const { return m_service(); }
    explicit operator bool() const { return true; }

private:
    std::function<T&()> m_service;
};

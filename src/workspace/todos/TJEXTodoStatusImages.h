#pragma once

class QObject;
class TGUXImageList;

// The pictures of the seven task statuses (index = CALC_STATUS 0..6): a
// coloured disc per status with a small mark, drawn here so every task grid
// and the task editor's status combo show the same ones.
class TJEXTodoStatusImages {
public:
    static constexpr int Count = 7;
    static TGUXImageList* Create(QObject* owner);
};

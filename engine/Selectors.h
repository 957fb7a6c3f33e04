#pragma once
// Callbacks bound to a target object: a member function of the target's class.
// Write `scheduleSelector(&MyScene::tick)` or `menuSelector(&MyScene::pressValidateBT)`.
#include "engine/Ref.h"

namespace engine {

class Node;

using SEL_SCHEDULE = void (Ref::*)(float);
using SEL_MenuHandler = void (Ref::*)(Ref*);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);

template <class T>
SEL_SCHEDULE scheduleSelector(void (T::*method)(float)) {
    return static_cast<SEL_SCHEDULE>(method);
}
template <class T>
SEL_MenuHandler menuSelector(void (T::*method)(Ref*)) {
    return static_cast<SEL_MenuHandler>(method);
}
template <class T>
SEL_CallFunc callfuncSelector(void (T::*method)()) {
    return static_cast<SEL_CallFunc>(method);
}
template <class T>
SEL_CallFuncN callfuncNSelector(void (T::*method)(Node*)) {
    return static_cast<SEL_CallFuncN>(method);
}

}  // namespace engine

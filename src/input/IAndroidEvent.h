#pragma once
// The shape of every handler of the phone's back key. Handlers join
// VellAndroidHelper::OnBackPressed with their own OnBack and leave it with the same; every joined
// handler is called for every press, and each decides with BackKey::IsForMe whether to act.

namespace veyra {

class IAndroidEvent {
public:
    virtual ~IAndroidEvent() = default;
    virtual void OnBack() = 0;
};

}  // namespace veyra

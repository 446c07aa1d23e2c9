#pragma once
// Keeps its object (with the object's root) alive across scene loads, from the moment it is created.

#include "platform/core/Component.h"

namespace veyra {

class DontDestroyOnLoad : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace veyra

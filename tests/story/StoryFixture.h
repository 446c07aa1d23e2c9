#pragma once
// A world with a root canvas for the story's panels and widgets, built straight in code.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "support/WorldFixture.h"

namespace veyra::testing {

class StoryFixture : public engine::testing::WorldFixture {
protected:
    engine::GameObject& Canvas() {
        if (!canvas_) {
            canvas_ = &world().CreateObject("UI");
            canvas_->AddComponent<engine::Canvas>();
        }
        return *canvas_;
    }
    engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        auto& object = world().CreateObject(name);
        object.SetParent(&parent);
        return object;
    }

private:
    engine::GameObject* canvas_ = nullptr;
};

}  // namespace veyra::testing

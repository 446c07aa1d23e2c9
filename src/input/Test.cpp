/*
 * Polls the keyboard once per update and writes a debug line for Escape.
 */
#include "input/Test.h"

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace veyra {

void Test::Update() {
    if (world().input().GetKeyDown(engine::KeyCode::Escape)) engine::Log::Debug("Orvo按下返回键");
}

}  // namespace veyra

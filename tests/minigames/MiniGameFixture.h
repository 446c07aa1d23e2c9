#pragma once
// A script engine with the variable store (the mini-games' variables declared as the demo declares
// them), the state service and a UI service whose templates are built in code: a tap target (button,
// canvas group, child label) and a score pop-up. Panels are built by each test under the UI root.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/commands/Command.h"
#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/ui/UIManager.h"
#include "support/WorldFixture.h"

namespace veyra::testing {

class MiniGameFixture : public engine::testing::WorldFixture {
protected:
    // `eraseNameDeclared`: whether the content declares "EraseName".
    explicit MiniGameFixture(bool eraseNameDeclared = true);
    ~MiniGameFixture() override;

    static engine::CustomVariableManager& Variables() {
        return *engine::ScriptEngine::GetService<engine::CustomVariableManager>();
    }
    static engine::UIManager& Ui() { return *engine::ScriptEngine::GetService<engine::UIManager>(); }
    [[nodiscard]] engine::GameObject& UiRoot();

    // The command a script line makes, started; the caller steps it. Null when the line does not
    // make one (errors has why).
    engine::Task<> StartCommand(const std::string& line, std::vector<std::string>* errors = nullptr);

    std::filesystem::path content;
    engine::CommandRegistry registry;
    std::unique_ptr<engine::Command> command;
};

}  // namespace veyra::testing

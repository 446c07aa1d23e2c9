/*
 * Builds a UI service over templates that a test fills in first, then steps frames until its
 * asynchronous initialisation ends.
 */
#include "UiServiceFixture.h"

namespace engine::testing {

UiServiceFixture::UiServiceFixture() { templates = pendingTemplates.get(); }

UiServiceFixture::~UiServiceFixture() {
    if (ui) ui->DestroyService();
}

UIManager& UiServiceFixture::StartService(const nlohmann::json& uiSection) {
    EngineConfiguration config;
    config.contentPath = dataPath().string();
    config.json["ui"] = uiSection;
    // The move leaves pendingTemplates empty, so a fixture can start its service once.
    ui = std::make_unique<UIManager>(world(), config, std::move(pendingTemplates));
    auto init = ui->InitializeServiceAsync({});
    EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 5));
    EXPECT_TRUE(init.IsSucceeded());
    return *ui;
}

}  // namespace engine::testing

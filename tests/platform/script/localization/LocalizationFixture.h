/*
 * Shared ground for the localization tests: it writes the content folder, registers the service
 * factories and offers shortcuts to the running services. Construction starts nothing, so a test
 * can still replace files before it calls StartEngine, and must call it before using a shortcut.
 * The engine and its factory list are static and outlive a single test, which is why the
 * destructor clears both.
 */
#pragma once
// A content folder with texts in three locales and an engine with the localization, text and
// character services, built the way the game builds them: through the engine's factories.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/CharacterManager.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/localization/TextManager.h"
#include "support/WorldFixture.h"

namespace engine::testing {

class LocalizationFixture : public WorldFixture {
protected:
    LocalizationFixture() {
        content = dataPath() / "content";
        // The raw string needs its own delimiter, because "(configured)" followed by a quote would
        // end a plain one. Nameless has an entry without a display name.
        WriteFile("game.json", R"json({
            "title": "Test",
            "localization": {"sourceLocale": "en", "locales": ["ja", "zh-CN"]},
            "characters": {
                "Morwen": {"displayName": "Morwen (configured)"},
                "Kai": {"displayName": "Kai"},
                "Guide": {"displayName": "{G_GuideName + \" the Guide\"}"},
                "Broken": {"displayName": "{1 +}"},
                "Nameless": {}
            }
        })json");
        // Quit has blanks around its value, and Credits holds a backslash and an n that stand for
        // a line break, not a real one.
        WriteFile("text/en/UI.txt",
                  "; title screen\n"
                  "Title: The Last Lantern\n"
                  "Start: Start\n"
                  "Quit:   Quit game   \n"
                  "Credits: Made by\\nthe lantern crew\n");
        // Starts with a byte order mark and uses CRLF endings, unlike the English file. Quit and
        // Credits are absent here, and Extra has no English counterpart.
        WriteFile("text/ja/UI.txt",
                  "\xEF\xBB\xBFTitle: 最後のランタン\r\n"
                  "Start: はじめる\r\n"
                  "Extra: 日本語だけ\r\n");
        WriteFile("text/en/CharacterNames.txt", "Morwen: Morwen\nKai: Kai the Smith\n");
        WriteFile("text/ja/CharacterNames.txt", "Morwen: モルウェン\n");
        WriteFile("text/en/Scripts/Prologue5_1.txt", "~c65b3e09: Press it again!\n");
        WriteFile("text/ja/Scripts/Prologue5_1.txt", "~c65b3e09: もう一度押して！\n~693bf3cf: こんにちは。\n");
        AddEngineServices();
    }
    // Runs ahead of the base destructor, so the services go away while their world still exists.
    ~LocalizationFixture() override {
        ScriptEngine::Destroy();
        ScriptEngine::ClearExtraServiceFactories();
    }

    static void AddEngineServices() {
        ScriptEngine::AddServiceFactory(
            [](World&, const EngineConfiguration& config) { return std::make_unique<LocalizationManager>(config); });
        ScriptEngine::AddServiceFactory(
            [](World&, const EngineConfiguration& config) { return std::make_unique<TextManager>(config); });
        ScriptEngine::AddServiceFactory(
            [](World&, const EngineConfiguration& config) { return std::make_unique<CharacterManager>(config); });
    }

    // An existing file is replaced, which is how tests swap game.json. Binary mode keeps the byte
    // order mark and the CRLF endings exactly as given.
    void WriteFile(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = content / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Initialises the engine and fails the test when it does not come up.
    void StartEngine() {
        auto task = ScriptEngine::InitializeAsync(world(), content.string());
        // Initialization may take several frames, so the world is stepped until the task is done.
        // A failing assertion leaves this helper and not the test that called it.
        ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 1));
        ASSERT_TRUE(ScriptEngine::Initialized());
    }
    // The factories stay registered, so the new engine gets fresh services from the files as they
    // are now. References taken from the old services must not be used afterwards.
    void RestartEngine() {
        ScriptEngine::Destroy();
        StartEngine();
    }
    void Select(const std::string& locale) {
        auto task = localization().SelectLocaleAsync(locale);
        ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 1));
    }

    // Each call asks the engine again, so these stay right after a restart, but they need a
    // running engine because the result is dereferenced at once.
    static LocalizationManager& localization() { return *ScriptEngine::GetService<LocalizationManager>(); }
    static TextManager& texts() { return *ScriptEngine::GetService<TextManager>(); }
    static CharacterManager& characters() { return *ScriptEngine::GetService<CharacterManager>(); }

    std::filesystem::path content;
};

}  // namespace engine::testing

#include "platform/script/localization/ManagedTextProvider.h"

#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/localization/TextManager.h"
#include "platform/ui/Text.h"

namespace engine {

bool ManagedTextProvider::Refresh() {
    if (category.empty() || key.empty()) return false;
    auto* texts = ScriptEngine::GetService<TextManager>();
    if (!texts || !texts->Loaded()) return false;
    applied_ = PrepareText(texts->GetRecordValue(key, category));
    // A target that was set and has since been destroyed means no label, not some other one.
    Text* label = target ? target.get() : target.IsDangling() ? nullptr : GetComponent<Text>();
    if (label) label->text = applied_;
    onTextChanged.Invoke(applied_);
    return true;
}

void ManagedTextProvider::OnEnable() {
    Subscribe();
    initListener_ = ScriptEngine::AddInitializationFinishedListener([this] {
        // A reloaded engine has a new localization service: follow that one from now on.
        Unsubscribe();
        Subscribe();
        Refresh();
    });
    Refresh();
}

void ManagedTextProvider::OnDisable() {
    Unsubscribe();
    ScriptEngine::RemoveInitializationFinishedListener(initListener_);
    initListener_ = 0;
}

void ManagedTextProvider::Subscribe() {
    auto* localization = ScriptEngine::GetService<LocalizationManager>();
    if (!localization) return;
    localeEvent_ = localization->LocaleChangedEventRef();
    localeListener_ = localization->OnLocaleChanged().AddListener([this](const std::string&) { Refresh(); });
}

void ManagedTextProvider::Unsubscribe() {
    // The service may be gone already (the engine was destroyed): then so is its listener list.
    if (auto event = localeEvent_.lock()) event->RemoveListener(localeListener_);
    localeEvent_.reset();
    localeListener_ = {};
}

}  // namespace engine

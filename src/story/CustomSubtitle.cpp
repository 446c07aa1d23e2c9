/*
 * Runs a subtitle roll as one awaited sequence: fade the panel in, play the roll, fade it out. The
 * name is parsed first, so an unknown one returns before the panel is touched.
 */
#include "story/CustomSubtitle.h"

#include "story/StoryPanels.h"
#include "story/SubtitleUI.h"

namespace veyra {

engine::Task<> CustomSubtitle::ExecuteAsync(engine::CancellationToken token) {
    const auto type = SubtitleUI::ParseSubtitleType(*subtitle);
    if (!type) co_return;
    SubtitleUI& panel = RequirePanel<SubtitleUI>();
    // The panel can be destroyed during a wait, so the Ref is tested before each further use.
    const engine::Ref<SubtitleUI> ref(&panel);
    co_await panel.ChangeVisibilityAsync(true, inTime.HasValue() ? std::optional<float>(*inTime) : std::nullopt, token);
    if (!ref) co_return;
    co_await ref->PlaySubtitleAsync(*type);
    if (!ref) co_return;
    co_await ref->ChangeVisibilityAsync(false, outTime.HasValue() ? std::optional<float>(*outTime) : std::nullopt,
                                        token);
}

std::vector<std::string> CustomSubtitle::Lint() const {
    // Running it would silently do nothing; a writer wants to know.
    if (!SubtitleUI::ParseSubtitleType(*subtitle))
        return {"subtitle: '" + *subtitle + "' is none of VocalConcert, FakeED, ED (letter case counts)"};
    return {};
}

}  // namespace veyra

#include "minigames/EraseUI.h"

#include <algorithm>
#include <cmath>

#include "platform/async/FrameWait.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"
#include "progress/AchievementManager.h"

namespace veyra {

namespace {

// Truncation toward zero, kept inside int: a pointer far off a tiny picture maps to huge positions.
int Truncate(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f));
}

}  // namespace

void EraseUI::SetBrushSize(float size) { brushSize_ = std::isfinite(size) ? std::max(size, 1.0f) : 1.0f; }

engine::Task<> EraseUI::StartGame() {
    start = true;
    if (auto* frame = imageFrame.get()) frame->SetActive(true);
    if (!GameInit()) {
        // Nothing can be scratched: waiting would hold the story for good.
        start = false;
        Hide();
        co_return;
    }
    // A mask with nothing covered is revealed already.
    if (totalNonTransparentPixels == 0) RevealAll();
    const engine::Ref<EraseUI> self(this);
    // By reference: a predicate holding its own copy is destroyed twice by this compiler's coroutines
    // when it is a temporary of the co_await.
    co_await engine::WaitUntil([&self] { return !self || !self->start; });
}

bool EraseUI::GameInit() {
    scratchedPixels = 0;
    lastScratchPos.reset();
    // The last game's copy goes now, not when the next one is ready.
    scratchableTexture.reset();
    engine::Image* image = maskImage.get();
    if (image) {
        image->sprite = maskSprite;
        image->SetNativeSize();
    }
    camera = engine::Ref<engine::Camera>(canvas ? canvas->worldCamera.get() : nullptr);

    auto* source = maskSprite ? dynamic_cast<engine::Texture2D*>(maskSprite->texture().get()) : nullptr;
    if (!source) {
        engine::Log::Error("遮罩图片的纹理不是 Texture2D 类型");
        return false;
    }
    if (!source->isReadable) {
        engine::Log::Error("EraseUI: the mask texture '" + source->name +
                           "' is not readable, so it cannot be scratched");
        return false;
    }
    if (!image) {
        engine::Log::Error("EraseUI: there is no mask image to scratch");
        return false;
    }
    const int w = source->width();
    const int h = source->height();
    auto copy = std::make_shared<engine::Texture2D>(w, h);
    copy->name = source->name + " (scratch)";
    const auto pixels = source->Pixels32();
    std::copy(pixels.begin(), pixels.end(), copy->MutablePixels().begin());
    copy->Apply();
    scratchableTexture = copy;
    totalNonTransparentPixels = CalculateNonTransparentPixels(*copy);

    auto sprite = engine::Sprite::Create(copy, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f},
                                         maskSprite->pixelsPerUnit());
    image->sprite = sprite;
    rectTransform = engine::Ref<engine::GameObject>(&image->gameObject());
    return true;
}

std::int32_t EraseUI::CalculateNonTransparentPixels(const engine::Texture2D& texture) {
    const auto pixels = texture.Pixels32();
    return static_cast<std::int32_t>(
        std::count_if(pixels.begin(), pixels.end(), [](const engine::Color32& c) { return c.a >= kCoveredAlpha; }));
}

void EraseUI::UpdatePanel() {
    ManagedPanel::UpdatePanel();
    if (!start) return;
    const auto& input = world().input();
    const bool touching = !input.touches().empty();
    if (!input.GetPointer() && !touching) {
        lastScratchPos.reset();
        return;
    }
    const engine::GameObject* rect = rectTransform.get();
    if (!rect || !scratchableTexture) return;
    const engine::Vec2 screen = input.GetPointer() ? input.pointerPosition() : input.touches().front().position;
    const auto local = engine::ScreenPointToLocalPointInRectangle(*rect, screen, camera.get());
    if (!local) return;
    const engine::Rect bounds = engine::LocalRect(*rect);
    if (!(bounds.width > 0) || !(bounds.height > 0)) return;
    const engine::Vec2 at{(local->x / bounds.width + 0.5f) * static_cast<float>(scratchableTexture->width()),
                          (local->y / bounds.height + 0.5f) * static_cast<float>(scratchableTexture->height())};
    if (lastScratchPos) ScratchBetween(*lastScratchPos, at);
    if (!start) return;
    ScratchAt(Truncate(at.x), Truncate(at.y));
    lastScratchPos = at;
}

void EraseUI::ScratchBetween(engine::Vec2 from, engine::Vec2 to) {
    const double distance = std::hypot(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
    // Only a stroke thousands of pictures long (a pointer far off a tiny mask) reaches the cap.
    const double wanted = std::ceil(distance / (static_cast<double>(brushSize_) * 0.5));
    const int steps = std::isfinite(wanted) ? static_cast<int>(std::min(wanted, 65536.0)) : 0;
    if (steps <= 0) {
        ScratchAt(Truncate(from.x), Truncate(from.y));
        return;
    }
    for (int i = 0; i <= steps && start; ++i) {
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(steps), 0.0f, 1.0f);
        const engine::Vec2 p = from + (to - from) * t;
        ScratchAt(Truncate(p.x), Truncate(p.y));
    }
}

void EraseUI::ScratchAt(int x, int y) {
    engine::Texture2D* texture = scratchableTexture.get();
    if (!texture) return;
    const int w = texture->width();
    const int h = texture->height();
    const double radius = static_cast<double>(brushSize_) * 0.5;
    const double radius2 = radius * radius;
    // At least 1, so the smallest brush still reaches the pixel under its centre.
    const int half = std::max(1, static_cast<int>(brushSize_ * 0.5f));
    // In 64 bits: a stamp far outside the picture must not overflow before it is clipped.
    const auto clampTo = [](long long v, int high) { return static_cast<int>(std::clamp<long long>(v, 0, high)); };
    const int x0 = clampTo(static_cast<long long>(x) - half, w);
    const int x1 = clampTo(static_cast<long long>(x) + half, w);
    if (x0 >= x1) return;
    const int y0 = clampTo(static_cast<long long>(y) - half, h);
    const int y1 = clampTo(static_cast<long long>(y) + half, h);

    auto pixels = texture->MutablePixels();
    std::int32_t cleared = 0;
    for (int j = y0; j < y1; ++j) {
        const double dy = static_cast<double>(j) - y;
        const double room = radius2 - dy * dy;  // dx² must stay below this
        if (room <= 0) continue;
        // The columns of this row inside the disc, found once instead of testing each pixel.
        auto reach = static_cast<long long>(std::sqrt(room));
        while (reach > 0 && static_cast<double>(reach) * static_cast<double>(reach) >= room) --reach;
        while (static_cast<double>(reach + 1) * static_cast<double>(reach + 1) < room) ++reach;
        const int from = std::max(x0, clampTo(static_cast<long long>(x) - reach, w));
        const int to = std::min(x1, clampTo(static_cast<long long>(x) + reach + 1, w));
        engine::Color32* row = pixels.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(w);
        // Branch-free, so the compiler clears several pixels at once.
        std::uint32_t rowCleared = 0;
        for (int i = from; i < to; ++i) {
            const std::uint32_t covered = row[i].a >= kCoveredAlpha ? 1u : 0u;
            rowCleared += covered;
            const auto keep = static_cast<std::uint8_t>(covered - 1u);  // 0xFF when kept, 0 when cleared
            row[i].r &= keep;
            row[i].g &= keep;
            row[i].b &= keep;
            row[i].a &= keep;
        }
        cleared += static_cast<std::int32_t>(rowCleared);
    }
    if (cleared == 0) return;
    scratchedPixels += cleared;
    texture->Apply();
    if (CheckRevealProgress()) RevealAll();
}

float EraseUI::revealedShare() const {
    if (totalNonTransparentPixels <= 0) return 1;
    return static_cast<float>(scratchedPixels) / static_cast<float>(totalNonTransparentPixels);
}

bool EraseUI::CheckRevealProgress() const { return revealedShare() >= revealThreshold; }

void EraseUI::RevealAll() {
    // Once per game: later stamps of the same stroke find the game over.
    if (!start) return;
    start = false;
    Hide();
    if (auto* variables = engine::ScriptEngine::GetService<engine::CustomVariableManager>();
        variables && variables->VariableExists("EraseName")) {
        variables->SetVariableValue("EraseName", "True");
        engine::Log::Info("EraseName Suc!!!");
    }
    AchievementManager::UnlockAchievement(Achievement::G_Achievement_10);
}

void EraseUI::OnDisable() {
    // A panel switched off ends its game without a reveal.
    start = false;
    ManagedPanel::OnDisable();
}

}  // namespace veyra

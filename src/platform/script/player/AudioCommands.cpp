/*
 * Turns the audio script commands into calls on the audio service. Those that play a clip first
 * check the numbers, then the resource, and only then start the sound, so a bad volume throws
 * before anything is heard. Lint applies the same number rules without running the command, and
 * ReferencedResources names the same clip that execution requires.
 */
#include "platform/script/player/AudioCommands.h"

#include "platform/async/FrameWait.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/player/CommandSupport.h"

namespace engine {

using commands::ClipExtensions;
using commands::RequireResource;
using commands::RequireService;

namespace {

// Collects every problem instead of stopping at the first: volume 1.5 with fade -1 gives two
// messages. Both 0 and 1 are valid volumes. A null fade means the command has no such parameter.
std::vector<std::string> LintVolume(const DecimalParameter& volume, const DecimalParameter* fade) {
    std::vector<std::string> problems;
    if (*volume < 0 || *volume > 1) problems.push_back("volume must lie between 0 and 1");
    if (fade && fade->value() < 0) problems.push_back("fade must not be negative");
    return problems;
}

// Throws with the first problem only, so when both values are wrong the volume is the one
// reported.
void CheckVolume(const DecimalParameter& volume, const DecimalParameter* fade) {
    if (const auto problems = LintVolume(volume, fade); !problems.empty()) throw std::runtime_error(problems.front());
}

}  // namespace

Task<> BgmCommand::ExecuteAsync(CancellationToken token) {
    auto& audio = RequireService<AudioManager>();
    CheckVolume(volume, &fade);
    RequireResource("audio", ClipExtensions(), *clip);
    auto playing = audio.PlayBgmAsync(*clip, *volume, *fade, *loop, token);
    // The task exists in both cases and carries the token; wait only decides whether the command
    // completes with it or ahead of it.
    if (*wait)
        co_await playing;
    else
        playing.Forget();
}

std::vector<std::string> BgmCommand::Lint() const { return LintVolume(volume, &fade); }

std::vector<ResourceReference> BgmCommand::ReferencedResources() const { return {{"audio", ClipExtensions(), *clip}}; }

// The clip is not required as a resource here, because stopping a track needs no file.
Task<> StopBgmCommand::ExecuteAsync(CancellationToken token) {
    auto& audio = RequireService<AudioManager>();
    auto stopping = audio.StopBgmAsync(*clip, *fade, token);
    if (*wait)
        co_await stopping;
    else
        stopping.Forget();
}

Task<> SfxCommand::ExecuteAsync(CancellationToken token) {
    auto& audio = RequireService<AudioManager>();
    CheckVolume(volume, &fade);
    RequireResource("audio", ClipExtensions(), *clip);
    auto playing = audio.PlaySfxAsync(*clip, *volume, *fade, *loop, token);
    // Leaves before the polling below, so without wait the story goes on at once.
    if (!*wait) {
        playing.Forget();
        co_return;
    }
    // This covers only what the service's play task waits for; the end of the sound is awaited
    // separately below.
    co_await playing;
    // A looping effect never ends by itself; waiting for it would hold the story for good.
    if (*loop) co_return;
    // The predicate runs again on later frames, so it keeps its own copy of the path instead of
    // reading the command's parameter each time.
    const std::string path = *clip;
    const auto played = [&audio, path] { return !audio.IsSfxPlaying(path); };
    co_await WaitUntil(played, token);
}

std::vector<std::string> SfxCommand::Lint() const { return LintVolume(volume, &fade); }

std::vector<ResourceReference> SfxCommand::ReferencedResources() const { return {{"audio", ClipExtensions(), *clip}}; }

// There is no wait parameter: the command always awaits the service's task, and how long that
// lasts is up to the service. The null stands for the fade that voices do not have.
Task<> VoiceCommand::ExecuteAsync(CancellationToken token) {
    auto& audio = RequireService<AudioManager>();
    CheckVolume(volume, nullptr);
    RequireResource("audio", ClipExtensions(), *clip);
    co_await audio.PlayVoiceAsync(*clip, *volume, *author, token);
}

std::vector<std::string> VoiceCommand::Lint() const { return LintVolume(volume, nullptr); }

std::vector<ResourceReference> VoiceCommand::ReferencedResources() const {
    return {{"audio", ClipExtensions(), *clip}};
}

}  // namespace engine

#pragma once
// Music, sound effects and voices through the audio service. Clips are resource paths under audio/.
//
//   @bgm Music/Rain volume:0.6 fade:1 loop:true wait:false
//   @stopBgm Music/Rain fade:2        "@stopBgm" alone stops every track
//   @sfx Sfx/Click volume:1 loop:false wait:false
//   @voice Voice/Kai_001 volume:1 author:Kai
// With wait:true the command waits for the fade (or, for a sound effect, until it has played).

#include "platform/script/commands/Command.h"
#include "platform/script/player/ResourceCommand.h"

namespace engine {

class BgmCommand final : public Command, public IResourceCommand {
public:
    StringParameter clip{this, "", Required};
    DecimalParameter volume{this, "volume", false, 1.0f};
    DecimalParameter fade{this, "fade"};
    BooleanParameter loop{this, "loop", false, true};
    BooleanParameter wait{this, "wait"};

    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
    [[nodiscard]] std::vector<std::string> Lint() const override;
    [[nodiscard]] std::vector<ResourceReference> ReferencedResources() const override;
};

class StopBgmCommand final : public Command {
public:
    StringParameter clip{this, ""};
    DecimalParameter fade{this, "fade"};
    BooleanParameter wait{this, "wait"};

    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
};

class SfxCommand final : public Command, public IResourceCommand {
public:
    StringParameter clip{this, "", Required};
    DecimalParameter volume{this, "volume", false, 1.0f};
    DecimalParameter fade{this, "fade"};
    BooleanParameter loop{this, "loop"};
    BooleanParameter wait{this, "wait"};

    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
    [[nodiscard]] std::vector<std::string> Lint() const override;
    [[nodiscard]] std::vector<ResourceReference> ReferencedResources() const override;
};

class VoiceCommand final : public Command, public IResourceCommand {
public:
    StringParameter clip{this, "", Required};
    DecimalParameter volume{this, "volume", false, 1.0f};
    StringParameter author{this, "author"};

    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
    [[nodiscard]] std::vector<std::string> Lint() const override;
    [[nodiscard]] std::vector<ResourceReference> ReferencedResources() const override;
};

}  // namespace engine

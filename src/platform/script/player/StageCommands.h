#pragma once
// The stage: the background picture and the characters in front of it, kept by the script player
// (saved with the game) and drawn by the front end from its stage-changed notification.
//
//   @back Backgrounds/Forest        the background (a picture under images/); "@back" alone clears it
//   @char Kai                       shows Kai with the picture Characters/Kai
//   @char Kai pic:Characters/KaiSmile pos:0.3    another picture, placed at 30 % of the width
//   @char Kai hide:true             takes Kai off the stage

#include "platform/script/commands/Command.h"
#include "platform/script/player/ResourceCommand.h"

namespace engine {

class BackCommand final : public Command, public IResourceCommand {
public:
    StringParameter picture{this, ""};

    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
    [[nodiscard]] std::vector<ResourceReference> ReferencedResources() const override;
};

class CharCommand final : public Command, public IResourceCommand {
public:
    StringParameter id{this, "", Required};
    StringParameter picture{this, "pic"};
    DecimalParameter position{this, "pos"};
    BooleanParameter hide{this, "hide"};

    // The picture shown when the script names none.
    [[nodiscard]] static std::string DefaultPicture(const std::string& characterId) {
        return "Characters/" + characterId;
    }

    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
    [[nodiscard]] std::vector<std::string> Lint() const override;
    [[nodiscard]] std::vector<ResourceReference> ReferencedResources() const override;

private:
    [[nodiscard]] std::string Picture() const { return picture.HasValue() ? *picture : DefaultPicture(*id); }
};

}  // namespace engine

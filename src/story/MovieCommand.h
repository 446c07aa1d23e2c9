#pragma once
// What "customPlayMovie" and "galleryMovie" share: show the movie panel, open the subtitles the
// movie has, play it to its end (or until it is skipped or the script is stopped), hide the panels
// and put the subtitle backdrop back.
//
//   @customPlayMovie VocalConcert time:0.5
//
// The movies the line may play (the concert's language versions, or the name written) are held from
// preload to release, and exactly those are released, whatever name was played in between. A stopped script stops its movie, hides both
// panels and puts the backdrop back, so the story never resumes behind a dead movie.

#include <string>

#include "platform/script/commands/Command.h"
#include "platform/script/player/ResourceCommand.h"

namespace engine {
class MoviePlayer;
}

namespace veyra {

class MovieCommand : public engine::Command, public engine::IResourceCommand {
public:
    engine::StringParameter MovieName{this, "", engine::Required};
    engine::DecimalParameter Duration{this, "time"};

    [[nodiscard]] static engine::MoviePlayer* Player();

    [[nodiscard]] engine::Task<> PreloadResourcesAsync() override;
    void ReleaseResources() override;
    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;
    [[nodiscard]] std::vector<engine::ResourceReference> ReferencedResources() const override;
    // Where movies are looked for, in this order.
    [[nodiscard]] static const std::vector<std::string>& MovieExtensions();

    // The name that plays, after OpenSubtitle (the script's name until then).
    [[nodiscard]] const std::string& playedName() const { return playedName_; }

protected:
    // The movies this line may play, for the linter.
    [[nodiscard]] virtual std::vector<std::string> PlayableNames() const;
    // Switches the backdrop off, shows the subtitle panel and starts the movie's subtitles, and may
    // rewrite the name played.
    virtual void OpenSubtitle(float fadeDuration) = 0;
    void SetPlayedName(std::string name) { playedName_ = std::move(name); }
    // A movie replayed over a modal screen (the gallery) must be drawn in front of it: the movie and
    // subtitle panels then sit in the modal layer while they are shown.
    [[nodiscard]] virtual bool OverModalPanels() const { return false; }

private:
    std::string playedName_;
    std::vector<std::string> heldNames_;
};

}  // namespace veyra

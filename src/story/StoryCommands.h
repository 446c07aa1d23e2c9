#pragma once
// The story presentation joins the game: its script commands (screen effects, movies and
// subtitles, custom choices, the repeated-press choice), its components for scene files (panels,
// the choice button, hold-to-skip, the credits clipping), and the heroine's name erasure hooked
// into the engine each time it initialises. RegisterStory() registers the components once per
// process from RegisterGame(); RegisterGame() adds RegisterStoryCommands and JoinStoryListeners() once
// per world.

namespace engine {
class CommandRegistry;
class ComponentRegistry;
}  // namespace engine

namespace veyra {

void RegisterStoryCommands(engine::CommandRegistry& registry);
void RegisterStoryComponents(engine::ComponentRegistry& registry);
void RegisterStory();
void JoinStoryListeners();

}  // namespace veyra

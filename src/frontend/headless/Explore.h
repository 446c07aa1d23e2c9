#pragma once
// `veyra explore`: plays the story headless through every branch and says what a writer should act
// on. A route runs the real game from a fresh data folder: the title's New game, every line
// continued, and at each branch point the run forks, one process for each way on (a choice's
// unlocked options in turn; a mini-game played to each of its outcomes through the input-script
// driver's steps), so a branch costs only its own frames. Back at the title with a save the route
// continues it, as a player would; a route ends at an ending's title screen, when the game quits, or
// when nothing happens any more (a dead end).
//
// After the first pass, options that were locked are explored again from the global save of a
// route that passed an ending (the third ending needs another one first), until no new ending opens
// anything. The report: the routes and how each ended, the script lines no route reached, the dead
// ends (where the story stopped), the missing resources and, with --audit, the screen audit's
// findings by route. Exit status 1 when any of these is found, 0 when clean, 2 for unusable content.

#include <string>
#include <vector>

#include "frontend/common/CommandLine.h"

namespace veyra::frontend {

struct ExploredRoute {
    std::vector<std::string> decisions;  // "Wait with her", "lantern game: catch every lantern" …
    std::string end;                     // "G_END1", "dead end at Festival:88", "the game quit" …
    bool deadEnd = false;
    int phase = 1;                      // 2 and on: explored with the global save of an ending
    std::vector<std::string> findings;  // "Audit: …" lines
    std::vector<std::string> missing;   // log lines about resources that could not be found
};

struct ExploreReport {
    std::vector<ExploredRoute> routes;
    std::vector<std::string> unreached;  // "Prologue:31: Kai: You're not even cold."
    std::string error;                   // content that cannot be explored (status 2)
    [[nodiscard]] int ExitCode() const;
    // The table a writer reads.
    [[nodiscard]] std::string Describe() const;
};

[[nodiscard]] ExploreReport Explore(const Options& options);
// Explores, prints the report and returns the exit status.
[[nodiscard]] int RunExplore(const Options& options);

}  // namespace veyra::frontend

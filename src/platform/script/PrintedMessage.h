#pragma once
// One printed line, as printers, the backlog and the front ends see it.

#include <string>
#include <vector>

namespace engine {

struct PrintedMessage {
    std::string authorId;    // the character id as the script wrote it; empty for narration
    std::string authorName;  // its display name at the time it was printed
    std::string text;        // the text as shown (translation applied)
    std::vector<std::string> voiceClips;
    std::string scriptName;  // where it came from, for rollback and backlog
    int lineNumber = 0;
};

}  // namespace engine

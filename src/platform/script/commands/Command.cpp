/*
 * Formats where a command stands, such as "Intro:12 @goto", for messages.
 */
#include "platform/script/commands/Command.h"

namespace engine {

std::string Command::Location() const { return scriptName_ + ":" + std::to_string(lineNumber_) + " @" + alias_; }

}  // namespace engine

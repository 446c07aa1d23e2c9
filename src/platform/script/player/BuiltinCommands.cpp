/*
 * Binds each built-in command class to the name a script writes after the @ sign; a new built-in
 * needs its header above and a line in the list below.
 */
#include "platform/script/player/BuiltinCommands.h"

#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/player/AudioCommands.h"
#include "platform/script/player/ChoiceCommand.h"
#include "platform/script/player/FlowCommands.h"
#include "platform/script/player/InterfaceCommands.h"
#include "platform/script/player/StageCommands.h"

namespace engine {

void RegisterBuiltinCommands(CommandRegistry& registry) {
    registry.Register<PrintCommand>("print");
    // Goto, Gosub and SetCustomVariable are also written out by ChoiceCommand::OnSelectScript in
    // the script it generates for a pick. Renaming one of them here means changing it there too,
    // or picked choices would name a command that is not registered.
    registry.Register<GotoCommand>("Goto");
    registry.Register<GosubCommand>("Gosub");
    registry.Register<ReturnCommand>("Return");
    registry.Register<StopCommand>("Stop");
    registry.Register<WaitCommand>("Wait");
    registry.Register<SetCustomVariableCommand>("SetCustomVariable");
    registry.Register<BackCommand>("back");
    registry.Register<CharCommand>("char");
    registry.Register<BgmCommand>("bgm");
    registry.Register<StopBgmCommand>("stopBgm");
    registry.Register<SfxCommand>("sfx");
    registry.Register<VoiceCommand>("voice");
    registry.Register<ShowUICommand>("showUI");
    registry.Register<HideUICommand>("hideUI");
    registry.Register<UnlockCommand>("unlock");
    registry.Register<ChoiceCommand>("choice");
}

}  // namespace engine

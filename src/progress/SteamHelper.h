#pragma once
// Where the installed game lives, as the desktop store would report it. Asked by the diary export
// when an ending is recorded; the answer decides whether a file is written at all.
//
// A source can be installed in place of the store (tests do, to see the export reach the disk).

#include <functional>
#include <optional>
#include <string>

#include "platform/core/WorldContext.h"

namespace veyra {

class SteamHelper {
public:
    using InstallPathSource = std::function<std::optional<std::string>()>;

    SteamHelper() = delete;

    // The install folder; empty or none when there is no folder to write to. Without an installed
    // source: the application's install folder when the store client is up, otherwise "Steam is not
    // initialized." is logged and the answer is empty.
    [[nodiscard]] static std::optional<std::string> GetGameInstallPath();

    // Whether the desktop store could be asked at all: on a phone there is no such store, so the
    // export has nothing to ask and nothing about the store is an error there. True with a source.
    [[nodiscard]] static bool StoreOnThisPlatform();

    // An empty function puts the store back.
    static void SetInstallPathSource(InstallPathSource source);

private:
    // The running world's: a new world asks the store.
    static InstallPathSource& source() { return engine::WorldStatic<SteamHelper, InstallPathSource>(); }
};

}  // namespace veyra

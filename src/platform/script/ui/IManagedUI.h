#pragma once
// What every managed UI panel offers, whatever its class: the shape a script command sees when it
// finds a panel through the UI service by a marker interface instead of by its class.
//
// A game's marker interface derives from it *virtually* and adds nothing (or a little):
//     class IQTEUI : public virtual engine::IManagedUI {};
//     class QTEUI : public engine::ManagedPanel, public IQTEUI { ... };
// so the panel base's implementation is the one every path reaches, and
// uiManager.GetUI<IQTEUI>()->Show() works without knowing the panel's class.

#include <optional>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace engine {

class IManagedUI {
public:
    virtual ~IManagedUI() = default;

    // True from the moment a show starts until a hide starts (not only once the fade has ended).
    [[nodiscard]] virtual bool Visible() const = 0;
    // Starts the change of visibility with the default fade and returns at once.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Completes when the fade ends (or is superseded by a newer change); a nullopt duration is the
    // panel's own fade time.
    [[nodiscard]] virtual Task<> ChangeVisibilityAsync(bool visible, std::optional<float> duration = std::nullopt,
                                                       CancellationToken token = {}) = 0;

protected:
    IManagedUI() = default;
    IManagedUI(const IManagedUI&) = default;
    IManagedUI& operator=(const IManagedUI&) = default;
};

}  // namespace engine

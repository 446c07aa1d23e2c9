/*
 * Passes the component's own object to the world during Awake.
 */
#include "app/DontDestroyOnLoad.h"

#include "platform/core/World.h"

namespace veyra {

void DontDestroyOnLoad::Awake() { world().DontDestroyOnLoad(gameObject()); }

}  // namespace veyra

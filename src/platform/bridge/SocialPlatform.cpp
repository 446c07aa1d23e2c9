#include "platform/bridge/SocialPlatform.h"

#include "platform/core/WorldContext.h"

namespace engine {

namespace {

// The running world's: the platform a world's boot installs ends with the world.
std::shared_ptr<SocialPlatform>& Installed() { return WorldStatic<SocialPlatform, std::shared_ptr<SocialPlatform>>(); }

}  // namespace

std::shared_ptr<SocialPlatform> SocialPlatform::Current() { return Installed(); }
void SocialPlatform::Install(std::shared_ptr<SocialPlatform> platform) { Installed() = std::move(platform); }

}  // namespace engine

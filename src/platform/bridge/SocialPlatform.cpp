/*
 * Keeps the process's one installed platform in a function-local static, empty at first, so
 * Current returns nullptr until Install has run.
 */
#include "platform/bridge/SocialPlatform.h"

namespace engine {

namespace {

std::shared_ptr<SocialPlatform>& Installed() {
    static std::shared_ptr<SocialPlatform> platform;
    return platform;
}

}  // namespace

std::shared_ptr<SocialPlatform> SocialPlatform::Current() { return Installed(); }
void SocialPlatform::Install(std::shared_ptr<SocialPlatform> platform) { Installed() = std::move(platform); }

}  // namespace engine

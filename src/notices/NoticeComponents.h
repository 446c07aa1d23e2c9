#pragma once

namespace engine {
class ComponentRegistry;
}

namespace veyra {

// NoticePanel (fields of the managed panel, and `text`) and NoticeService for scene files.
void RegisterNoticeComponents(engine::ComponentRegistry& registry);

}  // namespace veyra

/*
 * Lists the usable widgets of the modal panel in front as numbered text and works them from typed
 * command lines. Feed splits typed bytes into ':' lines and the rest, and RunPanelCommand takes
 * one finished line, finds the panel, collects its items and acts on the numbered one. The items
 * are collected afresh for each command, so a number counts on the panel as it stands when the
 * command runs, not as it was last printed.
 */
#include "frontend/headless/PanelControls.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "saves/BackKey.h"

namespace veyra::frontend {

namespace {

// Two decimals: 0.8 reads "0.80", and a bound of 1 reads "1.00".
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

// Climbs from the object towards the panel, putting each parent's name in front: Window in
// ScreenMode in the panel gives "ScreenMode/Window". The panel itself gives an empty path.
std::string RelativePath(const engine::GameObject& panel, const engine::GameObject& object) {
    std::string path;
    for (const engine::GameObject* o = &object; o && o != &panel; o = o->parent())
        path = path.empty() ? o->name() : o->name() + "/" + path;
    return path;
}

// The label a player reads on a widget: the first text on it or below it.
std::string LabelOf(const engine::GameObject& object) {
    // Only the first text found counts: when it is empty there is no label, even if a later text
    // has words.
    if (const auto* text = object.GetComponentInChildren<engine::Text>(); text && !text->text.empty())
        return text->text;
    return {};
}

}  // namespace

engine::GameObject* FrontPanel(const engine::World& world) {
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (!ui || !ui->ModalRoot()) return nullptr;
    (void)world;
    // The const is taken off because callers go on to press the panel's widgets.
    return const_cast<engine::GameObject*>(BackKey::Frontmost(ui->ModalRoot()));
}

std::vector<PanelItem> PanelItems(const engine::GameObject& panel) {
    std::vector<PanelItem> items;
    // A std::function, since the walk calls itself by name. An object comes before its children,
    // which fixes the numbering, and an inactive object ends the walk for its whole subtree.
    const std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (engine::Selectable* widget : object.GetComponents<engine::Selectable>()) {
            if (!widget->isActiveAndEnabled() || !widget->IsInteractable()) continue;
            PanelItem item;
            item.widget = widget;
            item.name = RelativePath(panel, object);
            item.label = LabelOf(object);
            // A selectable of another kind is passed over, and the next one on the same object is
            // tried.
            if (dynamic_cast<engine::Slider*>(widget))
                item.kind = PanelItemKind::Slider;
            else if (dynamic_cast<engine::Toggle*>(widget))
                item.kind = PanelItemKind::Toggle;
            else if (dynamic_cast<engine::Button*>(widget))
                item.kind = PanelItemKind::Button;
            else
                continue;
            items.push_back(std::move(item));
            break;  // one widget per object
        }
        for (const engine::GameObject* child : object.children()) walk(*child);
    };
    for (const engine::GameObject* child : panel.children()) walk(*child);
    return items;
}

std::string DescribePanel(const engine::GameObject& panel, const std::vector<PanelItem>& items) {
    std::string out = "[" + panel.name() + "]\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PanelItem& item = items[i];
        out += "  " + std::to_string(i + 1) + ") ";
        switch (item.kind) {
            case PanelItemKind::Button: out += item.name; break;
            case PanelItemKind::Toggle:
                // The casts in this switch need no check because PanelItems set the kind from a
                // dynamic_cast of the same widget.
                out += std::string(static_cast<engine::Toggle*>(item.widget)->isOn() ? "[x] " : "[ ] ") + item.name;
                break;
            case PanelItemKind::Slider: {
                const auto* slider = static_cast<engine::Slider*>(item.widget);
                out += item.name + " = " + Number(slider->value()) + " (" + Number(slider->minValue()) + " to " +
                       Number(slider->maxValue()) + ")";
                break;
            }
        }
        // The label is added only when it says more than the path; a slider's line has its value
        // and range instead.
        if (!item.label.empty() && item.label != item.name && item.kind != PanelItemKind::Slider)
            out += "  \"" + item.label + "\"";
        out += "\n";
    }
    if (items.empty()) out += "  (nothing to use)\n";
    out += "  :N presses or taps item N, :N VALUE sets a slider, : shows this again\n";
    return out;
}

std::string RunPanelCommand(engine::World& world, std::string_view line) {
    engine::GameObject* panel = FrontPanel(world);
    if (!panel) return "(no panel is in front)\n";
    const auto items = PanelItems(*panel);
    // A copy, because strtol needs a terminated string and a string_view need not be one.
    std::string text(line);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    text.erase(0, at);
    if (text.empty()) return DescribePanel(*panel, items);

    char* end = nullptr;
    // Stops at the first character that is no digit and leaves end there: "2 0.5" gives 2 with "
    // 0.5" left over. When end has not moved there was no number. Testing for less than 1 also
    // keeps out 0, whose index would wrap round.
    const long number = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || number < 1 || static_cast<std::size_t>(number) > items.size())
        return "(no item '" + text + "'; there are " + std::to_string(items.size()) + ")\n";
    const PanelItem& item = items[static_cast<std::size_t>(number - 1)];
    std::string rest(end);
    // When only blanks are left the search gives npos, and erasing that many characters empties
    // the string.
    rest.erase(0, rest.find_first_not_of(" \t"));
    switch (item.kind) {
        case PanelItemKind::Button:
            static_cast<engine::Button*>(item.widget)->Click();
            return "(pressed " + item.name + ")\n";
        case PanelItemKind::Toggle: {
            auto* toggle = static_cast<engine::Toggle*>(item.widget);
            toggle->Click();
            // Read after the click, so the reply tells the state the toggle ended in, even if the
            // tap did not change it.
            return "(" + item.name + (toggle->isOn() ? " on" : " off") + ")\n";
        }
        case PanelItemKind::Slider: {
            auto* slider = static_cast<engine::Slider*>(item.widget);
            char* valueEnd = nullptr;
            const float value = std::strtof(rest.c_str(), &valueEnd);
            // The number must use up the whole rest: "0.5x" is refused because parsing stops at
            // the x. Spaces after the value were trimmed above.
            if (rest.empty() || valueEnd == rest.c_str() || *valueEnd != '\0')
                return "(type a value for " + item.name + ", for example :" + std::to_string(number) + " 0.5)\n";
            // Puts the bounds in order; with minValue the larger of the two, the test below would
            // otherwise refuse every value.
            const float low = std::min(slider->minValue(), slider->maxValue());
            const float high = std::max(slider->minValue(), slider->maxValue());
            // Written as a negated range test so that "nan", which strtof accepts, is refused too.
            // A value outside the range is refused, not clamped.
            if (!(value >= low && value <= high))
                return "(" + item.name + " goes from " + Number(low) + " to " + Number(high) + ")\n";
            // As a player's touch: the slider's own touch handlers hear it (the previews play).
            engine::PointerEventData press;
            // The slider is itself a pointer-down handler and is left out: the event is only
            // default-filled, and SetValue below gives the value.
            for (auto* handler : engine::LiveHandlersOn<engine::IPointerDownHandler>(slider->gameObject()))
                if (handler != static_cast<engine::IPointerDownHandler*>(slider)) handler->OnPointerDown(press);
            slider->SetValue(value);
            // Read back from the slider, so the reply shows what it now holds, not what was typed.
            return "(" + item.name + " = " + Number(slider->value()) + ")\n";
        }
    }
    return {};
}

// The state lasts between calls, so ":2" in one read and " 0.5" with Enter in the next make the
// single line "2 0.5". A ':' inside a line is ordinary text.
std::string PanelCommandLine::Feed(std::string_view bytes, std::vector<std::string>& lines) {
    std::string passed;
    for (const char c : bytes) {
        if (!collecting_) {
            if (c == ':') {
                collecting_ = true;
                line_.clear();
            } else {
                passed += c;
            }
            continue;
        }
        // An empty line is handed over as well; that is how a lone ':' asks for the menu.
        if (c == '\r' || c == '\n') {
            lines.push_back(line_);
            collecting_ = false;
            line_.clear();
        } else if (c == 0x7f || c == '\b') {
            // Deleting past the start keeps collecting; only Enter or Escape ends the line.
            if (!line_.empty()) line_.pop_back();
        } else if (c == 0x1b) {
            collecting_ = false;  // Escape drops the line
            line_.clear();
        } else {
            line_ += c;
        }
    }
    return passed;
}

}  // namespace veyra::frontend

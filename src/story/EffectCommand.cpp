/*
 * Builds the story's effect commands from one table. A row gives the script name, the parameters,
 * a function that starts the effect on CustomEffectUI and one that computes how long the script is
 * held. RegisterEffectCommands hands the registry a factory per row, the constructor makes that
 * row's parameters, and ExecuteAsync calls the row's two functions, which read the values back by
 * name. Names and types therefore have to agree between a row's list and its functions.
 */
#include "story/EffectCommand.h"

#include <array>
#include <stdexcept>
#include <string>

#include "platform/script/commands/CommandRegistry.h"
#include "story/CustomEffectUI.h"
#include "story/EffectWait.h"
#include "story/StoryPanels.h"

namespace veyra {

// Plain function pointers hold the behaviour, so the lambdas in the table can capture nothing and
// get the panel and the command as arguments.
struct EffectCommand::Spec {
    struct Param {
        const char* name;
        engine::ParameterType type;  // Integer or Decimal
    };
    const char* alias;
    std::vector<Param> parameters;  // in the order the linter and the help list them
    void (*start)(CustomEffectUI& panel, const EffectCommand& command);
    float (*holdSeconds)(const EffectCommand& command);
};

namespace {

using Type = engine::ParameterType;
using C = const EffectCommand&;

// The size has to match the rows: one row too many fails to compile, while one too few leaves an
// empty Spec with null pointers that would still be registered.
const std::array<EffectCommand::Spec, 6>& Effects() {
    static const std::array<EffectCommand::Spec, 6> effects{{
        {"flashInOut",
         {{"inTime", Type::Decimal}, {"outTime", Type::Decimal}},
         [](CustomEffectUI& ui, C c) { ui.FlashInOut(c.Decimal("inTime"), c.Decimal("outTime")); },
         [](C c) { return c.Decimal("inTime") + c.Decimal("outTime"); }},
        {"flashOnce",
         {{"startValue", Type::Decimal}, {"endValue", Type::Decimal}, {"duration", Type::Decimal}},
         [](CustomEffectUI& ui, C c) {
             ui.FlashInOnce(c.Decimal("startValue"), c.Decimal("endValue"), c.Decimal("duration"));
         },
         [](C c) { return c.Decimal("duration"); }},
        {"rgbShiftIn",
         {{"value", Type::Integer}, {"inTime", Type::Decimal}},
         [](CustomEffectUI& ui, C c) { ui.RGBShiftIn(c.Integer("value"), c.Decimal("inTime")); },
         [](C c) { return c.Decimal("inTime"); }},
        {"rgbShiftInOut",
         {{"value", Type::Integer}, {"inTime", Type::Decimal}, {"outTime", Type::Decimal}},
         [](CustomEffectUI& ui, C c) {
             ui.RGBShiftInOut(c.Integer("value"), c.Decimal("inTime"), c.Decimal("outTime"));
         },
         [](C c) { return c.Decimal("outTime") + c.Decimal("inTime"); }},
        {"rgbShiftOut",
         {{"outTime", Type::Decimal}},
         [](CustomEffectUI& ui, C c) { ui.RGBShiftOut(c.Decimal("outTime")); },
         [](C c) { return c.Decimal("outTime"); }},
        {"customExposure",
         {{"startValue", Type::Decimal}, {"endValue", Type::Decimal}, {"duration", Type::Decimal}},
         [](CustomEffectUI& ui, C c) {
             ui.CameraExposure(c.Decimal("startValue"), c.Decimal("endValue"), c.Decimal("duration"));
         },
         [](C c) { return c.Decimal("duration"); }},
    }};
    return effects;
}

}  // namespace

EffectCommand::EffectCommand(const Spec& spec) : spec_(spec) {
    // Each parameter registers itself with the command as it is made, after the base's own.
    for (const Spec::Param& p : spec.parameters) {
        if (p.type == Type::Integer)
            own_.push_back(std::make_unique<engine::IntegerParameter>(this, p.name));
        else
            own_.push_back(std::make_unique<engine::DecimalParameter>(this, p.name));
    }
}

// Throws on an unknown name, a slip in the table that shows only when the command runs.
const engine::CommandParameter& EffectCommand::Parameter(std::string_view name) const {
    for (const auto& p : own_)
        if (p->name() == name) return *p;
    throw std::logic_error("effect command '" + std::string(spec_.alias) + "' has no parameter '" + std::string(name) +
                           "'");
}

// The reference cast throws std::bad_cast if the row declares the parameter as an Integer.
float EffectCommand::Decimal(std::string_view name) const {
    return *dynamic_cast<const engine::DecimalParameter&>(Parameter(name));
}

int EffectCommand::Integer(std::string_view name) const {
    return *dynamic_cast<const engine::IntegerParameter&>(Parameter(name));
}

engine::Task<> EffectCommand::ExecuteAsync(engine::CancellationToken) {
    spec_.start(RequirePanel<CustomEffectUI>(), *this);
    // For flashInOut with 0.5 and 0.3 the hold is 0.8 s, worked out from the parameters and not
    // from the animation's progress.
    waitMilliseconds = EffectWaitMilliseconds(static_cast<double>(spec_.holdSeconds(*this)));
    co_await EffectWaitAsync(waitMilliseconds);
}

// The factories keep a reference to their row, which stays valid because the table is a static
// local.
void RegisterEffectCommands(engine::CommandRegistry& registry) {
    // No effect has resources to preload.
    for (const EffectCommand::Spec& spec : Effects())
        registry.Add(
            spec.alias, [&spec] { return std::make_unique<EffectCommand>(spec); }, false);
}

}  // namespace veyra

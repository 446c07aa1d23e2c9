/*
 * Keeps the list of backlog entries in step with the views drawn for them, and turns the entries
 * to JSON and back. New lines and choices go through Append, which stores the entry, builds its
 * view and then trims the oldest; LoadMessages clears first and follows the same steps, trimming
 * once at the end. The two lists, messages_ and views_, are matched by index, so every path that
 * adds to or erases from one does the same to the other. A view that could not be built leaves an
 * empty slot and its entry stays.
 */
#include "platform/script/backlog/BacklogPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/backlog/BacklogMessageUI.h"
#include "platform/script/ui/UIManager.h"

namespace engine {

namespace {

using Json = StateMap::Json;

Json SpotToJson(const PlaybackSpot& spot) {
    Json out = Json::object();
    out["scriptName"] = spot.scriptName;
    out["lineIndex"] = spot.lineIndex;
    out["inlineIndex"] = spot.inlineIndex;
    return out;
}

// The entry, or the reason it is not one as SaveMessages writes it.
Expected<BacklogMessage> ReadEntry(const Json& json) {
    // A missing key keeps the default from BacklogMessage, while a key of the wrong type rejects
    // the whole entry, so a half-read entry never reaches the list.
    if (!json.is_object()) return Fail("not an object");
    BacklogMessage out;
    const auto text = [&](const char* key, std::string& into) -> Expected<void> {
        const auto it = json.find(key);
        if (it == json.end()) return Ok();
        if (!it->is_string()) return Fail(std::string(key) + " is not a string");
        into = it->get<std::string>();
        return Ok();
    };
    if (const auto it = json.find("Choice"); it != json.end()) {
        if (!it->is_boolean()) return Fail("Choice is not true or false");
        out.Choice = it->get<bool>();
    }
    if (auto read = text("authorId", out.authorId); !read) return read.error();
    if (auto read = text("author", out.author); !read) return read.error();
    if (auto read = text("text", out.text); !read) return read.error();
    if (const auto it = json.find("voiceClips"); it != json.end()) {
        if (!it->is_array()) return Fail("voiceClips is not an array");
        for (const Json& clip : *it) {
            if (!clip.is_string()) return Fail("voiceClips holds something other than a string");
            out.voiceClips.push_back(clip.get<std::string>());
        }
    }
    if (const auto it = json.find("rollbackSpot"); it != json.end()) {
        const Json& spot = *it;
        // A value that is not an object gives end() three times, so the lookups are harmless and
        // the check below is what rejects it.
        const auto name = spot.is_object() ? spot.find("scriptName") : spot.end();
        const auto line = spot.is_object() ? spot.find("lineIndex") : spot.end();
        const auto part = spot.is_object() ? spot.find("inlineIndex") : spot.end();
        // The upper bound keeps the later get<int> in range: 1'000'000'000 fits a 32-bit int,
        // while 3'000'000'000 would not. A number stored as 12.0 is not an integer to the JSON
        // library and is refused too.
        const auto wholeNumber = [](const Json& v) {
            return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 1'000'000'000;
        };
        if (!spot.is_object() || (name != spot.end() && !name->is_string()) ||
            (line != spot.end() && !wholeNumber(*line)) || (part != spot.end() && !wholeNumber(*part)))
            return Fail("rollbackSpot is not a script position");
        if (name != spot.end()) out.rollbackSpot.scriptName = name->get<std::string>();
        if (line != spot.end()) out.rollbackSpot.lineIndex = line->get<int>();
        if (part != spot.end()) out.rollbackSpot.inlineIndex = part->get<int>();
    }
    return out;
}

}  // namespace

void BacklogPanel::AddMessage(const PrintedMessage& message) {
    BacklogMessage entry;
    entry.authorId = message.authorId;
    entry.author = message.authorName;
    entry.text = message.text;
    entry.voiceClips = message.voiceClips;
    entry.rollbackSpot = PlaybackSpot{message.scriptName, message.lineNumber, 0};
    Append(std::move(entry));
}

std::string BacklogPanel::ChoiceText(const std::vector<std::pair<std::string, bool>>& summariesAndSelected) {
    std::string text;
    for (const auto& [summary, selected] : summariesAndSelected) {
        if (!text.empty()) text += '\n';
        // With "Stay" picked and "Leave" not, the text is "Stay", a line break, then "Leave"
        // inside the colour tag.
        text += selected ? summary : "<color=#FFFFFF80>" + summary + "</color>";
    }
    return text;
}

void BacklogPanel::AddChoice(std::vector<std::pair<std::string, bool>> summariesAndSelected) {
    if (summariesAndSelected.empty()) return;
    BacklogMessage entry;
    entry.Choice = true;
    entry.text = ChoiceText(summariesAndSelected);
    Append(std::move(entry));
}

// A slot's reference is null when its view was never built or is already gone, hence the check
// before each Destroy.
void BacklogPanel::Clear() {
    messages_.clear();
    for (const Ref<GameObject>& view : views_)
        if (GameObject* object = view.get()) world().Destroy(*object);
    views_.clear();
}

// The entry is stored before its view is built so that the view is initialised from the stored
// copy. Trimming comes last, when both lists have the same length again.
void BacklogPanel::Append(BacklogMessage message) {
    messages_.push_back(std::move(message));
    BuildView(messages_.back());
    Trim();
}

void BacklogPanel::Trim() {
    if (maxMessages <= 0 || messages_.size() <= static_cast<std::size_t>(maxMessages)) return;
    // With maxMessages 300 and 301 entries the excess is 1, so the first view and the first entry
    // go. The early return above also keeps a negative limit from being cast to a huge unsigned
    // one.
    const auto excess = static_cast<std::ptrdiff_t>(messages_.size() - static_cast<std::size_t>(maxMessages));
    for (auto it = views_.begin(); it != views_.begin() + excess; ++it)
        if (GameObject* object = it->get()) world().Destroy(*object);
    views_.erase(views_.begin(), views_.begin() + excess);
    messages_.erase(messages_.begin(), messages_.begin() + excess);
}

void BacklogPanel::BuildView(const BacklogMessage& message) {
    // The slot is added before anything can fail, so each early return below still leaves views_
    // as long as messages_, which Trim relies on when it steps through views_ by the excess.
    views_.emplace_back();
    GameObject* container = messagesContainer.get();
    if (!container || messageTemplate.empty()) return;
    UIManager* ui = uiManager() ? uiManager() : ScriptEngine::GetService<UIManager>();
    if (!ui) {
        Log::Warning("Backlog: no UI service to build the entry view '" + messageTemplate + "'");
        return;
    }
    GameObject* object = ui->InstantiatePrefab(messageTemplate, {}, container);
    if (!object) return;  // the UI service has logged why
    BacklogMessageUI* view = object->GetComponentInChildren<BacklogMessageUI>(true);
    if (!view) {
        Log::Error("Backlog: the entry template '" + messageTemplate + "' has no BacklogMessageUI");
        // Without this the unusable object would stay under the container with no slot pointing to
        // it, out of reach of Clear and Trim.
        world().Destroy(*object);
        return;
    }
    views_.back() = object;
    InitializeMessageView(*view, message);
}

void BacklogPanel::InitializeMessageView(BacklogMessageUI& view, const BacklogMessage& message) {
    view.Initialize(message);
}

// The keys and value types here must match what ReadEntry accepts, or saved entries are skipped on
// load.
Json BacklogPanel::SaveMessages() const {
    Json list = Json::array();
    for (const BacklogMessage& m : messages_) {
        Json entry = Json::object();
        entry["Choice"] = m.Choice;
        entry["authorId"] = m.authorId;
        entry["author"] = m.author;
        entry["text"] = m.text;
        entry["voiceClips"] = m.voiceClips;
        entry["rollbackSpot"] = SpotToJson(m.rollbackSpot);
        list.push_back(std::move(entry));
    }
    return list;
}

void BacklogPanel::LoadMessages(const Json& record) {
    // Clearing comes before the record is looked at, so a null or malformed record leaves an empty
    // panel, not the previous entries.
    Clear();
    if (record.is_null()) return;
    if (!record.is_array()) {
        Log::Warning("Backlog: the saved entries are not a list; the backlog starts empty");
        return;
    }
    std::size_t skipped = 0;
    std::string firstProblem;
    for (const Json& json : record) {
        auto entry = ReadEntry(json);
        if (!entry) {
            // Only the first reason is kept; the warning after the loop gives it with the total,
            // so a damaged record logs one line for its unreadable entries.
            if (skipped++ == 0) firstProblem = entry.message();
            continue;
        }
        messages_.push_back(std::move(entry).value());
        BuildView(messages_.back());
    }
    // A record of 300 entries under a limit of 100 builds all 300 views here, then drops the
    // oldest 200.
    Trim();
    if (skipped > 0)
        Log::Warning("Backlog: left out " + std::to_string(skipped) +
                     " saved entries that could not be read (the first: " + firstProblem + ")");
}

}  // namespace engine

/*
 * Builds the font's character file in two steps that the caller joins: one gathers the set of
 * characters the content uses, the other turns that set into text and writes it. Gathering stops
 * at the first file that cannot be read or parsed and returns an error in place of a partial set.
 * The fixed ranges go into the text whatever the content holds; gathered characters add only what
 * lies outside them.
 */
#include "text/tools/AutoChar.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/core/FileIO.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace veyra {

namespace {

namespace fs = std::filesystem;

// Both ends are inclusive. Each pair becomes one line of the file, in the order given here, so
// reordering the table reorders the output.
constexpr std::array<std::pair<char32_t, char32_t>, 5> kRanges{{
    {0x0020, 0x007F},
    {0x4E00, 0x9FFF},
    {0x3400, 0x4DBF},
    {0x20000, 0x2A6DF},
    {0x3000, 0x303F},
}};

// Writes one code point as UTF-8 in one to four bytes; U+4E00 becomes E4 B8 80. It does not check
// its argument, so callers must ask Encodable first.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Surrogates, U+D800 to U+DFFF, have no UTF-8 form, and Unicode ends at U+10FFFF.
bool Encodable(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

engine::Expected<void> AddCharacters(std::string_view text, const std::string& where, std::set<char32_t>& out) {
    std::size_t i = 0;
    // Skips a byte order mark. The byte number in an error still counts from the start of the
    // file, mark included.
    if (text.starts_with("\xEF\xBB\xBF")) i = 3;
    while (i < text.size()) {
        if (engine::Utf8::SequenceLength(text, i) == 0)
            return engine::Fail(where + ": not UTF-8 text (byte " + std::to_string(i) + ")");
        // Decoding also moves i past the character, which is what advances the loop.
        const char32_t c = engine::Utf8::DecodeOne(text, i);
        // Drops what needs no glyph: control characters below U+0020, U+007F, U+0080 to U+009F,
        // and a U+FEFF inside the text. From "A" and a line break only U+0041 is kept.
        if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0xFEFF) out.insert(c);
    }
    return engine::Ok();
}

// Object keys are collected as well as values; numbers, booleans and null add nothing.
void AddJsonStrings(const nlohmann::json& value, std::set<char32_t>& out, const std::string& where) {
    if (value.is_string()) {
        (void)AddCharacters(value.get_ref<const std::string&>(), where, out);
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            (void)AddCharacters(key, where, out);
            AddJsonStrings(member, out, where);
        }
    } else if (value.is_array()) {
        for (const auto& member : value) AddJsonStrings(member, out, where);
    }
}

}  // namespace

bool AutoChar::InFixedRanges(char32_t c) {
    return std::any_of(kRanges.begin(), kRanges.end(), [c](const auto& r) { return c >= r.first && c <= r.second; });
}

std::string AutoChar::BuildText(const std::set<char32_t>& contentCharacters) {
    std::string text;
    for (const auto& [first, last] : kRanges) {
        for (char32_t c = first; c <= last; ++c)
            if (Encodable(c)) Append(text, c);
        text += '\n';
    }
    // The set is ordered and free of duplicates, so this line is too. U+3042 lands here, while
    // U+3001 is dropped because the last fixed range has it. With nothing left over, no sixth line
    // is written.
    std::string extra;
    for (const char32_t c : contentCharacters)
        if (Encodable(c) && !InFixedRanges(c)) Append(extra, c);
    if (!extra.empty()) text += extra + '\n';
    return text;
}

engine::Expected<std::set<char32_t>> AutoChar::CollectContentCharacters(const fs::path& content) {
    std::error_code ec;
    if (!fs::is_directory(content, ec)) return engine::Fail("content folder '" + content.string() + "' does not exist");
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(content, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The comparison is case-sensitive, so a file ending in ".TXT" is not read.
        const std::string extension = it->path().extension().string();
        if (extension == ".txt" || extension == ".json") files.push_back(it->path());
    }
    // An error ends the walk early, and without this check the files found so far would pass for
    // the whole content.
    if (ec) return engine::Fail(content.string() + ": " + ec.message());
    // The set does not depend on the order, but the first failing file is the one reported, and
    // sorting makes that the same one each time.
    std::sort(files.begin(), files.end());

    std::set<char32_t> characters;
    for (const fs::path& file : files) {
        const std::string where = fs::relative(file, content, ec).generic_string();
        const auto text = engine::FileIO::Read(file);
        if (!text) return engine::Fail(where + ": cannot be read");
        if (file.extension() == ".json") {
            // The same limits and reasons as the game's own reading: the walk below recurses.
            const auto json = engine::JsonReader::ParseChecked(*text);
            if (!json) return engine::Fail(where + ": not valid JSON: " + json.message());
            AddJsonStrings(*json, characters, where);
        } else if (auto added = AddCharacters(*text, where, characters); !added) {
            return added.error();
        }
    }
    return characters;
}

engine::Expected<void> AutoChar::GenarateChars(const std::set<char32_t>& contentCharacters) const {
    if (relativePath.empty()) return engine::Fail("no output file given");
    const fs::path path(relativePath);
    std::error_code ec;
    // A bare file name has no parent and needs no folder. A folder that already exists leaves ec
    // clear.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) return engine::Fail(path.parent_path().string() + ": cannot create the folder: " + ec.message());
    if (auto written = engine::FileIO::WriteAtomic(path, BuildText(contentCharacters)); !written)
        return written.error();
    // Reached only after a successful write, so the message can be taken as proof that the file is
    // there.
    engine::Log::Info("字符集文件已生成，路径：" + relativePath);
    return engine::Ok();
}

}  // namespace veyra

/*
 * Turns state maps into compact JSON text and back, and converts bytes to and from zlib streams
 * and base64. On the way out AppendMap hands each record to AppendValue, which calls itself for
 * nested containers and leaves strings and keys to AppendString, all adding to one caller-owned
 * string. On the way in Parse gives a tree and TakeMap moves its members into a map. The functions
 * share no mutable state; failures come back as Expected, except in Compress, which returns an
 * empty string.
 */
#include "platform/script/state/SaveCodec.h"

#include <array>
#include <limits>
#include <zlib.h>

#include "platform/core/Utf8.h"
#include "platform/script/state/SaveJsonReader.h"

namespace engine::SaveCodec {

namespace {

// A save that inflates beyond this is not one of ours; refusing it keeps a hostile file from
// exhausting memory.
constexpr std::size_t maxInflatedSize = std::size_t{1} << 30;

// A character's position is its 6-bit value, which lets the encoder index this string and the
// decoder search it.
constexpr std::string_view base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Prefers zlib's own text and falls back on the code. A stream that asks for a preset dictionary
// stops with Z_NEED_DICT, which is 2, and so reads "zlib error 2".
std::string ZlibMessage(const z_stream& stream, int code) {
    if (stream.msg) return stream.msg;
    switch (code) {
        case Z_BUF_ERROR: return "the data ends too early";
        case Z_MEM_ERROR: return "out of memory";
        case Z_DATA_ERROR: return "the data is not a zlib stream";
        default: return "zlib error " + std::to_string(code);
    }
}

}  // namespace

// Written by hand rather than through the JSON library's serializer: save texts are mostly long
// strings, and copying unescaped runs whole is several times faster than escaping byte by byte.
void AppendString(std::string& out, std::string_view text) {
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    // The bytes from `run` up to `p` are accepted but not yet copied. For a"b the quote flushes a,
    // its escape is written and `run` restarts at b, which the last flush copies.
    const auto* run = p;
    auto flush = [&] { out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)); };
    while (p < end) {
        const unsigned char c = *p;
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++p;
            continue;
        }
        if (c >= 0x80) {
            const std::string_view rest(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
            if (const std::size_t length = Utf8::SequenceLength(rest, 0)) {
                p += length;
                continue;
            }
            flush();
            out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not UTF-8
            // Steps over one byte only, so a valid character right after the bad byte is still
            // kept.
            run = ++p;
            continue;
        }
        flush();
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                static constexpr char hex[] = "0123456789abcdef";
                const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out.append(escaped, sizeof escaped);
            }
        }
        run = ++p;
    }
    flush();
    out += '"';
}

void AppendValue(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.items()) {
                if (!first) out += ',';
                first = false;
                AppendString(out, key);
                out += ':';
                AppendValue(out, member);
            }
            out += '}';
            return;
        }
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& element : value) {
                if (!first) out += ',';
                first = false;
                AppendValue(out, element);
            }
            out += ']';
            return;
        }
        case Json::value_t::string: AppendString(out, value.get_ref<const std::string&>()); return;
        case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return;
        case Json::value_t::null:
        case Json::value_t::discarded: out += "null"; return;
        default: out += value.dump(); return;  // numbers: the library's shortest round-trip form
    }
}

void AppendMap(std::string& out, const StateMap& map) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : map.entries()) {
        if (!first) out += ',';
        first = false;
        AppendString(out, key);
        out += ':';
        AppendValue(out, value);
    }
    out += '}';
}

Expected<Json> Parse(std::string_view text) {
    std::string why;
    auto json = ReadSaveJson(text, &why);
    if (!json) return Fail(std::move(why));
    return std::move(*json);
}

Expected<StateMap> TakeMap(Json&& object) {
    // Has to come before get_ref, which throws when the value is not an object.
    if (!object.is_object()) return Fail(std::string("expected an object, found ") + object.type_name());
    return StateMap::TakeMembers(std::move(object.get_ref<Json::object_t&>()));
}

// Even an empty text gives a stream with header and checksum, so an empty result can only mean
// failure.
std::string Compress(std::string_view text) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) return {};
    std::string out;
    // Room for the worst case is set aside at once, so the loop never has to grow the buffer; the
    // unused tail is cut off afterwards.
    out.resize(deflateBound(&stream, static_cast<uLong>(text.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    // avail_* are 32-bit; feed big texts in pieces.
    constexpr std::size_t piece = std::numeric_limits<uInt>::max();
    std::size_t inLeft = text.size();
    std::size_t outLeft = out.size();
    int code = Z_OK;
    while (code == Z_OK) {
        const std::size_t inNow = std::min(inLeft, piece);
        const std::size_t outNow = std::min(outLeft, piece);
        stream.avail_in = static_cast<uInt>(inNow);
        stream.avail_out = static_cast<uInt>(outNow);
        // Z_FINISH may only go with the last piece. A 5 GiB text is first offered as 4 GiB less
        // one byte with Z_NO_FLUSH, then the remainder with Z_FINISH. zlib advances next_in and
        // next_out itself, so only the counts are set again.
        code = deflate(&stream, inLeft == inNow ? Z_FINISH : Z_NO_FLUSH);
        inLeft -= inNow - stream.avail_in;
        outLeft -= outNow - stream.avail_out;
    }
    out.resize(out.size() - outLeft);
    deflateEnd(&stream);
    return code == Z_STREAM_END ? out : std::string{};
}

Expected<std::string> Decompress(std::string_view bytes) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return Fail("zlib could not start");
    std::string out;
    std::array<char, 64 * 1024> buffer{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    std::size_t inLeft = bytes.size();
    int code = Z_OK;
    // A pass that fills the buffer may leave output waiting inside zlib even when the input is
    // used up, so the loop goes on; input gone with room left in the buffer is what counts as cut
    // short.
    while (code == Z_OK) {
        const std::size_t inNow = std::min<std::size_t>(inLeft, std::numeric_limits<uInt>::max());
        stream.avail_in = static_cast<uInt>(inNow);
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        code = inflate(&stream, Z_NO_FLUSH);
        inLeft -= inNow - stream.avail_in;
        out.append(buffer.data(), buffer.size() - stream.avail_out);
        // Tested after every buffer, so `out` passes the limit by 64 KiB at most before the data
        // is refused.
        if (out.size() > maxInflatedSize) {
            inflateEnd(&stream);
            return Fail("the data inflates beyond 1 GiB");
        }
        // No progress with input left means a truncated stream; zlib reports it as Z_BUF_ERROR.
        if (code == Z_OK && inLeft == 0 && stream.avail_out != 0) code = Z_BUF_ERROR;
    }
    if (code == Z_STREAM_END && inLeft != 0) {
        inflateEnd(&stream);
        return Fail("bytes follow the end of the zlib stream");
    }
    if (code != Z_STREAM_END) {
        Error why = Fail(ZlibMessage(stream, code));
        inflateEnd(&stream);
        return why;
    }
    inflateEnd(&stream);
    return out;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes take (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut into four 6-bit indexes: 1, 2, 3 give 0, 16, 8, 3, which
        // is "AQID".
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += base64Alphabet[(n >> 18) & 63];
        out += base64Alphabet[(n >> 12) & 63];
        out += base64Alphabet[(n >> 6) & 63];
        out += base64Alphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits, and '=' marks them: a single 0xFF gives indexes 63
        // and 48, so "/w==".
        std::uint32_t n = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) n |= std::uint32_t{bytes[i + 1]} << 8;
        out += base64Alphabet[(n >> 18) & 63];
        out += base64Alphabet[(n >> 12) & 63];
        out += rest == 2 ? base64Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Expected<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return Fail("not base64");
    auto value = [](char c) -> int {
        const auto at = base64Alphabet.find(c);
        return at == std::string_view::npos ? -1 : static_cast<int>(at);
    };
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding is recognised in the last group only; an '=' anywhere else is not in the
        // alphabet and fails in value().
        const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        // One '=' has to be the final character, so "AB=C" is refused here.
        if (padding == 1 && text[i + 2] == '=') return Fail("not base64");
        std::uint32_t n = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<std::size_t>(k)];
            // Padded places add zero bits, so `n` always holds 24 bits. "/w==" gives 0xFF0000, and
            // with two padded places only the top byte, 0xFF, is kept.
            const int v = k >= 4 - padding ? 0 : value(c);
            if (v < 0) return Fail("not base64");
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (padding < 2) out.push_back(static_cast<std::uint8_t>((n >> 8) & 0xFF));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(n & 0xFF));
    }
    return out;
}

}  // namespace engine::SaveCodec

#include "platform/web/chromium/cdp_message.h"

#include <cstring>
#include <string>

namespace hw::web::chromium {

namespace {

// Below this a message is parsed as a whole: the copy saves nothing worth a second look.
constexpr std::size_t kLargeMessage = 16 * 1024;

nlohmann::json parseWhole(std::string_view text) {
    return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

// How deep `prefix` leaves a parser in objects and arrays; -1 when it ends inside a string.
int depthAfter(std::string_view prefix) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = prefix[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return inString ? -1 : depth;
}

}  // namespace

nlohmann::json parseCdpMessage(std::string_view text) {
    if (text.size() < kLargeMessage) return parseWhole(text);
    // The data string as the first member of the message's params or result object.
    const char* holder = nullptr;
    std::size_t begin = std::string_view::npos;
    for (const char* name : {"params", "result"}) {
        const std::string key = "\"" + std::string(name) + "\":{\"data\":\"";
        const std::size_t at = text.find(key);
        if (at != std::string_view::npos && at < begin) {
            begin = at + key.size();
            holder = name;
        }
    }
    if (!holder || depthAfter(text.substr(0, begin - 1)) != 2) return parseWhole(text);
    const std::size_t end = text.find('"', begin);
    if (end == std::string_view::npos) return parseWhole(text);
    const std::string_view value = text.substr(begin, end - begin);
    // Base64 has no escapes; a string with any is left to the lexer.
    if (std::memchr(value.data(), '\\', value.size())) return parseWhole(text);

    // The message with the string emptied, which is JSON exactly when the message is.
    std::string rest;
    rest.reserve(text.size() - value.size());
    rest.append(text.substr(0, begin)).append(text.substr(end));
    nlohmann::json message = parseWhole(rest);
    if (message.is_object()) message[holder]["data"] = std::string(value);
    return message;
}

}  // namespace hw::web::chromium

/*
 * Keeps log lines in memory and echoes them to the console through spdlog. Writing, reading,
 * counting and clearing the record take the same mutex. The Debug functions forward to the current
 * engine's log, or print straight to the console when no engine exists.
 */
#include "platform/engine/log.h"

#include "platform/engine/engine.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace hw {

std::string_view toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

Log::Log() = default;

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    LogLine line{level, std::string(text)};
    if (console_) {
        switch (level) {
            case LogLevel::Info:
                // The text is passed as an argument and not as the format string, so braces in it
                // print literally.
                spdlog::info("{}", text);
                break;
            case LogLevel::Warning:
                spdlog::warn("{}", text);
                break;
            case LogLevel::Error:
                spdlog::error("{}", text);
                break;
        }
    }
    lines_.push_back(line);
}

// Returns a copy made under the lock, so the caller can iterate it while other threads keep
// writing.
std::vector<LogLine> Log::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t Log::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::count_if(lines_.begin(), lines_.end(),
                         [&](const LogLine& l) { return l.text == text; });
}

// Each matching line counts once, however often the fragment occurs in it. An empty fragment
// matches every line.
std::size_t Log::countContaining(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    });
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

namespace Debug {
namespace {
void write(LogLevel level, std::string_view text) {
    if (Engine* e = Engine::currentOrNull()) {
        e->log().write(level, text);
    } else {
        // With no engine there is no record to append to, so this line is printed but cannot be
        // found later by count or lines.
        spdlog::log(level == LogLevel::Error     ? spdlog::level::err
                    : level == LogLevel::Warning ? spdlog::level::warn
                                                 : spdlog::level::info,
                    "{}", text);
    }
}
}  // namespace
void log(std::string_view text) {
    write(LogLevel::Info, text);
}
void logWarning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void logError(std::string_view text) {
    write(LogLevel::Error, text);
}
}  // namespace Debug

}  // namespace hw

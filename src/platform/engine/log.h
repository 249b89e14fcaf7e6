#pragma once
// The engine log: info, warning and error lines with the exact texts callers give.
//
// Each Engine owns one Log. Lines go to the console through spdlog (unless muted) and into the
// log's own record, which tests and scenario checks read. The static Debug
// functions write to the log of the current engine (Engine::current()), or to the console when
// there is none. LogOnce and LogOnceEach keep a report of a lasting state to its first line.

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hw {

enum class LogLevel { Info, Warning, Error };

std::string_view toString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    Log();
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    // Thread-safe.
    void write(LogLevel level, std::string_view text);

    // Console output; on by default, tests and the CLI turn it off.
    void setConsole(bool on) { console_ = on; }

    // Every line written so far (kept for state dumps and scenario checks).
    std::vector<LogLine> lines() const;
    // Lines whose text equals `text` exactly.
    std::size_t count(std::string_view text) const;
    // Lines whose text contains `fragment`.
    std::size_t countContaining(std::string_view fragment) const;
    void clear();

private:
    mutable std::recursive_mutex mutex_;
    std::vector<LogLine> lines_;
    bool console_ = true;
};

// Lets a report through once: first() is true the first time it is asked (the caller then
// writes its line, so the text is built only when it is written) and false after that, until
// reset() (the state it reports has ended). For a state that lasts over many frames, such as a
// missing camera or a bad field, the log gets one line instead of one per frame. Owned by the
// reporter; not synchronised (used on its owner's thread or under its owner's lock).
class LogOnce {
public:
    bool first() { return !std::exchange(done_, true); }
    void reset() { done_ = false; }

private:
    bool done_ = false;
};

// LogOnce per key (a shader's name, a file): first(key) is true once for each key.
class LogOnceEach {
public:
    // Looked up before it is copied: asked every frame, it allocates only the first time.
    bool first(std::string_view key) {
        if (keys_.contains(key)) return false;
        keys_.emplace(key);
        return true;
    }

private:
    std::set<std::string, std::less<>> keys_;
};

namespace Debug {
void log(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);
}  // namespace Debug

}  // namespace hw

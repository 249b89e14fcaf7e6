#pragma once
// MessageLog: the on-screen message log of the AR utilities, a list of lines that components
// append to (CollaborativeSession reports what the platform does not support) and that
// MessageLogDisplay shows.
//
//   MessageLog::of(engine).append("Collaborative sessions are ...");
//
// One per engine, an engine service made on first use; the engine owns it. append() and
// lines() take a lock, so any thread may append; of() is main-thread only. The log keeps the
// newest kMaxLines lines.

#include "platform/engine/service.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace hw {
class Engine;
}

namespace hw::placement {

class MessageLog final : public EngineService {
public:
    static constexpr std::size_t kMaxLines = 200;

    static MessageLog& of(Engine& engine);

    void append(std::string line);
    // The kept lines, oldest first (a copy, taken under the lock).
    std::vector<std::string> lines() const;
    // Grows with every append, so a display redraws only after a change.
    std::uint64_t version() const;

    void shutdown() override;

private:
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    std::uint64_t version_ = 0;
};

}  // namespace hw::placement

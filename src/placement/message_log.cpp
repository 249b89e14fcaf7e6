/*
 * Keeps a bounded queue of lines behind one mutex, with a counter that tells readers when to fetch
 * a new copy.
 */
#include "placement/message_log.h"

#include "platform/engine/engine.h"

namespace hw::placement {

MessageLog& MessageLog::of(Engine& engine) {
    if (auto* log = engine.findService<MessageLog>()) return *log;
    return engine.addService<MessageLog>();
}

void MessageLog::append(std::string line) {
    const std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    // One line goes in per call, so dropping one is enough: the 201st append removes the first
    // line.
    if (lines_.size() > kMaxLines) lines_.pop_front();
    // Counts appends and not lines, so it still changes once the size stays at 200.
    ++version_;
}

std::vector<std::string> MessageLog::lines() const {
    const std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

std::uint64_t MessageLog::version() const {
    const std::lock_guard lock(mutex_);
    return version_;
}

void MessageLog::shutdown() {
    const std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace hw::placement

#pragma once
// Scene: an ordered list of root objects.
//
// Live scenes are updated and searched. The engine also keeps inert scenes: the template
// library (templates stay there, never updated or found, until copied) and a staging scene in
// which copies and loaded scenes are built before they go live in one step.

#include <string>
#include <vector>

namespace hw {

class SceneObject;

class Scene {
public:
    Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLive() const { return live_; }
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Root object by name, or by "Root/Child" path; nullptr when not found.
    SceneObject* find(std::string_view path) const;

private:
    friend class Engine;
    friend class Transform;
    std::string name_;
    bool live_;
    std::vector<SceneObject*> roots_;
};

}  // namespace hw

#pragma once
// Asset: the base of shared engine data that is not part of a scene (meshes, materials,
// textures, animation controllers). Assets loaded from files are owned by the engine's asset
// store and keyed by their path; assets made at run time (a renderer's own material instance,
// a web view's page texture) are owned by whoever made them. Refs to assets behave like refs
// to scene objects: they read null once the asset is gone.

#include "platform/engine/object.h"

#include <string>

namespace hw {

class Asset : public Object {
public:
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The path it was loaded from ("Materials/matOutlineOnly"), or "" for run-time assets.
    const std::string& assetPath() const { return path_; }
    void setAssetPath(std::string path) { path_ = std::move(path); }

private:
    std::string name_;
    std::string path_;
};

}  // namespace hw

#pragma once
// ChangedRegion: a rectangle of an image (pixels, row 0 at the top) that changed at a version of
// it. An image that keeps a short log of these lets a consumer holding a copy (a GPU texture)
// bring it up to date with only what changed since the version it holds.

#include <cstdint>

namespace hw {

struct ChangedRegion {
    std::uint64_t version = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace hw

#pragma once
// What a session knows of its room that a later session can use to find the room again: the
// room's identity and the anchors placed in it, in the room's own frame (not a session's,
// which starts wherever the device started). ARTracker::worldMap() makes one,
// ARTracker::relocalize() takes one back.

#include "platform/ar/ar_types.h"

#include <string>
#include <vector>

namespace hw::ar {

struct MappedAnchor {
    TrackableId id;
    Pose pose;  // room frame
};

struct WorldMap {
    std::string room;
    std::vector<MappedAnchor> anchors;
};

}  // namespace hw::ar

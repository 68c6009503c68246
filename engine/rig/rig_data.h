#pragma once
// Armature data as read from a ".ExportJson" file (format "ge-rig/1", see
// docs/formats/armature.md). Plain values, shared read-only between the library and
// every Rig made from them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace ge {

/// A bone's pose: where it sits in its parent bone's space.
struct RigPose {
    Pt2 pos;
    float rotation = 0;  // degrees, clockwise
    Pt2 scale{1, 1};
    float opacity = 255;  // 0..255
};

struct RigBoneData {
    std::string name;
    int parent = -1;                    // index of an earlier bone, -1 for the root
    std::vector<std::string> displays;  // frame names or picture files; "" shows nothing
    int display = 0;                    // default display index, -1 for none
    RigPose pose;                       // setup pose
    int z = 0;                          // drawing order across the whole armature
};

/// One keyframe of one bone. Members the file leaves out carry over from the key before
/// (from the setup pose for the first), so every key holds a whole pose.
struct RigKey {
    float frame = 0;
    RigPose pose;
    int display = 0;
    bool hasDisplay = false;  // only keys that name a display switch it
};

struct RigTrack {
    int bone = 0;
    std::vector<RigKey> keys;  // sorted by frame
};

struct RigFrameEvent {
    int frame = 0;
    std::string name;
};

struct RigMovementData {
    std::string name;
    float frames = 0;  // length in frames
    bool loop = false;
    std::vector<RigTrack> tracks;
    std::vector<RigFrameEvent> events;  // sorted by frame
};

struct RigArmatureData {
    std::string name;
    Extent size;
    Pt2 anchor{0.5f, 0.5f};
    float fps = 60;
    std::vector<RigBoneData> bones;
    std::vector<RigMovementData> movements;

    /// Index of the movement of that name, or -1.
    int movementIndex(const std::string& movement) const;
    /// Index of the bone of that name, or -1.
    int boneIndex(const std::string& bone) const;
};

struct RigFileData {
    std::vector<std::string> sheets;  // sprite sheets registered with the file
    std::vector<std::shared_ptr<const RigArmatureData>> armatures;
};

/// Parses a whole ".ExportJson" file; `fileName` places sheet names that carry no folder
/// beside the file. False (with `error` set, when given) on any malformed part: a file
/// is taken whole or not at all.
bool parseRigFile(const std::string& json, const std::string& fileName, RigFileData& out,
                  std::string* error = nullptr);

}  // namespace ge

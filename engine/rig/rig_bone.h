#pragma once
// RigBone: one bone of a playing Rig, with its current pose and display. Bones belong to
// their rig and live as long as it does.

#include <climits>
#include <string>

#include "engine/core/geometry.h"
#include "engine/rig/rig_data.h"

namespace ge {

class Rig;

class RigBone {
public:
    /// Made by its rig (`owner`); `data` lives in the armature data the rig holds.
    RigBone(const RigBoneData& data, RigBone* parent, const Rig* owner = nullptr);

    /// The bone's name in the file.
    const std::string& name() const { return data_->name; }
    /// The parent bone, or null for a root bone.
    RigBone* parent() const { return parent_; }
    /// Drawing order across the armature.
    int z() const { return data_->z; }

    /// Index into the bone's display list; -1 when it shows nothing.
    int displayIndex() const { return display_; }
    /// Switches the display; an index outside the list shows nothing (and is logged).
    /// The choice holds until the playing movement reaches a key that names a display.
    void setDisplayIndex(int index);
    /// Length of the bone's display list.
    int displayCount() const { return static_cast<int>(data_->displays.size()); }
    /// Frame name or picture file shown now ("" when nothing).
    const std::string& displayName() const;

    /// The pose of the last step, in the parent bone's space.
    const RigPose& pose() const;
    /// Bone space -> the rig's node space.
    const Affine2& transform() const;

private:
    friend class Rig;
    static constexpr int kNoKey = INT_MIN;

    const RigBoneData* data_;  // inside the armature data the rig holds
    RigBone* parent_;
    const Rig* owner_;  // brings the pose up to date before it is read
    RigPose pose_;
    int display_ = -1;
    int keyedDisplay_ = kNoKey;  // the display last applied from a key
    Affine2 transform_;
};

}  // namespace ge

/*
 * Bone accessors that bring the owning rig's pose up to date before handing out a reference, and
 * display switching checked against the bone's own list. A bone without an owner returns its
 * stored values as they stand.
 */
#include "engine/rig/rig_bone.h"

#include "engine/core/log.h"
#include "engine/rig/rig.h"

namespace ge {

RigBone::RigBone(const RigBoneData& data, RigBone* parent, const Rig* owner)
    : data_(&data), parent_(parent), owner_(owner), pose_(data.pose), display_(data.display) {}

const RigPose& RigBone::pose() const {
    if (owner_) owner_->flushPose();
    return pose_;
}

const Affine2& RigBone::transform() const {
    if (owner_) owner_->flushPose();
    return transform_;
}

void RigBone::setDisplayIndex(int index) {
    if (index < -1 || index >= displayCount()) {
        GE_WARN("bone \"%s\" has no display %d; it shows nothing", data_->name.c_str(), index);
        index = -1;
    }
    display_ = index;
}

const std::string& RigBone::displayName() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    if (display_ < 0 || display_ >= displayCount()) return none;
    return data_->displays[static_cast<std::size_t>(display_)];
}

}  // namespace ge

// Reader of format "ge-rig/1". Every member is checked before use; the first fault
// rejects the whole file with a message naming where it is.

#include <algorithm>
#include <climits>
#include <set>

#include "engine/rig/json_read.h"
#include "engine/rig/rig_data.h"

namespace ge {
namespace {

using json_read::Json;

// Carries the first fault out of the nested readers.
struct Fault {
    std::string what;
};

[[noreturn]] void fault(const std::string& where, const char* what) { throw Fault{where + ": " + what}; }

float readNumber(const Json& obj, const char* key, float fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    float v = 0;
    if (!json_read::number(*it, v)) fault(where + "." + key, "must be a finite number");
    return v;
}

Pt2 readPair(const Json& obj, const char* key, Pt2 fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    Pt2 p;
    if (!json_read::pair(*it, p)) fault(where + "." + key, "must be [x, y] of numbers");
    return p;
}

// Scale is [sx, sy] or one number for both axes.
Pt2 readScale(const Json& obj, Pt2 fallback, const std::string& where) {
    auto it = obj.find("scale");
    if (it == obj.end()) return fallback;
    float s = 0;
    if (json_read::number(*it, s)) return {s, s};
    Pt2 p;
    if (!json_read::pair(*it, p)) fault(where + ".scale", "must be a number or [sx, sy]");
    return p;
}

RigPose readPose(const Json& obj, const RigPose& fallback, const std::string& where) {
    RigPose p;
    p.pos = readPair(obj, "pos", fallback.pos, where);
    p.rotation = readNumber(obj, "rotation", fallback.rotation, where);
    p.scale = readScale(obj, fallback.scale, where);
    p.opacity = readNumber(obj, "opacity", fallback.opacity, where);
    if (p.opacity < 0 || p.opacity > 255) fault(where + ".opacity", "must be 0..255");
    return p;
}

int readDisplayIndex(const Json& j, std::size_t displays, const std::string& where) {
    int d = 0;
    if (!json_read::integer(j, -1, static_cast<long long>(displays) - 1, d))
        fault(where, "must be -1 or the index of one of the bone's displays");
    return d;
}

std::string readName(const Json& obj, const std::string& where) {
    std::string name;
    if (!json_read::string(obj, "name", name) || name.empty())
        fault(where + ".name", "must be a non-empty string");
    return name;
}

RigBoneData readBone(const Json& b, const RigArmatureData& arm, const std::string& where) {
    if (!b.is_object()) fault(where, "must be an object");
    RigBoneData bone;
    bone.name = readName(b, where);
    if (arm.boneIndex(bone.name) >= 0) fault(where + ".name", "repeats an earlier bone");
    auto parent = b.find("parent");
    if (parent != b.end() && !parent->is_null()) {
        if (!parent->is_string()) fault(where + ".parent", "must be a bone name or null");
        bone.parent = arm.boneIndex(parent->get<std::string>());
        // Parents come first, which also rules out cycles.
        if (bone.parent < 0) fault(where + ".parent", "must name a bone listed earlier");
    }
    auto displays = b.find("displays");
    if (displays != b.end()) {
        if (!displays->is_array()) fault(where + ".displays", "must be a list of names");
        for (const Json& d : *displays) {
            if (!d.is_string()) fault(where + ".displays", "must be a list of names");
            bone.displays.push_back(d.get<std::string>());
        }
    }
    auto display = b.find("display");
    if (display != b.end())
        bone.display = readDisplayIndex(*display, bone.displays.size(), where + ".display");
    else
        bone.display = bone.displays.empty() ? -1 : 0;
    bone.pose = readPose(b, RigPose{}, where);
    auto z = b.find("z");
    if (z != b.end() && !json_read::integer(*z, INT_MIN, INT_MAX, bone.z))
        fault(where + ".z", "must be a whole number");
    return bone;
}

RigTrack readTrack(const Json& keys, int boneIndex, const RigBoneData& bone, const std::string& where) {
    if (!keys.is_array()) fault(where, "must be a list of keys");
    RigTrack track;
    track.bone = boneIndex;
    RigPose carried = bone.pose;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Json& k = keys[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!k.is_object()) fault(at, "must be an object");
        RigKey key;
        auto frame = k.find("frame");
        if (frame == k.end() || !json_read::number(*frame, key.frame) || key.frame < 0)
            fault(at + ".frame", "must be a number >= 0");
        key.pose = readPose(k, carried, at);
        carried = key.pose;
        auto display = k.find("display");
        if (display != k.end()) {
            key.display = readDisplayIndex(*display, bone.displays.size(), at + ".display");
            key.hasDisplay = true;
        }
        track.keys.push_back(key);
    }
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const RigKey& a, const RigKey& b) { return a.frame < b.frame; });
    return track;
}

RigMovementData readMovement(const Json& m, const RigArmatureData& arm, const std::string& where) {
    if (!m.is_object()) fault(where, "must be an object");
    RigMovementData mv;
    mv.name = readName(m, where);
    if (arm.movementIndex(mv.name) >= 0) fault(where + ".name", "repeats an earlier movement");
    auto duration = m.find("duration");
    if (duration == m.end() || !json_read::number(*duration, mv.frames) || mv.frames < 0)
        fault(where + ".duration", "must be a number of frames >= 0");
    auto loop = m.find("loop");
    if (loop != m.end()) {
        if (!loop->is_boolean()) fault(where + ".loop", "must be true or false");
        mv.loop = loop->get<bool>();
    }
    auto bones = m.find("bones");
    if (bones != m.end()) {
        if (!bones->is_object()) fault(where + ".bones", "must map bone names to keys");
        for (auto it = bones->begin(); it != bones->end(); ++it) {
            int index = arm.boneIndex(it.key());
            std::string at = where + ".bones." + it.key();
            if (index < 0) fault(at, "is not a bone of the armature");
            mv.tracks.push_back(readTrack(it.value(), index, arm.bones[static_cast<std::size_t>(index)], at));
        }
    }
    auto events = m.find("events");
    if (events != m.end()) {
        if (!events->is_array()) fault(where + ".events", "must be a list");
        for (std::size_t i = 0; i < events->size(); ++i) {
            const Json& e = (*events)[i];
            std::string at = where + ".events[" + std::to_string(i) + "]";
            if (!e.is_object()) fault(at, "must be an object");
            RigFrameEvent ev;
            auto frame = e.find("frame");
            if (frame == e.end() || !json_read::integer(*frame, 0, INT_MAX, ev.frame))
                fault(at + ".frame", "must be a whole number >= 0");
            ev.name = readName(e, at);
            mv.events.push_back(std::move(ev));
        }
        std::stable_sort(mv.events.begin(), mv.events.end(),
                         [](const RigFrameEvent& a, const RigFrameEvent& b) { return a.frame < b.frame; });
    }
    return mv;
}

std::shared_ptr<RigArmatureData> readArmature(const Json& a, float fps, const std::string& where) {
    if (!a.is_object()) fault(where, "must be an object");
    auto arm = std::make_shared<RigArmatureData>();
    arm->name = readName(a, where);
    arm->fps = fps;
    Pt2 size = readPair(a, "size", {0, 0}, where);
    if (size.x < 0 || size.y < 0) fault(where + ".size", "must not be negative");
    arm->size = {size.x, size.y};
    arm->anchor = readPair(a, "anchor", {0.5f, 0.5f}, where);
    auto bones = a.find("bones");
    if (bones != a.end()) {
        if (!bones->is_array()) fault(where + ".bones", "must be a list");
        for (std::size_t i = 0; i < bones->size(); ++i)
            arm->bones.push_back(readBone((*bones)[i], *arm, where + ".bones[" + std::to_string(i) + "]"));
    }
    auto movements = a.find("movements");
    if (movements == a.end()) return arm;
    if (!movements->is_array()) fault(where + ".movements", "must be a list");
    for (std::size_t i = 0; i < movements->size(); ++i)
        arm->movements.push_back(
            readMovement((*movements)[i], *arm, where + ".movements[" + std::to_string(i) + "]"));
    return arm;
}

}  // namespace

int RigArmatureData::movementIndex(const std::string& movement) const {
    for (std::size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == movement) return static_cast<int>(i);
    return -1;
}

int RigArmatureData::boneIndex(const std::string& bone) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return static_cast<int>(i);
    return -1;
}

bool parseRigFile(const std::string& text, const std::string& fileName, RigFileData& out,
                  std::string* error) {
    Json j;
    if (!json_read::openDocument(text, "ge-rig/1", j, error)) return false;
    try {
        RigFileData file;
        float fps = 60;
        auto rate = j.find("fps");
        if (rate != j.end() && (!json_read::number(*rate, fps) || fps <= 0))
            fault("fps", "must be a number above 0");
        auto sheets = j.find("sheets");
        if (sheets != j.end()) {
            if (!sheets->is_array()) fault("sheets", "must be a list of sheet files");
            for (const Json& s : *sheets) {
                if (!s.is_string() || s.get<std::string>().empty())
                    fault("sheets", "must be a list of sheet files");
                file.sheets.push_back(json_read::besideFile(fileName, s.get<std::string>()));
            }
        }
        auto armatures = j.find("armatures");
        if (armatures == j.end() || !armatures->is_array() || armatures->empty())
            fault("armatures", "must be a non-empty list");
        std::set<std::string> names;
        for (std::size_t i = 0; i < armatures->size(); ++i) {
            auto arm = readArmature((*armatures)[i], fps, "armatures[" + std::to_string(i) + "]");
            if (!names.insert(arm->name).second)
                fault("armatures[" + std::to_string(i) + "].name", "repeats an earlier armature");
            file.armatures.push_back(std::move(arm));
        }
        out = std::move(file);
        return true;
    } catch (const Fault& f) {
        if (error) *error = f.what;
        return false;
    } catch (const Json::exception& e) {
        // Not expected (every access is checked first); kept so no input can escape.
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace ge

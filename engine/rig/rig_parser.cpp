// Reader of format "ge-rig/1". Every member is checked before use; the first fault
// rejects the whole file with a message naming where it is.

#include <algorithm>
#include <climits>
#include <optional>
#include <set>

#include "engine/rig/json_dom.h"
#include "engine/rig/rig_data.h"

namespace ge {
namespace {

using json_dom::Array;
using json_dom::Element;
using json_dom::Object;

// Where a value sits in the file ("armatures[0].movements[1].bones.arm[2]"): a chain of
// parts on the stack, each naming its parent, spelt out only when a fault is reported.
class Where {
  public:
    // A part keeps a view of its name and a pointer to its parent, not copies, so both must
    // outlive it. Temporaries passed straight into a call are fine, because they last until the
    // call returns.
    explicit Where(std::string_view name) : name_(name) {}
    Where(const Where& parent, std::string_view name) : parent_(&parent), name_(name) {}
    Where(const Where& parent, std::size_t index)
        : parent_(&parent), index_(index), isIndex_(true) {}

    // Recurses to the root and appends on the way back. The root "armatures", then index 0, then
    // "name" gives "armatures[0].name": an index attaches directly, a name after a dot.
    std::string text() const {
        std::string s = parent_ ? parent_->text() : std::string();
        if (isIndex_) return s + "[" + std::to_string(index_) + "]";
        if (parent_) s += '.';
        s.append(name_);
        return s;
    }

  private:
    const Where* parent_ = nullptr;
    std::string_view name_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

// Carries the first fault out of the nested readers.
struct Fault {
    std::string what;
};

// The path is spelt out before the throw, because unwinding destroys the stack parts it is built
// from. parseRigFile() catches the Fault, so callers here need no error checks of their own.
[[noreturn]] void fault(const Where& where, const char* what) {
    throw Fault{where.text() + ": " + what};
}

Object asObject(Element e, const Where& where) {
    Object obj;
    // get() yields an error code that tests true on failure, so the branch is the failing case.
    // The array and boolean reads below work the same way.
    if (e.get_object().get(obj)) fault(where, "must be an object");
    return obj;
}

// The members a pose and the key holding it read, found in one pass over the object (a
// key object is read for every frame of every track). A name written twice counts with
// its last value, as json_dom::member takes it.
struct PoseMembers {
    std::optional<Element> pos, rotation, scale, opacity, frame, display;

    // Also used for bones, whose "display" lands here but is not taken from here: readBone() looks
    // it up itself. readPose() uses the first four members, readTrack() the other two as well.
    explicit PoseMembers(Object obj) {
        for (auto field : obj) {
            const std::string_view key = field.key;
            if (key == "pos")
                pos = field.value;
            else if (key == "rotation")
                rotation = field.value;
            else if (key == "scale")
                scale = field.value;
            else if (key == "opacity")
                opacity = field.value;
            else if (key == "frame")
                frame = field.value;
            else if (key == "display")
                display = field.value;
        }
    }
};

// Only an absent member takes the fallback; one that is present with the wrong type rejects the
// file. readPair() and readScale() keep the same rule.
float readNumber(const std::optional<Element>& e, const char* key, float fallback, const Where& where) {
    if (!e) return fallback;
    float v = 0;
    if (!json_dom::number(*e, v)) fault(Where(where, key), "must be a finite number");
    return v;
}

Pt2 readPair(Object obj, const char* key, Pt2 fallback, const Where& where) {
    Element e;
    if (!json_dom::member(obj, key, e)) return fallback;
    Pt2 p;
    if (!json_dom::pair(e, p)) fault(Where(where, key), "must be [x, y] of numbers");
    return p;
}

// Scale is [sx, sy] or one number for both axes.
Pt2 readScale(const std::optional<Element>& e, Pt2 fallback, const Where& where) {
    if (!e) return fallback;
    float s = 0;
    // The single number is tried first: 2 gives {2, 2}, while [2, 3] fails here and is read as a
    // pair.
    if (json_dom::number(*e, s)) return {s, s};
    Pt2 p;
    if (!json_dom::pair(*e, p)) fault(Where(where, "scale"), "must be a number or [sx, sy]");
    return p;
}

// Each absent member comes from the fallback, so the result is a whole pose. Bones pass a default
// RigPose, keys pass the pose carried from the key before.
RigPose readPose(const PoseMembers& m, const RigPose& fallback, const Where& where) {
    RigPose p;
    p.pos = fallback.pos;
    if (m.pos && !json_dom::pair(*m.pos, p.pos)) fault(Where(where, "pos"), "must be [x, y] of numbers");
    p.rotation = readNumber(m.rotation, "rotation", fallback.rotation, where);
    p.scale = readScale(m.scale, fallback.scale, where);
    p.opacity = readNumber(m.opacity, "opacity", fallback.opacity, where);
    if (p.opacity < 0 || p.opacity > 255) fault(Where(where, "opacity"), "must be 0..255");
    return p;
}

int readDisplayIndex(Element e, std::size_t displays, const Where& where) {
    int d = 0;
    // The count is made signed before 1 is taken off, as an unsigned 0 would wrap. Three displays
    // allow -1 to 2; an empty list allows only -1.
    if (!json_dom::integer(e, -1, static_cast<long long>(displays) - 1, d))
        fault(where, "must be -1 or the index of one of the bone's displays");
    return d;
}

std::string readName(Object obj, const Where& where) {
    std::string name;
    if (!json_dom::string(obj, "name", name) || name.empty())
        fault(Where(where, "name"), "must be a non-empty string");
    return name;
}

// `arm` holds the bones read so far, since readArmature() appends each one after this returns. The
// checks for repeated names and for parents rely on that.
RigBoneData readBone(Element e, const RigArmatureData& arm, const Where& where) {
    Object b = asObject(e, where);
    RigBoneData bone;
    bone.name = readName(b, where);
    if (arm.boneIndex(bone.name) >= 0) fault(Where(where, "name"), "repeats an earlier bone");
    Element parent;
    // A null parent is treated like an absent one: the index stays -1 and the bone is a root.
    if (json_dom::member(b, "parent", parent) && !parent.is_null()) {
        if (!parent.is_string()) fault(Where(where, "parent"), "must be a bone name or null");
        // A bone that names itself fails as well, because it is not in `arm` yet.
        bone.parent = arm.boneIndex(std::string(json_dom::text(parent)));
        // Parents come first, which also rules out cycles.
        if (bone.parent < 0) fault(Where(where, "parent"), "must name a bone listed earlier");
    }
    Element displays;
    if (json_dom::member(b, "displays", displays)) {
        Array list;
        if (displays.get_array().get(list))
            fault(Where(where, "displays"), "must be a list of names");
        for (Element d : list) {
            if (!d.is_string()) fault(Where(where, "displays"), "must be a list of names");
            bone.displays.emplace_back(json_dom::text(d));
        }
    }
    Element display;
    // The displays must be read before this, as their number bounds the index. Without the member,
    // a bone with displays starts on the first one and a bone without any on -1.
    if (json_dom::member(b, "display", display))
        bone.display = readDisplayIndex(display, bone.displays.size(), Where(where, "display"));
    else
        bone.display = bone.displays.empty() ? -1 : 0;
    bone.pose = readPose(PoseMembers(b), RigPose{}, where);
    Element z;
    if (json_dom::member(b, "z", z) && !json_dom::integer(z, INT_MIN, INT_MAX, bone.z))
        fault(Where(where, "z"), "must be a whole number");
    return bone;
}

RigTrack readTrack(Element e, int boneIndex, const RigBoneData& bone, const Where& where) {
    Array keys;
    if (e.get_array().get(keys)) fault(where, "must be a list of keys");
    RigTrack track;
    track.bone = boneIndex;
    track.keys.reserve(json_dom::count(keys));
    // Starts at the setup pose and follows each key. If one key sets rotation 30 and the next
    // gives only "pos", the next one also stores rotation 30.
    RigPose carried = bone.pose;
    std::size_t i = 0;
    for (Element k : keys) {
        Where at(where, i++);
        Object obj = asObject(k, at);
        const PoseMembers members(obj);
        RigKey key;
        if (!members.frame || !json_dom::number(*members.frame, key.frame) || key.frame < 0)
            fault(Where(at, "frame"), "must be a number >= 0");
        // Values carry over in the order the file lists the keys, since the sort comes after this
        // loop. Sorting first would change the poses of a file whose keys are out of order.
        key.pose = readPose(members, carried, at);
        carried = key.pose;
        // Without the member, hasDisplay stays false and the key's display of 0 carries no
        // meaning, so readers must test the flag first.
        if (members.display) {
            key.display = readDisplayIndex(*members.display, bone.displays.size(), Where(at, "display"));
            key.hasDisplay = true;
        }
        track.keys.push_back(key);
    }
    // Files list their keys in order: the sort is only needed when one is out of place.
    auto byFrame = [](const RigKey& a, const RigKey& b) { return a.frame < b.frame; };
    // Keys on the same frame count as in order, and the stable sort also leaves them in file
    // order.
    if (!std::is_sorted(track.keys.begin(), track.keys.end(), byFrame))
        std::stable_sort(track.keys.begin(), track.keys.end(), byFrame);
    return track;
}

// The armature's bones must be complete by now: tracks are matched to them by name and take their
// setup pose and display count.
RigMovementData readMovement(Element e, const RigArmatureData& arm, const Where& where) {
    Object m = asObject(e, where);
    RigMovementData mv;
    mv.name = readName(m, where);
    if (arm.movementIndex(mv.name) >= 0) fault(Where(where, "name"), "repeats an earlier movement");
    Element duration;
    // The duration is required, unlike the loop flag, bones and events. Zero is accepted.
    if (!json_dom::member(m, "duration", duration) || !json_dom::number(duration, mv.frames) ||
        mv.frames < 0)
        fault(Where(where, "duration"), "must be a number of frames >= 0");
    Element loop;
    if (json_dom::member(m, "loop", loop)) {
        if (loop.get_bool().get(mv.loop)) fault(Where(where, "loop"), "must be true or false");
    }
    Element bones;
    if (json_dom::member(m, "bones", bones)) {
        const Where bonesAt(where, "bones");
        Object byName;
        if (bones.get_object().get(byName)) fault(bonesAt, "must map bone names to keys");
        // By name, as the tracks were always listed.
        const auto byNameSorted = json_dom::sortedMembers(byName);
        mv.tracks.reserve(byNameSorted.size());
        for (const auto& [name, keys] : byNameSorted) {
            const Where at(bonesAt, name);
            int index = arm.boneIndex(std::string(name));
            // An unknown bone name rejects the file instead of dropping the track, so every stored
            // track has a valid bone index.
            if (index < 0) fault(at, "is not a bone of the armature");
            mv.tracks.push_back(
                readTrack(keys, index, arm.bones[static_cast<std::size_t>(index)], at));
        }
    }
    Element events;
    if (json_dom::member(m, "events", events)) {
        const Where eventsAt(where, "events");
        Array list;
        if (events.get_array().get(list)) fault(eventsAt, "must be a list");
        std::size_t i = 0;
        for (Element ev : list) {
            const Where at(eventsAt, i++);
            Object obj = asObject(ev, at);
            RigFrameEvent event;
            Element frame;
            // Event frames must be whole numbers, whereas the frame of a key may be fractional.
            if (!json_dom::member(obj, "frame", frame) ||
                !json_dom::integer(frame, 0, INT_MAX, event.frame))
                fault(Where(at, "frame"), "must be a whole number >= 0");
            event.name = readName(obj, at);
            mv.events.push_back(std::move(event));
        }
        // Playback relies on events being sorted by frame; the stable sort keeps those on the same
        // frame in file order.
        std::stable_sort(
            mv.events.begin(), mv.events.end(),
            [](const RigFrameEvent& a, const RigFrameEvent& b) { return a.frame < b.frame; });
    }
    return mv;
}

// The rate is given once per file and copied into each of its armatures. Bones are read before
// movements because readMovement() looks them up.
std::shared_ptr<RigArmatureData> readArmature(Element e, float fps, const Where& where) {
    Object a = asObject(e, where);
    auto arm = std::make_shared<RigArmatureData>();
    arm->name = readName(a, where);
    arm->fps = fps;
    Pt2 size = readPair(a, "size", {0, 0}, where);
    if (size.x < 0 || size.y < 0) fault(Where(where, "size"), "must not be negative");
    arm->size = {size.x, size.y};
    arm->anchor = readPair(a, "anchor", {0.5f, 0.5f}, where);
    Element bones;
    if (json_dom::member(a, "bones", bones)) {
        const Where bonesAt(where, "bones");
        Array list;
        if (bones.get_array().get(list)) fault(bonesAt, "must be a list");
        std::size_t i = 0;
        // readBone() returns a finished value before push_back() grows the vector, so its lookups
        // in the same armature see only complete earlier bones.
        for (Element b : list) arm->bones.push_back(readBone(b, *arm, Where(bonesAt, i++)));
    }
    Element movements;
    // An armature without movements is valid and keeps an empty list.
    if (!json_dom::member(a, "movements", movements)) return arm;
    const Where movementsAt(where, "movements");
    Array list;
    if (movements.get_array().get(list)) fault(movementsAt, "must be a list");
    std::size_t i = 0;
    for (Element m : list) arm->movements.push_back(readMovement(m, *arm, Where(movementsAt, i++)));
    return arm;
}

}  // namespace

// Linear search with an exact match. During parsing it covers only the movements read so far,
// which is how readMovement() detects a repeated name.
int RigArmatureData::movementIndex(const std::string& movement) const {
    for (std::size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == movement) return static_cast<int>(i);
    return -1;
}

// Returns the position in file order, the same index that RigBoneData::parent and RigTrack::bone
// store.
int RigArmatureData::boneIndex(const std::string& bone) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return static_cast<int>(i);
    return -1;
}

// Everything is built in a local RigFileData and moved to `out` as the last step, so a rejected
// file leaves `out` as it was. Faults from the nested readers end here as a false return.
bool parseRigFile(const std::string& text, const std::string& fileName, RigFileData& out,
                  std::string* error) {
    json_dom::Document doc;
    Object j;
    // Runs outside the try block and takes `error` itself, so a document it refuses is reported
    // without a Fault.
    if (!json_dom::openDocument(doc, text, "ge-rig/1", j, error)) return false;
    try {
        RigFileData file;
        float fps = 60;
        Element rate;
        // An absent rate leaves 60. Zero is refused because lengths in seconds are frames divided
        // by this value: 30 frames at 60 last 0.5 s.
        if (json_dom::member(j, "fps", rate) && (!json_dom::number(rate, fps) || fps <= 0))
            fault(Where("fps"), "must be a number above 0");
        Element sheets;
        if (json_dom::member(j, "sheets", sheets)) {
            Array list;
            if (sheets.get_array().get(list))
                fault(Where("sheets"), "must be a list of sheet files");
            for (Element s : list) {
                if (!s.is_string() || json_dom::text(s).empty())
                    fault(Where("sheets"), "must be a list of sheet files");
                file.sheets.push_back(
                    json_dom::besideFile(fileName, std::string(json_dom::text(s))));
            }
        }
        const Where armaturesAt("armatures");
        Element armatures;
        Array list;
        // The order of the tests matters: the list is filled by get(), and only then may begin()
        // and end() be compared to refuse an empty one.
        if (!json_dom::member(j, "armatures", armatures) || armatures.get_array().get(list) ||
            list.begin() == list.end())
            fault(armaturesAt, "must be a non-empty list");
        std::set<std::string> names;
        std::size_t i = 0;
        for (Element a : list) {
            const Where at(armaturesAt, i++);
            auto arm = readArmature(a, fps, at);
            // insert() reports false for a name already in the set. RigLibrary keys armatures by
            // name, so a second one in the same file would replace the first.
            if (!names.insert(arm->name).second)
                fault(Where(at, "name"), "repeats an earlier armature");
            file.armatures.push_back(std::move(arm));
        }
        out = std::move(file);
        return true;
    } catch (const Fault& f) {
        if (error) *error = f.what;
        return false;
    }
}

}  // namespace ge

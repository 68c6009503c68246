#pragma once
// Sprite-sheet frames and frame animations (flipbooks).
//
// A sprite sheet is a JSON description (format "ge-atlas/1", see docs/formats/sprite-sheet.md)
// of named rectangles in one picture. Registering a sheet adds its frames to one global
// registry by name; a later frame of the same name replaces the earlier one, and
// registering the same sheet twice is harmless. Each sheet file is read and parsed once
// while the search paths stay the same (until they change or clear()).

#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset_cache.h"
#include "engine/core/geometry.h"

namespace ge {

struct Frame {
    std::string texture;  // picture file the frame lives in
    Rect rect;            // pixels in the picture, origin top-left
    Extent original;      // content size (before trimming)
    Pt2 offset;           // trim offset of the rect's centre from the original's centre
    bool rotated = false;
};

class FrameRegistry {
public:
    static FrameRegistry& get();

    /// Registers every frame of a sheet; `image` overrides the picture named inside.
    /// Returns false (and logs) when the sheet is missing or malformed.
    bool addSheet(const std::string& sheet, const std::string& image = "");
    /// Parses a sheet description; false when malformed.
    static bool parseSheet(const std::string& json, const std::string& sheetName,
                           const std::string& image, std::map<std::string, Frame>& out,
                           std::string* error = nullptr);
    void addFrame(const std::string& name, Frame f) { frames_[name] = std::move(f); }
    const Frame* find(const std::string& name) const;
    bool hasSheet(const std::string& sheet) const { return sheets_.count(sheet) > 0; }
    void clear();

private:
    std::map<std::string, Frame> frames_;
    std::map<std::string, bool> sheets_;
    // Sheets as parsed, by sheet and image override, for one generation of search paths.
    AssetCache<std::map<std::string, Frame>> parsed_;
};

struct Flipbook {
    std::vector<std::string> frames;  // frame names, shown in turn
    float delay = 0.1f;               // seconds per frame
    double duration() const { return frames.size() * static_cast<double>(delay); }
};

class FlipbookLibrary {
public:
    static FlipbookLibrary& get();
    void add(const std::string& name, Flipbook f) { books_[name] = std::move(f); }
    const Flipbook* find(const std::string& name) const;
    void clear() { books_.clear(); }

private:
    std::map<std::string, Flipbook> books_;
};

}  // namespace ge

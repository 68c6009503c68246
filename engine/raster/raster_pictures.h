#pragma once
// RasterPictures: the pictures a RasterCanvas draws, decoded once per file, and the
// frames cut out of them (tinted copies included), kept while they are in use.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/colour.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ge {

class RasterPictures {
public:
    RasterPictures() = default;
    ~RasterPictures();
    RasterPictures(const RasterPictures&) = delete;
    RasterPictures& operator=(const RasterPictures&) = delete;

    /// The picture `file` (a name on the asset search path); null when it is missing or
    /// does not decode, which is warned about once.
    cairo_surface_t* picture(const std::string& file);
    /// The pixels [x0, x1) x [y0, y1) of `file` (inside the picture), multiplied by
    /// `tint`, as a surface of their own; null as picture().
    cairo_surface_t* frame(const std::string& file, int x0, int y0, int x1, int y1, Rgb8 tint);

    /// Ends a drawn frame: frames unused for a few dozen frames are released.
    void endFrame();
    /// Drops everything (after the asset roots changed).
    void clear();

private:
    struct Frame {
        cairo_surface_t* surface = nullptr;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, cairo_surface_t*> pictures_;
    std::unordered_map<std::string, Frame> frames_;
    std::uint64_t frame_ = 0;
};

}  // namespace ge

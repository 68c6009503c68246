/*
 * Keeps two caches of Cairo surfaces: whole pictures decoded from PNG files, held until clear(),
 * and cut-out, tinted copies of their parts, dropped after going undrawn for a while. A missing
 * copy is made from the first cache, which loads the picture if needed. Callers only borrow the
 * surfaces, and one from frame() must not be kept across endFrame(), which may release it.
 */
#include "engine/raster/raster_pictures.h"

#include <cairo.h>

#include <cstring>

#include "engine/assets/asset_files.h"
#include "engine/core/log.h"

namespace ge {

namespace {
// Frames not drawn for this many frames are released (a tint that animates makes a new
// copy every frame; those go soon).
constexpr std::uint64_t kKeepFrames = 90;
}  // namespace

RasterPictures::~RasterPictures() { clear(); }

void RasterPictures::clear() {
    for (auto& [name, s] : pictures_)
        if (s) cairo_surface_destroy(s);
    pictures_.clear();
    for (auto& [key, f] : frames_) cairo_surface_destroy(f.surface);
    frames_.clear();
}

cairo_surface_t* RasterPictures::picture(const std::string& file) {
    auto it = pictures_.find(file);
    // A null entry is a remembered failure, so a bad file is tried and warned about once until
    // clear().
    if (it != pictures_.end()) return it->second;
    cairo_surface_t* s = nullptr;
    const std::string path = AssetFiles::get().resolve(file);
    if (path.empty()) {
        GE_WARN("picture \"%s\" not found; it is not drawn", file.c_str());
    } else {
        s = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            GE_WARN("picture \"%s\" does not decode (%s); it is not drawn", file.c_str(),
                    cairo_status_to_string(cairo_surface_status(s)));
            cairo_surface_destroy(s);
            s = nullptr;
        }
    }
    return pictures_.emplace(file, s).first->second;
}

cairo_surface_t* RasterPictures::frame(const std::string& file, int x0, int y0, int x1, int y1, Rgb8 tint) {
    // The key names everything that affects the copy's pixels; anything new that does must join
    // it.
    std::string key = file + '\x1f' + std::to_string(x0) + ',' + std::to_string(y0) + ',' + std::to_string(x1) +
                      ',' + std::to_string(y1) + '\x1f' + std::to_string(tint.r) + ',' +
                      std::to_string(tint.g) + ',' + std::to_string(tint.b);
    auto it = frames_.find(key);
    if (it != frames_.end()) {
        it->second.lastUsed = frame_;
        return it->second.surface;
    }
    cairo_surface_t* source = picture(file);
    if (!source || x1 <= x0 || y1 <= y0) return nullptr;
    const int w = x1 - x0, h = y1 - y0;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The negative offset brings the sheet's pixel (x0, y0) to the copy's corner.
    cairo_set_source_surface(cr, source, -x0, -y0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    if (tint != colours::white) {
        // Premultiplied colour times a constant per channel stays premultiplied.
        unsigned char* data = cairo_image_surface_get_data(out);
        const int stride = cairo_image_surface_get_stride(out);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = row[x];
                // Division rounds down: 200 with a tint of 128 gives 100. A channel never grows,
                // so it cannot come to exceed its alpha.
                const std::uint32_t r = ((p >> 16) & 0xFF) * tint.r / 255;
                const std::uint32_t g = ((p >> 8) & 0xFF) * tint.g / 255;
                const std::uint32_t b = (p & 0xFF) * tint.b / 255;
                row[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
            }
        }
        // Cairo must be told that its memory was written directly.
        cairo_surface_mark_dirty(out);
    }
    frames_.emplace(std::move(key), Frame{out, frame_});
    return out;
}

void RasterPictures::endFrame() {
    ++frame_;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A copy last used at count 10 survives through count 100 and is released at 101.
        if (it->second.lastUsed + kKeepFrames < frame_) {
            cairo_surface_destroy(it->second.surface);
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ge

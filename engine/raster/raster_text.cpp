#include "engine/raster/raster_text.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>

#include "engine/assets/asset_files.h"
#include "engine/core/log.h"

namespace ge {

namespace {

constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const cairo_user_data_key_t kFaceKey{};

void doneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// One FreeType library for the process, never closed: Cairo may keep a face in its caches
// after its canvas has gone, and the face must not outlive its library.
FT_Library sharedLibrary() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            GE_WARN("text cannot be drawn: FreeType does not start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return library;
}

}  // namespace

RasterText::RasterText() : library_(sharedLibrary()) {}

// Each Cairo face owns its FreeType face and closes it when its last reference goes.
RasterText::~RasterText() {
    for (auto& [name, face] : faces_)
        if (face) cairo_font_face_destroy(face);
}

cairo_font_face_t* RasterText::face(const std::string& file) {
    const std::string name = file.empty() ? kDefaultFont : file;
    auto it = faces_.find(name);
    if (it != faces_.end()) return it->second;
    cairo_font_face_t* result = nullptr;
    std::string path = AssetFiles::get().resolve(name);
    if (path.empty()) {
        std::error_code ec;
        path = std::filesystem::exists(kSystemFont, ec) ? kSystemFont : "";
        if (name != kDefaultFont)
            GE_WARN("font \"%s\" not found; %s", name.c_str(), path.empty() ? "its text is not drawn" : "using DejaVu Sans");
        else if (path.empty())
            GE_WARN("no font for text: \"%s\" is not among the assets nor installed", name.c_str());
    }
    FT_Face ft = nullptr;
    if (library_ && !path.empty()) {
        if (FT_New_Face(library_, path.c_str(), 0, &ft) != 0) {
            GE_WARN("font \"%s\" does not open; its text is not drawn", name.c_str());
            ft = nullptr;
        }
    }
    if (ft) {
        result = cairo_ft_font_face_create_for_ft_face(ft, 0);
        if (cairo_font_face_set_user_data(result, &kFaceKey, ft, doneFace) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(result);
            FT_Done_Face(ft);
            result = nullptr;
        }
    }
    return faces_.emplace(name, result).first->second;
}

}  // namespace ge

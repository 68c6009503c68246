#pragma once
// RasterText: TrueType fonts for a RasterCanvas, opened once per file through FreeType.

#include <map>
#include <string>

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct FT_LibraryRec_* FT_Library;

namespace ge {

class RasterText {
public:
    RasterText();
    ~RasterText();
    RasterText(const RasterText&) = delete;
    RasterText& operator=(const RasterText&) = delete;

    /// The face of font `file` (an asset name; DejaVu Sans when it is not among the
    /// assets); null when no font can be opened, which is warned about once.
    cairo_font_face_t* face(const std::string& file);

private:
    FT_Library library_ = nullptr;
    std::map<std::string, cairo_font_face_t*> faces_;
};

}  // namespace ge

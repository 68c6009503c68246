#pragma once
// Picture sizes read from file headers (PNG and JPEG), without decoding the picture.

#include <string>

#include "engine/core/geometry.h"

namespace ge {

class ImageInfo {
public:
    /// Size in pixels of a picture asset, or (0, 0) when it is missing or unreadable.
    /// Only the file's header is read. Results are cached by name until the search paths
    /// change.
    static Extent size(const std::string& name);
    /// Size from the first bytes of a file (PNG or JPEG); (0, 0) when unknown.
    static Extent sizeFromBytes(const std::string& bytes);
    static void clearCache();
};

}  // namespace ge

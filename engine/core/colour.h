#pragma once
#include <cstdint>

namespace ge {

struct Rgb8 {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Rgb8&) const = default;
};

struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Rgba8&) const = default;
};

/// Four floats stored exactly as given (particle colours take 0..255 or 0..1 values).
struct RgbaF {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const RgbaF&) const = default;
};

namespace colours {
constexpr Rgb8 white{255, 255, 255};
constexpr Rgb8 black{0, 0, 0};
}  // namespace colours

}  // namespace ge

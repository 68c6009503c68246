#pragma once
// Checked readers for the engine's JSON formats read with nlohmann (emitter files; the
// other asset files use their simdjson twins in json_dom.h). Every reader returns false
// instead of throwing, and numbers must be finite and fit a float, so a malformed file
// can never reach undefined behaviour further on.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/geometry.h"

namespace ge::json_read {

using Json = nlohmann::json;

/// A finite number that fits a float.
inline bool number(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
    out = static_cast<float>(v);
    return true;
}

/// A whole number in [lo, hi] (written as an integer, or as a float with no fraction).
inline bool integer(const Json& j, long long lo, long long hi, int& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    if (!std::isfinite(v) || v != std::floor(v) || v < static_cast<double>(lo) ||
        v > static_cast<double>(hi))
        return false;
    out = static_cast<int>(v);
    return true;
}

/// [x, y] of finite numbers.
inline bool pair(const Json& j, Pt2& out) {
    if (!j.is_array() || j.size() != 2) return false;
    return number(j[0], out.x) && number(j[1], out.y);
}

/// A string member, or false when it is missing or not a string.
inline bool string(const Json& obj, const char* key, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

/// The "format" member equals `expected`.
inline bool hasFormat(const Json& obj, const char* expected) {
    std::string f;
    return obj.is_object() && string(obj, "format", f) && f == expected;
}

/// Parses a whole document of our `format`; false with the reason in `error` when it is
/// not a JSON object or says another format.
inline bool openDocument(const std::string& text, const char* format, Json& out, std::string* error) {
    out = Json::parse(text, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    if (!hasFormat(out, format)) {
        if (error) *error = std::string("format is not ") + format;
        return false;
    }
    return true;
}

}  // namespace ge::json_read

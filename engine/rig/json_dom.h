#pragma once
// Checked readers for the engine's JSON asset files (armatures, sprite sheets, fonts, the
// level index) over simdjson's DOM. They read every file exactly as the nlohmann readers
// of json_read.h do (the emitter and the layouts still use those), so the same file
// gives the same values and the same faults:
//  - a member named twice counts with its last value (`member`, `sortedMembers`);
//  - an object's members are visited in the order of their names (`sortedMembers`);
//  - a number converts to double or float from its own type (integer or not), as
//    nlohmann's get<double>() and get<float>() do;
//  - the text ends at its first NUL byte, and a leading UTF-8 byte order mark is skipped.
// Where the libraries still differ (an integer beyond 64 bits, nesting deeper than 1024
// levels) the whole file is refused as not JSON.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <simdjson.h>

#include "engine/core/geometry.h"

namespace ge::json_dom {

using Element = simdjson::dom::element;
using Object = simdjson::dom::object;
using Array = simdjson::dom::array;

/// One parsed text. Each thread keeps one parser and one padded buffer that every
/// document borrows in turn; a document made while another is alive on the same thread
/// gets a parser of its own. The root and every element taken from it are valid while
/// the document lives.
class Document {
  public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    /// Parses `text`; false when it is not JSON.
    bool parse(std::string_view text);
    Element root() const { return root_; }

    struct Workspace;

  private:
    Workspace* space_ = nullptr;
    std::unique_ptr<Workspace> own_;
    Element root_;
};

inline bool isNumber(Element e) {
    return e.type() == simdjson::dom::element_type::INT64 ||
           e.type() == simdjson::dom::element_type::UINT64 ||
           e.type() == simdjson::dom::element_type::DOUBLE;
}

/// The number as a double (integers converted from their own type); 0 for a non-number.
inline double toDouble(Element e) {
    switch (e.type()) {
        case simdjson::dom::element_type::INT64:
            return static_cast<double>(e.get_int64().value_unsafe());
        case simdjson::dom::element_type::UINT64:
            return static_cast<double>(e.get_uint64().value_unsafe());
        case simdjson::dom::element_type::DOUBLE:
            return e.get_double().value_unsafe();
        default:
            return 0;
    }
}

/// The number as a float, converted straight from its own type (an integer is not
/// rounded to double first); 0 for a non-number.
inline float toFloat(Element e) {
    switch (e.type()) {
        case simdjson::dom::element_type::INT64:
            return static_cast<float>(e.get_int64().value_unsafe());
        case simdjson::dom::element_type::UINT64:
            return static_cast<float>(e.get_uint64().value_unsafe());
        case simdjson::dom::element_type::DOUBLE:
            return static_cast<float>(e.get_double().value_unsafe());
        default:
            return 0;
    }
}

/// The text of a string element (empty for anything else).
inline std::string_view text(Element e) {
    std::string_view s;
    if (e.get_string().get(s)) return {};
    return s;
}

/// The last member of that name, or false when there is none.
inline bool member(Object obj, std::string_view key, Element& out) {
    bool found = false;
    for (auto field : obj) {
        if (field.key == key) {
            out = field.value;
            found = true;
        }
    }
    return found;
}

/// The members of an object in the order of their names, one per name (the last).
std::vector<std::pair<std::string_view, Element>> sortedMembers(Object obj);

/// The number of elements of an array.
inline std::size_t count(Array a) {
    std::size_t n = 0;
    for ([[maybe_unused]] auto e : a) ++n;
    return n;
}

/// A finite number that fits a float.
inline bool number(Element e, float& out) {
    if (!isNumber(e)) return false;
    double v = toDouble(e);
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
    out = static_cast<float>(v);
    return true;
}

/// A whole number in [lo, hi] (written as an integer, or as a float with no fraction).
inline bool integer(Element e, long long lo, long long hi, int& out) {
    if (!isNumber(e)) return false;
    double v = toDouble(e);
    if (!std::isfinite(v) || v != std::floor(v) || v < static_cast<double>(lo) ||
        v > static_cast<double>(hi))
        return false;
    out = static_cast<int>(v);
    return true;
}

/// [x, y] of finite numbers.
inline bool pair(Element e, Pt2& out) {
    Array a;
    if (e.get_array().get(a)) return false;
    float v[2];
    std::size_t n = 0;
    for (Element x : a) {
        if (n == 2 || !number(x, v[n])) return false;
        ++n;
    }
    if (n != 2) return false;
    out = {v[0], v[1]};
    return true;
}

/// A string member, or false when it is missing or not a string.
inline bool string(Object obj, std::string_view key, std::string& out) {
    Element e;
    if (!member(obj, key, e) || !e.is_string()) return false;
    out = std::string(text(e));
    return true;
}

/// A name without a folder sits beside the file that names it.
inline std::string besideFile(const std::string& file, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return name;
    std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? name : file.substr(0, slash + 1) + name;
}

/// Parses a whole document of our `format`; false with the reason in `error` when it is
/// not a JSON object or says another format.
bool openDocument(Document& doc, std::string_view text, const char* format, Object& out,
                  std::string* error);

}  // namespace ge::json_dom

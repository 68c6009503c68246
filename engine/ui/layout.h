#pragma once
// Layout: builds widget trees from layout files (JSON, format "ge-layout/1"; see
// docs/formats/layout.md).
//
// A layout file is accepted whole or refused whole: any structural fault (not JSON, the
// wrong format, a member of the wrong type or out of range, a missing required member,
// an unknown widget kind, an animation aimed at a widget that does not exist) refuses
// the file, logs one line naming the file, the place and the reason, and gives an empty
// root (a LayoutRoot with no children, size 0 and no animations). Missing pictures and
// fonts are not structural: the widget shows nothing and the picture or font lookup logs.
//
// A nested layout ("kind": "layout") loads its file as a LayoutRoot of its own; when
// that file is missing or malformed the nested root is empty (and logged) while the
// outer file still loads. Positions are kept exactly as written.

#include <string>

#include "engine/ui/layout_root.h"

namespace ge {

class Layout {
public:
    static constexpr const char* kFormat = "ge-layout/1";

    /// Loads a layout file through the asset search paths. Never null: a missing or
    /// malformed file gives an empty root and a log line. Each file is read and parsed
    /// once and built from its parsed form after that, while it keeps its path, size and
    /// modification time and the search paths stay as they are.
    static LayoutRoot* load(const std::string& file);
    /// Reads and parses a file and the files it nests, ahead of its first load, so that
    /// that load only builds the widgets. Builds nothing and logs nothing.
    static void preload(const std::string& file);
    /// Builds a layout from its text; `file` names it in logs and is its file() name.
    /// Never null (empty root and a log line on failure).
    static LayoutRoot* fromText(const std::string& text, const std::string& file);
    /// Builds a layout from its text, or returns null and the reason in `error`
    /// without logging it.
    static LayoutRoot* parse(const std::string& text, const std::string& file, std::string* error = nullptr);
};

}  // namespace ge

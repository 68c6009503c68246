#include "engine/rig/json_dom.h"

#include <algorithm>
#include <cstring>

namespace ge::json_dom {

// simdjson reads up to SIMDJSON_PADDING bytes past the text, so the text is copied into
// a buffer with that much room after it; buffer and parser keep their size between
// documents, so a thread allocates only for a file larger than any before.
struct Document::Workspace {
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    bool lent = false;
};

namespace {
Document::Workspace& threadWorkspace() {
    thread_local Document::Workspace space;
    return space;
}
}  // namespace

Document::Document() {
    Workspace& shared = threadWorkspace();
    if (!shared.lent) {
        shared.lent = true;
        space_ = &shared;
    } else {
        own_ = std::make_unique<Workspace>();
        space_ = own_.get();
    }
}

Document::~Document() {
    if (!own_) space_->lent = false;
}

bool Document::parse(std::string_view text) {
    // A NUL byte ends the text, and a byte order mark before it is skipped: both as the
    // files were always read.
    const void* nul = text.empty() ? nullptr : std::memchr(text.data(), '\0', text.size());
    if (nul != nullptr)
        text =
            text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
    const std::size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    if (space_->capacity < need) {
        space_->buffer = std::make_unique<char[]>(need);
        space_->capacity = need;
    }
    char* buf = space_->buffer.get();
    if (!text.empty()) std::memcpy(buf, text.data(), text.size());
    std::memset(buf + text.size(), 0, simdjson::SIMDJSON_PADDING);
    return !space_->parser.parse(buf, text.size(), false).get(root_);
}

std::vector<std::pair<std::string_view, Element>> sortedMembers(Object obj) {
    std::vector<std::pair<std::string_view, Element>> members;
    for (auto field : obj) members.emplace_back(field.key, field.value);
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Of a name given more than once the last value counts: keep the last of each run.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;
        members[kept++] = members[i];
    }
    members.resize(kept);
    return members;
}

bool openDocument(Document& doc, std::string_view text, const char* format, Object& out,
                  std::string* error) {
    if (!doc.parse(text) || doc.root().get_object().get(out)) {
        if (error) *error = "not a JSON object";
        return false;
    }
    std::string f;
    if (!string(out, "format", f) || f != format) {
        if (error) *error = std::string("format is not ") + format;
        return false;
    }
    return true;
}

}  // namespace ge::json_dom

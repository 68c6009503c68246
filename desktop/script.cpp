/*
 * Turns script text into a list of steps sorted by frame, and prints the texts found in an element
 * tree. parseScript cuts the text at semicolons, then splits each piece into frame, verb and
 * arguments with the small helpers before it. The first bad step ends the parse with a message,
 * and the caller's list is replaced only when the whole text is good.
 */
#include "script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/graph/labels.h"
#include "engine/ui/button.h"
#include "engine/ui/text_widgets.h"

namespace {

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Succeeds only if the whole trimmed text is one finite float; `out` keeps its value on failure.
// "2,3" fails because strtof stops at the comma, and "inf" fails the isfinite test.
bool parseNumber(const std::string& text, float& out) {
    std::string t = trim(text);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(t.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseFrame(const std::string& text, long& out) {
    std::string t = trim(text);
    // Digits only, so signs are refused here before strtol could accept them; zero and values too
    // large for a long fail below.
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    long v = std::strtol(t.c_str(), nullptr, 10);
    if (errno != 0 || v < 1) return false;
    out = v;
    return true;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptStep>& out, std::string& error) {
    std::vector<ScriptStep> steps;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string item = trim(text.substr(start, end - start));
        // Moves past the separator, and past size() after the last piece, which ends the loop. In
        // "1:click 10,20;" the semicolon is at 13 and the size is 14, so one more, empty piece is
        // read and skipped.
        start = end + 1;
        if (item.empty()) continue;
        auto bad = [&](const std::string& why) {
            error = "--script step \"" + item + "\": " + why;
            return false;
        };
        std::size_t colon = item.find(':');
        if (colon == std::string::npos) return bad("needs FRAME:ACTION");
        ScriptStep s;
        if (!parseFrame(item.substr(0, colon), s.frame)) return bad("the frame must be a whole number of 1 or more");
        std::string action = trim(item.substr(colon + 1));
        std::size_t space = action.find_first_of(" \t");
        std::string verb = action.substr(0, space);
        // "3: click 10, 20" gives frame 3, verb "click" and args "10, 20"; parseNumber trims the
        // space before 20.
        std::string args = space == std::string::npos ? "" : trim(action.substr(space));
        static const std::pair<const char*, ScriptStep::Action> verbs[] = {
            {"click", ScriptStep::Action::click}, {"down", ScriptStep::Action::down},
            {"move", ScriptStep::Action::move},   {"up", ScriptStep::Action::up},
            {"back", ScriptStep::Action::back},   {"close", ScriptStep::Action::close}};
        auto v = std::find_if(std::begin(verbs), std::end(verbs),
                              [&](const auto& p) { return verb == p.first; });
        if (v == std::end(verbs)) return bad("unknown action \"" + verb + "\" (click, down, move, up, back, close)");
        s.action = v->second;
        bool pointed = s.action != ScriptStep::Action::back && s.action != ScriptStep::Action::close;
        if (pointed) {
            std::size_t comma = args.find(',');
            if (comma == std::string::npos || !parseNumber(args.substr(0, comma), s.at.x) ||
                !parseNumber(args.substr(comma + 1), s.at.y))
                return bad(verb + " needs a point X,Y in design units");
        } else if (!args.empty()) {
            return bad(verb + " takes nothing after it");
        }
        steps.push_back(s);
    }
    if (steps.empty()) {
        error = "--script needs at least one step FRAME:ACTION";
        return false;
    }
    // playScript stops at the first step of a later frame, so the list must be in order. The
    // stable sort keeps a "down" before an "up" given for the same frame.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
    out = std::move(steps);
    return true;
}

void printLabels(const ge::Element* e) {
    if (!e) return;
    const std::string* text = nullptr;
    if (auto* t = dynamic_cast<const ge::TextLabel*>(e)) text = &t->text();
    if (auto* f = dynamic_cast<const ge::FontLabel*>(e)) text = &f->text();
    if (auto* d = dynamic_cast<const ge::DigitLabel*>(e)) text = &d->text();
    if (auto* p = dynamic_cast<const ge::PlainText*>(e)) text = &p->text();
    if (auto* f = dynamic_cast<const ge::FontText*>(e)) text = &f->text();
    if (auto* d = dynamic_cast<const ge::DigitText*>(e)) text = &d->text();
    // A button with an empty title keeps whatever text an earlier test found, or prints nothing.
    if (auto* b = dynamic_cast<const ge::Button*>(e); b && !b->title().empty()) text = &b->title();
    if (text) std::printf("hexbrew: label \"%s\"\n", text->c_str());
    for (const auto& c : e->children()) printLabels(c.get());
}

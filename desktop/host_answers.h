#pragma once
// How the desktop's stand-in host answers purchases, videos and shares
// (--host-answers, docs/command-line.md).

#include <string_view>

enum class HostAnswers {
    succeed,  // every purchase, video and share succeeds
    fail,     // purchases fail, no video can be shown, shares fail
    cancel,   // the player backs out of every purchase, video and share
    never,    // nothing ever answers
};

/// "succeed", "fail", "cancel" or "never"; false for anything else.
inline bool parseHostAnswers(std::string_view text, HostAnswers& out) {
    if (text == "succeed") {
        out = HostAnswers::succeed;
    } else if (text == "fail") {
        out = HostAnswers::fail;
    } else if (text == "cancel") {
        out = HostAnswers::cancel;
    } else if (text == "never") {
        out = HostAnswers::never;
    } else {
        return false;
    }
    return true;
}

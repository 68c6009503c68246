/*
 * Turns leading digits into integers and does int arithmetic that stops at the limits. The parser
 * works in 64 bits, and the int functions finish in clampToInt. Sums and differences of two ints
 * always fit in 64 bits, so clamping once at the end is enough.
 */
#include "data/number_text.h"

#include <limits>

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

std::int64_t parseLeadingInt64(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so that the minimum is reachable exactly.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Once saturated, further digits are passed over without changing the result.
        if (saturated) continue;
        const int digit = text[i] - '0';
        // Asks whether the next step would pass kMin, before doing it: -922337203685477580 still
        // takes an 8, giving exactly kMin, but not a 9.
        if (value < (kMin + digit) / 10) {
            saturated = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (saturated) return negative ? kMin : std::numeric_limits<std::int64_t>::max();
    if (negative) return value;
    // The positive counterpart of kMin does not fit, so it becomes the maximum.
    return value == kMin ? std::numeric_limits<std::int64_t>::max() : -value;
}

int clampToInt(std::int64_t value) {
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

int parseLeadingInt(std::string_view text) {
    return clampToInt(parseLeadingInt64(text));
}

int saturatingAdd(int a, int b) {
    return clampToInt(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
}

int saturatingSub(int a, int b) {
    return clampToInt(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
}

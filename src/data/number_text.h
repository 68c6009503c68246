#pragma once
// Whole numbers read from text (data tables, level files, saved times).
//
// The rule is the familiar "leading digits" one: optional leading white space, an
// optional sign, then as many decimal digits as follow; anything after them is ignored
// and text without digits reads as 0. Unlike the C conversions these never overflow:
// a value out of range saturates at the limit of the result type.

#include <cstdint>
#include <string_view>

/// Leading-digits value of `text` as a 64-bit integer (saturating).
std::int64_t parseLeadingInt64(std::string_view text);

/// Leading-digits value of `text` clamped to the range of int.
int parseLeadingInt(std::string_view text);

/// `value` clamped to the range of int.
int clampToInt(std::int64_t value);

/// a + b and a - b on ints, saturating instead of overflowing.
int saturatingAdd(int a, int b);
int saturatingSub(int a, int b);

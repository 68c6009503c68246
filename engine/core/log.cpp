/*
 * Formats printf-style lines and sends them to the installed sink or to stderr, dropping those
 * below the current level. It also keeps the set of keys already reported, so that a warning can
 * be given once. That set has its own lock; the level and the sink are plain globals.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

namespace ge {
namespace {

LogLevel g_level = LogLevel::info;
LogSink g_sink;

std::string vformat(const char* fmt, va_list ap) {
    // vsnprintf consumes its argument list, so the measuring pass works on a copy and the writing
    // pass on the original. For "taps: %d" with 12, n is 8 and the buffer 9, the extra byte being
    // the terminator. Empty output and a formatting error both give "".
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

void emit(LogLevel level, const std::string& line) {
    if (level < g_level) return;
    if (g_sink) {
        g_sink(level, line);
        return;
    }
    // Indexed by the enum's value, so the order must match LogLevel.
    static const char* const names[] = {"debug", "info", "warning", "error"};
    std::fprintf(stderr, "[%s] %s\n", names[static_cast<int>(level)], line.c_str());
}

}  // namespace

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string line = vformat(fmt, ap);
    va_end(ap);
    emit(LogLevel::info, line);
}

void logAt(LogLevel level, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string line = vformat(fmt, ap);
    va_end(ap);
    emit(level, line);
}

void setLogLevel(LogLevel level) { g_level = level; }

namespace {
// Background loads report too, hence the lock.
std::mutex g_reportedMutex;
// Callers must hold g_reportedMutex.
std::set<std::string>& reported() {
    static std::set<std::string> keys;
    return keys;
}
}  // namespace

bool reportOnce(const std::string& key) {
    std::lock_guard lock(g_reportedMutex);
    return reported().insert(key).second;
}

std::vector<std::string> reportedKeys() {
    std::lock_guard lock(g_reportedMutex);
    return {reported().begin(), reported().end()};
}

void forgetReports() {
    std::lock_guard lock(g_reportedMutex);
    reported().clear();
}

LogSink setLogSink(LogSink sink) {
    LogSink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

std::string format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    return s;
}

}  // namespace ge

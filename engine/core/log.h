#pragma once
// The engine's debug log. Lines go to stderr unless a test installs a capture.

#include <functional>
#include <string>
#include <vector>

namespace ge {

enum class LogLevel { debug, info, warning, error };

/// printf-style log line at info level.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
#define GE_WARN(...) ::ge::logAt(::ge::LogLevel::warning, __VA_ARGS__)

/// Lines below this level are dropped (default: info).
void setLogLevel(LogLevel level);

using LogSink = std::function<void(LogLevel, const std::string&)>;
/// Replaces the output; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

/// True the first time `key` is reported in this process, false after that: for a
/// warning about a missing or broken asset, which is given once however often the game
/// meets it. Changing the asset search paths forgets every key (a new pack may lack
/// other things).
bool reportOnce(const std::string& key);
void forgetReports();
/// The keys reported so far, in order of their names ("layout:UI/a.json", ...).
std::vector<std::string> reportedKeys();
#define GE_WARN_ONCE(key, ...)                                        \
    do {                                                              \
        if (::ge::reportOnce(key)) ::ge::logAt(::ge::LogLevel::warning, __VA_ARGS__); \
    } while (0)

/// printf into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ge

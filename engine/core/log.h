#pragma once
// The engine's debug log. Lines go to stderr unless a test installs a capture.

#include <functional>
#include <string>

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

/// printf into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ge

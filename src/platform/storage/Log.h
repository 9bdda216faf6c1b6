#pragma once
// The game's debug log: debug, warning and error lines to standard error and, once a file is set,
// to a log file. Every line is also kept in memory with a running number so that tests and the
// driver's `log` command can read what was written.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    int64_t n = 0; // 1-based running number
    LogLevel level = LogLevel::Debug;
    std::string text;
};

const char* logLevelName(LogLevel level);

class Log {
  public:
    static void debug(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // Lines written after line number `since` (0 = all kept lines).
    static std::vector<LogLine> since(int64_t since);
    static int64_t lastNumber();
    // Drops the kept lines (numbers keep counting).
    static void clearCapture();

    // Writes lines to this file too (appending); empty path closes it.
    static void setFile(const std::string& path);
    // Turns the standard-error copy on or off (the driver keeps it on; tests may silence it).
    static void setStderr(bool on);
    // Lowest level printed to standard error.
    static void setStderrLevel(LogLevel level);
};

} // namespace mk

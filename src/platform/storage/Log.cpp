/*
 * Numbers each line, copies it to the enabled outputs and keeps the latest ones in memory. All
 * levels pass through write(), and one mutex guards the whole shared state, so numbers, kept lines
 * and both outputs share the same order. To see what an action logged, take lastNumber() before it
 * and pass that to since() afterwards.
 */
#include "platform/storage/Log.h"

#include <deque>
#include <mutex>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace mk {
namespace {

constexpr size_t kKeptLines = 20000;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    int64_t last = 0;
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Debug;
    std::shared_ptr<spdlog::logger> err;
    std::shared_ptr<spdlog::logger> file;

    LogState() {
        auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        err = std::make_shared<spdlog::logger>("makeover", sink);
        err->set_pattern("[%l] %v");
        // spdlog loggers start at info level, which would drop the debug lines.
        err->set_level(spdlog::level::debug);
    }
};

LogState& state() {
    // Built on first use, so code that logs while other statics are being constructed finds it
    // ready.
    static LogState s;
    return s;
}

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    default:
        return spdlog::level::debug;
    }
}

} // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    default:
        return "debug";
    }
}

void Log::debug(std::string_view text) {
    write(LogLevel::Debug, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    LogLine line{++s.last, level, std::string(text)};
    // The level test relies on LogLevel being declared from least to most severe. The text goes in
    // as an argument to "{}", so braces inside it are not read as a format.
    if (s.toStderr && level >= s.stderrLevel) s.err->log(toSpd(level), "{}", line.text);
    if (s.file) {
        s.file->log(toSpd(level), "{}", line.text);
        // Flushed per line, so the last lines are in the file even if the process dies right
        // after.
        s.file->flush();
    }
    s.lines.push_back(std::move(line));
    // After 20005 lines the oldest one kept is number 6.
    if (s.lines.size() > kKeptLines) s.lines.pop_front();
}

std::vector<LogLine> Log::since(int64_t since) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> out;
    for (const auto& l : s.lines)
        if (l.n > since) out.push_back(l);
    return out;
}

int64_t Log::lastNumber() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.last;
}

void Log::clearCapture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void Log::setFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The old file is let go first, so a failed open leaves no log file at all.
    s.file.reset();
    if (path.empty()) return;
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        s.file = std::make_shared<spdlog::logger>("makeover-file", sink);
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        s.file->set_level(spdlog::level::debug);
    } catch (const std::exception& e) {
        // Written straight to the logger: Log::error would lock the mutex already held here and
        // hang. This message therefore gets no number and is not kept.
        s.err->error("cannot open log file {}: {}", path, e.what());
    }
}

void Log::setStderr(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

void Log::setStderrLevel(LogLevel level) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
}

} // namespace mk

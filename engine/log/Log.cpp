/*
 * Sends each log line first to a built-in console sink and then to the sinks that have been added,
 * all held in one process-wide state built on first use. One mutex guards the sink list and the
 * console flag, while a memory sink locks its own entries. Level filtering is left to the sinks:
 * the console drops lines below its minimum, the memory and file sinks take what they are given.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    ConsoleSink console;
    bool consoleEnabled = true;
    std::vector<std::shared_ptr<LogSink>> sinks;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void ConsoleSink::Write(LogLevel level, std::string_view line) {
    if (level < _min) return;
    std::FILE* out = level >= LogLevel::Warning ? stderr : stdout;
    // The length is passed through %.*s because a string_view need not end in a null character.
    // With the default minimum, a Debug line is dropped, an Info line goes out bare, and an Error
    // line gets the prefix "[error]".
    if (level >= LogLevel::Warning)
        std::fprintf(out, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
    else
        std::fprintf(out, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void MemorySink::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(_mutex);
    _entries.push_back({level, std::string(line)});
}
// Returns a copy made under the lock, so the caller can walk it while other threads keep logging.
std::vector<MemorySink::Entry> MemorySink::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}
bool MemorySink::Contains(std::string_view part, LogLevel atLeast) const {
    std::lock_guard lock(_mutex);
    // Level and text must match in the same entry; an empty part matches on level alone.
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) {
        return e.level >= atLeast && e.line.find(part) != std::string::npos;
    });
}
int MemorySink::Count(LogLevel atLeast) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                          [&](const Entry& e) { return e.level >= atLeast; }));
}
void MemorySink::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

// If the file cannot be opened, _file stays null and Write drops its lines; IsOpen tells the
// caller.
FileSink::FileSink(const std::string& path) { _file = std::fopen(path.c_str(), "a"); }
FileSink::~FileSink() {
    if (_file) std::fclose(_file);
}
void FileSink::Write(LogLevel level, std::string_view line) {
    if (!_file) return;
    std::fprintf(_file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
    // Flushed after each line, so lines already written survive a crash of the process.
    std::fflush(_file);
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.consoleEnabled) s.console.Write(level, line);
        // The list is copied under the lock and used after its release, so an added sink may
        // itself log or remove sinks without deadlocking on this non-recursive mutex. The copied
        // pointers keep a sink alive if it is removed meanwhile; it may still get this line.
        sinks = s.sinks;
    }
    for (auto& sink : sinks) sink->Write(level, line);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Matches by pointer and erases each occurrence, so a sink added twice is gone after one call.
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}
ConsoleSink& Log::Console() { return State().console; }
void Log::SetConsoleEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleEnabled = enabled;
}

ScopedLogCapture::ScopedLogCapture() : _sink(std::make_shared<MemorySink>()) { Log::AddSink(_sink); }
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(_sink); }

}  // namespace engine

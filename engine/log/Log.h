#pragma once
// Log lines with levels and sinks. The console sink is installed by default; tests add a
// MemorySink to assert a line.
#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Writes to stderr (warnings and errors) and stdout (the rest), above a minimum level.
class ConsoleSink : public LogSink {
public:
    explicit ConsoleSink(LogLevel min = LogLevel::Info) : _min(min) {}
    void Write(LogLevel level, std::string_view line) override;
    LogLevel Min() const { return _min; }
    void SetMin(LogLevel min) { _min = min; }

private:
    LogLevel _min;
};

// Keeps every line, for tests.
class MemorySink : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string line;
    };
    void Write(LogLevel level, std::string_view line) override;
    std::vector<Entry> Entries() const;
    bool Contains(std::string_view part, LogLevel atLeast = LogLevel::Debug) const;
    int Count(LogLevel atLeast) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
};

// Appends to a file, for the game's own log in the save folder.
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    void Write(LogLevel level, std::string_view line) override;
    bool IsOpen() const { return _file != nullptr; }

private:
    std::FILE* _file = nullptr;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view line);
    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    template <typename... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A>
    static void Debugf(fmt::format_string<A...> f, A&&... a) { Debug(fmt::format(f, std::forward<A>(a)...)); }

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // The default console sink (never null).
    static ConsoleSink& Console();
    static void SetConsoleEnabled(bool enabled);
};

// Adds a memory sink for the lifetime of a scope (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    MemorySink& Sink() { return *_sink; }
    bool Contains(std::string_view part, LogLevel atLeast = LogLevel::Debug) const { return _sink->Contains(part, atLeast); }
    int Count(LogLevel atLeast) const { return _sink->Count(atLeast); }

private:
    std::shared_ptr<MemorySink> _sink;
};

}  // namespace engine

/*
 * Checks which log lines reach a sink: a capture filters by level when asked, and a removed sink
 * stops receiving.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Log, CaptureSeesLinesAtOrAboveLevel) {
    ScopedLogCapture capture;
    Log::Info("JSON> loaded");
    Log::Warningf("No Audio source named {}", "Coin");
    EXPECT_TRUE(capture.Contains("JSON> loaded"));
    EXPECT_TRUE(capture.Contains("No Audio source named Coin", LogLevel::Warning));
    // The line was logged as Info, below the level asked for, so the same text isn't found here.
    EXPECT_FALSE(capture.Contains("JSON> loaded", LogLevel::Warning));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST(Log, RemovedSinkSeesNothingMore) {
    auto sink = std::make_shared<MemorySink>();
    Log::AddSink(sink);
    Log::Info("one");
    Log::RemoveSink(sink);
    Log::Info("two");
    EXPECT_TRUE(sink->Contains("one"));
    EXPECT_FALSE(sink->Contains("two"));
}

/*
 * Checks how a huge number travels through JSON as an object with a mantissa and an exponent
 * counted in powers of a thousand. Writing must be exact enough to read back the same value.
 * Reading must always end in a normalised number, whatever the input holds, and repairs are
 * reported as log warnings, which the tests count with a capture.
 */
#include "HugeTestSupport.h"

#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

TEST(HugeNumberJson, WritesMantissaAndExponent) {
    EXPECT_EQ(nlohmann::json(HugeNumber(1.5, 3)).dump(), R"({"e":3,"m":1.5})");
    // The plain json type sorts its keys, while ordered_json keeps the order of writing, so the
    // mantissa comes first only here.
    EXPECT_EQ(nlohmann::ordered_json(HugeNumber(1.5, 3)).dump(), R"({"m":1.5,"e":3})");
    EXPECT_EQ(nlohmann::json(HugeNumber(7)).dump(), R"({"e":0,"m":7.0})");

    nlohmann::json save;
    save["Money"] = HugeNumber(2.5, 4);
    EXPECT_EQ(save.dump(), R"({"Money":{"e":4,"m":2.5}})");
}

TEST(HugeNumberJson, ReadsBackWhatItWrote) {
    const std::vector<HugeNumber> values = {
        {}, {1.0 / 3.0, 0}, {999.9999999999999, 1}, {-2, 5}, {0.001, 0}, HugeNumber::Largest(),
    };
    for (const HugeNumber& value : values) {
        const std::string text = nlohmann::json(value).dump();
        EXPECT_EQ(nlohmann::json::parse(text).get<HugeNumber>(), value) << text;
        EXPECT_EQ(nlohmann::ordered_json::parse(nlohmann::ordered_json(value).dump()).get<HugeNumber>(), value);
    }
}

TEST(HugeNumberJson, HostileValuesReadAsDefinedNumbers) {
    struct Case {
        const char* json;
        double m;
        std::uint64_t e;
        bool warns;
    };
    const std::vector<Case> cases = {
        {R"({"m":0,"e":18446744073709551615})", 0, 0, false},
        {R"({"m":5000,"e":18446744073709551615})", HugeNumber::Largest().mantis, kMaxExp, false},
        {R"({"m":1500,"e":1})", 1.5, 2, false},  // an unnormalised pair is normalised
        {R"({"m":1.5})", 1.5, 0, false},         // missing keys keep their defaults
        {R"({"e":3})", 0, 0, false},
        {R"({})", 0, 0, false},
        {R"({"m":1.5,"e":2.0})", 1.5, 2, false},
        {R"({"m":1.5,"e":-3})", 1.5, 0, true},
        {R"({"m":1.5,"e":-0.5})", 1.5, 0, true},
        {R"({"m":1.5,"e":2.7})", 1.5, 2, true},
        {R"({"m":1.5,"e":1e30})", 1.5, kMaxExp, true},
        {R"({"m":1.5,"e":18446744073709551616})", 1.5, kMaxExp, true},
        {R"({"m":1.5,"e":"3"})", 1.5, 0, true},
        {R"({"m":1.5,"e":null})", 1.5, 0, true},
        {R"({"m":"1.5","e":3})", 0, 0, true},
        {R"({"m":null,"e":3})", 0, 0, true},
        {R"({"m":true,"e":3})", 0, 0, true},
        {R"({"m":[1],"e":{}})", 0, 0, true},
        {R"({"m":7,"e":1,"extra":"ignored"})", 7, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh capture for each case, so one case's warnings cannot count for the next.
        engine::ScopedLogCapture capture;
        const HugeNumber value = nlohmann::json::parse(c.json).get<HugeNumber>();
        // A bad exponent is clamped or cut and the mantissa kept: -3 becomes 0, 2.7 becomes 2,
        // 1e30 the maximum. A mantissa of the wrong type makes the whole number zero.
        EXPECT_HUGE(value, c.m, c.e);
        EXPECT_TRUE(IsNormalised(value));
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning) > 0, c.warns);
    }
}

TEST(HugeNumberJson, TinyMantissaWithHugeExponentReadsQuickly) {
    const HugeNumber value = nlohmann::json::parse(R"({"m":1e-300,"e":18446744073709551615})").get<HugeNumber>();
    EXPECT_TRUE(IsNormalised(value));
    // Normalising 1e-300 takes about a hundred factors of a thousand, each lowering the exponent
    // by one, so it ends within 110 of the maximum.
    EXPECT_GT(value.exponent, kMaxExp - 110);
}

TEST(HugeNumberJson, NonFiniteMantissasAreRepaired) {
    engine::ScopedLogCapture capture;
    nlohmann::json j = {{"m", std::nan("")}, {"e", 4}};
    EXPECT_EQ(j.get<HugeNumber>(), HugeNumber());
    j["m"] = INFINITY;
    EXPECT_EQ(j.get<HugeNumber>(), HugeNumber::Largest());
    j["m"] = -INFINITY;
    EXPECT_EQ(j.get<HugeNumber>(), HugeNumber::Largest(true));
    // One warning for each of the three repairs: NaN to zero, and each infinity to the largest
    // number of its sign.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3);
}

TEST(HugeNumberJson, NonObjectLeavesTheValueAsItWas) {
    for (const char* text : {R"("1.5#3")", "42", "null", "[1,2]"}) {
        SCOPED_TRACE(text);
        engine::ScopedLogCapture capture;
        HugeNumber value(3, 1);
        // get_to writes into an existing value, so a rejected input can be seen to leave it alone.
        nlohmann::json::parse(text).get_to(value);
        EXPECT_EQ(value, HugeNumber(3, 1));
        EXPECT_GE(capture.Count(engine::LogLevel::Warning), 1);
    }
}

// The bounds on outside text, the routing of syntax errors into the log, and the lifetime of
// the parse tree.
#include "TreeText.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace VeskScript {
namespace {

using EntryRule = ScriptSource::EntryRule;
using Prediction = ScriptSource::Prediction;

// Nothing is put between the copies, so callers end the part with a blank where two tokens would
// otherwise merge: "- " twice gives "- - ", two unary minuses, while "--" is a decrement. A count
// of 0 gives empty text.
std::string Repeat(const std::string& part, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += part;
    return text;
}

TEST(ScriptSourceBounds, TextOverTheSizeLimitIsRefused) {
    // The comment marks take 2 bytes and the line break with "x;" takes 3, hence the 5 subtracted;
    // the sum is exactly the limit of 262144. Nearly all of it is one comment, so the parse itself
    // stays tiny.
    const std::string fits = "//" + std::string(ScriptSource::MaxTextBytes - 5, 'a') + "\nx;";
    ASSERT_EQ(fits.size(), ScriptSource::MaxTextBytes);
    ScriptSource accepted = ScriptSource::Parse(fits);
    EXPECT_FALSE(accepted.Refused()) << accepted.Refusal();
    EXPECT_NE(accepted.Tree(), nullptr);

    // One more blank makes 262145 bytes, the smallest size that is refused. A refused source has
    // neither tree nor token stream, so callers must ask Refused() before using either pointer.
    ScriptSource refused = ScriptSource::Parse(fits + " ");
    EXPECT_TRUE(refused.Refused());
    EXPECT_EQ(refused.Refusal(), "Script text is 262145 bytes, over the limit of 262144");
    EXPECT_EQ(refused.Tree(), nullptr);
    EXPECT_EQ(refused.Tokens(), nullptr);
}

TEST(ScriptSourceBounds, TextThatIsNotUtf8IsRefused) {
    struct Case {
        const char* bytes;
        const char* why;
    };
    // Every bad sequence follows the five bytes of x = " (offsets 0 to 4), so it starts at offset
    // 5. The offset reported is that of the sequence's first byte, even where the fault shows
    // later: for E4 B8 it is the closing quote at offset 7 that cuts the sequence short, yet the
    // message still says byte 5.
    for (const Case& c : {Case{"\x80", "a continuation byte alone"},
                          Case{"\xC0\xAF", "an overlong '/'"},
                          Case{"\xE0\x80\xAF", "an overlong three-byte form"},
                          Case{"\xED\xA0\x80", "a surrogate"},
                          Case{"\xF4\x90\x80\x80", "past U+10FFFF"},
                          Case{"\xF8\x88\x80\x80\x80", "a five-byte form"},
                          Case{"\xE4\xB8", "a sequence cut short"},
                          Case{"\xC3(", "a lead byte without its continuation"},
                          Case{"\xFF", "a byte UTF-8 never uses"}}) {
        const std::string text = std::string("x = \"") + c.bytes + "\";";
        ScriptSource source = ScriptSource::Parse(text);
        EXPECT_EQ(source.Refusal(), "Script text is not valid UTF-8 (byte 5)") << c.why;
        EXPECT_EQ(source.Tree(), nullptr) << c.why;
    }
    // Every plane, up to the last code point.
    ScriptSource valid = ScriptSource::Parse("x = \"\xC3\xA9 \xE5\x86\x9C \xF0\x9F\x90\x84 \xF4\x8F\xBF\xBF\";");
    // The string holds sequences of two, three and four bytes. F4 8F BF BF is U+10FFFF, the last
    // code point, and F4 90 80 80 in the table above is the first value past it, so both sides of
    // that edge are covered.
    EXPECT_FALSE(valid.Refused()) << valid.Refusal();
    EXPECT_TRUE(valid.Errors().empty());
}

TEST(ScriptSourceBounds, BracketNestingIsBounded) {
    const size_t limit = ScriptSource::MaxBracketDepth;
    // With a limit of 64 this opens 63 calls and then one index bracket, so 64 are open at the
    // innermost point. Parsing the line twice opens 128 brackets in all, but still no more than 64
    // at once.
    const std::string deepest = "x = " + Repeat("f(", limit - 1) + "a[1]" + Repeat(")", limit - 1) + ";\n";
    // Depth counts what is open at once, not how many brackets there are.
    ScriptSource accepted = ScriptSource::Parse(deepest + deepest);
    EXPECT_FALSE(accepted.Refused()) << accepted.Refusal();
    EXPECT_TRUE(accepted.Errors().empty());

    ScriptSource refused = ScriptSource::Parse("a;\n\n{ " + deepest);
    EXPECT_EQ(refused.Refusal(), "Script nested deeper than 64 brackets at line 3");
    EXPECT_EQ(refused.Tree(), nullptr);

    // Unclosed brackets count too, in any mix; brackets on directive lines do not.
    EXPECT_TRUE(ScriptSource::Parse(Repeat("{[(", 22)).Refused());
    // The 200 brackets would be far over the limit if they counted. The line above passes it with
    // 22 times 3, or 66, open brackets of mixed kinds.
    EXPECT_FALSE(ScriptSource::Parse("#if " + Repeat("(", 200) + "\nx;").Refused());
}

// Guards the depth of the parser's recursion where no bracket shows it. None of these texts has
// more than one bracket open at a time, so the bracket limit cannot be what refuses them.
TEST(ScriptSourceBounds, RuleNestingWithoutBracketsIsBounded) {
    ScriptSource accepted = ScriptSource::Parse("x = " + Repeat("- ", 1500) + "1;");
    EXPECT_FALSE(accepted.Refused()) << accepted.Refusal();
    EXPECT_TRUE(accepted.Errors().empty());

    // The repeat counts differ because the constructs cost different numbers of rule levels. 1500
    // minus signs stay under 2000 levels and 2500 do not, whereas 1200 chained assignments or 1000
    // nested lambdas already pass the limit, so each of those takes more than one level on
    // average.
    for (const std::string& text : {"x = " + Repeat("- ", 2500) + "1;",
                                    "x = " + Repeat("a = ", 1200) + "1;",
                                    "x = " + Repeat("y => ", 1000) + "1;",
                                    Repeat("if (a) ", 1200) + "b();",
                                    "if (a) b(); " + Repeat("else if (a) b(); ", 1200)}) {
        engine::ScopedLogCapture log;
        ScriptSource refused = ScriptSource::Parse(text);
        // Only the start of the text names the failing case, as the whole of it runs to thousands
        // of characters.
        EXPECT_EQ(refused.Refusal(), "Script nested deeper than 2000 rule levels at line 1") << text.substr(0, 20);
        EXPECT_EQ(refused.Tree(), nullptr);
    }
}

TEST(ScriptSourceBounds, PredictionWorkIsBounded) {
    // A chain of casts makes prediction look through the whole chain again at every cast.
    ScriptSource refused = ScriptSource::Parse("\nx = " + Repeat("(a)", 300) + "b;");
    // Each cast closes its bracket before the next one opens, so the text is short and shallow,
    // and just the work of prediction grows. The leading line break checks that the refusal names
    // the line reached, 2, and not the start of the text.
    EXPECT_EQ(refused.Refusal(), "Script too complex to parse (prediction work over budget) at line 2");
    EXPECT_EQ(refused.Tree(), nullptr);

    // The same text parses again afterwards as far as the runtime's state goes.
    ScriptSource after = ScriptSource::Parse("x = (a)(b)c;");
    EXPECT_FALSE(after.Refused());
    // Both brackets are read as casts, the outer one applied to the result of the inner, and not
    // as a call of a.
    EXPECT_EQ(Testing::TreeText(after.Tree(), after.Parser()->getRuleNames()),
              "(ExpressionStatement (assignment x = (unary_expression ( a ) (unary_expression ( b ) c))) ;)");
}

TEST(ScriptSourceErrors, AreLoggedAsWarningsAndNeverPrinted) {
    // The log's own console output is switched off before the streams are captured. Whatever the
    // captures then hold can only come from elsewhere, such as the parser runtime's default
    // listener, which prints to stderr.
    engine::Log::SetConsoleEnabled(false);
    engine::ScopedLogCapture log;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    ScriptSource source = ScriptSource::Parse("a = `1;\nf(1;");
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    // The console comes back on before the first assertion, because a failing ASSERT leaves the
    // function at once and would keep it off for later tests.
    engine::Log::SetConsoleEnabled(true);

    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "");
    ASSERT_EQ(source.Errors().size(), 2u);
    EXPECT_EQ(source.Errors()[0].Line, 1u);
    EXPECT_EQ(source.Errors()[0].Column, 4u);
    EXPECT_EQ(source.Errors()[0].Message, "token recognition error at: '`'");
    EXPECT_EQ(source.Errors()[1].Line, 2u);
    EXPECT_EQ(source.Errors()[1].Column, 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Script syntax error at line 1:4: token recognition error at: '`'"));
    EXPECT_TRUE(log.Contains("Script syntax error at line 2:3: no viable alternative at input 'f(1;'"));
}

TEST(ScriptSourceErrors, AFloodOfErrorsIsSummarised) {
    engine::ScopedLogCapture log;
    ScriptSource source = ScriptSource::Lex(Repeat("` ", 60) + "x;");
    EXPECT_EQ(source.Errors().size(), 60u);
    // All 60 errors stay in Errors(), but the log gets 50 of them and one summary line for the
    // other 10, which makes 51 warnings.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 51);
    EXPECT_TRUE(log.Contains("Script syntax errors: 10 more not shown"));
}

// The broken source is still alive while the second one is parsed, so an error list shared between
// sources would show up here.
TEST(ScriptSourceErrors, BelongToTheirCompilation) {
    ScriptSource broken = ScriptSource::Parse("f(1;");
    ScriptSource valid = ScriptSource::Parse("f(1);");
    EXPECT_EQ(broken.Errors().size(), 1u);
    EXPECT_TRUE(valid.Errors().empty());
}

TEST(ScriptSourceLifetime, TheTreeMovesWithItsSource) {
    ScriptSource moved = [] {
        ScriptSource source = ScriptSource::Parse("var a = new List<int> { 1, 2 };");
        return source;
    }();
    ScriptSource target = ScriptSource::Parse("x;");
    // The target already owns a tree of its own, so the assignment has to replace that as well as
    // take over the new one. Tree nodes refer to tokens, and tokens to the input they were read
    // from; the texts read below would break if any of these were left behind.
    target = std::move(moved);
    ASSERT_NE(target.Tree(), nullptr);
    EXPECT_EQ(target.Tree()->getText(), "vara=newList<int>{1,2};");
    EXPECT_EQ(Testing::TreeText(target.Tree(), target.Parser()->getRuleNames()),
              "(DeclarationStatement (local_variable_declaration var (local_variable_declarator a = "
              "(ObjectCreationExpression new (namespace_or_type_name List (type_argument_list < int >)) "
              "(collection_initializer { 1 , 2 })))) ;)");
}

TEST(ScriptSourceLifetime, ParseTokensReplacesTheTree) {
    ScriptSource source = ScriptSource::Lex("a = b");
    source.ParseTokens(EntryRule::Assignment);
    EXPECT_EQ(source.Tree()->getText(), "a=b");
    EXPECT_TRUE(source.Errors().empty());
    // The second call reads the same tokens again from the first one, under another entry rule,
    // and no new lexing is needed. Tree() is fetched afresh after each call, since the earlier
    // tree has been replaced. The result shows no expression node because TreeText writes a
    // single-child context as its child.
    source.ParseTokens(EntryRule::Expression, Prediction::SllOnly);
    EXPECT_EQ(Testing::TreeText(source.Tree(), source.Parser()->getRuleNames()), "(assignment a = b)");
}

}  // namespace
}  // namespace VeskScript

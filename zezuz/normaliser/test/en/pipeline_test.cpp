#include "generated_corpus.h"
#include "lang/en/english.h"
#include "lang/en/tagging_state.h"
#include "tavro_normaliser/tn.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace tavro::normaliser::en {
namespace {

std::string normalise(const std::string& text)
{
    static NormalizerHandle* const handle = tn_handle_new(nullptr, 0);
    char* out = tn_normalize(handle, text.data(), text.size(), "en", 2);
    std::string result(out);
    tn_string_free(out);
    return result;
}

// Deterministic sentences of words, numbers and punctuation.
std::vector<std::string> sentences(std::size_t count)
{
    static const std::vector<std::string> pieces{
        "the",  "apples", "12",  "-5",   "2005", "1,234", "1,23", "007", "(7)",    "50%", "a-b",
        "don't", "[sic]", "x12", "$5",   ",",    ".",     "\"",   "?",   "12345", "3/4", "[HH AH0]"};
    std::mt19937 random(37);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        std::string s;
        const std::size_t words = 1 + random() % 9;
        for (std::size_t w = 0; w < words; ++w) {
            if (!s.empty() && random() % 4 != 0)
                s.push_back(' ');
            s += pieces[random() % pieces.size()];
        }
        out.push_back(s);
    }
    return out;
}

const EnglishTaggerGroup& english_group()
{
    return static_cast<const EnglishLanguage&>(en_language()).group();
}

// Every member's spans at a position, proposed in text mode and filtered as
// the group filters them.
std::vector<SpanCandidate> text_mode_spans(std::span<const char32_t> chars, std::size_t pos)
{
    std::vector<SpanCandidate> all;
    bool digit_ahead = false;
    for (std::size_t i = pos; i < chars.size() && chars[i] != ' '; ++i)
        digit_ahead = digit_ahead || (chars[i] >= '0' && chars[i] <= '9');
    const ReadingModeScope text_mode(false, std::nullopt, 0);
    for (std::size_t index = 0; index < group_size; ++index) {
        if (english_group().member(index).needs_digit && !digit_ahead)
            continue;
        std::vector<SpanCandidate> own;
        english_group().member(index).tagger->propose(chars, pos, own);
        for (SpanCandidate& c : own) {
            if (c.end != chars.size() && !en_is_boundary(chars, c.end))
                continue;
            c.rank += static_cast<std::int32_t>(index) * rank_per_member;
            if (c.text.empty())
                english_group().member(index).tagger->render(chars, pos, c);
            all.push_back(std::move(c));
        }
    }
    return all;
}

TEST(EnglishPipeline, ProposeModeAndTextModeAgree)
{
    std::vector<std::string> all = sentences(1000);
    for (std::string& s : test::generated_corpus(300, 7))
        all.push_back(std::move(s));
    for (const std::string& sentence : all) {
        const CodePoints chars = to_code_points(sentence);
        for (std::size_t pos = 0; pos < chars.size(); ++pos) {
            std::vector<SpanCandidate> proposed;
            english_group().propose(chars, pos, proposed);
            if (pos > 0 && !en_is_boundary(chars, pos - 1)) {
                EXPECT_TRUE(proposed.empty());
                continue;
            }
            const std::vector<SpanCandidate> built = text_mode_spans(chars, pos);
            std::size_t matched = 0;
            for (SpanCandidate& p : proposed) {
                EXPECT_TRUE(p.text.empty()) << sentence;
                english_group().render(chars, pos, p);
                bool found = false;
                for (const SpanCandidate& b : built)
                    found = found || (b.end == p.end && b.weight == p.weight && b.rank == p.rank && b.text == p.text);
                EXPECT_TRUE(found) << sentence << " at " << pos << " end " << p.end << ": " << p.text;
                matched += found ? 1 : 0;
            }
            EXPECT_EQ(matched, built.size()) << sentence << " at " << pos;
        }
    }
}

TEST(EnglishPipeline, EightThreadsGiveWhatOneThreadGives)
{
    const std::vector<std::string> texts = sentences(400);
    std::vector<std::string> expected;
    for (const std::string& t : texts)
        expected.push_back(normalise(t + " 1"));
    // Each thread takes every eighth text, so that together they read the
    // texts once, side by side.
    std::vector<std::vector<std::string>> results(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            // Each thread its own handle, so the result cache of one does
            // not answer for another.
            NormalizerHandle* handle = tn_handle_new(nullptr, 0);
            for (std::size_t i = t; i < texts.size(); i += results.size()) {
                const std::string text = texts[i] + " 1";
                char* out = tn_normalize(handle, text.data(), text.size(), "en", 2);
                results[t].emplace_back(out);
                tn_string_free(out);
            }
            tn_handle_free(handle);
        });
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < results.size(); ++t) {
        ASSERT_EQ(results[t].size(), texts.size() / results.size()) << "thread " << t;
        for (std::size_t k = 0; k < results[t].size(); ++k)
            EXPECT_EQ(results[t][k], expected[t + k * results.size()]) << "thread " << t;
    }
}

} // namespace
} // namespace tavro::normaliser::en

#include "lang/ja/ja_language.h"

#include "lang/common/digit_groups.h"
#include "lang/common/scores_ranges.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "lang/ja/taggers/signs.h"
#include "lang/ja/verbalizers/verbalizers.h"
#include "make_language.h"

#include <array>
#include <cctype>

namespace tavro::normaliser::ja {
namespace {


// Words of a match or its result: "3-1" in their sentence is a score.
constexpr std::array<std::u32string_view, 12> ja_score_words = {U"試合", U"勝", U"負け", U"敗", U"引き分け", U"スコア", U"得点", U"結果", U"優勝", U"逆転", U"対戦", U"決勝"};

// Particles that make "3-1" before them a result.
constexpr std::array<std::u32string_view, 4> ja_result_particles = {U"で", U"だった", U"でした", U"の勝"};

// Nouns of counted things right before a range ("ページ12-15").
constexpr std::array<std::u32string_view, 5> ja_counted_before = {U"ページ", U"頁", U"p.", U"P.", U"pp."};

// "1,500" is one number before any reader sees its comma; "3-1" a score
// in a sentence about a match or before a result particle, "2:1" wherever
// it stands.
// A currency sign before its amount, as the currency after it: "¥3,800" is
// "3,800円", "$50" "50ドル".
struct PrefixCurrency {
    char32_t sign;
    std::u32string_view word;
};
constexpr std::array<PrefixCurrency, 5> prefix_currencies = {
    {{U'¥', U"円"}, {U'￥', U"円"}, {U'$', U"ドル"}, {U'€', U"ユーロ"}, {U'£', U"ポンド"}}};

bool ja_plain_digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Currency signs moved after their amounts, and a minus before a number
// that follows no digit or letter written as マイナス ("-8℃").
std::optional<CodePoints> move_signs(std::span<const char32_t> chars)
{
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t i = 0; i + 1 < chars.size(); ++i) {
        if (!ja_plain_digit(chars[i + 1]))
            continue;
        const bool after_word = i > 0 && (ja_plain_digit(chars[i - 1]) || (chars[i - 1] < 0x80 && std::isalnum(static_cast<int>(chars[i - 1])) != 0));
        if (chars[i] == U'-' && !after_word) {
            if (!out)
                out.emplace();
            out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                        chars.begin() + static_cast<std::ptrdiff_t>(i));
            out->insert(out->end(), ja_minus_word.begin(), ja_minus_word.end());
            copied = i + 1;
            continue;
        }
        for (const PrefixCurrency& currency : prefix_currencies) {
            if (chars[i] != currency.sign)
                continue;
            std::size_t end = i + 1;
            while (end < chars.size() && (ja_plain_digit(chars[end]) ||
                                          ((chars[end] == U',' || chars[end] == U'.') && end + 1 < chars.size() &&
                                           ja_plain_digit(chars[end + 1]))))
                ++end;
            if (!out)
                out.emplace();
            out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                        chars.begin() + static_cast<std::ptrdiff_t>(i));
            out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(i + 1),
                        chars.begin() + static_cast<std::ptrdiff_t>(end));
            out->insert(out->end(), currency.word.begin(), currency.word.end());
            copied = end;
            i = end - 1;
            break;
        }
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

std::optional<CodePoints> join_comma_groups(std::span<const char32_t> given)
{
    // Two clock times joined by a hyphen or a tilde are a range of hours.
    static const ClockRangeWords clock_words{{}, U"", U"から", U"", U"", {}, U"-\u2013~\uFF5E", true};
    const std::optional<CodePoints> clocks = join_clock_ranges(given, clock_words);
    const std::span<const char32_t> input = clocks ? std::span<const char32_t>(*clocks) : given;
    const std::optional<CodePoints> moved = move_signs(input);
    const std::span<const char32_t> chars = moved ? std::span<const char32_t>(*moved) : input;
    std::optional<CodePoints> joined = join_digit_groups(chars, U",");
    if (!joined && moved)
        joined = moved;
    if (std::optional<CodePoints> scored =
            join_unspaced_scores(joined ? std::span<const char32_t>(*joined) : chars, ja_score_words, U"対", ja_result_particles))
        joined = std::move(scored);
    // "3-5日" and "ページ12-15" are ranges, said with から.
    std::optional<CodePoints> ranged =
        join_unspaced_ranges(joined ? std::span<const char32_t>(*joined) : chars, U"から", ja_counted_before);
    if (ranged)
        return ranged;
    return joined ? joined : clocks;
}

LanguageDescription describe_ja()
{
    LanguageDescription ja("ja", {10, 0}, ja_verbalize_token);
    ja.taggers.push_back(ja_tagger_new());
    ja.verbalize_sentence = [](const Language&, const TokenItems& items) { return ja_verbalize_sentence(items); };
    ja.word_separator = "";
    ja.preprocess = join_comma_groups;
    return ja;
}

} // namespace

const Language& ja_language() { return built_language<describe_ja>(); }

} // namespace tavro::normaliser::ja

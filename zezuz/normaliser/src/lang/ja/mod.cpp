#include "lang/ja/mod.h"

#include "lang/common/digit_groups.h"
#include "lang/common/scores_ranges.h"
#include "lang/ja/taggers/mod.h"
#include "lang/ja/verbalizers/mod.h"
#include "make_language.h"

#include <array>

namespace tavro::normaliser::ja {
namespace {


// Words of a match or its result: "3-1" in their sentence is a score.
constexpr std::array<std::u32string_view, 12> ja_score_words = {U"試合", U"勝", U"負け", U"敗", U"引き分け", U"スコア", U"得点", U"結果", U"優勝", U"逆転", U"対戦", U"決勝"};

// Particles that make "3-1" before them a result.
constexpr std::array<std::u32string_view, 4> ja_result_particles = {U"で", U"だった", U"でした", U"の勝"};

// "1,500" is one number before any reader sees its comma; "3-1" a score
// in a sentence about a match or before a result particle, "2:1" wherever
// it stands.
std::optional<CodePoints> join_comma_groups(std::span<const char32_t> chars)
{
    std::optional<CodePoints> joined = join_digit_groups(chars, U",");
    std::optional<CodePoints> scored =
        join_unspaced_scores(joined ? std::span<const char32_t>(*joined) : chars, ja_score_words, U"対", ja_result_particles);
    return scored ? scored : joined;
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

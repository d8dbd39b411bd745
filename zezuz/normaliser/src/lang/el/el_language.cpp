#include "lang/el/el_language.h"

#include "lang/common/scores_ranges.h"
#include "lang/common/verbalizers.h"
#include "make_language.h"
#include "text/ascii_chars.h"

#include <array>
#include <vector>

namespace tavro::normaliser::el {
namespace {

// A score is two numbers near a word of the match or its result ("νίκησε
// 2-1", "το σκορ ήταν 2:1"), read "δύο-ένα", where a dash reads as a range
// ("έως") and a colon as a ratio ("προς").
std::optional<CodePoints> join_scores(std::span<const char32_t> chars)
{
    static constexpr std::array<std::u32string_view, 36> score_words = {
        U"σκορ",     U"νίκ",       U"κέρδισ",   U"κερδίζ",   U"κέρδιζ",  U"έχασ",    U"χάν",     U"ηττ",
        U"ήττ",      U"ισοπαλ",    U"ισόπαλ",   U"ισοφάρ",   U"έληξ",    U"λήγ",     U"λήξ",     U"τελείωσ",
        U"αγών",     U"ματς",      U"ντέρμπι",  U"τελικ",    U"ημίχρον", U"ημιχρόν", U"επικράτ", U"επικρατ",
        U"προηγ",    U"σκόρ",      U"γκολ",     U"αποτέλεσμ", U"αποτελέσμ", U"συνέτριψ", U"διέλυσ", U"νικ",
        U"πρωτάθλημ", U"κύπελλ",   U"σετ",      U"ανατροπ"};
    // What a range counts, after it: "κέρδισε 2-3 αγώνες" is no score.
    static constexpr std::array<std::u32string_view, 24> counted_after = {
        U"μέρ",    U"ημέρ",  U"ώρ",     U"λεπτ",   U"δευτερόλεπτ", U"χρόν",  U"εβδομάδ", U"μήν",
        U"μην",    U"φορ",   U"αγών",   U"ματς",   U"παιχνίδ",     U"γκολ",  U"πόντ",    U"βαθμ",
        U"σελίδ",  U"άτομ",  U"παίκτ",  U"νίκ",    U"ήττ",         U"ευρώ",  U"χιλιόμετρ", U"μέτρ"};
    static constexpr std::array<std::u32string_view, 6> time_words_before = {U"στις", U"τις", U"ώρα",
                                                                              U"από", U"μέχρι", U"έως"};
    static constexpr std::array<std::u32string_view, 4> time_words_after = {U"ώρα", U"π", U"μ", U"ακριβώς"};
    static const ScoreAndRangeWords words = [] {
        ScoreAndRangeWords w{score_words, {}, time_words_before, time_words_after, U"\u2010", U"", {}, {}};
        w.colon_score_needs_word = true;
        w.counted_after = counted_after;
        w.colon_two_digits_clock = true;
        return w;
    }();
    // "3 - 1" is a score as "3-1" is: the pairs are asked about without the
    // blanks about their dash, which go where the pair is a score.
    CodePoints close;
    std::vector<std::size_t> spaced; // the dashes that had blanks about them, in close
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U' ' && i > 0 && i + 2 < chars.size() && is_ascii_digit(chars[i - 1]) &&
            (chars[i + 1] == U'-' || chars[i + 1] == U'\u2013') && chars[i + 2] == U' ' && i + 3 < chars.size() &&
            is_ascii_digit(chars[i + 3])) {
            spaced.push_back(close.size());
            close.push_back(chars[i + 1]);
            i += 2;
            continue;
        }
        close.push_back(chars[i]);
    }
    const std::span<const char32_t> source = spaced.empty() ? chars : std::span<const char32_t>(close);
    std::optional<CodePoints> joined = join_scores_and_ranges(source, words);
    if (!joined)
        return joined;
    // A sign or unit after the pair ("2-1€", "2-1%") makes it no score.
    for (std::size_t i = 0; i < joined->size(); ++i) {
        if ((*joined)[i] != U'\u2010')
            continue;
        std::size_t after = i + 1;
        while (after < joined->size() && is_ascii_digit((*joined)[after]))
            ++after;
        static constexpr std::u32string_view ends = U" \u00A0.,;:!?)]»\"'\u2026\u0387";
        if (after < joined->size() && ends.find((*joined)[after]) == std::u32string_view::npos)
            (*joined)[i] = source[i];
    }
    if (spaced.empty())
        return joined;
    // Dashes left as they were keep their blanks.
    CodePoints out;
    out.reserve(chars.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < joined->size(); ++i) {
        const bool was_spaced = next < spaced.size() && spaced[next] == i;
        next += was_spaced ? 1 : 0;
        if (was_spaced && (*joined)[i] != U'\u2010') {
            out.push_back(U' ');
            out.push_back((*joined)[i]);
            out.push_back(U' ');
        } else {
            out.push_back((*joined)[i]);
        }
    }
    return out;
}

LanguageDescription describe_el()
{
    LanguageDescription el("el", {4, 0}, basic_verbalize_token);
    el.taggers.push_back(std::make_unique<ElClassifier>());
    el.span_matcher = std::make_unique<ElPunctuationMatcher>();
    el.preprocess = join_scores;
    return el;
}

} // namespace

const ElClassifier& el_classifier()
{
    return static_cast<const ElClassifier&>(*el_language().taggers().front());
}

const Language& el_language() { return built_language<describe_el>(); }

} // namespace tavro::normaliser::el

// Roman numerals I to XXII read as ordinals where the words around them
// ask for one: after a title ("Rozdział XII", "Jan Paweł II") or before a
// century or a world war ("XX wieku", "II wojna światowa").

#include "built_once.h"
#include "lang/pl/counted_nouns.h"
#include "lang/pl/frame.h"
#include "lang/pl/number_words.h"
#include "lang/pl/taggers/taggers.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavro::normaliser::pl {
namespace {

constexpr std::array<std::string_view, 22> numerals{"I",   "II",   "III",  "IV",  "V",   "VI",    "VII",  "VIII",
                                                    "IX",  "X",    "XI",   "XII", "XIII", "XIV", "XV",   "XVI",
                                                    "XVII", "XVIII", "XIX", "XX", "XXI",  "XXII"};

struct TitleList {
    bool feminine;
    bool capitalised;
    unsigned highest;
    std::vector<std::string_view> titles;
};

const std::array<TitleList, 4>& title_lists()
{
    static const std::array<TitleList, 4> lists{{
        {false, false, 22, {"Rozdział", "rozdział", "Rozdz.", "rozdz.", "Tom", "tom", "Akt", "akt", "Wiek", "wiek", "w.",
                            "Artykuł", "artykuł", "art.", "Paragraf", "paragraf", "Punkt", "punkt", "pkt", "Stopień",
                            "stopień"}},
        {true, false, 22, {"Część", "część", "Scena", "scena", "Klasa", "klasa", "Księga", "księga"}},
        {false, true, 16, {"Jan Paweł", "Jan", "Benedykt", "Franciszek", "Pius", "Leon", "Grzegorz", "Zygmunt",
                           "Zygmunt August", "Kazimierz", "Władysław", "Bolesław", "Stefan", "Stanisław",
                           "Stanisław August", "Henryk", "Ludwik", "Karol", "Edward", "Wilhelm", "Aleksander",
                           "Mikołaj", "Piotr", "Napoleon", "Filip", "Jerzy", "Ryszard", "Papież", "Król", "Cesarz"}},
        {true, true, 3, {"Elżbieta", "Katarzyna", "Maria", "Królowa"}},
    }};
    return lists;
}

struct Phrase {
    std::string_view words; // begins with a space
    bool feminine;
    bool genitive;
    std::string_view spoken = {}; // the words said, where they differ
};
// "wojny światowej" takes the feminine genitive ordinal ("drugiej"): a
// nominative with its final "a" made "ej" would give "drugej". A
// preposition before the numeral may ask another case of the noun's form
// ("w XIX wieku" is "w dziewiętnastym wieku", "przed II wojną światową"
// "przed drugą wojną światową").
// "w." is "wieku" ("od XV w.", "w XIX w."); where its full stop ends the
// text the stop is the sentence's too, so there the phrase ends before it.
constexpr std::array<Phrase, 9> phrases{{
    {" wiek", false, false},
    {" wieku", false, true},
    {" w.", false, true, " wieku"},
    {" w", false, true, " wieku"},
    {" wiekiem", false, false},
    {" wojna światowa", true, false},
    {" wojny światowej", true, true},
    {" wojnie światowej", true, true},
    {" wojną światową", true, false},
}};

// The phrase's ordinal in the case the preposition before it asks, or in
// the phrase's own form.
std::optional<std::string> phrase_ordinal(const std::string& digits, const Phrase& phrase,
                                          std::u32string_view preposition)
{
    const std::string_view words = (phrase.spoken.empty() ? phrase.words : phrase.spoken).substr(1);
    const auto noun = to_code_points(words.substr(0, words.find(' ')));
    if (auto c = pl_case_after_preposition(preposition, std::u32string_view(noun.data(), noun.size()))) {
        c->feminine = phrase.feminine;
        return pl_ordinal_in_case(digits, *c);
    }
    return pl_ordinal_words(digits, phrase.feminine, phrase.genitive);
}

struct PrefixIndex {
    std::array<std::vector<std::string_view>, 128> by_first;
    std::size_t longest_span = 0;
};

PrefixIndex build_index()
{
    PrefixIndex index;
    const auto add = [&](std::string_view entry) { index.by_first[static_cast<unsigned char>(entry.front())].push_back(entry); };
    std::size_t longest_numeral = 0;
    for (std::string_view n : numerals) {
        add(n);
        longest_numeral = std::max(longest_numeral, n.size());
    }
    for (const TitleList& list : title_lists())
        for (std::string_view t : list.titles) {
            add(t);
            index.longest_span = std::max(index.longest_span, t.size() + 1 + longest_numeral);
        }
    for (const Phrase& p : phrases) {
        add(p.words.substr(1));
        index.longest_span = std::max(index.longest_span, longest_numeral + p.words.size());
    }
    return index;
}

const PrefixIndex& prefix_index()
{
    return built_once<PrefixIndex, build_index>();
}

// Whether the text can still grow into an entry, or has passed an entry and
// a space.
bool may_continue(std::string_view t)
{
    const unsigned char first = static_cast<unsigned char>(t.front());
    if (first >= 128)
        return false;
    const auto& entries = prefix_index().by_first[first];
    return std::any_of(entries.begin(), entries.end(), [&](std::string_view entry) {
        return entry.starts_with(t) || (t.size() > entry.size() && t.starts_with(entry) && t[entry.size()] == ' ');
    });
}

std::string capitalised(std::string words)
{
    // Every ordinal begins with an ASCII letter or with "ó" or "ś".
    if (!words.empty() && words[0] >= 'a' && words[0] <= 'z')
        words[0] = static_cast<char>(words[0] - 'a' + 'A');
    else if (words.starts_with("ó"))
        words.replace(0, 2, "Ó");
    else if (words.starts_with("ś"))
        words.replace(0, 2, "Ś");
    return words;
}

// at_text_end: whether a full stop after the span ends the text.
Readings readings_of(std::string_view t, std::u32string_view preposition, bool stop_ends_text)
{
    Readings out;
    for (unsigned n = 1; n <= numerals.size(); ++n) {
        const std::string_view numeral = numerals[n - 1];
        const std::string digits = std::to_string(n);
        for (const TitleList& list : title_lists()) {
            if (n > list.highest)
                continue;
            for (std::string_view title : list.titles) {
                if (t.size() != title.size() + 1 + numeral.size() || !t.starts_with(title) ||
                    t[title.size()] != ' ' || !t.ends_with(numeral))
                    continue;
                if (auto ordinal = pl_ordinal_words(digits, list.feminine, false))
                    out.push_back({std::string(title) + " " + (list.capitalised ? capitalised(*ordinal) : *ordinal), 0});
            }
        }
        for (const Phrase& p : phrases) {
            if (t.size() != numeral.size() + p.words.size() || !t.starts_with(numeral) || !t.ends_with(p.words))
                continue;
            if (p.words == " w" && !stop_ends_text)
                continue;
            if (const auto ordinal = phrase_ordinal(digits, p, preposition))
                out.push_back({*ordinal + std::string(p.spoken.empty() ? p.words : p.spoken), 0});
        }
    }
    return out;
}

} // namespace

void PlContextTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!pl_char_class(1, chars, pos))
        return;
    const auto accept = [](char32_t, std::string_view t) { return may_continue(t); };
    const auto evaluate = [&](std::size_t end, std::string_view t, std::vector<SpanCandidate>& found) {
        if (t.find_first_of("IVX") == std::string_view::npos)
            return;
        const bool stop_ends_text = end + 1 == chars.size() && chars[end] == U'.';
        if (stop_ends_text && t.ends_with(" w."))
            return;
        push_readings(found, end, pl_context_weight, readings_of(t, pl_word_before(chars, pos), stop_ends_text));
    };
    run_frame(chars, pos, out, {pl_context_weight, false, prefix_index().longest_span}, accept, evaluate);
}

} // namespace tavro::normaliser::pl

// Whole numbers: plain and grouped, signed, approximate, with a case
// suffix after an apostrophe, and ranges.

#include "lang/tr/classes.h"
#include "lang/common/one_space.h"
#include "lang/tr/number_words.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::tr {
namespace {

// The letters a case suffix is written with.
constexpr std::string_view suffix_letters = "abcçdefgğhıijklmnoöprsştuüvyzâîû";

// Sound changes where a number word meets its suffix. The "+" marks the seam, so a row cannot
// match inside a word. A row needs only the start of the suffix: "dört+ün" matches "dört+ü" and
// ends as "dördün". The "inci" and "nci" rows bring both spellings to one form, so "iki" with
// either gives "ikinci".
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> stem_fixes{{
    {"dört+e", "dörde"},
    {"dört+ü", "dördü"},
    {"dört+i", "dördi"},
    {"dört+a", "dörda"},
    {"iki+inci", "ikinci"},
    {"iki+nci", "ikinci"},
    {"altı+ıncı", "altıncı"},
    {"altı+ncı", "altıncı"},
    {"yedi+inci", "yedinci"},
    {"yedi+nci", "yedinci"},
}};

// The last two marks take two and three bytes in UTF-8, so they are compared as strings and
// skipped by their size, not as single characters.
constexpr std::array<std::string_view, 4> apostrophes{"'", "`", "\u00B4", "\u2019"};

// Keeps the two properties vowel harmony asks for, front or back and rounded or not; none stands
// for whatever is not a listed vowel.
enum class Vowel { none, front_unrounded, front_rounded, back_unrounded, back_rounded };

// The kind of a Turkish vowel at text[at] (of size bytes), none for any
// other byte (size 1).
Vowel vowel_at(std::string_view text, std::size_t at, std::size_t& size)
{
    // Lower case only, and without "â", "î" and "û", which therefore pass as non-vowels. Walking a
    // consonant such as "ş" one byte at a time is harmless: its bytes match no row, and copying
    // them in turn rebuilds the letter.
    static constexpr std::array<std::pair<std::string_view, Vowel>, 8> vowels{{
        {"e", Vowel::front_unrounded}, {"i", Vowel::front_unrounded}, {"ö", Vowel::front_rounded},
        {"ü", Vowel::front_rounded},   {"a", Vowel::back_unrounded},  {"ı", Vowel::back_unrounded},
        {"o", Vowel::back_rounded},    {"u", Vowel::back_rounded},
    }};
    for (const auto& [letter, kind] : vowels)
        if (text.substr(at, letter.size()) == letter) {
            size = letter.size();
            return kind;
        }
    size = 1;
    return Vowel::none;
}

// A suffix's vowel after a vowel of kind last: e/a follow front and back,
// i/ı/u/ü roundness too.
std::string_view harmonised(std::string_view vowel, Vowel last)
{
    // last is a real vowel here, as tr_harmonised_suffix returns early when the words have none.
    // Any suffix vowel other than "e" or "a" is treated as a high one: "i" after the "o" of "on"
    // is back and rounded, so it becomes "u".
    const bool front = last == Vowel::front_unrounded || last == Vowel::front_rounded;
    const bool rounded = last == Vowel::front_rounded || last == Vowel::back_rounded;
    if (vowel == "e" || vowel == "a")
        return front ? "e" : "a";
    if (front)
        return rounded ? "ü" : "i";
    return rounded ? "u" : "ı";
}

} // namespace

bool tr_is_case_suffix(std::string_view text)
{
    // Counts letters and not bytes, so "ş" is one towards the limit of ten. An empty text leaves
    // it at 0 and is refused.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++chars) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            if (suffix_letters.find(text[i]) == std::string_view::npos)
                return false;
            ++i;
            continue;
        }
        // The bytes of a letter are gathered before the search, because a lone lead byte would be
        // found inside some other letter of the list.
        std::size_t length = 1;
        while (i + length < text.size() && is_continuation_byte(text[i + length]))
            ++length;
        if (suffix_letters.find(text.substr(i, length)) == std::string_view::npos)
            return false;
        i += length;
    }
    return chars >= 1 && chars <= 10;
}

std::optional<TrSuffixed> tr_split_case_suffix(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        for (const std::string_view mark : apostrophes)
            if (text.substr(i, mark.size()) == mark) {
                // The first apostrophe decides: all that follows must be a suffix, so a second
                // apostrophe gives nullopt. The part before it is not checked and may be empty or
                // no number. Both views point into text and live only as long as it does.
                const std::string_view suffix = text.substr(i + mark.size());
                if (!tr_is_case_suffix(suffix))
                    return std::nullopt;
                return TrSuffixed{text.substr(0, i), suffix};
            }
    return std::nullopt;
}

std::string tr_cardinal_with_suffix(std::string_view number, std::string_view suffix)
{
    // value() throws when number is not a cardinal, so callers test it with tr_is_cardinal first.
    return tr_words_with_suffix(tr_cardinal_words(number).value(), suffix);
}

std::string tr_harmonised_suffix(std::string_view words, std::string_view suffix)
{
    // Scans all the words and keeps the last vowel, the one the suffix must follow. Words without
    // a vowel give no harmony, and the suffix is returned as written.
    Vowel last = Vowel::none;
    for (std::size_t at = 0, size = 0; at < words.size(); at += size)
        if (const Vowel kind = vowel_at(words, at, size); kind != Vowel::none)
            last = kind;
    if (last == Vowel::none)
        return std::string(suffix);
    std::string out;
    for (std::size_t at = 0, size = 0; at < suffix.size(); at += size) {
        const Vowel kind = vowel_at(suffix, at, size);
        const std::string_view letter = suffix.substr(at, size);
        if (kind == Vowel::none) {
            out += letter;
            continue;
        }
        const std::string_view spoken = harmonised(letter, last);
        out += spoken;
        std::size_t spoken_size = 0;
        // The vowel just written guides the next one: "lerin" on "on" becomes "ların", as "o"
        // turns "e" into "a" and that "a" turns "i" into "ı". Keeping the "o" would give "u"
        // instead.
        last = vowel_at(spoken, 0, spoken_size);
    }
    // A buffer letter goes with a word ending in a vowel: "beş" takes "e"
    // for "ye", "in" for "nin"; "iki" takes "ye" for "e", "nin" for "in".
    std::size_t last_size = 0;
    // Overwritten at each step, so the value left is that of the last letter; the final byte of a
    // consonant such as "ş" counts as no vowel.
    bool word_ends_in_vowel = false;
    for (std::size_t at = 0; at < words.size(); at += last_size)
        word_ends_in_vowel = vowel_at(words, at, last_size) != Vowel::none;
    std::size_t first_size = 0;
    const bool starts_with_vowel = !out.empty() && vowel_at(out, 0, first_size) != Vowel::none;
    std::size_t second_size = 0;
    // A leading "y" or "n" is a buffer only before a vowel, so the "y" of "yle" stays after a
    // consonant.
    const bool buffered = out.size() > 1 && (out[0] == 'y' || out[0] == 'n') && vowel_at(out, 1, second_size) != Vowel::none;
    if (!word_ends_in_vowel && buffered)
        out.erase(0, 1);
    else if (word_ends_in_vowel && starts_with_vowel)
        out.insert(0, 1, out.size() - first_size == 1 && out.back() == 'n' ? 'n' : 'y');
    // "beşte", "ona": a first d or t follows the voicing of the word's end.
    if (!out.empty() && (out[0] == 'd' || out[0] == 't')) {
        static constexpr std::array<std::string_view, 8> voiceless{"ç", "f", "h", "k", "p", "s", "ş", "t"};
        // Compared as strings because "ç" and "ş" take two bytes. "beş" turns "de" into "te",
        // while "on" turns "ta" into "da".
        const bool unvoiced = std::any_of(voiceless.begin(), voiceless.end(),
                                          [&](std::string_view sound) { return words.ends_with(sound); });
        out[0] = unvoiced ? 't' : 'd';
    }
    return out;
}

std::string tr_words_with_suffix(std::string words, std::string_view suffix)
{
    std::string joined = std::move(words) + "+" + std::string(suffix);
    for (const auto& [from, to] : stem_fixes)
        for (std::size_t at = joined.find(from); at != std::string::npos; at = joined.find(from, at + to.size()))
            joined.replace(at, from.size(), to);
    // Removes any "+" and not just the seam, so the words and the suffix must not hold one of
    // their own.
    std::erase(joined, '+');
    return joined;
}

namespace {

void prefixed(std::string_view rest, std::string_view word, Readings& out)
{
    // The callables capture by reference, here and in the readings below, so add has to run them
    // before it returns or not at all.
    if (tr_is_cardinal(rest))
        out.add([&] { return std::string(word) + " " + *tr_cardinal_words(rest); });
    std::string_view unsigned_rest = rest;
    // A minus may follow the mark: "~-5" gives "yaklaşık eksi beş". strip_minus cuts the view it
    // is given, so it works on a copy.
    if (strip_minus(unsigned_rest) && tr_is_cardinal(unsigned_rest))
        out.add([&] { return std::string(word) + " eksi " + *tr_cardinal_words(unsigned_rest); });
}

} // namespace

void tr_cardinal_readings(std::string_view text, Readings& out)
{
    if (tr_is_cardinal(text))
        out.add([&] { return *tr_cardinal_words(text); });
    std::string_view rest = text;
    // A leading zero with more digits is spelled digit by digit, which keeps the zeros a cardinal
    // would lose; a lone "0" is not covered.
    if (text.size() >= 2 && text[0] == '0') {
        if (is_ascii_digits(text))
            out.add([&] { return *tr_spell_digits(text); });
    } else if (strip_minus(rest) && tr_is_cardinal(rest)) {
        out.add([&] { return "eksi " + *tr_cardinal_words(rest); });
    }
    if (text.starts_with("~"))
        prefixed(text.substr(1), "yaklaşık", out);
    if (text.starts_with("±"))
        prefixed(text.substr(std::string_view("±").size()), "artı eksi", out);

    // Apostrophes and range marks all begin with one of these bytes.
    if (text.find_first_of("'`:-\xC2\xE2") == std::string_view::npos)
        return;
    // Every byte position is tried as the place of a mark. A new mark must also have its first
    // byte in the test above, or this loop may not be reached for it.
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (const std::string_view mark : apostrophes) {
            if (text.substr(i, mark.size()) != mark)
                continue;
            const std::string_view before = text.substr(0, i);
            const std::string_view after = text.substr(i + mark.size());
            // The test on before also protects tr_cardinal_with_suffix, which throws for anything
            // but a cardinal. "5'te" gives "beşte".
            if (tr_is_case_suffix(after) && tr_is_cardinal(before))
                out.add([&] { return tr_cardinal_with_suffix(before, after); });
        }
        for (const std::string_view dash : {std::string_view("-"), std::string_view(":"), std::string_view("\u2013"),
                                            std::string_view("\u2014")}) {
            if (text.substr(i, dash.size()) != dash)
                continue;
            std::string_view left = text.substr(0, i);
            std::string_view right = text.substr(i + dash.size());
            const bool colon = dash == ":";
            // Dashes may have one space on either side, so "10 - 20" reads "on ila yirmi". A colon
            // must touch both numbers: "3:2" reads "üç iki nokta üst üste iki".
            if (!colon) {
                left = drop_one_trailing_space(left);
                right = drop_one_leading_space(right);
            }
            if (tr_is_cardinal(left) && tr_is_cardinal(right))
                out.add([&] {
                    return *tr_cardinal_words(left) + (colon ? " iki nokta üst üste " : " ila ") +
                           *tr_cardinal_words(right);
                });
        }
    }
}

} // namespace tavro::normaliser::tr

/*
 * Reads Czech ordinals and the phrases around them: a name with a Roman numeral, an ordinal with
 * its noun, or a number with a full stop. cs_ordinal_phrase_reading tries these in turn and takes
 * the first that reads. cs_ordinal_words builds the masculine nominative, and the other genders
 * and cases come from it by changing the endings of its words. The word before the token serves
 * only to choose the case of an ordinal before a noun. Names, numerals and base words come from
 * the shared tables.
 */
#include "lang/cs/ordinals.h"

#include "lang/cs/graph_utils.h"
#include "lang/cs/numbers.h"
#include "lang/cs/tables.h"
#include "text/split.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tavro::normaliser::cs {
namespace {

// cs_ordinal_words asks for 1 to 19, the tens from 20 to 90, the hundreds from 100 to 900, 1000
// and 2000, so the table must hold all of these; at() throws for a missing key.
const std::string& ordinal_word(std::uint64_t v)
{
    return cs_ordinal_table().at(v);
}

// Every word ending in "ý" ends in ending instead.
std::optional<std::string> with_ending(std::optional<std::string> words, std::string_view ending)
{
    // None passes through, so callers can wrap cs_ordinal_words directly and test the result once.
    if (!words)
        return std::nullopt;
    constexpr std::string_view y_acute = "ý";
    std::string out;
    std::size_t start = 0;
    while (start <= words->size()) {
        std::size_t end = words->find(' ', start);
        if (end == std::string::npos)
            end = words->size();
        std::string_view word(words->data() + start, end - start);
        if (!out.empty())
            out += ' ';
        // Words in "-í" stay as they are, since the nominative of a soft ordinal is the same in
        // every gender: 21 with "é" is "dvacáté první". The ending is cut by its size in bytes,
        // because "ý" takes two in UTF-8.
        if (word.ends_with(y_acute)) {
            out.append(word.substr(0, word.size() - y_acute.size()));
            out.append(ending);
        } else {
            out.append(word);
        }
        start = end + 1;
    }
    return out;
}

// The upper case of the lower-case letters Czech words begin with: ASCII,
// Latin-1 and the pairs of Latin Extended-A.
char32_t upper_of(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    // U+00F7 is the division sign, not a letter. U+00FF is left out because its capital does not
    // lie 0x20 below it.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    // In this block a capital comes just before its small letter, but which of them is odd changes
    // along the way: "č" is U+010D and odd, "ň" is U+0148 and even, "ř" is U+0159 and odd again.
    // Hence the separate ranges.
    if (c >= 0x100 && c <= 0x137 && c % 2 == 1)
        return c - 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 0)
        return c - 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 1)
        return c - 1;
    if (c == 0x17A || c == 0x17C || c == 0x17E)
        return c - 1;
    return c;
}

std::optional<std::uint64_t> digits_value(std::string_view text)
{
    if (text.empty() || !all_ascii_digits(text))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits that overflow 64 bits give none instead of a wrong value.
    if (error != std::errc{})
        return std::nullopt;
    return value;
}

std::string_view without_final_point(std::string_view text)
{
    if (text.ends_with('.'))
        text.remove_suffix(1);
    return text;
}

// The order of the values is the order of the columns in the three ending tables of
// ordinal_in_case, so a change here must be made there too.
enum class NounCase : std::uint8_t { nominative, genitive, dative, accusative, locative, instrumental };

// An ordinal's words in the gender and case of its noun: each word in
// "-ý" takes the hard ending, each in "-í" the soft one ("devatenáctém",
// "třetím", "druhé"); the cardinal words of a compound stay.
std::optional<std::string> ordinal_in_case(std::uint64_t v, bool feminine, NounCase noun_case)
{
    // The neuter endings also serve masculine nouns, such as the months and the names of kings, in
    // the cases asked for them here.
    static constexpr std::array<std::string_view, 6> hard_neuter{"é", "ého", "ému", "é", "ém", "ým"};
    static constexpr std::array<std::string_view, 6> soft_neuter{"", "ho", "mu", "", "m", "m"};
    static constexpr std::array<std::string_view, 6> hard_feminine{"á", "é", "é", "ou", "é", "ou"};
    const auto index = static_cast<std::size_t>(noun_case);
    const auto words = cs_ordinal_words(v);
    if (!words)
        return std::nullopt;
    constexpr std::string_view y_acute = "ý";
    constexpr std::string_view i_acute = "í";
    std::string out;
    for (std::string_view word : split_all(std::string_view(*words), ' ')) {
        if (!out.empty())
            out += ' ';
        // Each word is changed by its own ending, so 23 in the neuter genitive turns "dvacátý
        // třetí" into "dvacátého třetího". A soft ending is added after the "í", not put in its
        // place, and a feminine soft word stays as it is.
        if (word.ends_with(y_acute)) {
            out.append(word.substr(0, word.size() - y_acute.size()));
            out.append(feminine ? hard_feminine.at(index) : hard_neuter.at(index));
        } else {
            out.append(word);
            if (word.ends_with(i_acute) && !feminine)
                out.append(soft_neuter.at(index));
        }
    }
    return out;
}

std::optional<std::string> name_and_numeral(std::string_view token)
{
    // The last space is the cut, so a name may itself hold spaces.
    const std::size_t space = token.rfind(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const auto v = cs_roman_value(without_final_point(token.substr(space + 1)));
    if (!v)
        return std::nullopt;
    const std::string name(token.substr(0, space));
    const auto& regnal = cs_regnal_names();
    if (const auto found = regnal.find(name); found != regnal.end()) {
        const CsRegnalName& ruler = found->second;
        const bool feminine = ruler.gender == 'f';
        // "za Karla IV." is "za Karla Čtvrtého", "s Karlem IV." "s Karlem Čtvrtým".
        if ((ruler.noun_case == 'g' || ruler.noun_case == 'i') && *v <= (feminine ? 3u : 16u))
            if (const auto ordinal = ordinal_in_case(*v, feminine,
                                                     ruler.noun_case == 'g' ? NounCase::genitive : NounCase::instrumental))
                return name + " " + capitalize_first(*ordinal);
        // Of the values up to 16, cs_ordinal_words gives none just for 0, so the dereference
        // relies on the Roman table starting at 1. The same holds for the feminine below.
        if (ruler.gender == 'm' && *v <= 16)
            return name + " " + capitalize_first(*cs_ordinal_words(*v));
        if (feminine && *v <= 3)
            return name + " " + capitalize_first(*cs_ordinal_words_feminine(*v));
    }
    // Section words take a cardinal after them, not an ordinal, up to 12. 2 is written out here as
    // the feminine "dvě".
    if (cs_section_words().contains(name) && *v <= 12)
        return name + " " + (*v == 2 ? std::string("dvě") : cs_below_thousand_words(*v, false));
    return std::nullopt;
}

// The case a preposition or a noun of time before an ordinal asks of a
// noun whose form does not show it ("v 19. století", "do 20. století",
// "na začátku 15. století"), or none.
std::optional<NounCase> case_after(std::string_view before, bool on_is_locative)
{
    // Only an ASCII capital at the start is lowered, so "Na" at the head of a sentence matches
    // "na", while a word all in capitals does not. An empty word matches no list.
    std::string word(before);
    if (!word.empty() && word[0] >= 'A' && word[0] <= 'Z')
        word[0] = static_cast<char>(word[0] - 'A' + 'a');
    static constexpr std::array<std::string_view, 5> locative{"v", "ve", "o", "po", "při"};
    static constexpr std::array<std::string_view, 5> dative{"k", "ke", "díky", "proti", "kvůli"};
    static constexpr std::array<std::string_view, 24> genitive{
        "do",       "od",      "z",        "ze",     "kolem",   "okolo",    "během",    "bez",
        "u",        "podle",   "počátku",  "začátku", "počátkem", "začátkem", "konce",    "konci",
        "koncem",   "přelomu", "polovině", "poloviny", "polovinou", "průběhu", "půli",     "vlivem"};
    const auto in = [&](const auto& list) { return std::find(list.begin(), list.end(), word) != list.end(); };
    // "na" can ask for the accusative as well as the locative, so it counts only for nouns whose
    // row allows it, such as "poschodí".
    if (in(locative) || (on_is_locative && word == "na"))
        return NounCase::locative;
    if (in(dative))
        return NounCase::dative;
    if (in(genitive))
        return NounCase::genitive;
    return std::nullopt;
}

// A noun after an ordinal that shows its own case, or takes it from the
// word before (nominative where that asks none).
struct OrdinalNoun {
    // Compared byte for byte with the noun, so each inflected form needs a row of its own.
    std::string_view written;
    bool feminine;
    std::optional<NounCase> noun_case; // none: from the word before
    // Read only when noun_case is none.
    bool on_is_locative;
};
// Nominative forms such as "patro" and "třída" have no row, because ordinal_and_noun reads them
// after this table has given none. "století" is here since its form is shared by several cases.
constexpr std::array<OrdinalNoun, 42> oblique_nouns{{
    {"století", false, std::nullopt, false},
    {"st.", false, std::nullopt, false},
    {"stol.", false, std::nullopt, false},
    {"stoletím", false, NounCase::instrumental, false},
    {"poschodí", false, std::nullopt, true},
    {"poschodím", false, NounCase::instrumental, false},
    {"patra", false, NounCase::genitive, false},
    {"patru", false, NounCase::dative, false},
    {"patře", false, NounCase::locative, false},
    {"patrem", false, NounCase::instrumental, false},
    {"místa", false, NounCase::genitive, false},
    {"místu", false, NounCase::dative, false},
    {"místě", false, NounCase::locative, false},
    {"místem", false, NounCase::instrumental, false},
    {"třídy", true, NounCase::genitive, false},
    {"třídě", true, NounCase::locative, false},
    {"třídu", true, NounCase::accusative, false},
    {"třídou", true, NounCase::instrumental, false},
    {"kole", false, NounCase::locative, false},
    {"kola", false, NounCase::genitive, false},
    // A month's locative or dative after its preposition ("po 9. květnu",
    // "k 1. lednu"), and its instrumental ("před 9. květnem").
    {"lednu", false, std::nullopt, false},
    {"únoru", false, std::nullopt, false},
    {"březnu", false, std::nullopt, false},
    {"dubnu", false, std::nullopt, false},
    {"květnu", false, std::nullopt, false},
    {"červnu", false, std::nullopt, false},
    {"červenci", false, std::nullopt, false},
    {"srpnu", false, std::nullopt, false},
    {"říjnu", false, std::nullopt, false},
    {"prosinci", false, std::nullopt, false},
    {"lednem", false, NounCase::instrumental, false},
    {"únorem", false, NounCase::instrumental, false},
    {"březnem", false, NounCase::instrumental, false},
    {"dubnem", false, NounCase::instrumental, false},
    {"květnem", false, NounCase::instrumental, false},
    {"červnem", false, NounCase::instrumental, false},
    {"červencem", false, NounCase::instrumental, false},
    {"srpnem", false, NounCase::instrumental, false},
    {"zářím", false, NounCase::instrumental, false},
    {"říjnem", false, NounCase::instrumental, false},
    {"listopadem", false, NounCase::instrumental, false},
    {"prosincem", false, NounCase::instrumental, false},
}};

// An ordinal with a full stop, or a Roman numeral, before a noun in a case
// other than the nominative ("v 19. století", "ve 2. patře", "do 3.
// třídy"); none where the case is the nominative.
std::optional<std::string> ordinal_in_noun_case(std::uint64_t v, bool marked, std::string_view noun,
                                                std::string_view before)
{
    // Without a full stop or a Roman numeral the number may be a plain count, so it is not read as
    // an ordinal in a case.
    if (!marked || v > 99)
        return std::nullopt;
    for (const OrdinalNoun& row : oblique_nouns) {
        if (row.written != noun)
            continue;
        const auto noun_case = row.noun_case ? row.noun_case : case_after(before, row.on_is_locative);
        // The noun is known but nothing asks for a case, as in "19. století" alone. None lets
        // ordinal_and_noun go on to its nominative readings.
        if (!noun_case)
            return std::nullopt;
        const auto words = ordinal_in_case(v, row.feminine, *noun_case);
        if (!words)
            return std::nullopt;
        // An abbreviation is read out in full: "19. st." after "v" becomes "devatenáctém století".
        const bool abbreviated = row.written.ends_with('.');
        return *words + " " + std::string(abbreviated ? std::string_view("století") : row.written);
    }
    return std::nullopt;
}

std::optional<std::string> ordinal_and_noun(std::string_view token, std::string_view before)
{
    const std::size_t space = token.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view first = token.substr(0, space);
    const std::string_view noun = token.substr(space + 1);
    // The full stop ending a sentence after a whole noun ("v 19. století.")
    // stays after the reading; an abbreviation keeps its own.
    if (noun.size() > 1 && noun.ends_with('.') && noun != "st." && noun != "stol.") {
        if (auto words = ordinal_and_noun(token.substr(0, token.size() - 1), before))
            return *words + ".";
        return std::nullopt;
    }
    const std::string_view number = without_final_point(first);
    std::optional<std::uint64_t> v;
    // Roman numerals are tried first; text with other letters or with digits gives none there and
    // goes on to digits_value.
    if (const auto roman = cs_roman_value(number))
        v = *roman;
    else
        v = digits_value(number);
    // Zero has no ordinal. With it gone, and with each branch below allowing at most 22,
    // cs_ordinal_words has a value and the dereferences there hold.
    if (!v || *v == 0)
        return std::nullopt;
    // A Roman numeral reads with its full stop or without; digits need one.
    const bool marked = first.ends_with('.') || cs_roman_value(number).has_value();
    // The oblique cases go first, or "v 19. století" would get the nominative "devatenácté" from
    // the century branch below.
    if (auto in_case = ordinal_in_noun_case(*v, marked, noun, before))
        return in_case;
    const std::string_view noun_stem = without_final_point(noun);
    const bool single = first.size() == 1;
    // This is the nominative, and digits need no full stop for it. Without a word that asks for a
    // case, 1 to 10 and 19 to 22 are read, while "15. století" gets none.
    if ((noun_stem == "st" || noun_stem == "st." || noun_stem == "stoleti" || noun_stem == "století") &&
        ((single && *v < 23) || (*v >= 1 && *v <= 10) || (*v >= 19 && *v <= 22)))
        return *cs_ordinal_words_neuter(*v) + " století";
    if (noun == "patro" && *v <= 5)
        return *cs_ordinal_words_neuter(*v) + " patro";
    // A number of one character is refused, so "3 místo" is not read as an ordinal, but "3. místo"
    // is "třetí místo". The same test guards "třída", while "patro" goes without it.
    if (noun == "místo" && !single && *v <= 5)
        return *cs_ordinal_words_neuter(*v) + " místo";
    if (noun == "třída" && !single && *v <= 9)
        return *cs_ordinal_words_feminine(*v) + " třída";
    return std::nullopt;
}

} // namespace

// Works down from the largest part: only the last two digits become ordinals, and what stands
// before them is cardinal. 1989 is "tisíc", then the cardinal of 900, then the ordinals of 80 and
// 9.
std::optional<std::string> cs_ordinal_words(std::uint64_t v)
{
    if (v == 0 || v >= 4000)
        return std::nullopt;
    if (v < 20)
        return ordinal_word(v);
    // Both the tens and the units are ordinals, so 45 is made of the table words for 40 and 5.
    if (v < 100) {
        std::string words = ordinal_word(v / 10 * 10);
        if (v % 10 != 0)
            words += " " + ordinal_word(v % 10);
        return words;
    }
    if (v < 1000) {
        if (v % 100 == 0)
            return ordinal_word(v);
        return cs_below_thousand_words(static_cast<unsigned>(v - v % 100), false) + " " + *cs_ordinal_words(v % 100);
    }
    if (v == 1000 || v == 2000)
        return ordinal_word(v);
    const auto rest = cs_ordinal_words(v % 1000);
    if (!rest)
        return std::nullopt;
    // v is from 1001 to 3999 here, so the index is 1 to 3 and the empty first entry just keeps the
    // positions in line.
    static constexpr std::string_view prefixes[] = {"", "tisíc", "dva tisíce", "tři tisíce"};
    return std::string(prefixes[v / 1000]) + " " + *rest;
}

std::optional<std::string> cs_ordinal_words_neuter(std::uint64_t v)
{
    return with_ending(cs_ordinal_words(v), "é");
}

std::optional<std::string> cs_ordinal_words_feminine(std::uint64_t v)
{
    return with_ending(cs_ordinal_words(v), "á");
}

std::string capitalize_first(std::string_view text)
{
    if (text.empty())
        return {};
    std::size_t length = 1;
    // decode_at sets length to the bytes of the first character, so "čtvrtý" loses both bytes of
    // "č" before the rest is appended.
    const char32_t first = decode_at(text, 0, length);
    std::string out;
    append_utf8(out, upper_of(first));
    out.append(text.substr(length));
    return out;
}

// The value is looked up, not worked out, so a run of I, V and X that the table lacks gives none,
// as does a numeral with L, C, D or M.
std::optional<unsigned> cs_roman_value(std::string_view text)
{
    if (text.empty() || text.find_first_not_of("IVX") != std::string_view::npos)
        return std::nullopt;
    const auto& values = cs_roman_values();
    if (const auto found = values.find(std::string(text)); found != values.end())
        return found->second;
    return std::nullopt;
}

bool cs_is_roman_or_title_word(std::string_view text)
{
    // Looser than cs_roman_value: a run of I, V and X is enough, even one with no value in the
    // table. The title words are matched with the full stop still on.
    const std::string_view rest = without_final_point(text);
    if (!rest.empty() && rest.find_first_not_of("IVX") == std::string_view::npos)
        return true;
    if (cs_title_words().contains(std::string(text)))
        return true;
    // A ruler's name in another case than the nominative ("Karla", "Karlem").
    const auto ruler = cs_regnal_names().find(std::string(text));
    return ruler != cs_regnal_names().end() && ruler->second.noun_case != 'n';
}

std::optional<std::string> cs_ordinal_phrase_reading(std::string_view token, std::string_view before)
{
    // These fixed tokens come before all other readings; the first three are spelled as letters.
    if (token == "XL")
        return "X L";
    if (token == "CD")
        return "C D";
    if (token == "MIX")
        return "M I X";
    if (token == "Sekce C" || token == "Sekce L" || token == "Section C" || token == "Section L")
        return std::string(token);
    if (auto words = name_and_numeral(token))
        return words;
    if (auto words = ordinal_and_noun(token, before))
        return words;
    // The bare ordinal comes last, after the phrases. "3." reads as "třetí", while "3" without its
    // point, "03." and "4000." give none.
    if (token.size() >= 2 && token.ends_with('.') && token[0] != '0') {
        if (const auto value = digits_value(token.substr(0, token.size() - 1)))
            return cs_ordinal_words(*value);
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::cs

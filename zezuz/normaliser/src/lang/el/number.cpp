/*
 * Spells out whole numbers in Greek as cardinals, single digits, days of the month and ordinals.
 * Cardinals are built neuter, in groups of three digits from the trillions down, with
 * el_append_below_thousand spelling each group. Agreement with a noun comes afterwards:
 * el_gendered_number_words takes finished words and changes those after the last scale word. The
 * word tables are indexed by value, so blank entries keep the positions right.
 */
#include "lang/el/number.h"

#include "lang/common/append_word.h"
#include "lang/common/spoken_digits.h"

#include <array>
#include <vector>

namespace tavro::normaliser::el {
namespace {

constexpr std::array<std::string_view, 20> neuter_below_twenty{
    "μηδέν",   "ένα",       "δύο",     "τρία",     "τέσσερα",  "πέντε",     "έξι",
    "επτά",    "οκτώ",      "εννέα",   "δέκα",     "έντεκα",   "δώδεκα",    "δεκατρία",
    "δεκατέσσερα", "δεκαπέντε", "δεκαέξι", "δεκαεπτά", "δεκαοκτώ", "δεκαεννέα"};
constexpr std::array<std::string_view, 10> tens{
    "", "", "είκοσι", "τριάντα", "σαράντα", "πενήντα", "εξήντα", "εβδομήντα", "ογδόντα", "ενενήντα"};
// "εκατό" at 1 serves exactly 100; el_append_below_thousand uses "εκατόν" for 101 to 199.
constexpr std::array<std::string_view, 10> neuter_hundreds{
    "", "εκατό", "διακόσια", "τριακόσια", "τετρακόσια", "πεντακόσια", "εξακόσια", "επτακόσια", "οκτακόσια", "εννιακόσια"};
constexpr std::array<std::string_view, 10> feminine_hundreds{
    "", "εκατό", "διακόσιες", "τριακόσιες", "τετρακόσιες", "πεντακόσιες", "εξακόσιες", "επτακόσιες", "οκτακόσιες",
    "εννιακόσιες"};
constexpr std::array<std::string_view, 10> masculine_hundreds{
    "", "εκατό", "διακόσιοι", "τριακόσιοι", "τετρακόσιοι", "πεντακόσιοι", "εξακόσιοι", "επτακόσιοι", "οκτακόσιοι",
    "εννιακόσιοι"};

// Feminine forms where they differ from the neuter.
std::string_view feminine_small(unsigned n)
{
    switch (n) {
    case 1: return "μία";
    case 3: return "τρεις";
    case 4: return "τέσσερις";
    case 13: return "δεκατρείς";
    case 14: return "δεκατέσσερις";
    // Reads the neuter table without a bounds test, so n must be below 20.
    default: return neuter_below_twenty[n];
    }
}

struct Scale {
    std::uint64_t size;
    std::string_view singular;
    std::string_view plural;
};
// Largest first, the order in which they are spoken. Thousands are missing because they need a
// feminine count and have a word of their own for one thousand.
constexpr std::array<Scale, 3> scales{{
    {1'000'000'000'000, "τρισεκατομμύριο", "τρισεκατομμύρια"},
    {1'000'000'000, "δισεκατομμύριο", "δισεκατομμύρια"},
    {1'000'000, "εκατομμύριο", "εκατομμύρια"},
}};

// "χίλια" is left out because it agrees with the noun itself and is changed by regendered.
constexpr std::array<std::string_view, 7> scale_words{"χιλιάδες",        "εκατομμύριο",    "εκατομμύρια",
                                                      "δισεκατομμύριο",  "δισεκατομμύρια", "τρισεκατομμύριο",
                                                      "τρισεκατομμύρια"};

// Apart from "ένα", "χίλια" and the hundreds, masculine and feminine share one form. The loop
// starts at 2 because "εκατό" does not change; an unlisted word comes back as it was.
std::string_view regendered(std::string_view word, bool masculine)
{
    if (word == "ένα")
        return masculine ? "ένας" : "μία";
    if (word == "τρία")
        return "τρεις";
    if (word == "τέσσερα")
        return "τέσσερις";
    if (word == "δεκατρία")
        return "δεκατρείς";
    if (word == "δεκατέσσερα")
        return "δεκατέσσερις";
    if (word == "χίλια")
        return masculine ? "χίλιοι" : "χίλιες";
    for (std::size_t h = 2; h < neuter_hundreds.size(); ++h)
        if (word == neuter_hundreds[h])
            return masculine ? masculine_hundreds[h] : feminine_hundreds[h];
    return word;
}

// The stems carry their own accent and take the plain endings; those in ten_stems have none and
// take the stressed ones.
constexpr std::array<std::string_view, 13> unit_stems{
    "", "πρώτ", "δεύτερ", "τρίτ", "τέταρτ", "πέμπτ", "έκτ", "έβδομ", "όγδο", "ένατ", "δέκατ", "ενδέκατ", "δωδέκατ"};
constexpr std::array<std::string_view, 11> ten_stems{
    "", "", "εικοστ", "τριακοστ", "τεσσαρακοστ", "πεντηκοστ", "εξηκοστ", "εβδομηκοστ", "ογδοηκοστ", "ενενηκοστ",
    "εκατοστ"};

struct Ending {
    std::string_view plain;
    std::string_view stressed;
};
constexpr std::array<Ending, 10> endings{{
    {"ος", "ός"}, {"ου", "ού"}, {"ης", "ής"}, {"οι", "οί"}, {"ες", "ές"},
    {"ων", "ών"}, {"ους", "ούς"}, {"η", "ή"}, {"ο", "ό"}, {"α", "ά"},
}};

} // namespace

// Needs n below 1000, since n / 100 indexes tables of ten. 142 gives "εκατόν σαράντα δύο"; 212
// stops after "δώδεκα", because 10 to 19 are single words.
void el_append_below_thousand(std::string& out, unsigned n, bool feminine)
{
    const unsigned h = n / 100;
    const unsigned r = n % 100;
    if (n >= 100 && n < 200 && r != 0)
        append_word(out, "εκατόν");
    else if (n >= 200 && feminine)
        append_word(out, feminine_hundreds[h]);
    else if (n >= 100)
        append_word(out, neuter_hundreds[h]);
    if (r >= 10 && r < 20) {
        append_word(out, feminine ? feminine_small(r) : neuter_below_twenty[r]);
        return;
    }
    if (r >= 20)
        append_word(out, tens[r / 10]);
    const unsigned u = r % 10;
    // A round number ends here, so 120 gets no "μηδέν"; n equal to 0 goes on and is spelled as
    // that word.
    if (n != 0 && u == 0)
        return;
    append_word(out, feminine ? feminine_small(u) : neuter_below_twenty[u]);
}

// Fifteen digits is the most the scales can name, 999 trillion and the groups below it, and it
// fits in 64 bits. A leading zero is refused except in "0" itself.
Words el_number_words(std::string_view text)
{
    if (text.empty() || text.size() > 15 || !all_ascii_digits(text) || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    return accepted([&] {
        std::uint64_t value = 0;
        for (const char c : text)
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        std::string out;
        if (value == 0)
            return std::string("μηδέν");
        for (const Scale& scale : scales) {
            // Picks the three digits that belong to this scale: for 3001234 the millions give 3,
            // the thousands 1 and the rest 234, which makes "τρία εκατομμύρια χίλια διακόσια
            // τριάντα τέσσερα".
            const auto count = static_cast<unsigned>(value / scale.size % 1000);
            if (count == 1) {
                append_word(out, "ένα");
                append_word(out, scale.singular);
            } else if (count > 1) {
                el_append_below_thousand(out, count, false);
                append_word(out, scale.plural);
            }
        }
        const auto thousands = static_cast<unsigned>(value / 1000 % 1000);
        if (thousands == 1) {
            append_word(out, "χίλια");
        } else if (thousands > 1) {
            // "χιλιάδες" is feminine, so 3000 is "τρεις χιλιάδες".
            el_append_below_thousand(out, thousands, true);
            append_word(out, "χιλιάδες");
        }
        if (const auto rest = static_cast<unsigned>(value % 1000); rest > 0)
            el_append_below_thousand(out, rest, false);
        return out;
    });
}

Words el_digit_words(std::string_view text)
{
    // Sets no length limit and does not itself turn away leading zeros, unlike el_number_words.
    if (!all_ascii_digits(text))
        return std::nullopt;
    return accepted([&] { return spoken_digits(text, neuter_below_twenty).value_or(std::string()); });
}

Words el_day_words(std::string_view text)
{
    if (text.empty() || text.size() > 2 || !all_ascii_digits(text))
        return std::nullopt;
    const unsigned day = text.size() == 1 ? static_cast<unsigned>(text[0] - '0')
                                          : static_cast<unsigned>((text[0] - '0') * 10 + (text[1] - '0'));
    if (day < 1 || day > 31)
        return std::nullopt;
    if (day == 1)
        return accepted([] { return std::string("πρώτη"); });
    // Going through the number drops the zero of "05", which el_number_words would refuse.
    return el_number_words(std::to_string(day));
}

std::string el_gendered_number_words(std::string_view words, bool masculine)
{
    std::vector<std::string_view> parts;
    // The bound includes words.size(), so an empty input gives one empty part; after the last
    // word, from passes the end and stops the loop.
    for (std::size_t from = 0; from <= words.size();) {
        const std::size_t space = words.find(' ', from);
        const std::size_t to = space == std::string_view::npos ? words.size() : space;
        parts.push_back(words.substr(from, to - from));
        from = to + 1;
    }
    // Ends up just past the last scale word, because later matches overwrite earlier ones. In "δύο
    // χιλιάδες τριακόσια ένα" only the last two words change, giving "τριακόσιοι ένας" in the
    // masculine.
    std::size_t first_changed = 0;
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (const std::string_view scale : scale_words)
            if (parts[i] == scale)
                first_changed = i + 1;
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += i < first_changed ? parts[i] : regendered(parts[i], masculine);
    }
    return out;
}

// The ending is given unstressed and must be one of the plain forms in endings. Covers 1 to 100,
// and 1000 for three of the endings.
Words el_ordinal_words(std::uint64_t n, std::string_view ending)
{
    const Ending* found = nullptr;
    for (const Ending& e : endings)
        if (e.plain == ending)
            found = &e;
    if (found == nullptr)
        return std::nullopt;
    const bool thousand = n == 1000 && (ending == "ος" || ending == "η" || ending == "ο");
    if (!thousand && (n < 1 || n > 100))
        return std::nullopt;
    return accepted([&] {
        std::string out;
        if (n == 1000)
            return std::string("χιλιοστ").append(found->stressed);
        if (n <= 12)
            return std::string(unit_stems[n]).append(found->plain);
        // From 13 to 19 both words take the plain ending: 13 with "ος" is "δέκατος τρίτος".
        if (n < 20)
            return std::string("δέκατ")
                .append(found->plain)
                .append(" ")
                .append(unit_stems[n - 10])
                .append(found->plain);
        // The tens take the stressed ending and the unit the plain one, so 21 gives "εικοστός
        // πρώτος"; 100 uses the entry at 10 and has no unit.
        out = std::string(ten_stems[n / 10]).append(found->stressed);
        if (n % 10 != 0)
            out.append(" ").append(unit_stems[n % 10]).append(found->plain);
        return out;
    });
}

} // namespace tavro::normaliser::el

// Fractions: "3/4", "3 / 4", the vulgar fraction characters ("½") and
// mixed numbers ("1 3/4", "1½", "1 ½"), each optionally negative.

#include "lang/sv/taggers.h"

#include "built_once.h"
#include "lang/common/span_white.h"
#include "shared_tables.h"

#include <array>

namespace tavro::normaliser::sv {
namespace {

const WordTable& vulgar_fractions()
{
    return built_once<WordTable, build_vulgar_fraction_table>();
}

std::string number_digits(SvText text, const SvNumberText& number)
{
    if (!number.text.empty())
        return std::string(number.text);
    return sv_ascii_digits(text.subspan(number.start, number.end - number.start));
}

// A denominator a thousands group of 2 to 99 leads has no ordinal ("2000").
bool denominator_reads(std::string_view digits)
{
    unsigned __int128 value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<unsigned>(c - '0');
    while (value >= 1000) {
        value /= 1000;
        const unsigned group = static_cast<unsigned>(value % 1000);
        if (group >= 2 && group <= 99)
            return false;
    }
    return true;
}

std::string denominator_word(const std::string& ordinal)
{
    if (ordinal == "andra")
        return "halv";
    if (ordinal == "fjärde")
        return "kvart";
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> endings{{
        {"ljarte", "ljarddel"},
        {"tionde", "tiondel"},
        {"tonde", "tondel"},
        {"ljonte", "ljondel"},
        {"lliarte", "lliarddel"},
        {"llionte", "lliondel"},
        {"tusende", "tusendel"},
        {"drade", "dradel"},
        {"te", "tedel"},
        {"de", "dedel"},
        {"je", "jedel"},
        {"a", "adel"},
    }};
    for (const auto& [ending, replacement] : endings)
        if (std::string_view(ordinal).ends_with(ending))
            return ordinal.substr(0, ordinal.size() - ending.size()) + std::string(replacement);
    return ordinal + "del";
}

} // namespace

std::string sv_fraction_fields(SvText text, const SvFractionReading& reading, bool neuter)
{
    std::string out;
    if (reading.integer) {
        std::string words;
        if (sv_spell_digits(words, sv_ascii_digits(text.subspan(reading.integer->start,
                                                                 reading.integer->end - reading.integer->start)),
                            false, false))
            out += "integer_part: \"" + words + "\" ";
    }
    std::string numerator;
    sv_spell_digits(numerator, number_digits(text, reading.numerator), true, false);
    std::string denominator =
        denominator_word(sv_ordinal_words(number_digits(text, reading.denominator)).value_or(""));
    if (neuter && numerator == "en" && denominator == "halv")
        denominator = "ett halvt";
    return out + "numerator: \"" + numerator + "\" denominator: \"" + denominator + "\"";
}

namespace {

using FractionAction = std::function<void(const SvFractionReading&)>;

class FractionSearch {
public:
    FractionSearch(SvText text, const FractionAction& offer) : text_(text), offer_(offer) {}

    void find(std::size_t q, std::optional<SvCardinalMatch> integer, bool slash, bool vulgar)
    {
        if (slash)
            sv_scan_cardinal_matches(text_, q, true,
                                     [&](const SvCardinalMatch& numerator) { denominators(integer, numerator); });
        if (!vulgar || q >= text_.size())
            return;
        PrefixWalk walk = word_table_prefix_walk(vulgar_fractions(), text_, q);
        while (const auto match = word_table_prefix_next(walk)) {
            const std::string_view digits = match->entry->spoken;
            const std::size_t slash_at = digits.find('/');
            offer({integer, {digits.substr(0, slash_at)}, {digits.substr(slash_at + 1)}, q + match->consumed});
        }
    }

private:
    void denominators(const std::optional<SvCardinalMatch>& integer, const SvCardinalMatch& numerator)
    {
        const std::size_t e = numerator.end;
        std::size_t start = 0;
        if (sv_char_at(text_, e) == U'/')
            start = e + 1;
        else if (sv_char_at(text_, e) == U' ' && sv_char_at(text_, e + 1) == U'/' && sv_char_at(text_, e + 2) == U' ')
            start = e + 3;
        else
            return;
        sv_scan_cardinal_matches(text_, start, true, [&](const SvCardinalMatch& denominator) {
            if (denominator_reads(sv_ascii_digits(text_.subspan(denominator.start, denominator.end - denominator.start))))
                offer({integer,
                       {{}, numerator.start, numerator.end},
                       {{}, denominator.start, denominator.end},
                       denominator.end});
        });
    }

    void offer(const SvFractionReading& reading) { offer_(reading); }

    SvText text_;
    const FractionAction& offer_;
};

} // namespace

void sv_fraction_readings(SvText text, std::size_t p, const FractionAction& action)
{
    // No look-ahead for a "/" or a vulgar fraction over the digits and
    // blanks that follow: the search below finds only what such a look-ahead
    // lets through, and over a long run of digit groups it read to the end
    // of the text from every position.
    FractionSearch search(text, action);
    std::vector<SvCardinalMatch> integers;
    sv_scan_cardinal_matches(text, p, true, [&](const SvCardinalMatch& match) { integers.push_back(match); });
    search.find(p, std::nullopt, true, true);
    for (const SvCardinalMatch& integer : integers) {
        const std::size_t t = integer.end;
        if (sv_char_at(text, t) == U' ')
            search.find(t + 1, integer, true, false);
        std::size_t o = t;
        while (o < text.size() && is_span_white(text[o]))
            ++o;
        search.find(o, integer, false, true);
    }
}

void sv_tag_fraction(SvText text, std::size_t pos, ReadingSink& sink)
{
    const bool negative = text[pos] == U'-' || text[pos] == U'\u2212';
    std::int32_t offered = 0;
    sv_fraction_readings(text, negative ? pos + 1 : pos, [&](const SvFractionReading& reading) {
        sink.emit(reading.end, sv_number_weight, sv_fraction_code + offered++, [&] {
            return std::string("fraction { ") + (negative ? "negative: \"true\" " : "") +
                   sv_fraction_fields(text, reading, false) + " }";
        });
    });
}

} // namespace tavro::normaliser::sv

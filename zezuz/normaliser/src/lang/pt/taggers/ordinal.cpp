/*
 * Reads one to three digits with an ordinal indicator, as in "21.º", as ordinal words. The tagger
 * spells the digits as cardinal words and then converts those words, not the digits, through the
 * ordinal tables. Hundreds are split off first, and the remainder goes to the function for numbers
 * below one hundred. Both converters cut at the joint held in the shared connectors, so the
 * cardinal speller and that joint must agree.
 */
#include "lang/pt/taggers/ordinal.h"

#include "built_once.h"
#include "lang/pt/tables.h"
#include "lang/pt/taggers/cardinal.h"
#include "lang/pt/taggers/taggers.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::pt {
namespace {

constexpr std::size_t longest_ordinal_number = 3;

struct Connectors {
    std::string inside;  // the joint inside cardinal words, " e "
    std::string outside; // the joint of ordinal words, " "
};

Connectors build_connectors()
{
    const auto& rows = pt_ordinal_connector_rows();
    return {pt_row_value(rows, "connector_in", " e "), pt_row_value(rows, "connector_out", " ")};
}

const Connectors& connectors()
{
    return built_once<Connectors, build_connectors>();
}

bool is_indicator(char32_t c)
{
    // The masculine indicator, the degree sign often typed in its place, and the feminine
    // indicator.
    return c == 0xBA || c == 0xB0 || c == 0xAA;
}

} // namespace

std::optional<std::string> pt_ordinal_words(std::string_view cardinal)
{
    // Whole-word lookups come before the split, so that a teen, a unit or a round ten needs no
    // joint.
    if (auto teen = pt_table_lookup(pt_ordinal_teens(), cardinal))
        return teen;
    if (auto unit = pt_table_lookup(pt_ordinal_units(), cardinal))
        return unit;
    if (auto ten = pt_table_lookup(pt_ordinal_tens(), cardinal))
        return ten;
    const Connectors& c = connectors();
    const auto joint = cardinal.find(c.inside);
    if (joint == std::string_view::npos)
        return std::nullopt;
    // For "vinte e um" the head "vinte" is looked up among the tens and the tail "um" among the
    // units; if either is missing there is no ordinal.
    const auto head = pt_table_lookup(pt_ordinal_tens(), cardinal.substr(0, joint));
    const auto tail = pt_table_lookup(pt_ordinal_units(), cardinal.substr(joint + c.inside.size()));
    if (!head || !tail)
        return std::nullopt;
    return *head + c.outside + *tail;
}

std::optional<std::string> pt_ordinal_words_below_thousand(std::string_view cardinal)
{
    if (auto hundred = pt_table_lookup(pt_ordinal_hundreds(), cardinal))
        return hundred;
    const Connectors& c = connectors();
    const auto joint = cardinal.find(c.inside);
    if (joint != std::string_view::npos) {
        // Only the first joint is cut: "cento e vinte e um" leaves "vinte e um" for
        // pt_ordinal_words. When the head is no hundred, as in "vinte e um", the whole text goes
        // there instead. Once a hundred is found, a failing remainder ends the attempt.
        if (auto hundred = pt_table_lookup(pt_ordinal_hundreds(), cardinal.substr(0, joint))) {
            const auto rest = pt_ordinal_words(cardinal.substr(joint + c.inside.size()));
            if (!rest)
                return std::nullopt;
            return *hundred + c.outside + *rest;
        }
    }
    return pt_ordinal_words(cardinal);
}

void PtOrdinalTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!is_ascii_digit(chars[pos]))
        return;
    const std::size_t end = pt_word_end(chars, pos);
    std::size_t digits = 0;
    while (pos + digits < end && is_ascii_digit(chars[pos + digits]))
        ++digits;
    if (digits > longest_ordinal_number)
        return;
    std::size_t i = pos + digits;
    if (i < end && chars[i] == '.')
        ++i;
    // The indicator must be the last character of the word. The length test runs first, so
    // chars[i] is read only inside the word; for "21.º" i is 3 and end - pos is 4.
    if (i + 1 != end || !is_indicator(chars[i]))
        return;
    const auto cardinal = pt_spell_plain_digits(chars.subspan(pos, digits));
    if (!cardinal)
        return;
    const auto ordinal = pt_ordinal_words_below_thousand(cardinal->words);
    if (!ordinal)
        return;
    const char* gender = chars[i] == 0xAA ? "gender_fem" : "gender_masc";
    out.push_back({"ordinal { integer: \"" + *ordinal + "\" morphosyntactic_features: \"" + gender + "\" }",
                   static_cast<std::uint32_t>(end), weight_ + cardinal->adjustment, 0});
}

} // namespace tavro::normaliser::pt

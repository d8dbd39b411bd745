// Finnish for the shared language checks: the language object and the
// number words the oracles compare, each read through the Finnish tagger
// and token verbaliser, as a sentence would: plain and grouped cardinals,
// ordinals written with a full stop, and the case forms Finnish writes
// after a colon ("3:lla", "1:een") against ICU's case rule sets.

#include "harness/language_checks.h"

#include "lang/fi/fi_language.h"
#include "lang/fi/span_reader.h"
#include "lang/fi/tagger.h"

#include <map>

namespace tavro::normaliser::harness {
namespace {

constexpr std::uint64_t largest_cardinal = 999'999'999'999;
// Up to one million: ICU puts "yksi" before every lone scale word ("yksi
// miljoona", "yksi miljardi"), where the Finnish number words say
// "miljoona" and "miljardi"; num2words, which says them as the Finnish
// speller does, is compared over all twelve digits.
constexpr std::uint64_t largest_icu_compared = 1'000'000;

// The Finnish tagger, keeping only the candidates of one order, so that a
// text with several readings ("3." is a plain word and an ordinal) is read
// as the one compared.
std::optional<std::string> read_as(std::uint32_t order, const std::string& written)
{
    static const fi::FiTagger tagger;
    const auto rank = static_cast<std::int32_t>(order);
    return whole_reading(RanksOnly(tagger, rank, rank + 1), written, fi::fi_verbalize_token);
}

std::optional<std::string> read_cardinal(const std::string& written)
{
    return read_as(fi::order::cardinal, written);
}

std::optional<std::string> read_ordinal(const std::string& written)
{
    return read_as(fi::order::ordinal, written);
}

// A number with the ending Finnish writes after its colon, read by the
// reading of that order.
Reading case_form(std::string name, std::uint32_t order, std::map<std::uint64_t, std::string> endings,
                  std::string rule_set)
{
    const std::uint64_t from = endings.begin()->first;
    const std::uint64_t to = endings.rbegin()->first;
    return {std::move(name),
            [order, endings = std::move(endings)](std::uint64_t n) -> std::optional<std::string> {
                const auto ending = endings.find(n);
                if (ending == endings.end())
                    return std::nullopt;
                return read_as(order, std::to_string(n) + ":" + ending->second);
            },
            from, to, std::move(rule_set)};
}

} // namespace

const LanguageChecks& language_checks()
{
    const std::uint32_t cardinal_form = fi::order::cardinal;
    const std::uint32_t ordinal_form = fi::order::ordinal;
    static const LanguageChecks checks = checks_of("fi", fi::fi_language, largest_cardinal, {
        {"cardinal", written_digits(read_cardinal), 0, largest_icu_compared, "%spellout-cardinal"},
        {"cardinal-grouped", written_grouped(read_cardinal, " "), 1000, largest_icu_compared, "%spellout-cardinal"},
        {"written-ordinal", written_digits(read_ordinal, "", "."), 1, 99, "%spellout-ordinal"},
        case_form("genitive", cardinal_form, {{1, "n"}, {2, "n"}, {3, "n"}, {4, "n"}, {5, "n"}},
                  "%spellout-cardinal-genitive"),
        case_form("inessive", cardinal_form, {{2, "ssa"}, {3, "ssa"}}, "%spellout-cardinal-inessive"),
        case_form("adessive", cardinal_form, {{3, "lla"}}, "%spellout-cardinal-adessive"),
        case_form("allative", cardinal_form, {{3, "lle"}}, "%spellout-cardinal-allative"),
        case_form("elative", cardinal_form, {{3, "sta"}}, "%spellout-cardinal-elative"),
        case_form("illative", cardinal_form, {{3, "een"}}, "%spellout-cardinal-illative"),
        case_form("illative-five", cardinal_form, {{5, "een"}}, "%spellout-cardinal-illative"),
        case_form("illative-ten", cardinal_form, {{10, "een"}}, "%spellout-cardinal-illative"),
        case_form("ordinal-genitive", ordinal_form,
                  {{1, "nnen"}, {2, "sen"}, {3, "nnen"}, {4, "nnen"}, {5, "nnen"}},
                  "%spellout-ordinal-genitive"),
        case_form("ordinal-illative", ordinal_form, {{1, "een"}, {2, "een"}, {3, "teen"}},
                  "%spellout-ordinal-illative"),
        case_form("ordinal-partitive-first", ordinal_form, {{1, "ntä"}}, "%spellout-ordinal-partitive"),
        case_form("ordinal-partitive", ordinal_form, {{3, "tta"}, {4, "ttä"}, {5, "ttä"}},
                  "%spellout-ordinal-partitive"),
        case_form("ordinal-translative", ordinal_form, {{1, "ksi"}, {2, "ksi"}, {3, "ksi"}},
                  "%spellout-ordinal-translative"),
    });
    return checks;
}

} // namespace tavro::normaliser::harness

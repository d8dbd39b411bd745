/*
 * Checks one whole span against the whitelist table, the acronym pattern and the signs that
 * precede a number, and emits a weighted name reading for each form that fits. The checks do not
 * exclude each other, so one span can emit more than one reading. bn_propose_whitelist wraps the
 * span in a WhitelistSpan and calls read, which sends its results to the sink through the base
 * class.
 */
#include "lang/bn/whitelist.h"

#include "built_once.h"
#include "lang/bn/number_words.h"
#include "lang/bn/tables.h"
#include "lang/common/spaces.h"
#include "tag/fields.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::bn {
namespace {

constexpr std::int64_t whitelist_weight = 1010000;

struct SignWord {
    std::string_view sign;
    std::string_view word;
};
// Signs read with the number after them.
constexpr std::array<SignWord, 2> section_signs{{{"§", "ধারা"}, {"©", "কপিরাইট"}}};
// The loop in read does not stop at a match, so both of the first two signs apply to "নং. ৫": one
// leaves "৫" as the number, the other ". ৫".
constexpr std::array<std::string_view, 6> number_signs{"নং.", "নং", "No.", "Nº", "№", "#"};

bool is_latin_capital(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Single capitals apart by the separator, at least three of them; an empty
// last piece left out.
bool is_acronym(std::string_view text, std::string_view separator)
{
    // "U.S.A" and "U.S.A." both count three letters with the separator ".", since the text may end
    // after a letter or after a separator; "U.S." counts two and fails.
    std::size_t letters = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        if (!is_latin_capital(text[from]))
            return false;
        ++letters;
        if (++from == text.size())
            break;
        if (!text.substr(from).starts_with(separator))
            return false;
        from += separator.size();
    }
    return letters >= 3;
}

// The capitals of an acronym apart by spaces.
std::string acronym_letters(std::string_view text)
{
    std::string spoken;
    for (char c : text)
        if (is_latin_capital(c)) {
            if (!spoken.empty())
                spoken += ' ';
            spoken += c;
        }
    return spoken;
}

// The longest written whitelist form.
std::size_t longest_whitelist_form()
{
    static const BuiltOnce<std::size_t> longest([] {
        std::size_t bytes = 0;
        // Sizes are in bytes, as is the span size they are compared with.
        for (const auto& [written, spoken] : bn_whitelist_words())
            bytes = std::max(bytes, written.size());
        return bytes;
    });
    return longest.get();
}

class WhitelistSpan : public BnSpanReading<BnKind::whitelist> {
public:
    using BnSpanReading::BnSpanReading;

    void read()
    {
        const auto& words = bn_whitelist_words();
        // The length test spares a span longer than every table form the string copy that the
        // lookup needs.
        if (span_.size() <= longest_whitelist_form())
            if (const auto found = words.find(std::string(span_)); found != words.end())
                emit(whitelist_weight, found->second);
        if (is_acronym(span_, ". ") || is_acronym(span_, "."))
            BnSpanReading::emit(whitelist_weight,
                       [&] { return name_field(acronym_letters(span_)).value_or(std::string()); });
        for (const SignWord& sign : section_signs)
            if (span_.starts_with(sign.sign))
                numbered(sign.word, trim_leading_spaces(span_.substr(sign.sign.size())));
        for (std::string_view sign : number_signs) {
            if (!span_.starts_with(sign))
                continue;
            const std::string_view rest = trim_leading_spaces(span_.substr(sign.size()));
            if (!rest.empty())
                numbered("নম্বর", rest);
        }
    }

private:
    // Hides the base class's emit, which is why calls that pass a callable name BnSpanReading
    // explicitly.
    void emit(std::int64_t weight, std::string_view spoken)
    {
        BnSpanReading::emit(weight,
                   [&] { return name_field(spoken).value_or(std::string()); });
    }

    // A word and the reading of the number after it.
    void numbered(std::string_view word, std::string_view number)
    {
        // Asked first because the callable below dereferences the spelled number without a test;
        // text with no weight is not a number and emits nothing.
        const auto weight = bn_spelling_weight(number);
        if (!weight)
            return;
        // The number's weight is added to the fixed one, so a number weighing 20 gives 1010020.
        // The callable holds references to the parameters and must not outlive this call.
        BnSpanReading::emit(whitelist_weight + *weight, [&] {
            return name_field(std::string(word) + " " + *bn_spell_number(number)).value_or(std::string());
        });
    }
};

} // namespace

void bn_propose_whitelist(std::string_view span, std::size_t end, ReadingSink& sink)
{
    if (!span.empty())
        WhitelistSpan(span, end, sink).read();
}

} // namespace tavro::normaliser::bn

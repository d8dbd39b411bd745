#include "lang/nb/nb_language.h"

#include "lang/common/token_items_sentence.h"
#include "lang/common/verbalizers.h"
#include "lang/nb/tables.h"
#include "lang/nb/tagger.h"
#include "make_language.h"
#include "permute.h"
#include "lang/common/span_matcher.h"
#include "tag/fields.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace tavro::normaliser::nb {
namespace {

constexpr std::size_t reserved_per_item = 16;

bool digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The value of one or two digits at at (a leading zero allowed), and where
// they end.
std::optional<std::pair<unsigned, std::size_t>> small_number(std::u32string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && digit(text[end]) && end - at < 3)
        ++end;
    if (end == at || end - at > 2)
        return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at; i < end; ++i)
        value = value * 10 + static_cast<unsigned>(text[i] - U'0');
    return std::pair{value, end};
}

// The word before at, past one space.
std::u32string_view word_before(std::u32string_view text, std::size_t at)
{
    if (at < 2 || text[at - 1] != U' ')
        return {};
    std::size_t start = at - 1;
    while (start > 0 && text[start - 1] != U' ')
        --start;
    return text.substr(start, at - 1 - start);
}

// Words after which "9.05." is a clock time or a numbered section, no date.
constexpr std::array<std::u32string_view, 12> not_date_words = {
    U"kl", U"kl.", U"klokka", U"klokken", U"Kl.", U"versjon", U"kapittel", U"avsnitt", U"punkt", U"side", U"nr.", U"v"};

// "24.12." is "24. desember", a day and month without a year, which the
// date readers read as "tjuefjerde desember"; so is "24.12" after "den".
// The full stop stays where it ends the sentence (where it comes set off
// by a space, "24.12 .").
std::optional<CodePoints> day_month_dates(std::span<const char32_t> chars)
{
    const std::u32string_view text(chars.data(), chars.size());
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t dot = text.find(U'.'); dot != std::u32string_view::npos; dot = text.find(U'.', dot + 1)) {
        std::size_t a = dot;
        while (a > 0 && digit(text[a - 1]))
            --a;
        if (a == dot || dot - a > 2 || a < copied || (a > 0 && text[a - 1] != U' ' && text[a - 1] != U'('))
            continue;
        const auto day = small_number(text, a);
        const auto month = small_number(text, dot + 1);
        if (!day || !month || day->first < 1 || day->first > 31 || month->first < 1 || month->first > 12)
            continue;
        const std::size_t end = month->second;
        const std::u32string_view before = word_before(text, a);
        if (std::find(not_date_words.begin(), not_date_words.end(), before) != not_date_words.end())
            continue;
        const auto apart = [&](std::size_t at) {
            return at >= text.size() || std::u32string_view(U" ,;:!?)\u00BB\"").find(text[at]) != std::u32string_view::npos;
        };
        const bool stop = end < text.size() && text[end] == U'.';
        // A sentence's own full stop, set off by a space before tagging.
        const bool sentence_stop = !stop && end + 1 < text.size() && text[end] == U' ' && text[end + 1] == U'.' &&
                                   (end + 2 == text.size() || text[end + 2] == U' ');
        if (stop ? !apart(end + 1) || (end + 2 < text.size() && text[end + 1] == U' ' && digit(text[end + 2]))
                 : !sentence_stop && (!(before == U"den" || before == U"Den") || !apart(end)))
            continue;
        // The stop ends the sentence at the text's end or before a capital.
        bool sentence_end = false;
        if (stop) {
            std::size_t next = end + 1;
            while (next < text.size() && text[next] == U' ')
                ++next;
            sentence_end = next == text.size() || (next > end + 1 && lowercase_of(text[next]).value_or(text[next]) != text[next]);
        }
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(a));
        const std::string day_digits = std::to_string(day->first);
        out->insert(out->end(), day_digits.begin(), day_digits.end());
        out->push_back(U'.');
        out->push_back(U' ');
        const CodePoints name = to_code_points(nb_month_word(month->first));
        out->insert(out->end(), name.begin(), name.end());
        if (sentence_end)
            out->push_back(U'.');
        copied = stop ? end + 1 : end;
        dot = copied - 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

LanguageDescription describe_nb()
{
    LanguageDescription nb("nb", {2, 0}, basic_verbalize_token);
    nb.taggers.push_back(std::make_unique<NbTagger>());
    nb.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(nb_span_matcher_weight));
    nb.verbalize_sentence = nb_verbalize_sentence;
    nb.preprocess = day_month_dates;
    return nb;
}

// The commonest token, a single name with a value, needs no field orders.
bool single_name(const FieldList& fields)
{
    return fields.size() == 1 && fields[0].key == field_key::name && fields[0].kind == TokenField::Kind::text &&
           !fields[0].value.empty();
}

} // namespace

std::optional<std::string> nb_verbalize_sentence(const Language&, const TokenItems& items)
{
    const auto name = [](const FieldList& fields, std::string& out) {
        if (!single_name(fields))
            return TokenShortcut::not_spoken;
        const auto spoken = verbalize_plain_word(fields);
        if (!spoken)
            return TokenShortcut::no_reading;
        out += *spoken;
        return TokenShortcut::spoken;
    };
    return verbalize_token_items(items, " ", reserved_per_item, name, basic_verbalize_token);
}

const Language& nb_language() { return built_language<describe_nb>(); }

} // namespace tavro::normaliser::nb

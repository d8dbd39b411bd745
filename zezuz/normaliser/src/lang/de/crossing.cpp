#include "lang/de/crossing.h"

#include "lang/common/append_word.h"
#include "lang/de/agreement.h"
#include "lang/de/verbalizers/verbalizers.h"
#include "permute.h"
#include "tag/fields.h"

#include <array>

namespace tavro::normaliser::de {
namespace {

const FieldList* tokens_children(const FieldList& item)
{
    if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].key != field_key::tokens)
        return nullptr;
    return &item[0].children;
}

bool is_fraction_item(const FieldList& item)
{
    const FieldList* children = tokens_children(item);
    return children != nullptr && children->size() == 1 && (*children)[0].kind == TokenField::Kind::nested &&
           std::string_view((*children)[0].key) == "fraction";
}

// The key of a tokens item's one class ("date", "ordinal"), or empty.
std::string_view single_kind(const FieldList& children)
{
    if (children.size() != 1 || children[0].kind != TokenField::Kind::nested)
        return {};
    return children[0].key;
}

// The word of a tokens item's children that are one name, or empty.
std::string_view name_in(const FieldList& children)
{
    if (children.size() != 1 || children[0].key != field_key::name)
        return {};
    return children[0].value;
}

// The word of a tokens { name } item, or empty.
std::string_view name_of(const FieldList& item)
{
    const FieldList* children = tokens_children(item);
    return children == nullptr ? std::string_view() : name_in(*children);
}

bool starts_word(std::string_view name)
{
    return !name.empty() && std::string_view(".,;:!?-)\"'").find(name.front()) == std::string_view::npos;
}

// Prepositions with the article and articles after which an ordinal takes
// the weak dative or accusative ending "-ten" ("am dritten Mai").
bool takes_dative(std::string_view word)
{
    static constexpr std::array<std::string_view, 9> articles = {"am",  "im",   "vom", "zum", "zur",
                                                                 "beim", "dem", "den", "des"};
    if (word.size() < 2 || word.size() > 4)
        return false;
    for (std::string_view article : articles)
        if (word.size() == article.size() &&
            (word == article || (word.front() == article.front() - 'a' + 'A' && word.substr(1) == article.substr(1))))
            return true;
    return false;
}

// The ordinal of a date's day ("dritter mai") or an ordinal ("dritte") with
// the ending "-ten".
std::string dative_ordinal(std::string spoken, std::string_view kind)
{
    if (kind == "ordinal") {
        if (spoken.ends_with("te"))
            spoken += 'n';
        return spoken;
    }
    const std::size_t day_end = spoken.find("ter ");
    if (day_end != std::string::npos)
        spoken[day_end + 2] = 'n';
    return spoken;
}

// A date's day after "der", which a date follows only in the nominative,
// with the weak ending "-te" ("der dritte Oktober").
std::string weak_nominative_day(std::string spoken)
{
    const std::size_t day_end = spoken.find("ter ");
    if (day_end != std::string::npos)
        spoken.erase(day_end + 2, 1);
    return spoken;
}

} // namespace

// Joining several fractions into one reading would speak the token text
// between them, or lose the first denominator; each is spoken alone.
std::optional<std::string> de_crossing_verbalize(std::span<const FieldList> items)
{
    std::string out;
    for (const FieldList& item : items) {
        const FieldList* children = tokens_children(item);
        if (children == nullptr)
            return std::nullopt;
        const auto spoken = de_verbalize_fields(*children);
        if (!spoken)
            return std::nullopt;
        append_word(out, spoken->text);
    }
    return nbsp_to_space(out);
}

std::optional<std::string> de_verbalize_sentence(const TokenItems& items)
{
    // "1 Tasse" is "eine Tasse": the items again with "eins" agreed.
    if (const std::optional<TokenItems> agreed = agree_with_counted_nouns(items, de_counted_form))
        return de_verbalize_sentence(*agreed);
    std::size_t fractions = 0;
    for (const FieldList& item : items)
        fractions += is_fraction_item(item) ? 1 : 0;
    if (fractions >= 2)
        return permute_groups(items, [](std::span<const FieldList> arranged) {
            return de_crossing_verbalize(arranged);
        });
    std::string out;
    bool dative = false;
    bool dative_range = false; // an ordinal read in the dative came before
    bool nominative = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FieldList* children = tokens_children(items[i]);
        if (children == nullptr)
            return std::nullopt;
        auto spoken = permute_verbalize(*children, de_verbalize_token);
        if (!spoken)
            return std::nullopt;
        const std::string_view kind = single_kind(*children);
        if (dative && (kind == "date" || kind == "ordinal"))
            *spoken = dative_ordinal(*spoken, kind);
        else if (nominative && kind == "date")
            *spoken = weak_nominative_day(*spoken);
        append_word(out, *spoken);
        // "3.." before a word is an ordinal with a full stop too many.
        std::string_view name = name_in(*children);
        if (kind == "ordinal" && i + 2 < items.size() && name_of(items[i + 1]) == "." &&
            starts_word(name_of(items[i + 2])))
            name = name_of(items[++i]);
        // "vom 3. bis 8. Juni": the range's end keeps its start's case.
        dative_range = dative_range || (dative && (kind == "date" || kind == "ordinal"));
        dative = takes_dative(name) || (name == "bis" && dative_range);
        nominative = name == "der" || name == "Der";
    }
    return out;
}

} // namespace tavro::normaliser::de

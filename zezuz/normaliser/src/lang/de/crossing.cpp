#include "lang/de/crossing.h"

#include "lang/de/verbalizers/verbalizers.h"
#include "permute.h"

namespace tavro::normaliser::de {
namespace {

const FieldList* tokens_children(const FieldList& item)
{
    if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].key != "tokens")
        return nullptr;
    return &item[0].children;
}

bool is_fraction_item(const FieldList& item)
{
    const FieldList* children = tokens_children(item);
    return children != nullptr && children->size() == 1 && (*children)[0].kind == TokenField::Kind::nested &&
           (*children)[0].key == "fraction";
}

void join(std::string& out, const std::string& text)
{
    if (!out.empty())
        out += ' ';
    out += text;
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
        join(out, spoken->text);
    }
    return nbsp_to_space(out);
}

std::optional<std::string> de_verbalize_sentence(const TokenItems& items)
{
    std::size_t fractions = 0;
    for (const FieldList& item : items)
        fractions += is_fraction_item(item) ? 1 : 0;
    if (fractions >= 2)
        return permute_groups(items, [](std::span<const FieldList> arranged) {
            return de_crossing_verbalize(arranged);
        });
    std::string out;
    for (const FieldList& item : items) {
        const FieldList* children = tokens_children(item);
        if (children == nullptr)
            return std::nullopt;
        const auto spoken = permute_verbalize(*children, de_verbalize_token);
        if (!spoken)
            return std::nullopt;
        join(out, *spoken);
    }
    return out;
}

} // namespace tavro::normaliser::de

#include "lang/nb/nb_language.h"

#include "lang/common/token_items_sentence.h"
#include "lang/common/verbalizers.h"
#include "lang/nb/tagger.h"
#include "make_language.h"
#include "permute.h"
#include "lang/common/span_matcher.h"
#include "tag/fields.h"

namespace tavro::normaliser::nb {
namespace {

constexpr std::size_t reserved_per_item = 16;

LanguageDescription describe_nb()
{
    LanguageDescription nb("nb", {2, 0}, basic_verbalize_token);
    nb.taggers.push_back(std::make_unique<NbTagger>());
    nb.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(nb_span_matcher_weight));
    nb.verbalize_sentence = nb_verbalize_sentence;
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

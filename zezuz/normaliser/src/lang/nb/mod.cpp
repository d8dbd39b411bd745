/*
 * Sets up the Norwegian language description and turns tagged tokens into a spoken sentence. The
 * description carries the tagger, the span matcher and the sentence verbaliser. Plain words take a
 * short path, and other tokens go through the search over field orders.
 */
#include "lang/nb/mod.h"

#include "lang/common/verbalisers.h"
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

// One token that cannot be spoken fails the whole sentence, so no partial text is returned. An
// empty list gives an empty string, not a failure.
std::optional<std::string> nb_verbalize_sentence(const Language&, const TokenItems& items)
{
    std::string out;
    out.reserve(reserved_per_item * items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FieldList& item = items[i];
        // Each item must be exactly one nested "tokens" field, since its children are read below
        // without further checks.
        if (item.size() != 1 || item[0].key != field_key::tokens || item[0].kind != TokenField::Kind::nested)
            return std::nullopt;
        if (i > 0)
            out += ' ';
        const FieldList& fields = item[0].children;
        const auto spoken =
            single_name(fields) ? verbalize_plain_word(fields) : permute_verbalize(fields, basic_verbalize_token);
        if (!spoken)
            return std::nullopt;
        out += *spoken;
    }
    return out;
}

const Language& nb_language() { return built_language<describe_nb>(); }

} // namespace tavro::normaliser::nb

/*
 * Puts together the Finnish language object from a tagger, a weighted span matcher and a
 * verbaliser that reports an empty spoken result as no result at all.
 */
#include "lang/fi/fi_language.h"

#include "lang/common/span_matcher.h"
#include "lang/common/verbalizers.h"
#include "lang/fi/tagger.h"
#include "make_language.h"

namespace tavro::normaliser::fi {
namespace {

LanguageDescription describe_fi()
{
    LanguageDescription fi("fi", {2, 0}, fi_verbalize_token);
    fi.taggers.push_back(std::make_unique<FiTagger>());
    fi.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(fi_span_matcher_weight));
    return fi;
}

} // namespace

std::optional<std::string> fi_verbalize_token(const FieldList& fields)
{
    // An empty plain word says nothing, and so leaves the token unspoken.
    auto spoken = basic_verbalize_token(fields);
    if (spoken && spoken->empty())
        return std::nullopt;
    // A missing result from basic_verbalize_token passes through here unchanged, so a caller needs
    // to check for nullopt only.
    return spoken;
}

const Language& fi_language() { return built_language<describe_fi>(); }

} // namespace tavro::normaliser::fi

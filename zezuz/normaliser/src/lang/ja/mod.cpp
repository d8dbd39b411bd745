#include "lang/ja/mod.h"

#include "lang/common/digit_groups.h"
#include "lang/ja/taggers/mod.h"
#include "lang/ja/verbalizers/mod.h"
#include "make_language.h"

namespace tavro::normaliser::ja {
namespace {


// "1,500" is one number before any reader sees its comma.
std::optional<CodePoints> join_comma_groups(std::span<const char32_t> chars)
{
    return join_digit_groups(chars, U",");
}

LanguageDescription describe_ja()
{
    LanguageDescription ja("ja", {10, 0}, ja_verbalize_token);
    ja.taggers.push_back(ja_tagger_new());
    ja.verbalize_sentence = [](const Language&, const TokenItems& items) { return ja_verbalize_sentence(items); };
    ja.word_separator = "";
    ja.preprocess = join_comma_groups;
    return ja;
}

} // namespace

const Language& ja_language() { return built_language<describe_ja>(); }

} // namespace tavro::normaliser::ja

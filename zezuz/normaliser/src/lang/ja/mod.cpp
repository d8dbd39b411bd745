#include "lang/ja/mod.h"

#include "built_once.h"
#include "lang/ja/taggers/mod.h"
#include "lang/ja/verbalizers/mod.h"
#include "make_language.h"

namespace tavro::normaliser::ja {
namespace {

std::unique_ptr<const Language> build_ja()
{
    LanguageDescription ja;
    ja.code = "ja";
    ja.profile = {10, 0};
    ja.taggers.push_back(ja_tagger_new());
    ja.verbalize_token = ja_verbalize_token;
    ja.verbalize_sentence = [](const Language&, const TokenItems& items) { return ja_verbalize_sentence(items); };
    ja.word_separator = "";
    return make_language(std::move(ja));
}

} // namespace

const Language& ja_language()
{
    static const BuiltOnce<std::unique_ptr<const Language>> language(build_ja);
    return *language.get();
}

} // namespace tavro::normaliser::ja

#include "lang/bg/century.h"

#include "built_once.h"
#include "lang/bg/numeric.h"
#include "lang/bg/ordinal.h"
#include "lang/common/code_points.h"
#include "lang/common/word_before.h"
#include "text/unicode_classes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tavro::normaliser::bg {
namespace {

// The last words of the masculine ordinals of the first twenty-nine
// centuries ("първи", "двадесети"; "двадесет и първи" ends in "първи").
std::vector<std::u32string> build_century_ordinal_words()
{
    std::vector<std::u32string> words;
    for (unsigned century = 1; century <= 29; ++century) {
        const std::string spoken = *bg_ordinal_words(std::to_string(century), BgGender::masculine);
        const std::u32string word = code_point_string(spoken.substr(spoken.rfind(' ') + 1));
        if (std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(word);
    }
    return words;
}

const std::vector<std::u32string>& century_ordinal_words()
{
    return built_once<std::vector<std::u32string>, build_century_ordinal_words>();
}

// Whether the word that ends one space before at is a century's ordinal.
bool after_century_ordinal(std::span<const char32_t> chars, std::size_t at)
{
    const std::u32string_view word = word_one_space_before(chars, at);
    const auto& words = century_ordinal_words();
    return !word.empty() && std::find(words.begin(), words.end(), word) != words.end();
}

} // namespace

std::optional<CodePoints> bg_centuries_after_ordinals(std::span<const char32_t> chars)
{
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t at = 0; at + 1 < chars.size(); ++at) {
        if (chars[at] != U'в' || chars[at + 1] != U'.' || (at + 2 < chars.size() && is_alphabetic(chars[at + 2])) ||
            !after_century_ordinal(chars, at))
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.begin() + static_cast<std::ptrdiff_t>(at));
        const std::u32string_view century = at + 2 == chars.size() ? U"век." : U"век";
        out->insert(out->end(), century.begin(), century.end());
        copied = at + 2;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace tavro::normaliser::bg

#include "lang/common/feminine_agreement.h"

namespace tavro::normaliser {

bool feminine_noun(const FeminineAgreement& agreement, std::string_view written)
{
    const std::string word = ascii_lower_first(written);
    if (is_listed(agreement.not_counted, word))
        return false;
    if (is_listed(agreement.feminine_others, word))
        return true;
    if (is_listed(agreement.masculine_others, word))
        return false;
    for (const std::string_view ending : agreement.not_feminine_endings)
        if (word.ends_with(ending))
            return false;
    for (const std::string_view ending : agreement.feminine_endings)
        if (word.ends_with(ending))
            return true;
    return false;
}

std::optional<std::string> feminine_counted_form(const FeminineAgreement& agreement, std::string_view number,
                                                 std::string_view noun)
{
    // "dos millones de personas": a scale word counts its noun through "de".
    if (agreement.scale(last_word(number))) {
        if (!noun.ends_with("s") || is_listed(agreement.not_counted_plurals, ascii_lower_first(noun)))
            return std::nullopt;
        return std::string(number) + " de";
    }
    if (!feminine_noun(agreement, noun))
        return std::nullopt;
    const std::optional<std::string> changed =
        change_words(number, words_after_scale(number, agreement.scale), agreement.feminine_word);
    std::string out = changed ? *changed : std::string(number);
    agreement.feminine_ending(out);
    if (out == number)
        return std::nullopt;
    return out;
}

std::optional<std::string> verbalize_agreeing_sentence(const Language& language, const TokenItems& items,
                                                       CountedNounForm form)
{
    return verbalize_with_counted_nouns(
        items, form, [&](const TokenItems& spoken) { return verbalize_sentence_shared(language, spoken); });
}

} // namespace tavro::normaliser

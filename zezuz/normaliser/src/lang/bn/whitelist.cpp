#include "lang/bn/whitelist.h"

#include "lang/bn/number_words.h"
#include "lang/bn/tables.h"
#include "tag/fields.h"

#include <array>
#include <vector>

namespace tavro::normaliser::bn {
namespace {

constexpr std::int64_t whitelist_weight = 1010000;

struct SignWord {
    std::string_view sign;
    std::string_view word;
};
// Signs read with the number after them.
constexpr std::array<SignWord, 2> section_signs{{{"§", "ধারা"}, {"©", "কপিরাইট"}}};
constexpr std::array<std::string_view, 6> number_signs{"নং.", "নং", "No.", "Nº", "№", "#"};

bool is_latin_capital(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Single capitals apart by the separator, at least three of them; an empty
// last piece left out. The spoken form is the letters apart by spaces.
std::optional<std::string> acronym(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> pieces;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        pieces.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos)
            break;
        from = at + separator.size();
    }
    if (pieces.back().empty())
        pieces.pop_back();
    if (pieces.size() < 3)
        return std::nullopt;
    std::string spoken;
    for (std::string_view piece : pieces) {
        if (piece.size() != 1 || !is_latin_capital(piece[0]))
            return std::nullopt;
        if (!spoken.empty())
            spoken += ' ';
        spoken += piece;
    }
    return spoken;
}

class WhitelistSpan {
public:
    WhitelistSpan(std::string_view span, std::size_t end, ReadingSink& sink) : span_(span), end_(end), sink_(sink) {}

    void read()
    {
        const auto& words = bn_whitelist_words();
        if (const auto found = words.find(std::string(span_)); found != words.end())
            emit(whitelist_weight, found->second);
        if (is_latin_capital(span_[0])) {
            auto letters = acronym(span_, ". ");
            if (!letters)
                letters = acronym(span_, ".");
            if (letters)
                emit(whitelist_weight, *letters);
        }
        for (const SignWord& sign : section_signs)
            if (span_.starts_with(sign.sign))
                numbered(sign.word, after_spaces(span_.substr(sign.sign.size())));
        for (std::string_view sign : number_signs) {
            if (!span_.starts_with(sign))
                continue;
            const std::string_view rest = after_spaces(span_.substr(sign.size()));
            if (!rest.empty())
                numbered("নম্বর", rest);
        }
    }

private:
    static std::string_view after_spaces(std::string_view text)
    {
        while (text.starts_with(' '))
            text.remove_prefix(1);
        return text;
    }

    void emit(std::int64_t weight, std::string_view spoken)
    {
        sink_.emit(end_, weight, rank_of(BnKind::whitelist),
                   [&] { return name_field(spoken).value_or(std::string()); });
    }

    // A word and the reading of the number after it.
    void numbered(std::string_view word, std::string_view number)
    {
        const auto weight = bn_spelling_weight(number);
        if (!weight)
            return;
        sink_.emit(end_, whitelist_weight + *weight, rank_of(BnKind::whitelist), [&] {
            return name_field(std::string(word) + " " + *bn_spell_number(number)).value_or(std::string());
        });
    }

    std::string_view span_;
    std::size_t end_;
    ReadingSink& sink_;
};

} // namespace

void bn_propose_whitelist(std::string_view span, std::size_t end, ReadingSink& sink)
{
    if (!span.empty())
        WhitelistSpan(span, end, sink).read();
}

} // namespace tavro::normaliser::bn

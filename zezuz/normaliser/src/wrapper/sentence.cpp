#include "wrapper/normalise.h"

#include "lattice/lattice.h"
#include "moses.h"
#include "permute.h"
#include "punct_post.h"
#include "registry.h"
#include "text/utf8.h"
#include "text/whitespace.h"
#include "wrapper/math_words.h"
#include "wrapper/text_steps.h"

#include <array>

namespace tavro::normaliser {
namespace {

constexpr Count128 chunk_limit = 729;

bool joins_words(std::string_view code)
{
    return code == "en" || code == "zh" || code == "ja" || code == "ko";
}

// Looked for in the bytes: "«" and "»" are C2 AB and C2 BB, the curly
// double quotes E2 80 9C to E2 80 9E.
bool has_quote_or_bracket(std::string_view text)
{
    // The bytes a mark may start with, so that every other byte is passed
    // by one look-up.
    static constexpr std::array<bool, 256> leads = [] {
        std::array<bool, 256> table{};
        for (unsigned char c : std::string_view("()[]{}\"\xC2\xE2"))
            table[c] = true;
        return table;
    }();
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned b = byte(i);
        if (!leads[b])
            continue;
        if (b == '(' || b == ')' || b == '[' || b == ']' || b == '{' || b == '}' || b == '"')
            return true;
        if (b == 0xC2 && (byte(i + 1) == 0xAB || byte(i + 1) == 0xBB))
            return true;
        if (b == 0xE2 && byte(i + 1) == 0x80 && byte(i + 2) >= 0x9C && byte(i + 2) <= 0x9E)
            return true;
    }
    return false;
}

// Items grouped so that each group's product of field orders stays within
// the limit; none when one item alone exceeds it.
std::optional<std::vector<TokenItems>> chunk_items(TokenItems items)
{
    std::vector<TokenItems> chunks(1);
    Count128 product = 1;
    for (FieldList& item : items) {
        const Count128 count = permutation_count(item);
        if (count > chunk_limit)
            return std::nullopt;
        if (saturating_multiply(product, count) > chunk_limit) {
            chunks.emplace_back();
            product = 1;
        }
        product = saturating_multiply(product, count);
        chunks.back().push_back(std::move(item));
    }
    return chunks;
}

// Steps 3 to 10: lattice, parsing, verbalising and the language's finishing.
// Faults raised inside are contained by the caller.
std::optional<std::string> verbalize_prepared(const Language& language, const std::string& prepared)
{
    const std::string_view trimmed = trim_whitespace(prepared);
    const CodePoints chars = to_code_points(trimmed);
    const std::optional<CodePoints> changed = language.preprocess(chars);
    const std::optional<std::string> tags = run_lattice(language, changed ? *changed : chars);
    if (!tags)
        return std::nullopt;
    std::optional<TokenItems> items = parse_token_text(*tags);
    if (!items)
        return std::nullopt;
    std::optional<std::vector<TokenItems>> chunks = chunk_items(std::move(*items));
    if (!chunks)
        return std::nullopt;

    std::string output;
    for (const TokenItems& chunk : *chunks) {
        bool empty_value = false;
        for (const FieldList& item : chunk)
            empty_value = empty_value || has_none(item);
        std::optional<std::string> spoken = empty_value ? std::nullopt : language.verbalize_sentence(chunk);
        // A chunk without words gives no result, so that the caller tries
        // the piece's sentences one by one and keeps only this one as written.
        if (!spoken)
            return std::nullopt;
        // Chunks join as the words inside them do: languages written
        // without spaces get none between chunks either.
        if (!output.empty())
            output += language.word_separator();
        output += *spoken;
    }
    output = collapse_spaces(output);

    const std::string_view code = language.code();
    if (code == "en" || code == "hi" || code == "vi") {
        const std::string_view t = trim_whitespace(output);
        output = t.empty() ? std::string() : language.postprocess(std::string(t));
    }
    if (joins_words(code))
        output = punct_restore(prepared, detokenize(code, output));
    return output;
}

void finish(std::string& output, std::string_view code, std::string_view input)
{
    if (math_words_for(code) != nullptr) {
        chain_text_step(output, math_punctuation_spacing);
        if (has_quote_or_bracket(input))
            chain_text_step(output, [&](std::string_view t) { return math_quote_spacing(t, input); });
    } else if (code == "pt") {
        chain_text_step(output, [](std::string_view t) { return remove_space_before_punctuation(t, U".!?,;:)]»”", true); });
        chain_text_step(output, remove_space_after_bracket);
    } else {
        chain_text_step(output, [](std::string_view t) { return remove_space_before_punctuation(t, U".!?,;:", false); });
        // Quotes and brackets stay against the words they were against
        // ("«1 mesa»" is "«una mesa»", "(12)" "(doce)"; "« 1 mesa »" keeps
        // its spaces).
        if (!joins_words(code) && has_quote_or_bracket(input))
            chain_text_step(output, [&](std::string_view t) { return quote_spacing_as_written(t, input); });
    }
}

} // namespace

std::optional<std::string> normalize_sentence(const Language& language, std::string_view text)
{
    const std::string_view code = language.code();
    const std::string prepared = prepare_text(text, code);
    if (trim_whitespace(prepared).empty())
        return std::nullopt;
    std::optional<std::string> output;
    try {
        output = verbalize_prepared(language, prepared);
    } catch (...) {
        return std::nullopt;
    }
    if (!output || trim_whitespace(*output).empty())
        return std::nullopt;
    finish(*output, code, text);
    return output;
}

std::optional<std::string> normalize_sentence(std::string_view text, std::string_view code)
{
    const Language* language = language_for_code(code);
    if (language == nullptr)
        return std::nullopt;
    return normalize_sentence(*language, text);
}

} // namespace tavro::normaliser

/*
 * Assembles the Arabic language object from its taggers, span matcher and callbacks, and holds the
 * callbacks that prepare text and speak tokens. Preprocessing rewrites native digits to ASCII
 * before reading. For a sentence, each item is spoken directly when its single field allows it,
 * and otherwise goes through ar_verbalize_token by way of permute_verbalize. A single item that
 * cannot be spoken makes the whole sentence fail.
 */
#include "lang/ar/mod.h"

#include "built_once.h"
#include "lang/ar/cardinal.h"
#include "lang/ar/date.h"
#include "lang/ar/decimal.h"
#include "lang/ar/digits.h"
#include "lang/ar/measure.h"
#include "lang/ar/modifier.h"
#include "lang/ar/money.h"
#include "lang/ar/roman.h"
#include "lang/ar/time.h"
#include "lang/ar/words.h"
#include "lang/common/span_matcher.h"
#include "make_language.h"
#include "permute.h"
#include "tag/fields.h"

namespace tavro::normaliser::ar {
namespace {

// Used for both the language profile and the span matcher, so the two stay equal.
constexpr std::int64_t path_weight = 1'100'000;
// Sizes the first allocation of a sentence; a longer result just grows the string.
constexpr std::size_t bytes_per_token = 16;

// Covers both Unicode rows of Arabic digits, U+0660 to U+0669 and U+06F0 to U+06F9, and the Arabic
// decimal and thousands separators U+066B and U+066C.
bool is_native_digit_or_separator(char32_t c)
{
    return (c >= 0x0660 && c <= 0x0669) || c == 0x066B || c == 0x066C || (c >= 0x06F0 && c <= 0x06F9);
}


// The readers in the order whose positions break exact ties, each behind
// the sign modifier; the plain words last and unwrapped.
std::unique_ptr<const Language> build_ar()
{
    LanguageDescription ar;
    ar.code = "ar";
    ar.profile = {3, path_weight};
    // The position in this list is the tie order, so moving a module can change which of two equal
    // readings wins.
    for (const ArModule& module : {cardinal_module, decimal_module, money_module, measure_module, date_module, time_module, roman_module, whitelist_module})
        ar.taggers.push_back(std::make_unique<ArModifierTagger>(module));
    ar.taggers.push_back(std::make_unique<ArWordTagger>());
    ar.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(path_weight));
    ar.verbalize_token = ar_verbalize_token;
    ar.verbalize_sentence = ar_verbalize_sentence;
    ar.preprocess = ar_preprocess;
    return make_language(std::move(ar));
}

// One tokens item whose single field is spoken straight from its value;
// none sends the item through the token verbaliser.
std::optional<std::string> direct_reading(const FieldList& tokens)
{
    if (tokens.size() != 1)
        return std::nullopt;
    const TokenField& field = tokens.front();
    if (field.key == field_key::name && field.kind != TokenField::Kind::nested) {
        // A value with a plain space is left to the token verbaliser; U+00A0 does not count as one
        // and is turned into a space here.
        if (field.value.find(' ') != std::string::npos)
            return std::nullopt;
        return nbsp_to_space(field.value);
    }
    if (field.key == "cardinal" && field.kind == TokenField::Kind::nested) {
        FieldCursor cursor{&field.children};
        const auto integer = next_string_field(cursor, field_key::integer);
        // The integer must be the sole child. A cardinal with a sign or any other field has more
        // to say than its integer and takes the long way.
        if (integer && cursor.index == field.children.size())
            return nbsp_to_space(*integer);
    }
    return std::nullopt;
}

} // namespace

// Returns one shared object that stays in place for later calls, so callers may keep the
// reference.
const Language& ar_language()
{
    static const BuiltOnce<std::unique_ptr<const Language>> language(build_ar);
    return *language.get();
}

// None means the text needs no change, which spares a copy for text without native digits or
// separators. The result has as many characters as the input, as each is replaced one for one.
std::optional<CodePoints> ar_preprocess(std::span<const char32_t> chars)
{
    bool any = false;
    for (const char32_t c : chars)
        any = any || is_native_digit_or_separator(c);
    if (!any)
        return std::nullopt;
    CodePoints out(chars.begin(), chars.end());
    // Digits go first because the next loop looks for ASCII digits on both sides of a separator.
    // The separators are held back until their neighbours are known.
    for (char32_t& c : out)
        if (c != 0x066B && c != 0x066C && is_ar_digit(c))
            c = ar_digit_char(std::span<const char32_t>(&c, 1), 0);
    // "٣٫١٤" becomes "3.14", while a separator at either end of the text or beside something other
    // than a digit is kept. The bounds also skip texts shorter than three characters.
    for (std::size_t i = 1; i + 1 < out.size(); ++i)
        if ((out[i] == 0x066B || out[i] == 0x066C) && is_ascii_digit(out[i - 1]) && is_ascii_digit(out[i + 1]))
            out[i] = out[i] == 0x066B ? U'.' : U',';
    return out;
}

std::optional<std::string> ar_verbalize_token(const FieldList& fields)
{
    // Plain words are tried first; what follows expects exactly one nested field and picks the
    // reader by its key.
    if (auto word = verbalize_plain_word(fields))
        return word;
    if (fields.size() != 1 || fields.front().kind != TokenField::Kind::nested)
        return std::nullopt;
    const TokenField& field = fields.front();
    std::optional<std::string> text;
    if (field.key == "cardinal")
        text = ar_cardinal_verbalize(field.children);
    else if (field.key == "decimal")
        text = ar_decimal_verbalize(field.children);
    else if (field.key == "date")
        text = ar_date_verbalize(field.children);
    else if (field.key == "measure")
        text = ar_verbalize_measure(field.children);
    else if (field.key == "money")
        text = ar_verbalize_money(field.children);
    else if (field.key == "time")
        text = ar_verbalize_time(field.children);
    // An unknown key ends here too, as text was never set.
    if (!text)
        return std::nullopt;
    // Every reader's output passes through here, so the U+00A0 inside spoken units does not reach
    // the sentence.
    return nbsp_to_space(*text);
}

std::optional<std::string> ar_verbalize_sentence(const Language&, const TokenItems& items)
{
    std::string out;
    out.reserve(bytes_per_token * items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FieldList& item = items[i];
        // Each item has to be one nested "tokens" field; any other shape gives up on the sentence
        // instead of leaving a gap in it.
        if (item.size() != 1 || item.front().key != "tokens" || item.front().kind != TokenField::Kind::nested)
            return std::nullopt;
        if (i > 0)
            out.push_back(' ');
        const FieldList& tokens = item.front().children;
        if (auto direct = direct_reading(tokens)) {
            out += *direct;
            continue;
        }
        auto spoken = permute_verbalize(tokens, ar_verbalize_token);
        if (!spoken)
            return std::nullopt;
        out += *spoken;
    }
    return out;
}

} // namespace tavro::normaliser::ar

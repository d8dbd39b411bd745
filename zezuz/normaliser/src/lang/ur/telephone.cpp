/*
 * Reads a whole span as a mobile, landline, card or code number, with or without context words
 * around it. First the span is cut in every permitted way into words before, number and words
 * after. Then each shape is tested on the middle part of each cut, and all that fit are emitted
 * with the span's end, so that the weights make the choice. Digits are spoken one by one, and the
 * context words are copied as written. Two further functions search text held as characters for
 * the same context words.
 */
#include "lang/ur/telephone.h"

#include "lang/common/code_points.h"
#include "lang/common/field_text.h"
#include "lang/ur/kinds.h"
#include "lang/ur/number_words.h"
#include "lang/ur/text_match.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>
#include <functional>

namespace tavro::normaliser::ur {
namespace {

// Lower wins, so the more specific shape is preferred. "3001234567" fits as a mobile number at
// 1,800,000, as a card number at 2,000,000 and as a code at 2,100,000, and the mobile reading
// comes first.
constexpr std::int64_t mobile_weight = 1'800'000;
constexpr std::int64_t landline_weight = 1'900'000;
constexpr std::int64_t card_number_weight = 2'000'000;
constexpr std::int64_t pin_weight = 2'100'000;
// The limit holds separately before and after the number, and it does not count the list word
// itself.
constexpr std::size_t most_context_words = 5;

using WordList = std::array<std::string_view, 5>;
// Empty entries fill up the fixed size of five. Code that walks a list has to skip them, since
// every text starts with an empty word.
constexpr WordList phone_words = {"نمبر", "موبائل", "فون", "کال", ""};
constexpr WordList landline_words = {"نمبر", "موبائل", "فون", "لینڈلائن", "کال"};
constexpr WordList card_words = {"نمبر", "کارڈ", "کریڈٹ", "", ""};
constexpr WordList code_words = {"نمبر", "پن", "کوڈ", "پوسٹل", ""};

bool in_list(const WordList& list, std::string_view word)
{
    // The empty test keeps the fillers in the shorter lists from matching an empty word.
    return !word.empty() && std::find(list.begin(), list.end(), word) != list.end();
}

bool is_white_byte_text(std::string_view word)
{
    // The word is decoded first because the no-break space takes two bytes in UTF-8 and cannot be
    // found as a single char.
    for (const char32_t c : to_code_points(word))
        if (c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U'\u00A0')
            return true;
    return false;
}

// A context word besides the list word: no digit, no whitespace.
bool plain_word(std::string_view word)
{
    // Refusing digits keeps a part of the number from being counted as a context word.
    return !word.empty() && std::none_of(word.begin(), word.end(), is_ascii_digit) && !is_white_byte_text(word);
}

// Skips anything that is not a digit, so separators vanish. Every word is followed by a space, and
// callers rely on this to append the next part directly.
std::string spell_digits(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (is_ascii_digit(c)) {
            out += ur_digit_word(static_cast<unsigned>(c - '0'));
            out += ' ';
        }
    return out;
}

std::string digit_words_joined(std::string_view text)
{
    // The same words without the last space, for a field where nothing follows them.
    std::string out = spell_digits(text);
    if (!out.empty())
        out.pop_back();
    return out;
}

// One cut of the span. The prefix keeps its closing space, while the space between middle and tail
// belongs to neither, so prefix, digit words and tail can be joined as they are. All three are
// views into the span.
struct Split {
    std::string_view prefix;
    std::string_view middle;
    std::string_view tail;
};

// The ways to read context words before and after a number.
class ContextSplits {
public:
    // Keeps a reference to the list. The splits that all() returns point into the span and not
    // into this object, so calling it on a temporary is fine.
    ContextSplits(std::string_view span, const WordList& words) : span_(span), words_(words) {}

    std::vector<Split> all() const
    {
        // The uncut span comes first, so a number without context words is tried as well.
        std::vector<Split> out{{{}, span_, {}}};
        tails({}, span_, out);
        for (const std::string_view word : words_) {
            // A prefix has to begin with a list word and a space. The strict size test keeps the
            // lookup of that space in range.
            if (word.empty() || !span_.starts_with(word) || span_.size() <= word.size() || span_[word.size()] != ' ')
                continue;
            std::size_t prefix_end = word.size() + 1;
            out.push_back({span_.substr(0, prefix_end), span_.substr(prefix_end), {}});
            tails(span_.substr(0, prefix_end), span_.substr(prefix_end), out);
            // Takes up to five more words into the prefix, one at a time, and records a cut after
            // each, because the number may begin at any of these points. A word with a digit, or a
            // doubled space, ends the walk.
            for (std::size_t added = 0; added < most_context_words; ++added) {
                const std::string_view middle = span_.substr(prefix_end);
                const std::size_t space = middle.find(' ');
                if (space == std::string_view::npos || space == 0 || !plain_word(middle.substr(0, space)))
                    break;
                prefix_end += space + 1;
                out.push_back({span_.substr(0, prefix_end), span_.substr(prefix_end), {}});
                tails(span_.substr(0, prefix_end), span_.substr(prefix_end), out);
            }
        }
        return out;
    }

private:
    void tails(std::string_view prefix, std::string_view middle, std::vector<Split>& out) const
    {
        // Words after the number count only if the very last one is in the list, so most spans
        // leave here.
        const std::size_t last = middle.rfind(' ');
        if (last == std::string_view::npos || !in_list(words_, middle.substr(last + 1)))
            return;
        // Tries each space as the border between number and tail. "0300 1234567 فون نمبر" has
        // three: the first fails because the tail would contain "1234567", and the other two give
        // "0300 1234567" and "0300 1234567 فون" as the middle.
        for (std::size_t space = middle.find(' '); space != std::string_view::npos; space = middle.find(' ', space + 1)) {
            const std::string_view tail = middle.substr(space + 1);
            const std::size_t list_word = tail.rfind(' ');
            bool fits = true;
            std::size_t pieces = 0;
            // Words between the border and the final list word are checked here. If the tail is
            // the list word alone, there is nothing to check.
            if (list_word != std::string_view::npos) {
                const std::string_view others = tail.substr(0, list_word);
                for (std::size_t from = 0;;) {
                    const std::size_t next = others.find(' ', from);
                    const std::string_view piece = others.substr(from, next == std::string_view::npos ? next : next - from);
                    // An empty piece from a doubled space is no plain word, so it rejects the cut.
                    // The count goes up only while the earlier pieces fit.
                    fits = fits && plain_word(piece) && ++pieces <= most_context_words;
                    if (next == std::string_view::npos)
                        break;
                    from = next + 1;
                }
            }
            if (fits)
                out.push_back({prefix, middle.substr(0, space), tail});
        }
    }

    std::string_view span_;
    const WordList& words_;
};

struct Mobile {
    std::string_view operator_code;
    std::string_view subscriber;
};

// "3", two digits, an optional " ", "-" or ".", then seven digits or more.
std::optional<Mobile> mobile(std::string_view text)
{
    // Ten characters are the shortest form, three and seven. This also leaves at least seven after
    // the code, so rest.front() is valid.
    if (text.size() < 10 || text[0] != '3' || !is_ascii_digit(text[1]) || !is_ascii_digit(text[2]))
        return std::nullopt;
    std::string_view rest = text.substr(3);
    if (rest.front() == ' ' || rest.front() == '-' || rest.front() == '.')
        rest.remove_prefix(1);
    // The length is tested again once a separator is gone: "300 123456" has ten characters but
    // just six digits after the space.
    if (rest.size() < 7 || !all_ascii_digits(rest))
        return std::nullopt;
    return Mobile{text.substr(0, 3), rest};
}

std::string_view without_trunk_zero(std::string_view text)
{
    // Removes one zero at most, so "00300" still starts with a zero and is no mobile number.
    return text.starts_with('0') ? text.substr(1) : text;
}

std::string_view skip_white(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    // The no-break space is two bytes in UTF-8, hence the 2. The recursion then handles ordinary
    // whitespace behind it.
    if (text.starts_with("\u00A0"))
        return skip_white(text.substr(2));
    return text;
}

class TelephoneReader {
public:
    TelephoneReader(std::string_view span, std::size_t end, ReadingSink& sink) : span_(span), end_(end), sink_(sink) {}

    void read()
    {
        // Each shape below needs a minimum of digits, so counting once avoids building the splits
        // for nothing. A mobile or landline number needs ten. A country code or an extension adds
        // at least one, which makes eleven.
        const auto digits = static_cast<std::size_t>(std::count_if(span_.begin(), span_.end(), is_ascii_digit));
        if (digits < 4)
            return;
        if (digits >= 10)
            mobiles();
        if (digits >= 11) {
            international_mobiles();
            with_extension();
        }
        if (digits >= 10)
            landlines();
        digit_strings(card_words, 4, card_number_weight);
        if (digits >= 6)
            digit_strings(code_words, 6, pin_weight);
        // Has no gate here, because it checks for "+" and counts its own digits.
        plain_international();
    }

private:
    void emit(std::int64_t weight, const std::function<std::string()>& text)
    {
        // Every reading covers the whole span, so they all share one end.
        sink_.emit(end_, weight, rank_of(UrKind::telephone), text);
    }

    void mobiles()
    {
        // The zero is spoken whether it was written or not, so "03001234567" and "3001234567" give
        // the same words.
        for (const Split& split : ContextSplits(span_, phone_words).all())
            if (const auto number = mobile(without_trunk_zero(split.middle)))
                emit(mobile_weight, [&] {
                    return field_text("number_part", std::string(split.prefix) + "صفر " + spell_digits(number->operator_code) +
                                                    spell_digits(number->subscriber) + std::string(split.tail));
                });
    }

    // Each country code of one to three digits after "+": visit(code, rest).
    template <class Visit>
    static void country_codes(std::string_view text, Visit visit)
    {
        if (!text.starts_with('+'))
            return;
        // Codes have no fixed length, so each possible one is offered. For "+923001234567" they
        // are "9", "92" and "923", and only "92" leaves a rest that reads as a mobile number.
        for (std::size_t k = 1; k <= 3 && k < text.size() && is_ascii_digit(text[k]); ++k)
            visit(text.substr(1, k), text.substr(k + 1));
    }

    void international_mobiles()
    {
        for (const Split& split : ContextSplits(span_, phone_words).all())
            country_codes(split.middle, [&](std::string_view code, std::string_view rest) {
                // Whitespace may stand after the country code, but a leading zero is not removed
                // here as it is for national numbers.
                if (const auto number = mobile(skip_white(rest)))
                    emit(mobile_weight, [&] {
                        return field_text("country_code", std::string(split.prefix) + "پلس " + spell_digits(code)) + " " +
                               field_text("number_part", spell_digits(number->operator_code) +
                                                        spell_digits(number->subscriber) + std::string(split.tail));
                    });
            });
    }

    void with_extension()
    {
        // Looks at the start of each run of digits after the first character as a possible
        // extension. For "03001234567 12" the run at 12 has two digits, the cut falls at 11, and
        // the number in front reads as a mobile.
        for (std::size_t at = 1; at < span_.size(); ++at) {
            if (!is_ascii_digit(span_[at]) || is_ascii_digit(span_[at - 1]))
                continue;
            // The extension is one to three digits, then the end or a space
            // before its context words.
            std::size_t run = at;
            while (run < span_.size() && is_ascii_digit(span_[run]))
                ++run;
            if (run - at > 3 || (run < span_.size() && span_[run] != ' '))
                continue;
            // Moves back over whitespace so that it belongs to neither part. Context words in
            // front of the extension stay with the first part.
            std::size_t cut = at;
            while (cut > 0 && (span_[cut - 1] == ' ' || span_[cut - 1] == '\t' || span_[cut - 1] == '\n' ||
                               span_[cut - 1] == '\r'))
                --cut;
            const std::string_view first = span_.substr(0, cut);
            const std::string_view second = span_.substr(at);
            // Worked out once for each cut, since the splits of the number do not depend on the
            // extension's.
            const auto firsts = ContextSplits(first, phone_words).all();
            for (const Split& extension : ContextSplits(second, phone_words).all()) {
                // The extension must come first in its part, with its context words behind it. The
                // digits are checked again because an uncut split still has those words in its
                // middle.
                if (!extension.prefix.empty() || extension.middle.empty() || extension.middle.size() > 3 ||
                    !all_ascii_digits(extension.middle))
                    continue;
                const std::string extension_words = spell_digits(extension.middle) + std::string(extension.tail);
                for (const Split& split : firsts) {
                    if (split.middle.starts_with('+')) {
                        country_codes(split.middle, [&](std::string_view code, std::string_view rest) {
                            if (const auto number = mobile(skip_white(rest)))
                                emit(mobile_weight, [&] {
                                    return field_text("country_code", std::string(split.prefix) + "پلس " + spell_digits(code)) +
                                           " " +
                                           field_text("number_part", spell_digits(number->operator_code) +
                                                                    spell_digits(number->subscriber) +
                                                                    std::string(split.tail)) +
                                           " " + field_text("extension", extension_words);
                                });
                        });
                    } else if (const auto number = mobile(without_trunk_zero(split.middle))) {
                        emit(mobile_weight, [&] {
                            // The extension goes into a field of its own after the number, and its
                            // context words go with it.
                            return field_text("number_part", std::string(split.prefix) + "صفر " +
                                                            spell_digits(number->operator_code) +
                                                            spell_digits(number->subscriber) + std::string(split.tail)) +
                                   " " + field_text("extension", extension_words);
                        });
                    }
                }
            }
        }
    }

    void landlines()
    {
        const auto splits = ContextSplits(span_, landline_words).all();
        // The area code's length is unknown, so two to seven digits are tried. "2134567890" fits
        // with "21" and with "213", at the same weight and with the same words, because the digits
        // are spoken in one row either way.
        for (std::size_t a = 2; a <= 7; ++a)
            for (const Split& split : splits) {
                const std::string_view middle = without_trunk_zero(split.middle);
                std::string_view area;
                std::string_view rest;
                // If the number does not open with enough digits for this length, the area code
                // may still stand in brackets.
                if (middle.size() >= a && all_ascii_digits(middle.substr(0, a))) {
                    area = middle.substr(0, a);
                    rest = middle.substr(a);
                } else if (const std::string_view open = skip_white(middle); open.starts_with('(')) {
                    const std::size_t close = open.find(')');
                    if (close == std::string_view::npos)
                        continue;
                    std::string_view inside = open.substr(1, close - 1);
                    inside = skip_white(inside);
                    while (!inside.empty() && (inside.back() == ' ' || inside.back() == '\t'))
                        inside.remove_suffix(1);
                    // The zero may be inside the brackets, as in "(021)", or in front of them,
                    // where it was removed above.
                    inside = without_trunk_zero(inside);
                    // A bracketed code has a definite length, so it fits in just one round of the
                    // loop.
                    if (inside.size() != a || !all_ascii_digits(inside))
                        continue;
                    area = inside;
                    rest = open.substr(close + 1);
                } else {
                    continue;
                }
                // One "-" or "." may follow the area code, and whitespace may come after it.
                if (rest.starts_with('-') || rest.starts_with('.'))
                    rest.remove_prefix(1);
                rest = skip_white(rest);
                // Area and subscriber together must have ten or eleven digits: for an area of 2,
                // eight or nine remain. The subscriber part must begin with 2 or higher. Since a
                // is at most 7, the unsigned subtraction cannot wrap.
                if (rest.empty() || !all_ascii_digits(rest) || rest[0] < '2' || rest.size() < 10 - a || rest.size() > 11 - a)
                    continue;
                emit(landline_weight, [&] {
                    return field_text("number_part", std::string(split.prefix) + "صفر " + spell_digits(area) +
                                                    spell_digits(rest) + std::string(split.tail));
                });
            }
    }

    void digit_strings(const WordList& words, std::size_t shortest, std::int64_t weight)
    {
        // No context word is required, so a bare "1234" is read too. The middle must be digits
        // without separators.
        for (const Split& split : ContextSplits(span_, words).all())
            if (split.middle.size() >= shortest && all_ascii_digits(split.middle))
                emit(weight, [&] {
                    return field_text("number_part",
                                 std::string(split.prefix) + spell_digits(split.middle) + std::string(split.tail));
                });
    }

    // "+44 20 7946 0958": digits with single separators, 6 to 12 of them.
    void plain_international()
    {
        // Works on the whole span and takes no context words. "+44 20 7946 0958" fits with the
        // code "4" and with "44", at equal weight and with the digits in the same order. Only the
        // border between the two fields differs.
        country_codes(span_, [&](std::string_view code, std::string_view rest) {
            if (rest.starts_with(' ') || rest.starts_with('-'))
                rest.remove_prefix(1);
            // A digit at the end is required here because the loop below looks one place past each
            // separator.
            if (rest.empty() || !is_ascii_digit(rest.front()) || !is_ascii_digit(rest.back()))
                return;
            std::size_t digits = 0;
            for (std::size_t i = 0; i < rest.size(); ++i) {
                if (is_ascii_digit(rest[i])) {
                    ++digits;
                    continue;
                }
                // Each separator must be followed by a digit, so two in a row reject the number.
                if ((rest[i] != ' ' && rest[i] != '-' && rest[i] != '.') || !is_ascii_digit(rest[i + 1]))
                    return;
            }
            if (digits < 6 || digits > 12)
                return;
            emit(pin_weight, [&] {
                return field_text("country_code", "پلس " + digit_words_joined(code)) + " " +
                       field_text("number_part", digit_words_joined(rest));
            });
        });
    }

    std::string_view span_;
    std::size_t end_;
    ReadingSink& sink_;
};

std::vector<std::u32string> all_context_words()
{
    // Words that are in several lists appear here more than once. The two searches below give a
    // plain yes or no, so repeats do not change the answer.
    std::vector<std::u32string> words;
    for (const WordList* list : {&phone_words, &landline_words, &card_words, &code_words})
        for (const std::string_view word : *list)
            if (!word.empty())
                words.push_back(code_point_string(word));
    return words;
}

const std::vector<std::u32string>& context_words()
{
    // Converted to code points on the first call and kept, as the searches run on characters.
    static const std::vector<std::u32string> words = all_context_words();
    return words;
}

} // namespace

void ur_telephone_tagger(std::string_view text, std::size_t end, ReadingSink& sink)
{
    if (text.empty() || text.find('"') != std::string_view::npos)
        return; // a quote copied into a field could not be spoken
    TelephoneReader(text, end, sink).read();
}

// end is one past the last character and must not be greater than the size of chars.
bool ur_ends_with_telephone_word(std::span<const char32_t> chars, std::size_t end)
{
    // All context words end in a letter outside ASCII, so this one comparison spares the walk
    // through the list for Latin text, digits and spaces.
    if (end == 0 || chars[end - 1] < 128)
        return false;
    for (const std::u32string& word : context_words())
        if (ur_ends_at(chars, end, word))
            return true;
    return false;
}

// The word must be followed by a plain space. One that closes the text does not count, since no
// number can come after it.
bool ur_telephone_word_starts_at(std::span<const char32_t> chars, std::size_t pos)
{
    for (const std::u32string& word : context_words())
        if (holds_at(chars, pos, word) && pos + word.size() < chars.size() && chars[pos + word.size()] == U' ')
            return true;
    return false;
}

} // namespace tavro::normaliser::ur

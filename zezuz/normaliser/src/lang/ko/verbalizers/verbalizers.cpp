/*
 * Turns tagged fields into the Korean words to be spoken. For a sentence, ko_verbalize_items tries
 * field orders for each token until ko_verbalize_fields accepts one, and dispatch picks the
 * function for the class by its key. The class functions read their fields in a fixed order and
 * return false for a missing, unusable or leftover field, which sends the search on to another
 * order. Some of them have already appended to the output when they fail, so ko_verbalize_fields
 * cuts it back to its old length. One token that no order satisfies makes the whole sentence fail.
 */
#include "lang/ko/ko_language.h"

#include "lang/common/counted_noun.h"
#include "lang/ko/agreement.h"
#include "lang/ko/graph_utils.h"
#include "lang/ko/tables.h"
#include "lang/ko/taggers/taggers.h"
#include "lang/ko/verbalizers/verbalizers.h"
#include "permute.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "text/whitespace.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tavro::normaliser::ko {
namespace {

// Stands in for a space inside a value until the token is accepted. A name with a plain space is
// refused by dispatch, while one with this character passes and gets its space afterwards.
constexpr std::string_view nbsp = "\u00A0";

// A quoted value without a double quote.
const std::string* usable(const TokenField& field)
{
    // An empty string counts as usable, so callers that need words test for empty themselves. The
    // result points into the field and lives no longer than it does.
    const bool quoted = field.kind == TokenField::Kind::text || field.kind == TokenField::Kind::empty;
    if (!quoted || field.value.find('"') != std::string::npos)
        return nullptr;
    return &field.value;
}

// The fields of a class read in order; each take consumes one field.
class Fields {
public:
    explicit Fields(const FieldList& fields) : fields_(fields) {}
    bool at_end() const { return next_ == fields_.size(); }
    bool next_is(std::string_view key) const { return !at_end() && fields_[next_].key == key; }
    // The next field's usable value when its key is key; none otherwise
    // (and nothing consumed).
    const std::string* take(std::string_view key)
    {
        // A null result can mean that the key is absent or that its value is unusable. Callers
        // with an optional field ask refused or next_is first to tell the two apart.
        if (!next_is(key))
            return nullptr;
        const std::string* value = usable(fields_[next_]);
        if (value != nullptr)
            ++next_;
        return value;
    }
    // Whether the next field has this key but an unusable value.
    bool refused(std::string_view key) const { return next_is(key) && usable(fields_[next_]) == nullptr; }

private:
    // Not a copy: the list must outlive this reader and the pointers that take hands out.
    const FieldList& fields_;
    std::size_t next_ = 0;
};

using ClassVerbalizer = bool (*)(const FieldList&, std::string&);

bool verbalize_ordinal(const FieldList& fields, std::string& out)
{
    // Exactly one field is allowed, so anything beside the integer makes the token fail.
    if (fields.size() != 1 || fields[0].key != "integer")
        return false;
    const std::string* value = usable(fields[0]);
    if (value == nullptr)
        return false;
    out += *value;
    return true;
}

// Looked up from front to back by exact key. The keys differ, so their order does not affect the
// result.
constexpr std::array<std::pair<std::string_view, ClassVerbalizer>, 10> classes{{
    {"electronic", ko_verbalize_electronic},
    {"fraction", ko_verbalize_fraction},
    {"measure", ko_verbalize_measure},
    {"date", ko_verbalize_date},
    {"time", ko_verbalize_time},
    {"ordinal", verbalize_ordinal},
    {"cardinal", ko_verbalize_cardinal},
    {"decimal", ko_verbalize_decimal},
    {"money", ko_verbalize_money},
    {"telephone", ko_verbalize_telephone},
}};

bool dispatch(const TokenField& field, std::string& out)
{
    if (field.key == "name") {
        const bool quoted = field.kind == TokenField::Kind::text || field.kind == TokenField::Kind::empty;
        // A name must be a single word, with one exception: a value that is just one space. usable
        // is not called here because it would refuse a double quote.
        if (!quoted || (field.value.find(' ') != std::string::npos && field.value != " "))
            return false;
        out += field.value; // a plain word may hold a double quote
        return true;
    }
    if (field.kind != TokenField::Kind::nested)
        return false;
    for (const auto& [key, verbalize] : classes)
        if (field.key == key)
            return verbalize(field.children, out);
    return false;
}

void nbsp_to_space_from(std::string& out, std::size_t start)
{
    // Starts at the text of the current token, so earlier output is not scanned again. Each find
    // replaces a multi-byte character with one byte, and the search goes on right behind it.
    for (std::size_t at = out.find(nbsp, start); at != std::string::npos; at = out.find(nbsp, at + 1))
        out.replace(at, nbsp.size(), " ");
}

// A weekday field written right after the closing quote of the field before
// it reaches the verbaliser inside that field's value; split it off again,
// last, where a date says it whatever order its fields come in ("3월 15일
// 2024년" glued to the year).
FieldList repaired_date(const FieldList& fields)
{
    // Begins with the closing quote of the field before. A value of 15일"weekday: "금요일 is split
    // into 15일 and a weekday field with 금요일.
    constexpr std::string_view marker = "\"weekday: \"";
    FieldList copy = fields;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        if (copy[i].kind != TokenField::Kind::text)
            continue;
        const std::size_t at = copy[i].value.find(marker);
        if (at == std::string::npos)
            continue;
        // Copied out before the resize below cuts this text off the original value.
        TokenField weekday{"weekday", TokenField::Kind::text, copy[i].value.substr(at + marker.size()), {}};
        // Keeps kind in step with the value, so an empty field is not marked as text. The
        // shortened field gets the same treatment below.
        if (weekday.value.empty())
            weekday.kind = TokenField::Kind::empty;
        copy[i].value.resize(at);
        if (copy[i].value.empty())
            copy[i].kind = TokenField::Kind::empty;
        // May move the elements of copy, so nothing may refer to an old one afterwards; the loop
        // ends here, after the first split.
        copy.push_back(std::move(weekday));
        break;
    }
    return copy;
}

// A fraction operand; a root sign may stand only in front.
bool read_root(const std::string& value, std::string& out)
{
    constexpr std::string_view root = "√";
    const std::size_t at = value.find(root);
    if (at == std::string::npos) {
        out += value;
        return true;
    }
    // "√이" becomes "루트 이", while "이√삼" is refused because the sign is not in front.
    if (at != 0)
        return false;
    out += "루트 ";
    out += std::string_view(value).substr(root.size());
    return true;
}

using ParticleFixes = std::array<std::pair<std::string_view, std::string_view>, 4>;

// After 이, 사, 오 and 구, which end in a vowel, a particle takes its vowel
// form; one table per particle, applied in this order.
constexpr std::array<ParticleFixes, 3> particle_fixes{{
    {{{"이이", "이가"}, {"사이", "사가"}, {"오이", "오가"}, {"구이", "구가"}}},
    {{{"이은", "이는"}, {"사은", "사는"}, {"오은", "오는"}, {"구은", "구는"}}},
    {{{"이을", "이를"}, {"사을", "사를"}, {"오을", "오를"}, {"구을", "구를"}}},
}};

// One left-to-right pass: at each position the first pattern that begins
// there is replaced and the scan goes on after it.
std::string replace_pairs(std::string_view text, const ParticleFixes& fixes)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        bool replaced = false;
        for (const auto& [pattern, replacement] : fixes) {
            // Replaced text is not scanned again within this pass, so a replacement cannot form a
            // new match with what follows it.
            if (text.substr(at, pattern.size()) == pattern) {
                out += replacement;
                at += pattern.size();
                replaced = true;
                break;
            }
        }
        if (replaced)
            continue;
        // Moves on by a whole UTF-8 character, so that patterns are compared at character starts
        // and no character is split.
        std::size_t step = 1;
        while (at + step < text.size() && is_continuation_byte(text[at + step]))
            ++step;
        out += text.substr(at, step);
        at += step;
    }
    return out;
}

// The words of a measure's number group, with a space after each 마이너스.
std::optional<std::string> measure_number(const TokenField& field)
{
    // Works in a string of its own, so a number that fails halfway leaves nothing in the caller's
    // output. Keys other than the three below leave read false.
    if (field.kind != TokenField::Kind::nested)
        return std::nullopt;
    std::string words;
    bool read = false;
    if (field.key == "decimal")
        read = ko_verbalize_decimal(field.children, words);
    else if (field.key == "cardinal")
        read = ko_verbalize_cardinal(field.children, words);
    else if (field.key == "fraction")
        read = ko_verbalize_fraction(field.children, words);
    if (!read)
        return std::nullopt;
    // The number verbalisers already space their own 마이너스; a second space
    // is not added.
    constexpr std::string_view minus = "마이너스";
    for (std::size_t at = words.find(minus); at != std::string::npos; at = words.find(minus, at + 1)) {
        const std::size_t after = at + minus.size();
        // "마이너스오" becomes "마이너스 오"; a 마이너스 at the very end gets a space too.
        if (after >= words.size() || words[after] != ' ')
            words.insert(after, " ");
    }
    return words;
}

// The text with each ASCII digit spoken.
void spell_digits(std::string_view text, std::string& out)
{
    for (char c : text) {
        // Bytes of multi-byte UTF-8 characters never fall in this range, so Korean text passes
        // through unchanged.
        if (c >= '0' && c <= '9')
            out += ko_spoken_digit(static_cast<char32_t>(c));
        else
            out += c;
    }
}

// Appends chunk, with a space before each 닷 once out has grown past mark.
void append_spacing_dots(std::string& out, std::size_t mark, std::string_view chunk)
{
    constexpr std::string_view dot = "닷";
    std::size_t from = 0;
    for (std::size_t at = chunk.find(dot); at != std::string_view::npos; at = chunk.find(dot, at + dot.size())) {
        out += chunk.substr(from, at - from);
        // With mark at the start of the name, "닷컴" after "네이버" gives "네이버 닷컴", but a name that
        // opens with 닷 gets no space in front.
        if (out.size() > mark)
            out += ' ';
        // 닷 itself is not yet written; it goes out with the next part or with the rest after the
        // loop.
        from = at;
    }
    out += chunk.substr(from);
}

// A domain or file name: digits spoken, and at each position the longest
// known ending spoken in its place.
void read_domain(std::string_view text, std::string& out)
{
    std::string spelled;
    // Digits are spoken before the table lookup, so ko_domain_words is matched against Korean
    // digit words and not against 0 to 9.
    spell_digits(text, spelled);
    const std::vector<char32_t> chars = to_code_points(spelled);
    // Taken before anything is added, since out may already hold a protocol or a user name.
    const std::size_t mark = out.size();
    std::size_t k = 0;
    while (k < chars.size()) {
        const WordTableEntry* longest = nullptr;
        std::size_t consumed = 0;
        PrefixWalk walk = word_table_prefix_walk(ko_domain_words(), chars, k);
        while (const auto match = word_table_prefix_next(walk)) {
            // The walk can give several matches at one position. The longest wins, and of two with
            // equal length the later one.
            if (match->consumed >= consumed) {
                longest = match->entry;
                consumed = match->consumed;
            }
        }
        if (longest != nullptr) {
            append_spacing_dots(out, mark, longest->spoken);
            k += consumed;
            continue;
        }
        // A character that starts no known word is copied as it stands, and the scan moves on by
        // one code point.
        std::string one;
        ko_append_utf8(one, chars, k, k + 1);
        append_spacing_dots(out, mark, one);
        ++k;
    }
}

bool sixteen_digits(std::string_view text)
{
    // The size is in bytes, which equals the number of characters here because all of them must be
    // ASCII digits.
    return text.size() == 16 && std::all_of(text.begin(), text.end(), is_ascii_digit);
}

} // namespace

bool ko_verbalize_electronic(const FieldList& fields, std::string& out)
{
    Fields f(fields);
    const std::string* values[3] = {};
    constexpr std::array<std::string_view, 3> keys{"protocol", "username", "domain"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Without this test a protocol with a bad value would look like an absent one. All three
        // fields are read in this order; just the domain is required, and a field that is present
        // must not be empty.
        if (f.refused(keys[i]))
            return false;
        values[i] = f.take(keys[i]);
        if (values[i] != nullptr && values[i]->empty())
            return false;
    }
    const auto [protocol, username, domain] = values;
    if (domain == nullptr || !f.at_end())
        return false;
    std::string words;
    // A card number comes as a protocol that starts with 신용카드 and a domain of 16 digits. It is
    // spoken in four groups of four, so 1234567812345678 is read as 1234, 5678, 1234, 5678 with a
    // space between groups.
    if (protocol != nullptr && username == nullptr && protocol->starts_with("신용카드") && sixteen_digits(*domain)) {
        words = *protocol;
        for (std::size_t group = 0; group < 4; ++group) {
            words += ' ';
            spell_digits(std::string_view(*domain).substr(group * 4, 4), words);
        }
    } else {
        if (protocol != nullptr) {
            words += *protocol;
            words += ' ';
        }
        if (username != nullptr) {
            spell_digits(*username, words);
            // 골뱅이 is the spoken form of the at sign between user name and domain.
            words += " 골뱅이 ";
        }
        read_domain(*domain, words);
    }
    // The words were built apart from out, so the clean-up of spaces does not touch the text of
    // earlier tokens.
    out += collapse_spaces(collapsed(words)); // every whitespace run as one space
    return true;
}

bool ko_verbalize_fraction(const FieldList& fields, std::string& out)
{
    Fields f(fields);
    std::string words;
    // Both fields are optional, and each value is followed by a space: a sign comes before the
    // whole part, and the whole part before the denominator.
    for (std::string_view key : {"negative", "integer_part"}) {
        if (f.refused(key))
            return false;
        if (const std::string* value = f.take(key)) {
            words += *value;
            words += ' ';
        }
    }
    // The denominator is spoken first in Korean: 이 and 삼 give "이분의 삼", three over two.
    const std::string* denominator = f.take("denominator");
    if (denominator == nullptr || !read_root(*denominator, words))
        return false;
    // This field may be left out; if present it must be exactly 분의. The word itself is written
    // below in both cases.
    if (f.next_is("morphosyntactic_features")) {
        const std::string* feature = f.take("morphosyntactic_features");
        if (feature == nullptr || *feature != "분의")
            return false;
    }
    words += "분의 ";
    const std::string* numerator = f.take("numerator");
    if (numerator == nullptr || !read_root(*numerator, words))
        return false;
    // A second field with the same key names the particle for the numerator. It is added in the
    // form used after a consonant and corrected below where the numerator ends in a vowel.
    if (f.next_is("morphosyntactic_features")) {
        const std::string* feature = f.take("morphosyntactic_features");
        if (feature == nullptr)
            return false;
        if (*feature == "분의_topic")
            words += "은";
        else if (*feature == "분의_object")
            words += "을";
        else if (*feature == "분의_subject")
            words += "이";
        else
            return false;
    }
    if (!f.at_end())
        return false;
    // The numerator 사 as a subject gives "삼분의 사이", which the first table turns into "삼분의 사가". A
    // numerator 삼 keeps 이, as no pattern matches "삼이".
    for (const ParticleFixes& fixes : particle_fixes)
        words = replace_pairs(words, fixes);
    out += words;
    return true;
}

bool ko_verbalize_measure(const FieldList& fields, std::string& out)
{
    if (fields.empty())
        return false;
    // With the unit in front, the number must come second, and later fields are accepted if they
    // are preserve_order marks. The unit is then spoken before the number.
    if (fields[0].key == "units") {
        const std::string* units = usable(fields[0]);
        if (units == nullptr || units->empty() || fields.size() < 2)
            return false;
        const std::optional<std::string> number = measure_number(fields[1]);
        if (!number)
            return false;
        for (std::size_t i = 2; i < fields.size(); ++i)
            if (fields[i].kind != TokenField::Kind::preserve_order)
                return false;
        out += *units;
        out += ' ';
        out += *number;
        return true;
    }
    // With the number in front, exactly two fields are allowed, so a preserve_order mark is
    // refused in this form.
    if (fields.size() != 2 || fields[1].key != "units")
        return false;
    const std::optional<std::string> number = measure_number(fields[0]);
    const std::string* units = usable(fields[1]);
    if (!number || units == nullptr || units->empty())
        return false;
    out += *number;
    out += ' ';
    out += *units;
    return true;
}

bool ko_verbalize_cardinal(const FieldList& fields, std::string& out)
{
    Fields f(fields);
    if (f.next_is("negative")) {
        const std::string* negative = f.take("negative");
        // The sign is the flag "true" here, whereas ko_verbalize_decimal expects the word 마이너스
        // itself. A sign with nothing after it fails.
        if (negative == nullptr || *negative != "true" || f.at_end())
            return false;
        out += "마이너스 ";
    }
    const std::string* integer = f.take("integer");
    if (integer == nullptr)
        return false;
    out += *integer;
    if (f.next_is("counter")) {
        const std::string* counter = f.take("counter");
        if (counter == nullptr)
            return false;
        // Joined without a space, so a space between number and counter has to be part of the
        // counter's value.
        out += *counter;
    }
    // A leftover field fails the call after text has been appended; ko_verbalize_fields and
    // measure_number both discard that text.
    return f.at_end();
}

bool ko_verbalize_decimal(const FieldList& fields, std::string& out)
{
    Fields f(fields);
    if (f.next_is("negative")) {
        const std::string* negative = f.take("negative");
        if (negative == nullptr || *negative != "마이너스" || f.at_end())
            return false;
        out += "마이너스 ";
    }
    const std::string* integer = f.take("integer_part");
    // Both parts must have words, since 점 needs something on each side: 삼 and 일사 give "삼점일사".
    if (integer == nullptr || integer->empty())
        return false;
    const std::string* fraction = f.take("fractional_part");
    if (fraction == nullptr || fraction->empty())
        return false;
    out += *integer;
    out += "점";
    out += *fraction;
    return f.at_end();
}

bool ko_verbalize_money(const FieldList& fields, std::string& out)
{
    Fields f(fields);
    const std::string* integer = nullptr;
    const std::string* currency = nullptr;
    if (f.next_is("currency_maj")) {
        currency = f.take("currency_maj");
        // A currency in front of the amount is accepted just for 원. Other currencies must follow
        // the amount, so their fields have to come in that order.
        if (currency == nullptr || *currency != "원")
            return false;
        integer = f.take("integer_part");
    } else {
        integer = f.take("integer_part");
        currency = f.take("currency_maj");
    }
    if (integer == nullptr || integer->empty() || currency == nullptr || currency->empty())
        return false;
    const std::string* minor = nullptr;
    if (f.next_is("minor_part")) {
        minor = f.take("minor_part");
        if (minor == nullptr || minor->empty())
            return false;
    }
    // Everything is checked before the first append, so a refused amount leaves out unchanged.
    if (!f.at_end())
        return false;
    out += *integer;
    // 원 is joined to the amount, as in "오천원", while other currencies get a space, as in "오 달러".
    if (*currency != "원")
        out += ' ';
    out += *currency;
    if (minor != nullptr)
        out += *minor;
    return true;
}

bool ko_verbalize_date(const FieldList& given, std::string& out)
{
    // Kept in a named local because Fields and the pointers it returns refer to this list, not to
    // the caller's.
    const FieldList fields = repaired_date(given);
    Fields f(fields);
    bool first = true;
    auto append = [&](const std::string& value) {
        if (!first)
            out += ' ';
        out += value;
        first = false;
    };
    // All fields are optional but must come in this order, with the weekday last, so a year after
    // the day is refused here. An empty list succeeds and writes nothing.
    for (std::string_view key : {"era", "year", "month", "day"}) {
        if (f.refused(key))
            return false;
        if (const std::string* value = f.take(key))
            append(*value);
    }
    if (f.refused("weekday"))
        return false;
    if (const std::string* weekday = f.take("weekday"))
        append(*weekday);
    return f.at_end();
}

bool ko_verbalize_time(const FieldList& fields, std::string& out)
{
    Fields f(fields);
    if (f.refused("suffix"))
        return false;
    // The day part is read first and spoken before the clock. The time tagger can write one on
    // both sides; the second is then left over and the call fails at the at_end test.
    const std::string* suffix = f.take("suffix");
    std::array<const std::string*, 3> clock{};
    constexpr std::array<std::string_view, 3> keys{"hours", "minutes", "seconds"};
    // Each slot stays null when its field is absent, so the checks below can tell which parts of
    // the clock were given.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (f.refused(keys[i]))
            return false;
        clock[i] = f.take(keys[i]);
    }
    if (!f.at_end())
        return false;
    const auto [hours, minutes, seconds] = clock;
    // Hours with seconds need minutes; minutes and seconds without hours are
    // spoken in written order.
    if ((hours == nullptr && minutes == nullptr && seconds == nullptr) ||
        (hours != nullptr && seconds != nullptr && minutes == nullptr))
        return false;
    if (suffix != nullptr) {
        out += *suffix;
        out += ' ';
    }
    bool first = true;
    for (std::size_t i = 0; i < clock.size(); ++i) {
        if (clock[i] == nullptr)
            continue;
        if (!first)
            out += ' ';
        // Zero minutes and seconds are not spoken. The index ties each word to its own field, so
        // the hours are never dropped, and 영시 is still said.
        const bool zero = (i == 1 && *clock[i] == "영분") || (i == 2 && *clock[i] == "영초");
        if (!zero)
            out += *clock[i];
        first = false;
    }
    return true;
}

bool ko_verbalize_telephone(const FieldList& fields, std::string& out)
{
    Fields f(fields);
    if (f.next_is("country_code")) {
        const std::string* country = f.take("country_code");
        // A country code alone is not enough: it must have words, and number_part must come
        // straight after it.
        if (country == nullptr || country->empty() || !f.next_is("number_part"))
            return false;
        out += "국가번호 ";
        out += *country;
        out += ' ';
    }
    const std::string* number = f.take("number_part");
    if (number == nullptr || number->empty())
        return false;
    out += *number;
    // Optional and last. If present it needs words, and the comma sets it apart from the number.
    if (f.next_is("extension")) {
        const std::string* extension = f.take("extension");
        if (extension == nullptr || extension->empty())
            return false;
        out += ", 내선 ";
        out += *extension;
    }
    return f.at_end();
}

bool ko_verbalize_fields(const FieldList& fields, std::string& out)
{
    // Remembered because out may already hold earlier tokens. A failed try is cut back to here, so
    // the next field order starts from the same text.
    const std::size_t start = out.size();
    // A token must have exactly one field, a name or a class.
    if (fields.size() == 1 && dispatch(fields[0], out)) {
        nbsp_to_space_from(out, start);
        return true;
    }
    out.resize(start);
    return false;
}

// Reads one token into a fresh string. No other field orders are tried here, so the fields must
// already stand in the order their class expects.
std::optional<std::string> ko_verbalize_token(const FieldList& fields)
{
    std::string out;
    if (!ko_verbalize_fields(fields, out))
        return std::nullopt;
    return out;
}

namespace {

std::optional<std::string> ko_verbalize_items(const TokenItems& items)
{
    std::string out;
    // A rough guess of 16 bytes per token to save reallocations; it has no effect on the result.
    out.reserve(16 * items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FieldList& item = items[i];
        // Each item must be a single nested field called tokens; its children are what gets
        // spoken.
        if (item.size() != 1 || item[0].key != "tokens" || item[0].kind != TokenField::Kind::nested)
            return std::nullopt;
        // Tokens are parted by one space, with none before the first. It is added before the token
        // is tried, so the restore point in ko_verbalize_fields lies after it.
        if (i > 0)
            out += ' ';
        // The callback appends straight to out and returns true to stop the search. This relies on
        // ko_verbalize_fields undoing a refused order.
        const bool accepted = permute_until_match(item[0].children,
                                                  [&out](const FieldList& fields) { return ko_verbalize_fields(fields, out); });
        if (!accepted)
            return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<std::string> ko_verbalize_sentence(const Language& /*language*/, const TokenItems& items)
{
    // The language argument is not used: what is special to Korean goes in as the two callbacks,
    // ko_counted_form for counted nouns and ko_verbalize_items for joining the tokens.
    return verbalize_with_counted_nouns(items, ko_counted_form, ko_verbalize_items);
}

} // namespace tavro::normaliser::ko

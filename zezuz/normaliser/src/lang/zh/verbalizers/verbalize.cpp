/*
 * Turns the tagged fields of a Chinese token into spoken text appended to a caller's string, and
 * joins the tokens of a sentence. A lone name is copied, a single nested money, date or time token
 * with simple fields is checked and joined directly, and the rest is written back as token text
 * and read by the class parsers. A direct path can also refuse a token for good, in which case the
 * parsers are not tried. Since attempts append straight to the shared output, each path takes the
 * length beforehand and cuts back to it on failure, or checks everything before appending.
 */
#include "lang/zh/verbalizers/verbalize.h"

#include "lang/common/counted_noun.h"
#include "lang/zh/agreement.h"
#include "per_thread.h"
#include "permute.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <array>
#include <utility>

namespace tavro::normaliser::zh {
namespace {

// Also the length of the kind and value arrays in the date and time paths, which index them
// unchecked: flat_fields refusing longer lists is what keeps those indexes in range.
constexpr std::size_t most_flat_fields = 8;

// Both views borrow from the field list, so a FlatField must not outlive the list it was made
// from.
struct FlatField {
    std::string_view key;
    std::string_view value;
};

// The fields of a class as (key, value) pairs, when there are at most eight
// and each is a quoted value without a double quote.
struct FlatFields {
    std::array<FlatField, most_flat_fields> fields;
    std::size_t size = 0;
    // Covers only the filled entries and points into this object, which must stay alive while the
    // span is used.
    std::span<const FlatField> view() const { return {fields.data(), size}; }
};

std::optional<FlatFields> flat_fields(const FieldList& list)
{
    if (list.size() > most_flat_fields)
        return std::nullopt;
    FlatFields flat;
    for (const TokenField& f : list) {
        // A nested field or one of another kind has no plain value to join, so the whole list is
        // left to the parsers.
        if (f.kind != TokenField::Kind::text && f.kind != TokenField::Kind::empty)
            return std::nullopt;
        if (f.value.find('"') != std::string::npos)
            return std::nullopt;
        flat.fields[flat.size++] = {f.key, f.value};
    }
    return flat;
}

// failed is final and ends the token, while not_handled passes it on to parse_path. A path must
// return not_handled before it appends anything, because parse_path takes its mark from the length
// it finds and would keep the leftovers in front of its own result.
enum class Outcome { done, failed, not_handled };

bool is_range_dash(std::string_view v) { return v == "-" || v == "~" || v == "—" || v == "——"; }

Outcome money_fast_path(std::span<const FlatField> f, std::string& out)
{
    if (f.size() % 2 != 0)
        return Outcome::not_handled;
    // All pairs are checked before the first append, so a list refused halfway has added nothing.
    for (std::size_t i = 0; i < f.size(); i += 2) {
        const std::string_view unit = f[i + 1].key;
        if (f[i].key != "integer_part" || (unit != "currency" && unit != "currency_maj" && unit != "currency_min"))
            return Outcome::not_handled;
    }
    // The values already stand in spoken order: integer_part 五, currency_maj 元, integer_part 三,
    // currency_min 角 gives 五元三角.
    for (const FlatField& field : f)
        out += field.value;
    return Outcome::done;
}

std::optional<ZhDateKind> date_kind(std::string_view key)
{
    if (key == "era")
        return ZhDateKind::era;
    if (key == "year")
        return ZhDateKind::year;
    if (key == "month")
        return ZhDateKind::month;
    if (key == "day")
        return ZhDateKind::day;
    if (key == "range")
        return ZhDateKind::range;
    return std::nullopt;
}

// One side of a range whose date carries an era: an era before or after
// its year, spoken first either way.
bool speak_era_side(std::span<const std::string_view> f, std::span<const ZhDateKind> k, std::string& out)
{
    // i walks the kinds in the one accepted order: era, year, month, day, era, with only the year
    // required and the era at one end. Nothing is appended until the whole side has matched.
    std::size_t i = 0;
    std::string_view era;
    if (i < k.size() && k[i] == ZhDateKind::era)
        era = f[i++];
    const std::size_t year = i;
    if (i >= k.size() || k[i] != ZhDateKind::year)
        return false;
    ++i;
    if (i < k.size() && k[i] == ZhDateKind::month)
        ++i;
    if (i < k.size() && k[i] == ZhDateKind::day)
        ++i;
    // A trailing era counts only when none was found in front; with both present the last field
    // stays unread and the check below refuses the side.
    if (era.empty() && i < k.size() && k[i] == ZhDateKind::era)
        era = f[i++];
    if (i != k.size() || era.empty())
        return false;
    out += era;
    // The era has been spoken already, so it is skipped here: year 二二一 followed by era 公元前 gives
    // 公元前二二一年.
    for (std::size_t j = year; j < k.size(); ++j)
        if (k[j] != ZhDateKind::era)
            zh_speak_date_field(k[j], f[j], out);
    return true;
}

bool speak_plain_side(std::span<const std::string_view> f, std::span<const ZhDateKind> k, std::string& out)
{
    if (k.empty() || !zh_date_order_valid(k))
        return false;
    for (std::size_t j = 0; j < k.size(); ++j)
        zh_speak_date_field(k[j], f[j], out);
    return true;
}

// A range of two dates of which one or both carry an era, with an optional
// 从 before them: each date spoken whole, 到 between.
bool speak_era_range(std::span<const std::string_view> f, std::span<const ZhDateKind> k, std::string& out)
{
    std::size_t from = 0;
    // A range field in front is accepted only as the word 从; a dash there has no first date to its
    // left.
    if (!k.empty() && k[0] == ZhDateKind::range) {
        if (f[0] != "从")
            return false;
        from = 1;
    }
    std::size_t connector = from;
    while (connector < k.size() && k[connector] != ZhDateKind::range)
        ++connector;
    if (connector >= k.size())
        return false;
    // Past the connector no further range field may come, so there are exactly two sides.
    for (std::size_t j = connector + 1; j < k.size(); ++j)
        if (k[j] == ZhDateKind::range)
            return false;
    const std::size_t mark = out.size();
    if (from == 1)
        out += "从";
    // Speaks the fields from a up to b. speak_era_side appends nothing when it refuses, so the
    // plain attempt starts from the same output.
    auto side = [&](std::size_t a, std::size_t b, bool& had_era) {
        const auto fs = f.subspan(a, b - a);
        const auto ks = k.subspan(a, b - a);
        had_era = speak_era_side(fs, ks, out);
        return had_era || speak_plain_side(fs, ks, out);
    };
    bool first_era = false, second_era = false;
    const bool first = side(from, connector, first_era);
    // The connector is spoken as 到 whatever its value was: 公元前, 二二一, -, 二零六 gives 公元前二二一年到二零六年.
    if (first)
        out += "到";
    // The order of the tests matters: second_era is set by the call to side, so it may be read
    // only after that call. A first side that failed skips the second one altogether.
    if (!first || !side(connector + 1, k.size(), second_era) || !(first_era || second_era)) {
        out.resize(mark);
        return false;
    }
    return true;
}

// An unknown key leaves the token to the parsers, but known keys in an order that cannot be spoken
// refuse it outright.
Outcome date_fast_path(std::span<const FlatField> f, std::string& out)
{
    std::array<ZhDateKind, most_flat_fields> kinds{};
    std::array<std::string_view, most_flat_fields> values{};
    for (std::size_t i = 0; i < f.size(); ++i) {
        const auto kind = date_kind(f[i].key);
        if (!kind)
            return Outcome::not_handled;
        kinds[i] = *kind;
        values[i] = f[i].value;
    }
    return zh_speak_date(std::span(kinds.data(), f.size()), std::span(values.data(), f.size()), out) ? Outcome::done
                                                                                                      : Outcome::failed;
}

std::optional<ZhTimeKind> time_kind(std::string_view key)
{
    if (key == "hours")
        return ZhTimeKind::hours;
    if (key == "minutes")
        return ZhTimeKind::minutes;
    if (key == "seconds")
        return ZhTimeKind::seconds;
    if (key == "morphosyntactic_features")
        return ZhTimeKind::feature;
    return std::nullopt;
}

// Unlike a date, a time gets no unit words here: the values are joined as they stand, so they must
// already carry their units.
Outcome time_fast_path(std::span<const FlatField> f, std::string& out)
{
    std::array<ZhTimeKind, most_flat_fields> kinds{};
    for (std::size_t i = 0; i < f.size(); ++i) {
        const auto kind = time_kind(f[i].key);
        if (!kind)
            return Outcome::not_handled;
        kinds[i] = *kind;
        // 差 is the only feature value that can be spoken in a time; another one refuses the token
        // without trying the parser.
        if (*kind == ZhTimeKind::feature && f[i].value != "差")
            return Outcome::failed;
    }
    if (!zh_time_order_valid(std::span<const ZhTimeKind>(kinds.data(), f.size())))
        return Outcome::failed;
    for (std::size_t i = 0; i < f.size(); ++i) {
        out += f[i].value;
        // Only a feature in front is followed by a space: 差, 五点, 十分 gives "差 五点十分", while 五点, 差,
        // 十分 gives 五点差十分.
        if (i == 0 && kinds[0] == ZhTimeKind::feature)
            out.push_back(' ');
    }
    return Outcome::done;
}

// Every U+00A0 appended since mark becomes a space.
void replace_nbsp_from(std::string& out, std::size_t mark)
{
    // U+00A0 is the bytes C2 A0 in UTF-8, so without a C2 byte there is nothing to replace and the
    // copy below is spared. C2 also starts other characters, so finding it proves nothing yet.
    if (out.find('\xC2', mark) == std::string::npos)
        return;
    // The tail is built as its own string before out is cut, since the view passed in points into
    // out.
    const std::string tail = nbsp_to_space(std::string_view(out).substr(mark));
    out.resize(mark);
    out += tail;
}

// The thread's token text and its characters, reused from token to token.
struct ParseScratch {
    std::string text;
    CodePoints chars;
};

using Parser = bool (*)(TokenCursor&, std::string&);

// Chooses by the class key; an unknown or empty key is read as a name. The arrays are static, so
// the returned span stays valid after the call.
std::span<const Parser> parsers_for(std::string_view key)
{
    static constexpr Parser cardinal[] = {zh_parse_cardinal};
    static constexpr Parser decimal[] = {zh_parse_decimal};
    static constexpr Parser fraction[] = {zh_parse_fraction};
    static constexpr Parser measure[] = {zh_parse_measure};
    static constexpr Parser money[] = {zh_parse_money};
    static constexpr Parser ordinal[] = {zh_parse_ordinal};
    static constexpr Parser date[] = {zh_parse_date};
    static constexpr Parser time[] = {zh_parse_time};
    // Tried in this order: the second parser runs only if the first fails or leaves characters
    // unread.
    static constexpr Parser name[] = {zh_name_char, zh_name_or_erhua};
    if (key == "cardinal")
        return cardinal;
    if (key == "decimal")
        return decimal;
    if (key == "fraction")
        return fraction;
    if (key == "measure")
        return measure;
    if (key == "money")
        return money;
    if (key == "ordinal")
        return ordinal;
    if (key == "date")
        return date;
    if (key == "time")
        return time;
    return name;
}

bool parse_path(const FieldList& fields, std::string& out)
{
    auto scratch = PerThreadSlot<Exclusive<ParseScratch>>::get().borrow();
    scratch->text.clear();
    if (has_none(fields))
        return false;
    write_token_fields(fields, scratch->text);
    scratch->chars = to_code_points(scratch->text);
    const std::size_t mark = out.size();
    // The first field's key alone picks the parsers; whether the rest of the fields fit is for the
    // parser to find out.
    for (Parser parser : parsers_for(fields.empty() ? std::string_view() : std::string_view(fields[0].key))) {
        // Each parser starts again from the first character, whatever the one before it consumed.
        // The cursor views the scratch characters and must not outlive the borrow.
        TokenCursor cursor{scratch->chars, 0};
        zh_skip_whitespace(cursor);
        if (parser(cursor, out)) {
            zh_skip_whitespace(cursor);
            // A parser that succeeds on only part of the text has not matched: nothing but
            // whitespace may remain after it.
            if (cursor.pos == cursor.chars.size()) {
                // Names keep their no-break spaces as written; the other classes have them turned
                // into plain spaces.
                if (parser != zh_name_char && parser != zh_name_or_erhua)
                    replace_nbsp_from(out, mark);
                return true;
            }
        }
        // Also reached when a parser returned true but left characters over, so its text must be
        // removed before the next one appends.
        out.resize(mark);
    }
    return false;
}

} // namespace

// Accepts an era with a year and optional month and day, a single date, or a range with or without
// a leading range field. An era inside a range is refused here and left to speak_era_range.
bool zh_date_order_valid(std::span<const ZhDateKind> k)
{
    std::size_t i = 0;
    // Takes year, month and day in that order, each at most once and each optional, and returns
    // how many it took. Month, day takes two; day, month takes one and leaves the month unread.
    auto run = [&] {
        const std::size_t from = i;
        for (ZhDateKind kind : {ZhDateKind::year, ZhDateKind::month, ZhDateKind::day})
            if (i < k.size() && k[i] == kind)
                ++i;
        return i - from;
    };
    auto range = [&] {
        if (i < k.size() && k[i] == ZhDateKind::range) {
            ++i;
            return true;
        }
        return false;
    };
    if (!k.empty() && k[0] == ZhDateKind::era) {
        i = 1;
        if (i >= k.size() || k[i] != ZhDateKind::year)
            return false;
        run();
        return i == k.size();
    }
    // With a range field in front, as in 从 year 到 year, either run may be empty, because its count
    // is not checked.
    if (range()) {
        run();
        if (i == k.size())
            return true; // R run
        if (!range())
            return false;
        run();
        return i == k.size();
    }
    // Without a range field in front the first date needs at least one field. The run after a
    // connector may be empty, so year, range passes.
    if (run() == 0)
        return false;
    if (i == k.size())
        return true;
    if (!range())
        return false;
    run();
    return i == k.size();
}

// Both spans must have the same length, as they are indexed together. A refusal by
// zh_date_order_valid is not the last word: speak_era_range still gets to try the order.
bool zh_speak_date(std::span<const ZhDateKind> k, std::span<const std::string_view> v, std::string& out)
{
    if (!zh_date_order_valid(k))
        return speak_era_range(v, k, out);
    for (std::size_t i = 0; i < k.size(); ++i)
        zh_speak_date_field(k[i], v[i], out);
    return true;
}

void zh_speak_date_field(ZhDateKind kind, std::string_view value, std::string& out)
{
    switch (kind) {
    case ZhDateKind::era:
        out += value;
        break;
    case ZhDateKind::year:
        out += value;
        out += "年";
        break;
    case ZhDateKind::month:
        out += value;
        out += "月";
        break;
    case ZhDateKind::day:
        out += value;
        out += "日";
        break;
    case ZhDateKind::range:
        // A dash is read as 到, while a range field that is already a word, such as 从, is spoken as
        // it is.
        out += is_range_dash(value) ? std::string_view("到") : value;
        break;
    }
}

bool zh_time_order_valid(std::span<const ZhTimeKind> k)
{
    using K = ZhTimeKind;
    std::size_t i = 0;
    auto take = [&](K kind) {
        if (i < k.size() && k[i] == kind) {
            ++i;
            return true;
        }
        return false;
    };
    if (k.empty())
        return false;
    // Minutes, 差, seconds, spoken as written.
    if (k.size() == 3 && k[0] == K::minutes && k[1] == K::feature && k[2] == K::seconds)
        return true;
    // The feature may stand before or after the hours, so it is looked for at both places.
    std::size_t features = take(K::feature) ? 1 : 0;
    const bool hours = take(K::hours);
    features += take(K::feature) ? 1 : 0;
    const bool minutes = take(K::minutes);
    const bool seconds = take(K::seconds);
    // Fields left over are repeated or out of order, such as seconds before minutes.
    if (i != k.size())
        return false;
    if (features == 0)
        return hours || minutes || seconds;
    // A feature needs an hour and also minutes or seconds: 差 with 五点 alone is refused.
    return hours && (minutes || seconds);
}

bool zh_verbalize_fields(const FieldList& fields, std::string& out)
{
    const std::size_t mark = out.size();
    if (fields.size() == 1 && fields[0].key == "name" &&
        (fields[0].kind == TokenField::Kind::text || fields[0].kind == TokenField::Kind::empty)) {
        // A run of punctuation may hold a double quote: the value is the run as written.
        out += fields[0].value;
        return true;
    }
    if (fields.size() == 1 && fields[0].kind == TokenField::Kind::nested) {
        if (const std::optional<FlatFields> flat = flat_fields(fields[0].children)) {
            Outcome outcome = Outcome::not_handled;
            const std::string_view key = fields[0].key;
            if (key == "money")
                outcome = money_fast_path(flat->view(), out);
            else if (key == "date")
                outcome = date_fast_path(flat->view(), out);
            else if (key == "time")
                outcome = time_fast_path(flat->view(), out);
            // The direct paths copy values unchanged, so no-break spaces are replaced here, from
            // mark on; text spoken for earlier tokens is not touched.
            if (outcome == Outcome::done) {
                replace_nbsp_from(out, mark);
                return true;
            }
            if (outcome == Outcome::failed) {
                out.resize(mark);
                return false;
            }
        }
    }
    if (parse_path(fields, out))
        return true;
    out.resize(mark);
    return false;
}

// An empty string is a successful result, as for a name with an empty value; only nullopt means
// the token could not be spoken.
std::optional<std::string> zh_verbalize_token(const FieldList& fields)
{
    std::string out;
    if (zh_verbalize_fields(fields, out))
        return out;
    return std::nullopt;
}

namespace {

std::optional<std::string> zh_verbalize_items(const TokenItems& items)
{
    std::string out;
    out.reserve(16 * items.size());
    // The check speaks as well as tests: an accepted order has its words in out already. This
    // relies on zh_verbalize_fields restoring out on failure, so that a rejected order leaves
    // nothing behind.
    const MatchCheck check = [&](const FieldList& fields) { return zh_verbalize_fields(fields, out); };
    for (const FieldList& item : items) {
        // Each item must be a single nested "tokens" field. Any other shape, or one token that
        // cannot be spoken in any order tried, gives up the whole sentence, and the text gathered
        // so far is dropped.
        if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].key != "tokens")
            return std::nullopt;
        if (!permute_until_match(item[0].children, check))
            return std::nullopt;
    }
    return out;
}

} // namespace

// zh_verbalize_items is handed over as the function that speaks a list of items, with
// zh_counted_form beside it for the counted nouns. The language argument is not used.
std::optional<std::string> zh_verbalize_sentence(const Language&, const TokenItems& items)
{
    return verbalize_with_counted_nouns(items, zh_counted_form, zh_verbalize_items);
}

} // namespace tavro::normaliser::zh

/*
 * Turns a written number span into Hindi tokens and offers them to a ReadingSink. hi_read_numeric
 * splits off a sign prefix, runs the cardinal reader, then, unless the rest is plain ASCII digits
 * or the sign rules it out, the decimal, fraction and ordinal readers. The readers work
 * independently: one span can get several readings, each with its own weight, and a reader that
 * does not recognise the span emits nothing. Token text is built in callbacks that capture locals
 * by reference, so a callback must run before its emit call returns.
 */
#include "built_once.h"
#include "lang/hi/hindi.h"

#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::hi {
namespace {

struct VulgarFraction {
    char32_t sign;
    std::string_view numerator;
    std::string_view denominator;
};
// The signs ½, ¼ and ¾ are absent because read_fraction_forms gives them their own Hindi forms. No
// sign appears twice, so a span matches at most one row. Keep the array size equal to the number
// of rows, since spare slots would become zero-filled rows.
constexpr std::array<VulgarFraction, 15> vulgar_fractions{{
    {U'\u2153', "एक", "तीन"},  {U'\u2154', "दो", "तीन"},  {U'\u2155', "एक", "पाँच"},  {U'\u2156', "दो", "पाँच"},
    {U'\u2157', "तीन", "पाँच"}, {U'\u2158', "चार", "पाँच"}, {U'\u2159', "एक", "छह"},   {U'\u215A', "पाँच", "छह"},
    {U'\u215B', "एक", "आठ"},   {U'\u215C', "तीन", "आठ"},  {U'\u215D', "पाँच", "आठ"}, {U'\u215E', "सात", "आठ"},
    {U'\u2150', "एक", "सात"},  {U'\u2151', "एक", "नौ"},   {U'\u2152', "एक", "दस"},
}};

// Compared with the whole span, so each accepted spelling has to be listed: ASCII or Devanagari
// digit, with or without a space. The slash form is listed in Devanagari digits only; an ASCII "1
// 1/2" is left to read_numerator_denominator.
constexpr std::array<std::u32string_view, 5> one_and_a_half{U"1½", U"1 ½", U"१½", U"१ ½", U"१ १/२"};
constexpr std::array<std::u32string_view, 5> two_and_a_half{U"2½", U"2 ½", U"२½", U"२ ½", U"२ १/२"};

// The body of a token: its class, the sign part and the fields.
class TokenWriter {
public:
    // Opens the token and writes the sign first, so "negative" precedes the other fields; an empty
    // marker writes no field. With no marker, class "cardinal" and one field integer "एक", done()
    // returns: cardinal { integer: "एक" }.
    TokenWriter(std::string_view token_class, std::string_view marker)
    {
        text_ = token_class;
        text_ += " {";
        if (!marker.empty())
            field("negative", marker);
    }
    TokenWriter& field(std::string_view key, std::string_view value)
    {
        text_ += ' ';
        text_ += key;
        text_ += ": \"";
        text_ += value;
        text_ += '"';
        return *this;
    }
    // Moves the text out, so the writer is spent after this call.
    std::string done() { return std::move(text_) + " }"; }

private:
    std::string text_;
};

bool contains(std::span<const std::u32string_view> list, std::u32string_view text)
{
    for (std::u32string_view item : list)
        if (item == text)
            return true;
    return false;
}

// The text before a trailing form (tried in order), or none.
std::optional<std::u32string_view> before_ending(std::u32string_view text,
                                                 std::initializer_list<std::u32string_view> endings)
{
    // The first match wins, so callers list the spaced ending before the bare one. With " ¾"
    // first, "३ ¾" leaves "३"; with "¾" first it would leave "३ " with a trailing space.
    for (std::u32string_view ending : endings)
        if (text.ends_with(ending))
            return text.substr(0, text.size() - ending.size());
    return std::nullopt;
}

// Needs a non-empty rest, because rest[0] is read below. A number with a leading zero can get two
// readings, one as a number and one digit by digit.
void read_cardinal(std::u32string_view rest, const SignSplit& sign, std::size_t end, ReadingSink& sink)
{
    std::optional<std::u32string> grouped = hi_strip_group_commas(rest);
    // The view may point into grouped, so grouped has to stay alive as long as digits is used.
    const std::u32string_view digits = grouped ? std::u32string_view(*grouped) : rest;
    if (!grouped && !hi_all_digits(rest))
        return;
    if (const auto words = hi_number_words(digits))
        sink.emit(end, 1100000 + words->score, rank_cardinal,
                  [&] { return TokenWriter("cardinal", sign.marker).field("integer", words->text()).done(); });
    // Only ungrouped input is spelled out digit by digit, and with a fixed weight, so the number's
    // own score plays no part here.
    if (!grouped && hi_is_zero_digit(rest[0]))
        sink.emit(end, 1600000, rank_cardinal,
                  [&] { return TokenWriter("cardinal", sign.marker).field("integer", hi_spell_digits(rest)).done(); });
}

// Reads forms such as "1.2.3": exactly two dots, with one to three digits in each part. Unlike
// read_decimal, it reads the parts after the first dot as whole numbers and joins them with a
// spoken "दशमलव".
void read_dotted_triple(std::u32string_view rest, const SignSplit& sign, std::size_t end, ReadingSink& sink)
{
    const std::size_t first = rest.find(U'.');
    const std::size_t second = first == std::u32string_view::npos ? first : rest.find(U'.', first + 1);
    if (second == std::u32string_view::npos || rest.find(U'.', second + 1) != std::u32string_view::npos)
        return;
    // For "1.2.3", first is 1 and second is 3, so the middle part starts at 2 and has length 3 - 1
    // - 1 = 1.
    const std::u32string_view parts[3] = {rest.substr(0, first), rest.substr(first + 1, second - first - 1),
                                          rest.substr(second + 1)};
    for (std::u32string_view part : parts)
        if (part.empty() || part.size() > 3 || !hi_all_digits(part))
            return;
    const auto a = hi_number_words(parts[0]);
    const auto b = hi_number_words(parts[1]);
    const auto c = hi_number_words(parts[2]);
    if (!a || !b || !c)
        return;
    sink.emit(end, 1150000 + a->score + b->score + c->score, rank_decimal, [&] {
        return TokenWriter("decimal", sign.marker)
            .field("integer_part", a->text())
            .field("fractional_part", b->text() + " दशमलव " + c->text())
            .done();
    });
}

// Handles a number followed by a power-of-ten word, a plain decimal, and a decimal followed by
// such a word. The integer part is read as a number, while the fraction is spelled digit by digit:
// "3.14" gives the word for 3, then the digits 1 and 4.
void read_decimal(std::u32string_view rest, const SignSplit& sign, std::size_t end, ReadingSink& sink)
{
    const std::size_t point = rest.find(U'.');
    const auto& powers = hi_power_of_ten_words();
    if (point == std::u32string_view::npos) {
        // Without a point, only a power word makes this a decimal; bare digits are left to
        // read_cardinal. The search does not stop at the first hit, so each ending that leaves a
        // readable number gets its own reading.
        for (const HindiPair& power : powers) {
            const std::u32string_view ending = power.key;
            if (!rest.ends_with(ending))
                continue;
            if (const auto words = hi_number_words(rest.substr(0, rest.size() - ending.size())))
                sink.emit(end, 1100000 + words->score, rank_decimal, [&] {
                    return TokenWriter("decimal", sign.marker)
                        .field("integer_part", words->text())
                        .field("quantity", power.spoken)
                        .done();
                });
        }
        return;
    }
    const std::u32string_view integer = rest.substr(0, point);
    // Everything after the first point, so a second point stays in here and the all-digits test
    // turns the span down.
    const std::u32string_view fraction = rest.substr(point + 1);
    const auto words = hi_number_words(integer);
    if (!words)
        return;
    if (hi_all_digits(fraction))
        sink.emit(end, 1100000 + words->score, rank_decimal, [&] {
            return TokenWriter("decimal", sign.marker)
                .field("integer_part", words->text())
                .field("fractional_part", hi_spell_digits(fraction))
                .done();
        });
    for (const HindiPair& power : powers) {
        const std::u32string_view ending = power.key;
        if (!fraction.ends_with(ending))
            continue;
        const std::u32string_view spelled = fraction.substr(0, fraction.size() - ending.size());
        if (!hi_all_digits(spelled))
            continue;
        sink.emit(end, 1100000 + words->score, rank_decimal, [&] {
            return TokenWriter("decimal", sign.marker)
                .field("integer_part", words->text())
                .field("fractional_part", hi_spell_digits(spelled))
                .field("quantity", power.spoken)
                .done();
        });
    }
}

// Emits the idiomatic Hindi fraction forms, whose whole phrase goes into a single field. The
// checks are not exclusive: "1½" matches the fixed list at 850000 and is also tried as a whole
// number plus ½ at 950000 plus its score.
void read_fraction_forms(std::u32string_view rest, const SignSplit& sign, std::size_t end, ReadingSink& sink)
{
    // Takes a callable instead of a string, so the phrase is put together only if the sink runs
    // the callback.
    const auto feature = [&](std::int64_t weight, auto words) {
        sink.emit(end, weight, rank_fraction, [&] {
            return TokenWriter("fraction", sign.marker).field("morphosyntactic_features", words()).done();
        });
    };
    const auto& fractions = hi_fraction_words();
    // Spans longer than the longest key cannot match, so they skip the conversion to UTF-8 and the
    // lookup. The unary plus turns the lambda into a plain function pointer.
    static const BuiltOnce<std::size_t> longest_fraction(+[] { return hi_longest_key(hi_fraction_words()); });
    if (rest.size() <= longest_fraction.get())
        if (const auto found = fractions.find(to_text(rest)); found != fractions.end())
            feature(750000, [&] { return found->second; });
    if (contains(one_and_a_half, rest))
        feature(850000, [] { return std::string("डेढ़"); });
    if (contains(two_and_a_half, rest))
        feature(850000, [] { return std::string("ढाई"); });
    // Three quarters is said as a quarter less than the next number, so 2¾ becomes "पौने तीन".
    // That is why the word for the following number is fetched, not the one for the whole.
    if (const auto whole = before_ending(rest, {U" ३/४", U" ¾", U"¾"}))
        if (const auto next = hi_next_number_word(*whole))
            feature(850000, [&] { return "पौने " + std::string(*next); });
    // A quarter and a half are said on top of the whole number itself: 3¼ is "सवा तीन" and 3½ is
    // "साढ़े तीन".
    if (const auto whole = before_ending(rest, {U" १/४", U" ¼", U"¼"}))
        for (const AmountReading& reading : hi_cardinal_readings(*whole))
            feature(950000 + reading.score, [&] { return "सवा " + reading.text(); });
    if (const auto whole = before_ending(rest, {U" १/२", U" ½", U"½"}))
        for (const AmountReading& reading : hi_cardinal_readings(*whole))
            feature(950000 + reading.score, [&] { return "साढ़े " + reading.text(); });
}

// Reads "3/4" and mixed numbers such as "2 3/4", emitting one token for every combination of the
// readings of its parts, with their scores added to the base weight.
void read_numerator_denominator(std::u32string_view rest, const SignSplit& sign, std::size_t end, ReadingSink& sink)
{
    // The spaced slash is tried first so that its spaces fall outside both parts. In "3 / 4" the
    // cut is at 1 and the width 3, which leaves "3" and "4".
    std::size_t cut = rest.find(U" / ");
    std::size_t width = 3;
    if (cut == std::u32string_view::npos) {
        cut = rest.find(U'/');
        width = 1;
    }
    if (cut == std::u32string_view::npos)
        return;
    const std::u32string_view numerator = rest.substr(0, cut);
    const std::u32string_view denominator = rest.substr(cut + width);
    if (numerator.empty() || denominator.empty())
        return;
    const AmountReadings below = hi_cardinal_readings(denominator);
    // The last space separates the whole number from the numerator: "2 3" splits into "2" and "3".
    // Without a space there is no whole number.
    const std::size_t space = numerator.rfind(U' ');
    if (space == std::u32string_view::npos) {
        const AmountReadings above = hi_cardinal_readings(numerator);
        for (const AmountReading& d : below)
            for (const AmountReading& n : above)
                sink.emit(end, 1050000 + d.score + n.score, rank_fraction, [&] {
                    return TokenWriter("fraction", sign.marker)
                        .field("numerator", n.text())
                        .field("denominator", d.text())
                        .done();
                });
        return;
    }
    // A space at either end would leave the whole number or the numerator empty, as in "3 /4",
    // where the part before the slash is "3 ".
    if (space == 0 || space + 1 == numerator.size())
        return;
    const AmountReadings wholes = hi_cardinal_readings(numerator.substr(0, space));
    const AmountReadings above = hi_cardinal_readings(numerator.substr(space + 1));
    for (const AmountReading& w : wholes)
        for (const AmountReading& m : above)
            for (const AmountReading& d : below)
                sink.emit(end, 1050000 + w.score + m.score + d.score, rank_fraction, [&] {
                    return TokenWriter("fraction", sign.marker)
                        .field("integer_part", w.text())
                        .field("numerator", m.text())
                        .field("denominator", d.text())
                        .done();
                });
}

// Reads a whole number followed by a sign from the table: "2⅔" gives 2 with "दो" over "तीन". A
// sign on its own is skipped, since there is no whole number to read.
void read_mixed_vulgar(std::u32string_view rest, const SignSplit& sign, std::size_t end, ReadingSink& sink)
{
    for (const VulgarFraction& row : vulgar_fractions) {
        // hi_read_numeric calls this even when nothing follows the sign prefix, and back() on an
        // empty view is undefined, so the empty test comes first.
        if (rest.empty() || rest.back() != row.sign)
            continue;
        std::u32string_view whole = rest.substr(0, rest.size() - 1);
        if (!whole.empty() && whole.back() == U' ')
            whole.remove_suffix(1);
        if (whole.empty())
            continue;
        for (const AmountReading& reading : hi_cardinal_readings(whole))
            sink.emit(end, 1050000 + reading.score, rank_fraction, [&] {
                return TokenWriter("fraction", sign.marker)
                    .field("integer_part", reading.text())
                    .field("numerator", row.numerator)
                    .field("denominator", row.denominator)
                    .done();
            });
    }
}

// Works on the full span and writes no sign, which fits because the caller gets here only when the
// marker is empty. The scores are already complete weights and are passed on unchanged.
void read_ordinals(std::u32string_view span, std::size_t end, ReadingSink& sink)
{
    for (const SpokenReading& reading : hi_ordinal_readings(span, sink.wants_text()))
        sink.emit(end, reading.score, rank_ordinal,
                  [&] { return TokenWriter("ordinal", {}).field("integer", reading.text).done(); });
}

// Also true for empty text, so the caller tests for that beforehand. Devanagari digits count as
// non-ASCII here.
bool all_ascii_digits(std::u32string_view text)
{
    for (char32_t c : text)
        if (c < U'0' || c > U'9')
            return false;
    return true;
}

// The endings an ordinal may have after its digits.
const std::vector<std::u32string>& ordinal_endings()
{
    static const BuiltOnce<std::vector<std::u32string>> endings(+[] {
        std::vector<std::u32string> out;
        const auto add = [&](std::string_view written) {
            const CodePoints chars = to_code_points(written);
            auto first = chars.begin();
            // Drops the leading digits of a listed ordinal and keeps what follows, so "5वां" would
            // yield "वां". A word without leading digits is kept whole.
            while (first != chars.end() && hi_is_digit(*first))
                ++first;
            std::u32string ending(first, chars.end());
            // Many ordinals share an ending, so each is stored once, in the order first met.
            if (std::find(out.begin(), out.end(), ending) == out.end())
                out.push_back(std::move(ending));
        };
        for (const auto& [written, spoken] : hi_ordinal_words())
            add(written);
        for (const HindiPair& suffix : hi_ordinal_suffixes())
            add(suffix.written);
        return out;
    });
    return endings.get();
}

} // namespace

// Looks the whole text up in the ordinal table, then tries number plus suffix; both can succeed
// for one text. With want_text false the scores are still right but every text is empty.
std::vector<SpokenReading> hi_ordinal_readings(std::u32string_view text, bool want_text)
{
    std::vector<SpokenReading> out;
    const auto& ordinals = hi_ordinal_words();
    static const BuiltOnce<std::size_t> longest_ordinal(+[] { return hi_longest_key(hi_ordinal_words()); });
    if (text.size() <= longest_ordinal.get())
        if (const auto found = ordinals.find(to_text(text)); found != ordinals.end())
            out.push_back({want_text ? found->second : std::string(), 1000000});
    for (const HindiPair& suffix : hi_ordinal_suffixes()) {
        const std::u32string& ending = suffix.key;
        if (!text.ends_with(ending))
            continue;
        const std::u32string_view number = text.substr(0, text.size() - ending.size());
        // At most five characters may precede the suffix; longer numbers get no ordinal reading
        // from this rule.
        if (number.size() > 5)
            continue;
        if (const auto words = hi_number_words(number))
            out.push_back({want_text ? words->text() + suffix.spoken : std::string(), 1100000 + words->score});
    }
    return out;
}

const HindiTrie& hi_ordinal_suffix_trie()
{
    static const BuiltOnce<HindiTrie> trie(+[] { return HindiTrie(ordinal_endings()); });
    return trie.get();
}

// Entry point for numeric spans. The order matters for the early returns: the cardinal reader runs
// for any sign marker, the decimal and fraction readers for the markers listed below or none, and
// the ordinal reader only when there is no marker.
void hi_read_numeric(std::u32string_view span, std::size_t end, ReadingSink& sink)
{
    const SignSplit sign = hi_split_sign_prefix(span);
    const std::u32string_view rest = sign.rest;
    if (!rest.empty()) {
        read_cardinal(rest, sign, end, sink);
        // Plain ASCII digits, signed or not, end here with their cardinal readings. Devanagari
        // digits carry on through the other readers.
        if (all_ascii_digits(rest))
            return;
    }
    if (!sign.marker.empty() && sign.marker != "true" && sign.marker != "plus" && sign.marker != "approx" &&
        sign.marker != "plus_minus")
        return;
    read_dotted_triple(rest, sign, end, sink);
    read_decimal(rest, sign, end, sink);
    read_fraction_forms(rest, sign, end, sink);
    read_numerator_denominator(rest, sign, end, sink);
    read_mixed_vulgar(rest, sign, end, sink);
    if (!sign.marker.empty())
        return;
    read_ordinals(span, end, sink);
}

} // namespace tavro::normaliser::hi

/*
 * Spells French numbers from digits with optional spaces between groups, and tells whether such a
 * span can be read. The same functions do both jobs: with a text they write words, with none they
 * only answer, so both accept the same spans. The count of digits picks the reader: groups up to
 * three, thousands up to six, then millions and milliards, which pass the rest of the number back
 * to the smaller readers. Where that standard reading fails, other lengths of the leading group
 * are tried. A reader that fails may leave words behind, so its caller cuts or drops the text.
 */
#include "lang/fr/number_words.h"

#include "built_once.h"
#include "lang/fr/embedded_tables.h"
#include "text/ascii_chars.h"
#include "text/word_table.h"

#include <algorithm>

namespace tavro::normaliser::fr {
namespace {

// Where words go: a text, or nowhere when only the answer is wanted, so
// the checks allocate nothing.
class Sink {
public:
    // The pointer is not owned, and the text must outlive the sink. Several sinks may write to the
    // same text in turn, as happens when push_scaled calls push_cardinal.
    explicit Sink(std::string* text) : text_(text) {}
    void add(std::string_view words)
    {
        if (text_ != nullptr)
            text_->append(words);
    }
    // Without a text the size is 0 and cut does nothing, so code that notes a length and cuts back
    // to it runs the same way in a check.
    std::size_t size() const { return text_ != nullptr ? text_->size() : 0; }
    void cut(std::size_t size)
    {
        if (text_ != nullptr)
            text_->resize(size);
    }

private:
    std::string* text_;
};

using Slots = std::array<std::optional<std::string>, 10>;

// Rows keyed by one digit fill that digit's slot, or with teens "1" and a
// digit; the first row of a digit wins.
Slots digit_slots(std::string_view tsv, bool teens)
{
    Slots slots;
    for (const WordTableEntry& row : load_tsv_table(tsv).entries) {
        const std::string& key = row.written;
        const bool one = !teens && key.size() == 1 && is_ascii_digit(static_cast<unsigned char>(key[0]));
        const bool two = teens && key.size() == 2 && key[0] == '1' && is_ascii_digit(static_cast<unsigned char>(key[1]));
        if (!one && !two)
            continue;
        // The last character of the key picks the slot, so in the teens table the row "15" fills
        // slot 5. The tests above have made sure that it is a digit.
        auto& slot = slots[static_cast<std::size_t>(key.back() - '0')];
        if (!slot)
            slot = row.spoken;
    }
    return slots;
}

std::optional<std::string> keyed_word(std::string_view tsv, std::string_view key)
{
    for (const WordTableEntry& row : load_tsv_table(tsv).entries)
        if (row.written == key)
            return row.spoken;
    return std::nullopt;
}

FrNumberWords build_number_words()
{
    FrNumberWords w;
    w.zero = keyed_word(tables::zero_word_tsv(), "0");
    w.ten = keyed_word(tables::ten_word_tsv(), "10");
    w.units = digit_slots(tables::unit_words_tsv(), false);
    w.teens = digit_slots(tables::teen_words_tsv(), true);
    w.decades = digit_slots(tables::decade_words_tsv(), false);
    w.seventy = digit_slots(tables::seventy_base_tsv(), false);
    w.eighty = digit_slots(tables::eighty_base_tsv(), false);
    w.ninety = digit_slots(tables::ninety_base_tsv(), false);
    return w;
}

// Returns a reference, so a character that is no digit needs an empty value that lives on after
// the call; hence the static. Callers can look up any character without testing it first.
const std::optional<std::string>& slot(const Slots& slots, char32_t digit)
{
    static const std::optional<std::string> empty;
    return is_ascii_digit(digit) ? slots[digit - '0'] : empty;
}

// Adds the word after the joiner ("-" or nothing); false when there is no
// word.
bool add_word(Sink& out, const std::optional<std::string>& word, std::string_view joiner = {})
{
    // The missing word is noticed before the joiner is written, so a failure here adds nothing,
    // not even a stray hyphen. What the caller wrote before the call stays.
    if (!word)
        return false;
    out.add(joiner);
    out.add(*word);
    return true;
}

// plural: "quatre-vingts" where nothing follows, "quatre-vingt mille".
bool push_two(char32_t t, char32_t u, Sink& out, bool plural = true)
{
    // Spells two digits by finding which table holds the tens digit: decades, then the bases of
    // seventy, eighty and ninety. A tens digit found in none of them gives false. The tens are
    // written before the unit is looked up, so out can hold a partial number after a failure.
    if (!is_ascii_digit(t) || !is_ascii_digit(u))
        return false;
    const FrNumberWords& w = fr_number_words();
    const auto& unit = slot(w.units, u);
    const auto& teen = slot(w.teens, u);
    // Ten has its own word and 11 to 19 come from the teens, so neither is built from a base and a
    // unit.
    if (t == '1') {
        return add_word(out, u == '0' ? w.ten : teen);
    }
    if (const auto& decade = slot(w.decades, t)) {
        out.add(*decade);
        // 21 joins with " et un" and 22 with a hyphen, "vingt-deux", while 20 is the decade word
        // alone.
        if (u == '1')
            out.add(" et un");
        else if (u != '0')
            return add_word(out, unit, "-");
        return true;
    }
    // Seventies count on from ten over their base: 70 is "soixante-dix", 71 "soixante et onze" and
    // 72 "soixante-douze".
    if (const auto& base = slot(w.seventy, t)) {
        out.add(*base);
        if (u == '0')
            out.add("-dix");
        else if (u == '1')
            out.add(" et onze");
        else
            return add_word(out, teen, "-");
        return true;
    }
    // Eighties take a unit with a hyphen and no "et", so 81 is "quatre-vingt-un". The table must
    // hold the base without its final "s", since the code adds it to a bare 80 when plural is set.
    if (const auto& base = slot(w.eighty, t)) {
        out.add(*base);
        if (u != '0')
            return add_word(out, unit, "-");
        if (plural)
            out.add("s");
        return true;
    }
    // Nineties use the teens as seventies do, but 91 has no "et": it is "quatre-vingt-onze".
    if (const auto& base = slot(w.ninety, t)) {
        out.add(*base);
        if (u == '0') {
            out.add("-dix");
            return true;
        }
        return add_word(out, teen, "-");
    }
    return false;
}

// After "cent", the tens and units: a lone unit word when the tens are 0.
bool push_after_hundred(char32_t t, char32_t u, Sink& out, bool plural = true)
{
    out.add(" ");
    // The units digit is not 0 here when the tens are, because push_three has already dealt with
    // round hundreds. 205 ends in the unit word alone, "deux cent cinq".
    if (t == '0')
        return add_word(out, slot(fr_number_words().units, u));
    return push_two(t, u, out, plural);
}

// "deux cents", but "deux cent mille": round hundreds and "quatre-vingts"
// take their "s" only where no "mille" follows.
bool push_three(Chars c, Sink& out, bool plural_hundreds = true)
{
    if (c.size() != 3 || !is_ascii_digit(c[1]) || !is_ascii_digit(c[2]))
        return false;
    const bool round = c[1] == '0' && c[2] == '0';
    // A hundred is "cent" with no "un" before it, and it takes no "s" even when round. From two
    // hundred on the unit word comes first: 200 is "deux cents" and 280 "deux cent quatre-vingts".
    if (c[0] == '1') {
        out.add("cent");
        return round || push_after_hundred(c[1], c[2], out, plural_hundreds);
    }
    if (!add_word(out, slot(fr_number_words().units, c[0])))
        return false;
    if (round) {
        out.add(plural_hundreds ? " cents" : " cent");
        return true;
    }
    out.add(" cent");
    return push_after_hundred(c[1], c[2], out, plural_hundreds);
}

bool push_group(Chars c, Sink& out, bool plural_hundreds = true)
{
    switch (c.size()) {
    case 3: return push_three(c, out, plural_hundreds);
    case 2: return push_two(c[0], c[1], out, plural_hundreds);
    case 1: {
        // A lone 0 or 1 is turned down because its wording depends on the place: "zéro" or "un"
        // alone, "mille" without "un", "et un" after a million. Callers that may meet one handle
        // it themselves.
        if (c[0] == '1' || c[0] == '0')
            return false;
        return add_word(out, slot(fr_number_words().units, c[0]));
    }
    default: return false;
    }
}

bool push_small(Chars c, Sink& out)
{
    if (c.size() == 1 && c[0] == '0') {
        out.add(fr_zero_word());
        return true;
    }
    if (c.size() == 1 && c[0] == '1') {
        out.add("un");
        return true;
    }
    return push_group(c, out);
}

bool all_digits(Chars c)
{
    return std::all_of(c.begin(), c.end(), is_ascii_digit);
}

bool push_thousands(Chars c, Sink& out)
{
    const std::size_t a = c.size();
    // The size test comes first, as a - 3 would wrap round on a shorter span. The last three
    // characters must all be digits, so a space is accepted only right before them.
    if (a < 4 || !all_digits(c.subspan(a - 3)))
        return false;
    std::size_t lead_length = a - 3;
    // With "12 345" the space is at index 2 and the lead has two digits; "12345" gives the same
    // lead without a space. Four characters that begin with a space have no lead and are refused.
    if (c[a - 4] == ' ') {
        if (a == 4)
            return false;
        lead_length = a - 4;
    }
    const Chars lead = c.first(lead_length);
    if (lead.empty() || lead.size() > 3 || !all_digits(lead))
        return false;
    const bool one_thousand = lead.size() == 1 && lead[0] == '1';
    if (one_thousand)
        out.add("mille");
    else {
        // Passes false so that round hundreds and eighty lose their "s" before "mille": 200 000 is
        // "deux cent mille" and 80 000 "quatre-vingt mille".
        if (!push_group(lead, out, false))
            return false;
        out.add(" mille");
    }
    const Chars last = c.subspan(a - 3);
    if (last[0] == '0' && last[1] == '0' && last[2] == '0')
        return true;
    out.add(" ");
    // Leading zeros of the last group choose the reader: 2 345 needs three digits, 2 045 only the
    // tens and 2 005 only the unit.
    if (last[0] != '0')
        return push_three(last, out);
    if (last[1] != '0')
        return push_two(last[1], last[2], out);
    // 1 001 is "mille et un", but 2 001 takes the plain unit word, "deux mille un".
    if (one_thousand && last[2] == '1') {
        out.add("et un");
        return true;
    }
    return add_word(out, slot(fr_number_words().units, last[2]));
}

struct Scale {
    // Counts whole groups of three after the leading digits, so a number too short for the scale
    // is refused: "2 000 000" has two such groups and cannot be read in milliards.
    std::size_t minimum_groups;
    // Limits the zeros right after the leading digits. "2 000 000 000" has nine, more than the six
    // of millions, and so is not read as "deux millions".
    std::size_t maximum_zeros;
    std::string_view singular;
    std::string_view plural;
    bool milliards;
};

constexpr Scale millions{2, 6, "million", "millions", false};
// Three leading digits, six zeros and six more digits make 15. A milliards reading may carry such
// a number after its own three digits and nine zeros, which puts its limit at 27.
constexpr std::size_t longest_millions_reading = 3 + 6 + 6;
constexpr Scale milliards{3, 9, "milliard", "milliards", true};

// Scanned digits are kept in place, so the checks allocate nothing: twelve
// for the standard reading, and for the other readings more than the
// longest number with a reading (no caller asks past it).
constexpr std::size_t scaled_digit_limit = 12;
constexpr std::size_t other_reading_digit_limit = 64;

template <std::size_t Capacity>
class FixedDigits {
public:
    bool push_back(char32_t c)
    {
        // A full buffer refuses the digit instead of dropping it, and scan_rest then gives up on
        // the whole span, so a number is never read with digits cut off.
        if (size_ == Capacity)
            return false;
        digits_[size_++] = c;
        return true;
    }
    Chars view() const { return Chars(digits_).first(size_); }

private:
    std::array<char32_t, Capacity> digits_; // only the first size_ are set
    std::size_t size_ = 0;
};

// Collects the digits after the leading ones, in groups of at least three
// apart by single spaces, and counts the groups of three; none when the
// grouping does not fit or the buffer is full.
template <class Digits>
std::optional<std::size_t> scan_rest(Chars rest, Digits& digits)
{
    std::size_t groups = 0;
    std::size_t i = 0;
    while (true) {
        // Takes one space at most. A second space, a space at the end or an empty rest leaves a
        // run of no digits, which fails the test for three below.
        if (i < rest.size() && rest[i] == ' ')
            ++i;
        const std::size_t run_start = i;
        while (i < rest.size() && is_ascii_digit(rest[i]))
            if (!digits.push_back(rest[i++]))
                return std::nullopt;
        const std::size_t run = i - run_start;
        if (run < 3)
            return std::nullopt;
        // A run may be longer than three: "234567" counts as two groups, just as "234 567" does.
        // Digits beyond a multiple of three add no group but stay in the buffer.
        groups += run / 3;
        if (i == rest.size())
            return groups;
        if (rest[i] != ' ')
            return std::nullopt;
    }
}

std::size_t leading_zeros(Chars digits)
{
    return static_cast<std::size_t>(std::find_if(digits.begin(), digits.end(), [](char32_t c) { return c != '0'; }) -
                                    digits.begin());
}

// Declared ahead because push_scaled needs it for what follows the milliards. When n is the span's
// digit count, at most nine digits remain there, so the call goes no deeper than one reading in
// millions.
bool push_cardinal(Chars span, std::size_t n, std::string* text);

bool push_scaled(Chars c, const Scale& scale, std::size_t lead_length, std::string* text)
{
    Sink out(text);
    // The leading digits must stand together at the front. "12 345 678" has eight digits and a
    // lead of two, which fits; "1 2345678" has eight as well, but its first two characters are "1
    // " and it fails.
    if (c.size() <= lead_length || !all_digits(c.first(lead_length)))
        return false;
    const Chars lead = c.first(lead_length);
    if (lead_length == 1 && lead[0] == '1') {
        out.add("un ");
        out.add(scale.singular);
    } else if (lead_length == 1) {
        if (!add_word(out, slot(fr_number_words().units, lead[0])))
            return false;
        out.add(" ");
        out.add(scale.plural);
    } else {
        // The plural forms are kept here, unlike before "mille": 200 000 000 is "deux cents
        // millions" and 80 000 000 "quatre-vingts millions".
        if (!push_group(lead, out))
            return false;
        out.add(" ");
        out.add(scale.plural);
    }
    FixedDigits<scaled_digit_limit> digits;
    const auto groups = scan_rest(c.subspan(lead_length), digits);
    if (!groups || *groups < scale.minimum_groups)
        return false;
    const std::size_t zeros = leading_zeros(digits.view());
    if (zeros > scale.maximum_zeros)
        return false;
    // Nothing but zeros after the lead ends the number at the scale word: "2 000 000" is "deux
    // millions".
    if (zeros == digits.view().size())
        return true;
    const Chars r = digits.view().subspan(zeros);
    out.add(" ");
    // push_group refuses a lone 1, so it is settled here: 1 000 001 is "un million et un".
    if (r.size() == 1 && r[0] == '1') {
        out.add("et un");
        return true;
    }
    if (scale.milliards)
        return r.size() > 3 ? push_cardinal(r, r.size(), text) : push_group(r, out);
    const std::size_t after_space = out.size();
    if (push_group(r, out))
        return true;
    // A failed push_group may have written some words, so the text goes back to just after the
    // space before the same digits are tried as thousands.
    out.cut(after_space);
    return push_thousands(r, out);
}

std::optional<std::string> spell_up_to_six(Chars c)
{
    std::string text;
    Sink out(&text);
    if (push_group(c, out))
        return text;
    // The first attempt may have failed halfway, and its words must not stand before those of the
    // second.
    text.clear();
    if (push_thousands(c, out))
        return text;
    return std::nullopt;
}

bool up_to_six_valid(Chars c)
{
    Sink none(nullptr);
    return push_group(c, none) || push_thousands(c, none);
}

// Every reading of c with one scale, in order, into out; with no out only
// whether there is one, without allocating.
bool scaled_readings(Chars c, const Scale& scale, std::vector<std::string>* out)
{
    // At most three leading digits, the zeros allowed, then six digits or
    // (milliards) a millions reading: longer spans have none.
    if (fr_digit_count(c) > 3 + scale.maximum_zeros + (scale.milliards ? longest_millions_reading : 6))
        return false;
    bool found = false;
    const auto add = [&](std::string text) {
        found = true;
        if (out != nullptr)
            out->push_back(std::move(text));
    };
    // Tries one, two and three leading digits, each with its own scan of the rest. When only the
    // answer is wanted the loop stops at the first reading found; with a list it goes through all
    // three.
    for (std::size_t g = 1; g <= 3 && (out != nullptr || !found); ++g) {
        if (c.size() <= g || !all_digits(c.first(g)))
            continue;
        const Chars lead = c.first(g);
        std::string leading;
        Sink sink(out != nullptr ? &leading : nullptr);
        if (g == 1 && lead[0] == '1') {
            sink.add("un ");
            sink.add(scale.singular);
        } else {
            const bool lead_read = g == 1 ? add_word(sink, slot(fr_number_words().units, lead[0])) : push_group(lead, sink);
            if (!lead_read)
                continue;
            sink.add(" ");
            sink.add(scale.plural);
        }
        FixedDigits<other_reading_digit_limit> digits;
        const auto groups = scan_rest(c.subspan(g), digits);
        if (!groups || *groups < scale.minimum_groups)
            continue;
        const std::size_t zeros = leading_zeros(digits.view());
        if (zeros > scale.maximum_zeros)
            continue;
        if (zeros == digits.view().size()) {
            add(leading);
            continue;
        }
        const Chars r = digits.view().subspan(zeros);
        // Does not repeat a reading found below, since push_group turns down a lone 1 and
        // push_thousands needs four digits.
        if (r.size() == 1 && r[0] == '1')
            add(leading + " et un");
        if (out == nullptr) {
            // The inner call uses millions, whose milliards flag is false, so it cannot call
            // itself again.
            found = found || up_to_six_valid(r) || (scale.milliards && scaled_readings(r, millions, nullptr));
            continue;
        }
        std::vector<std::string> tails;
        if (auto text = spell_up_to_six(r))
            tails.push_back(std::move(*text));
        if (scale.milliards)
            scaled_readings(r, millions, &tails);
        for (const std::string& tail : tails)
            add(leading + " " + tail);
    }
    return found;
}

// Whether every space-separated group after the first holds at least three
// digits: a cheap test that rules out most spans without a scaled reading.
bool later_groups_long_enough(Chars span)
{
    const std::size_t first_space = static_cast<std::size_t>(std::find(span.begin(), span.end(), U' ') - span.begin());
    // Starts at 3 so that the first space passes the test whatever the length of the group before
    // it. With no space at all the loop does not run and the answer is true; "1 234 56" ends with
    // a run of 2 and fails.
    std::size_t run = 3;
    for (std::size_t i = first_space; i < span.size(); ++i) {
        if (span[i] != ' ') {
            ++run;
            continue;
        }
        if (run < 3)
            return false;
        run = 0;
    }
    return run >= 3;
}

} // namespace

const FrNumberWords& fr_number_words()
{
    static const BuiltOnce<FrNumberWords> words(build_number_words);
    // Read on every digit: after the first build a plain static is cheaper
    // than asking the once-flag again.
    static const FrNumberWords& built = words.get();
    return built;
}

std::optional<std::string_view> fr_unit_word(char32_t digit)
{
    // Zero has no unit word, and callers rely on that: cents_words gives no reading for "00" and
    // pair_words none for "0". Code that wants zero spoken asks fr_zero_word.
    if (digit == '0')
        return std::nullopt;
    const auto& word = slot(fr_number_words().units, digit);
    return word ? std::optional<std::string_view>(*word) : std::nullopt;
}

std::string_view fr_zero_word()
{
    const auto& zero = fr_number_words().zero;
    return zero ? std::string_view(*zero) : std::string_view();
}

bool fr_push_two_digits(char32_t tens, char32_t units, std::string& out)
{
    // Appends to out and does not undo a failed attempt, so a caller that goes on using the text
    // must cut it back itself.
    Sink sink(&out);
    return push_two(tens, units, sink);
}

bool fr_push_three_digits(Chars three, std::string& out)
{
    Sink sink(&out);
    return push_three(three, sink);
}

namespace {

bool push_cardinal(Chars span, std::size_t n, std::string* text)
{
    // n is the number of digits, not the length of the span. "1 234 567" has nine characters but
    // seven digits, so it is read in millions with a lead of 7 - 6 = 1 digit. No digits, or more
    // than twelve, have no standard reading.
    Sink out(text);
    if (n >= 1 && n <= 3)
        return push_small(span, out);
    if (n >= 4 && n <= 6)
        return push_thousands(span, out);
    if (n >= 7 && n <= 9)
        return push_scaled(span, millions, n - 6, text);
    if (n >= 10 && n <= 12)
        return push_scaled(span, milliards, n - 9, text);
    return false;
}

} // namespace

bool fr_push_cardinal(Chars span, std::size_t digit_count, std::string& out)
{
    return push_cardinal(span, digit_count, &out);
}

bool fr_cardinal_valid(Chars span, std::size_t digit_count)
{
    return push_cardinal(span, digit_count, nullptr);
}

std::vector<std::string> fr_cardinal_alternatives(Chars span)
{
    std::vector<std::string> found;
    if (span.empty())
        return found;
    {
        std::string text;
        Sink sink(&text);
        if (push_small(span, sink))
            found.push_back(std::move(text));
    }
    {
        std::string text;
        Sink sink(&text);
        if (push_thousands(span, sink))
            found.push_back(std::move(text));
    }
    scaled_readings(span, millions, &found);
    scaled_readings(span, milliards, &found);
    std::string standard;
    if (fr_push_cardinal(span, fr_digit_count(span), standard)) {
        const auto at = std::find(found.begin(), found.end(), standard);
        // Brings the standard reading to the front and keeps the others in their order. Callers
        // may count on the first entry being the standard one where it exists, and
        // fr_spell_cardinal takes that entry.
        if (at != found.end())
            std::rotate(found.begin(), at, at + 1);
    }
    // Keeps the first of equal readings, so the order set above survives.
    std::vector<std::string> distinct;
    for (std::string& text : found)
        if (std::find(distinct.begin(), distinct.end(), text) == distinct.end())
            distinct.push_back(std::move(text));
    return distinct;
}

std::size_t fr_digit_count(Chars span)
{
    return static_cast<std::size_t>(std::count_if(span.begin(), span.end(), is_ascii_digit));
}

FrReadingKind fr_cardinal_check(Chars span)
{
    if (span.empty())
        return FrReadingKind::none;
    const std::size_t n = fr_digit_count(span);
    if (fr_cardinal_valid(span, n))
        return FrReadingKind::standard;
    // A reading in millions needs a leading digit and two groups of three, so fewer than seven
    // digits leave nothing else to try.
    if (n < 7 || n > fr_longest_number)
        return FrReadingKind::none;
    // From seven digits on only the scaled readings can fit, and they need
    // every group after the first to hold three digits or more.
    if (!later_groups_long_enough(span))
        return FrReadingKind::none;
    const bool other = scaled_readings(span, millions, nullptr) || scaled_readings(span, milliards, nullptr);
    return other ? FrReadingKind::other : FrReadingKind::none;
}

FrReadingKind fr_spell_cardinal(Chars span, std::string& out)
{
    const std::size_t n = fr_digit_count(span);
    const std::size_t length = out.size();
    if (fr_push_cardinal(span, n, out))
        return FrReadingKind::standard;
    // Removes what the failed attempt wrote but keeps the text the caller had. When the result is
    // none, out is therefore as it was given.
    out.resize(length);
    if (n < 7 || n > fr_longest_number)
        return FrReadingKind::none;
    const std::vector<std::string> other = fr_cardinal_alternatives(span);
    if (other.empty())
        return FrReadingKind::none;
    out += other.front();
    return FrReadingKind::other;
}

} // namespace tavro::normaliser::fr

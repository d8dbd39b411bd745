// Telephone numbers of one span: Indian mobile and landline numbers, short
// international numbers after "+", and card, account and PIN numbers beside
// a context word ("ફોન", "કાર્ડ", "પિન"), spoken digit by digit.

#include "lang/common/code_points.h"
#include "lang/common/span_white.h"
#include "lang/gu/gujarati.h"
#include "text/utf8.h"

namespace tavro::normaliser::gu {
namespace {

constexpr std::string_view plus_word = "પ્લસ";

// The text as code points with the byte offset of every boundary.
struct Chars {
    std::u32string points;
    std::vector<std::size_t> offsets; // offsets[i]: byte offset of points[i]; one more at the end
    explicit Chars(std::string_view text) : points(code_point_string(text))
    {
        // One slot more than there are code points, so a boundary at the very end can be looked up
        // like the others.
        offsets.reserve(points.size() + 1);
        std::size_t at = 0;
        for (char32_t c : points) {
            offsets.push_back(at);
            // The UTF-8 length follows from the code point: "+" takes 1 byte and a Gujarati letter
            // such as "ફ" (U+0AAB) takes 3, so "+ફ" gives offsets 0, 1, 4.
            at += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        }
        offsets.push_back(at);
    }
};

// A context phrase: one to five words apart by single spaces, without
// digits or spacing.
bool context_phrase(std::string_view text)
{
    if (text.empty())
        return false;
    std::size_t parts = 1;
    bool part_empty = true;
    for (char32_t c : code_point_string(text)) {
        if (c == U' ') {
            // A space with no word before it is a leading or doubled one, and the phrase is
            // refused.
            if (part_empty)
                return false;
            ++parts;
            part_empty = true;
            continue;
        }
        if (gu_is_digit(c) || is_span_white(c))
            return false;
        part_empty = false;
    }
    // A trailing space leaves part_empty set, so "a b " fails while "a b" passes with two parts.
    return !part_empty && parts <= 5;
}

// Tells whether the text before a number is empty or a context ending in one space. The listed
// word must come first: with W listed, "W " and "W x y " fit, while "x W " does not unless x is
// listed too.
bool left_fits(std::string_view before, const GuTable& list)
{
    if (before.empty())
        return true;
    if (!before.ends_with(" "))
        return false;
    const std::string_view p = before.substr(0, before.size() - 1);
    for (const auto& [w, same] : list.rows())
        if (p == w || (p.starts_with(w) && p.size() > w.size() && p[w.size()] == ' ' &&
                       context_phrase(p.substr(w.size() + 1))))
            return true;
    return false;
}

// Mirror of left_fits for the text after a number: one leading space, and the listed word must
// come last, with an optional context phrase before it.
bool right_fits(std::string_view after, const GuTable& list)
{
    if (after.empty())
        return true;
    if (!after.starts_with(" "))
        return false;
    const std::string_view rest = after.substr(1);
    for (const auto& [w, same] : list.rows())
        if (rest == w || (rest.ends_with(w) && rest.size() > w.size() && rest[rest.size() - w.size() - 1] == ' ' &&
                          context_phrase(rest.substr(0, rest.size() - w.size() - 1))))
            return true;
    return false;
}

// Lists the ways to cut the text after a number into a spoken context and a remainder. The views
// point into the caller's text, so that text must outlive the result.
std::vector<std::pair<std::string_view, std::string_view>> after_context_splits(std::string_view after,
                                                                                const GuTable& list)
{
    // The first split has no context and leaves everything as remainder, so a number with nothing
    // after it still gets one pass in the callers' loops.
    std::vector<std::pair<std::string_view, std::string_view>> out{{{}, after}};
    if (!after.starts_with(" "))
        return out;
    for (std::size_t b = 1; b <= after.size(); ++b) {
        // A cut inside a multi-byte character would hand broken UTF-8 to right_fits, so only
        // character boundaries are tried.
        if (b < after.size() && is_continuation_byte(after[b]))
            continue;
        // The context is stored without its leading space, because callers put in their own.
        if (right_fits(after.substr(0, b), list))
            out.emplace_back(after.substr(1, b - 1), after.substr(b));
    }
    return out;
}

// Spells the digits with single spaces between the words and drops everything else, so "98-7"
// gives three words. With words off it returns an empty string and skips the work.
std::string spell_skipping(std::u32string_view text, bool words)
{
    std::string out;
    if (!words)
        return out;
    for (char32_t c : text)
        if (auto d = gu_digit(c)) {
            if (!out.empty())
                out += ' ';
            out += gu_digit_word(*d);
        }
    return out;
}

// Length of the digit run starting at the index; an index at or past the end gives 0, which lets
// callers probe ahead without a bounds check.
std::size_t digits_at(std::u32string_view t, std::size_t at)
{
    std::size_t n = 0;
    while (at + n < t.size() && gu_is_digit(t[at + n]))
        ++n;
    return n;
}

// A mobile number starts with 6, 7, 8 or 9.
bool mobile_lead(char32_t c)
{
    const auto d = gu_digit(c);
    return d && *d >= 6;
}

// The subscriber part of a landline number must start with 2, 3, 4 or 6; the area code is not
// tested this way.
bool landline_lead(char32_t c)
{
    const auto d = gu_digit(c);
    return d && (*d == 2 || *d == 3 || *d == 4 || *d == 6);
}

bool trunk_zero(char32_t c)
{
    return c == U'0' || c == U'૦';
}

// Tries the number shapes on one span and pushes a weighted reading for each that fits. Positions
// are code point indexes, turned into byte cuts through the offsets. The span and the sink are
// held by view and reference, so both must outlive the reader. When the sink wants no text, the
// same readings are pushed with empty fields.
class TelephoneReader {
public:
    TelephoneReader(std::string_view text, GuSink& out) : text_(text), chars_(text), out_(out), words_(out.text()) {}

    std::size_t size() const { return chars_.points.size(); }
    std::string_view before(std::size_t s) const { return text_.substr(0, chars_.offsets[s]); }
    std::string_view from(std::size_t i) const { return text_.substr(chars_.offsets[i]); }
    const std::u32string& t() const { return chars_.points; }

    void push(std::int64_t weight, const std::string& fields)
    {
        out_.push(weight, class_telephone, [&] { return "telephone { " + fields + " }"; });
    }

    // The ten digits of a mobile number from index at (a trunk zero may lead).
    void emit_mobile(std::size_t s, std::size_t number_start, std::size_t number_end, std::u32string_view country)
    {
        // With a trunk zero the range covers eleven digits, so the zero is spoken as part of the
        // number.
        const std::string number = spell_skipping(t().substr(number_start, number_end - number_start), words_);
        const std::string_view before_text = before(s);
        const auto fields = [&](std::string_view after, std::string_view extension, std::string_view after2) {
            if (!words_)
                return std::string();
            std::string out;
            // The context before the number goes into whichever field is spoken first:
            // country_code when there is one, otherwise number_part.
            if (!country.empty())
                out = field_text("country_code", std::string(before_text) + std::string(plus_word) + " " +
                                                   spell_skipping(country, true) + " ") +
                      " " + field_text("number_part", number + " " + std::string(after));
            else
                out = field_text("number_part", std::string(before_text) + number + " " + std::string(after));
            if (!extension.empty())
                out += " " + field_text("extension", std::string(extension) + " " + std::string(after2));
            return out;
        };
        // A reading is pushed only when number, context and optional extension together use up the
        // span; blanks at the end are ignored.
        for (const auto& [context, rest2] : after_context_splits(from(number_end), gu_mobile_words())) {
            const std::string_view stripped = trim_leading_span_white(rest2);
            if (stripped.empty()) {
                push(1800000, fields(context, {}, {}));
                continue;
            }
            const std::u32string tail = code_point_string(stripped);
            // What remains may start with an extension of one to three digits. For "123" the
            // lengths 1 and 2 leave digits over and are dropped, and length 3 reaches the end and
            // is pushed.
            for (std::size_t k = 1; k <= 3; ++k) {
                if (digits_at(tail, 0) < k)
                    break;
                const std::string extension = spell_skipping(std::u32string_view(tail).substr(0, k), true);
                // The tail is counted in code points but cut in bytes, so the prefix is encoded
                // again to learn its byte length.
                const std::string_view after_extension = stripped.substr(gu_utf8(std::u32string_view(tail).substr(0, k)).size());
                for (const auto& [context2, rest3] : after_context_splits(after_extension, gu_mobile_words()))
                    if (trim_leading_span_white(rest3).empty())
                        push(1800000, fields(context, words_ ? extension : std::string(), context2));
            }
        }
    }

    void mobile(std::size_t s)
    {
        const std::u32string_view t = this->t();
        if (s < t.size() && t[s] == U'+') {
            // The country code length is not marked in the text, so 1 to 3 digits are tried. In
            // "+919876543210" length 1 leaves a number starting with 1, length 2 leaves ten digits
            // starting with 9 and is taken, and length 3 leaves only nine.
            for (std::size_t k = 1; k <= 3; ++k) {
                if (digits_at(t, s + 1) < k)
                    break;
                std::size_t at = s + 1 + k;
                while (at < t.size() && is_span_white(t[at]))
                    ++at;
                // A run longer than ten digits is accepted here; emit_mobile then has to account
                // for the surplus as an extension or drop the reading. The digit count also proves
                // that t[at] exists.
                if (digits_at(t, at) >= 10 && mobile_lead(t[at]))
                    emit_mobile(s, at, at + 10, t.substr(s + 1, k));
            }
            // A "+" at this position rules out the plain and trunk zero forms below.
            return;
        }
        if (digits_at(t, s) >= 10 && mobile_lead(t[s]))
            emit_mobile(s, s, s + 10, {});
        // The zero is kept inside the range, which makes it eleven digits long.
        if (s < t.size() && trunk_zero(t[s]) && digits_at(t, s + 1) >= 10 && mobile_lead(t[s + 1]))
            emit_mobile(s, s, s + 11, {});
    }

    // Reads area code and subscriber number, ten digits together, with an optional trunk zero and
    // optional brackets round the area. The text must end after the number or its context; there
    // is no extension here.
    void landline(std::size_t s)
    {
        const std::u32string_view t = this->t();
        // The area code takes 2 to 7 digits, leaving 8 to 3 for the subscriber. In "079-26401234"
        // with k = 2 the zero is skipped, "79" is the area and "26401234" the subscriber part.
        for (std::size_t k = 2; k <= 7; ++k) {
            // (area start, subscriber start) pairs.
            std::vector<std::pair<std::size_t, std::size_t>> areas;
            if (digits_at(t, s) >= k)
                areas.emplace_back(s, s + k);
            if (s < t.size() && trunk_zero(t[s]) && digits_at(t, s + 1) >= k)
                areas.emplace_back(s + 1, s + 1 + k);
            // The second start steps over a trunk zero written before the bracket. Without such a
            // zero it becomes an index past the end, which the next test discards.
            for (std::size_t lead : {s, s + (s < t.size() && trunk_zero(t[s]) ? 1 : t.size())}) {
                if (lead >= t.size())
                    continue;
                std::size_t at = lead;
                while (at < t.size() && is_span_white(t[at]))
                    ++at;
                if (at >= t.size() || t[at] != U'(')
                    continue;
                ++at;
                while (at < t.size() && is_span_white(t[at]))
                    ++at;
                // The trunk zero may also stand inside the brackets: "(079)" matches k = 2 with
                // the zero skipped and k = 3 with it counted as area.
                for (bool zero : {false, true}) {
                    std::size_t a = at;
                    if (zero) {
                        if (a >= t.size() || !trunk_zero(t[a]))
                            continue;
                        ++a;
                    }
                    if (digits_at(t, a) < k)
                        continue;
                    std::size_t close = a + k;
                    while (close < t.size() && is_span_white(t[close]))
                        ++close;
                    // The bracket must close right after k digits and optional blanks, so a longer
                    // or shorter area code fails for this k.
                    if (close < t.size() && t[close] == U')')
                        areas.emplace_back(a, close + 1);
                }
            }
            for (const auto& [area, subscriber] : areas) {
                std::size_t at = subscriber;
                // One "-" or "." may separate the parts, followed by any number of blanks.
                if (at < t.size() && (t[at] == U'-' || t[at] == U'.'))
                    ++at;
                while (at < t.size() && is_span_white(t[at]))
                    ++at;
                const std::size_t want = 10 - k;
                // The count is tested first: want is at least 3, so passing it guarantees that
                // t[at] is inside the text.
                if (digits_at(t, at) < want || !landline_lead(t[at]))
                    continue;
                for (const auto& [context, rest2] : after_context_splits(from(at + want), gu_landline_words())) {
                    if (!rest2.empty())
                        continue;
                    // "શૂન્ય" (zero) is put before the area code whether or not a trunk zero was
                    // written, since the area range excludes a recognised one.
                    push(1900000, words_ ? field_text("number_part", std::string(before(s)) + "શૂન્ય " +
                                                                       spell_skipping(t.substr(area, k), true) + " " +
                                                                       spell_skipping(t.substr(at, want), true) + " " +
                                                                       std::string(context))
                                         : std::string());
                }
            }
        }
    }

    // Reads a span that starts with "+" and is not bound to the mobile shape, in two independent
    // ways: as one plain name token, and as country code plus number.
    void short_plus()
    {
        const std::u32string_view t = this->t();
        if (t.empty() || t[0] != U'+')
            return;
        const std::u32string_view body = t.substr(1);
        std::size_t ascii = 0;
        bool plain = true;
        for (char32_t c : body) {
            if (c >= U'0' && c <= U'9')
                ++ascii;
            else if (std::u32string_view(U" ()-.").find(c) == std::u32string_view::npos)
                plain = false;
        }
        // This form needs 7 to 15 ASCII digits and otherwise only blanks, brackets, "-" and "."; a
        // Gujarati digit clears plain.
        if (plain && ascii >= 7 && ascii <= 15)
            out_.push(1100000, class_telephone, [&] {
                // gu_verbalize_token refuses a name containing a plain space, so the words are
                // joined by no-break spaces, which it turns back.
                return "name: \"" + gu_no_break_spaces(std::string(plus_word) + " " + spell_skipping(body, true)) + "\"";
            });
        // More than one country code length can fit. "+44 1234567" gives both 4 with "4 1234567"
        // and 44 with "1234567", each pushed as its own reading.
        for (std::size_t k = 1; k <= 3; ++k) {
            if (digits_at(t, 1) < k)
                break;
            std::size_t at = 1 + k;
            if (at < t.size() && (t[at] == U' ' || t[at] == U'-'))
                ++at;
            const std::u32string_view rest = t.substr(at);
            // Requiring a digit at both ends also keeps rest[i - 1] and rest[i + 1] in range in
            // the loop below.
            if (rest.empty() || !gu_is_digit(rest.front()) || !gu_is_digit(rest.back()))
                continue;
            std::size_t digits = 0;
            bool shaped = true;
            for (std::size_t i = 0; i < rest.size(); ++i) {
                if (gu_is_digit(rest[i])) {
                    ++digits;
                    continue;
                }
                const bool separator = rest[i] == U' ' || rest[i] == U'-' || rest[i] == U'.';
                // A separator must stand between two digits, so doubled separators such as
                // "12--34" spoil the shape.
                shaped = shaped && separator && gu_is_digit(rest[i - 1]) && gu_is_digit(rest[i + 1]);
            }
            if (shaped && digits >= 6 && digits <= 12)
                push(2100000, words_ ? field_text("country_code", std::string(plus_word) + " " +
                                                                     spell_skipping(t.substr(1, k), true)) +
                                           " " + field_text("number_part", spell_skipping(rest, true))
                                     : std::string());
        }
    }

    // Takes each digit run whole and checks the text on both sides of it against the card and the
    // PIN words.
    void cards()
    {
        const std::u32string_view t = this->t();
        for (std::size_t i = 0; i < t.size();) {
            const std::size_t n = digits_at(t, i);
            if (n == 0) {
                ++i;
                continue;
            }
            const std::string_view after = trim_trailing_span_white(from(i + n));
            const std::string_view before_text = before(i);
            const auto fields = [&] {
                // One space is added after the digits, so a leading space of the following text is
                // removed first.
                return words_ ? field_text("number_part", std::string(before_text) + spell_skipping(t.substr(i, n), true) +
                                                            " " + std::string(after.starts_with(" ") ? after.substr(1) : after))
                              : std::string();
            };
            // An empty side fits both lists, so a bare run of four or five digits reads as a card
            // number, and one of six or more gets a card and a PIN reading with the same words.
            if (n >= 4 && left_fits(before_text, gu_card_words()) && right_fits(after, gu_card_words()))
                push(2000000, fields());
            if (n >= 6 && left_fits(before_text, gu_pin_words()) && right_fits(after, gu_pin_words()))
                push(2100000, fields());
            i += n;
        }
    }

private:
    std::string_view text_;
    Chars chars_;
    GuSink& out_;
    bool words_;
};

} // namespace

// Entry point for one span. It measures the digit runs first, so that costly passes start only
// where they can succeed, then tries mobile, landline, "+" and card shapes in turn. The readings
// all go to the sink, which holds them with their weights.
void gu_read_telephone(std::string_view span, GuSink& out, bool all_phone_chars)
{
    TelephoneReader reader(span, out);
    // A mobile or landline number takes ten digits in at most two runs, a
    // card or PIN number a run of four: shorter runs skip those passes.
    std::size_t digits = 0, longest = 0, second = 0;
    for (std::size_t i = 0; i < reader.size();) {
        const std::size_t run = digits_at(reader.t(), i);
        digits += run;
        if (run > longest) {
            second = longest;
            longest = run;
        } else if (run > second) {
            second = run;
        }
        i += run == 0 ? 1 : run;
    }
    const bool plus = !reader.t().empty() && reader.t()[0] == U'+';
    if (!plus && longest < 4 && longest + second < 10)
        return;
    // Two runs must be able to supply the ten digits: "98765 43210" has 5 + 5 and goes on, while
    // "1234 567 890" has 4 + 3 and skips these passes.
    if (digits >= 10 && longest + second >= 10) {
        for (const GuTable* list : {&gu_mobile_words(), &gu_landline_words()}) {
            for (std::size_t s = 0; s <= reader.size(); ++s) {
                // The start of the span is tried in any case. Later starts need a listed context
                // word before them, and are not tried when the caller says the span has phone
                // characters only.
                if (s > 0 && (all_phone_chars || !left_fits(reader.before(s), *list)))
                    continue;
                // The choice compares addresses, so gu_mobile_words() must return the same object
                // on every call.
                if (list == &gu_mobile_words())
                    reader.mobile(s);
                else
                    reader.landline(s);
            }
        }
    }
    reader.short_plus();
    if (longest >= 4)
        reader.cards();
}

// Returns the byte offset just past the context word that ends first, or nothing when none occurs.
// With "ફોન" listed, "ab ફોન x" gives 12: the word starts at byte 3 and takes 9 bytes.
std::optional<std::size_t> gu_find_phone_context(std::string_view text)
{
    const Chars chars(text);
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < chars.points.size(); ++i) {
        const std::size_t p = chars.offsets[i];
        // A word starting at or after the best end cannot end earlier, so the search stops.
        if (best && p >= *best)
            break;
        // The bucket holds candidates for this first character; the full word is still compared in
        // the text.
        for (std::string_view w : gu_number_context_words().bucket(chars.points[i]))
            if (text.substr(p).starts_with(w) && (!best || p + w.size() < *best))
                best = p + w.size();
    }
    return best;
}

} // namespace tavro::normaliser::gu

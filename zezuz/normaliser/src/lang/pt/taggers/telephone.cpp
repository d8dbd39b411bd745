/*
 * Reads phone numbers and dotted groups of digits, with optional context words, country code and
 * extension, as a telephone token. The tagger measures how many words can belong to the number and
 * tries each word end in that run. For each span, prefixes lists the ways its beginning may be
 * read, number_readings matches the digits from there, and extension must account for whatever is
 * left. The cheapest reading wins, and on equal cost the first one found, so the order of prefixes
 * and patterns is part of the result.
 */
#include "lang/pt/tables.h"
#include "lang/common/span_white.h"
#include "lang/pt/taggers/cardinal.h"
#include "lang/pt/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/table_index.h"

#include <algorithm>

namespace tavro::normaliser::pt {
namespace {

constexpr std::size_t most_phone_words = 10;
// Patterns cost 0, so a dotted reading is kept only when no pattern fits the span, and its
// candidate carries this extra weight.
constexpr std::int64_t dotted_cost = 10000;
constexpr std::size_t longest_digit_group = 5;
constexpr std::size_t longest_extension = 4;
// First letters that let a word be looked up as context. A table entry that begins with any other
// character than these, a digit, "(" or "+" is never reached.
constexpr std::u32string_view context_starts = U"ceilmt";

// One way to read the beginning of a span: the number is sought from start on, and text holds the
// words already spoken for what lies before it.
struct Prefix {
    std::size_t start;
    std::string text;
    bool operator==(const Prefix&) const = default;
};

struct PhoneReading {
    std::size_t end;
    std::int64_t cost;
    std::string digits;
};

// Reads n digits at the cursor into text, their words apart by spaces.
bool read_digit_group(Chars s, std::size_t& cursor, std::size_t n, std::string& text)
{
    if (n < 1 || n > longest_digit_group || cursor + n > s.size())
        return false;
    // All n characters are checked before anything is written, so a failed call leaves both cursor
    // and text as they were.
    for (std::size_t i = cursor; i < cursor + n; ++i)
        if (!is_ascii_digit(s[i]))
            return false;
    for (std::size_t i = cursor; i < cursor + n; ++i) {
        if (i > cursor)
            text += ' ';
        text += pt_digit_words()[s[i] - '0'];
    }
    cursor += n;
    return true;
}

void country_code_prefixes(Chars s, std::size_t index, const std::string& prefix, std::vector<Prefix>& out)
{
    if (index >= s.size() || s[index] != '+')
        return;
    // Nothing marks where a country code ends, so each length that fits is offered: "+351" gives
    // prefixes of one, two and three digits. The number that follows has to match from the chosen
    // point, which sorts out the wrong lengths.
    for (std::size_t k = 1; k <= 3; ++k) {
        std::string text = prefix + "mais ";
        std::size_t cursor = index + 1;
        if (read_digit_group(s, cursor, k, text))
            out.push_back({index + 1 + k, std::move(text)});
    }
}

bool is_separator(char32_t c)
{
    return c == '-' || c == '.';
}

// One pattern: "(" and ")" literally, 'w' any whitespace, 's' "-" or ".",
// a digit n a group of n digits.
std::optional<PhoneReading> read_pattern(Chars s, std::size_t p, std::string_view pattern)
{
    // A match may stop before the end of s; the caller judges the rest. For "11 98765-4321" the
    // pattern "2w5s4" reads 2 digits, skips the space, reads 5, passes the "-" and reads 4, ending
    // at 13. Separators leave no words in the text.
    std::string text;
    for (char step : pattern) {
        if (step == '(' || step == ')') {
            if (p >= s.size() || s[p] != static_cast<char32_t>(step))
                return std::nullopt;
            ++p;
        } else if (step == 'w') {
            p = pt_skip_space(s, p);
        } else if (step == 's') {
            if (p >= s.size() || !is_separator(s[p]))
                return std::nullopt;
            ++p;
        } else {
            if (!text.empty())
                text += ' ';
            if (!read_digit_group(s, p, static_cast<std::size_t>(step - '0'), text))
                return std::nullopt;
        }
    }
    return PhoneReading{p, 0, std::move(text)};
}

// Four groups of one to three digits apart by full stops.
std::optional<PhoneReading> read_dotted(Chars s, std::size_t p)
{
    std::string text;
    for (int group = 0; group < 4; ++group) {
        if (group > 0) {
            if (p >= s.size() || s[p] != '.')
                return std::nullopt;
            ++p;
            text += " ponto ";
        }
        // Takes up to three digits greedily. A fourth digit in one of the first three groups then
        // stands where a full stop is required and fails the match; after the last group it is
        // left over for the caller.
        std::size_t n = 0;
        while (n < 3 && p + n < s.size() && is_ascii_digit(s[p + n]))
            ++n;
        if (n == 0 || !read_digit_group(s, p, n, text))
            return std::nullopt;
    }
    return PhoneReading{p, dotted_cost, std::move(text)};
}

std::vector<PhoneReading> number_readings(Chars s, std::size_t p)
{
    // The preparation sets a bracket off from the digits it holds ("( 11 )"),
    // so a bracketed area code may have whitespace inside its brackets.
    static constexpr std::string_view patterns[] = {"(w2w)w5s4", "(w2w)w4s4", "2w5s4", "2w4s4", "5s4", "4s4", "3s4"};
    // Collects all matches in pattern order, with the dotted reading last, and leaves the choice
    // to read_phone_span.
    std::vector<PhoneReading> out;
    for (std::string_view pattern : patterns)
        if (auto r = read_pattern(s, p, pattern))
            out.push_back(std::move(*r));
    if (auto r = read_dotted(s, p))
        out.push_back(std::move(*r));
    return out;
}

// The extension after a number, or none when the span holds anything else.
std::optional<std::string> extension(Chars s, std::size_t at)
{
    at = pt_skip_space(s, at);
    std::string text;
    if (pt_starts_with(s, at, U"ramal")) {
        text = "ramal ";
        // The steps are lengths in code points, so "extensão" counts 8 although it takes more
        // bytes in UTF-8.
        at += 5;
    } else if (pt_starts_with(s, at, U"extensão")) {
        text = "extensão ";
        at += 8;
    } else if (pt_starts_with(s, at, U"ext.")) {
        text = "extensão ";
        at += 4;
    } else {
        return std::nullopt;
    }
    at = pt_skip_space(s, at);
    const std::size_t digits = s.size() - at;
    // Digits must run to the very end of the span, one to four of them; anything after them makes
    // the whole extension fail.
    if (digits < 1 || digits > longest_extension || !std::all_of(s.begin() + static_cast<std::ptrdiff_t>(at), s.end(), is_ascii_digit))
        return std::nullopt;
    for (std::size_t i = at; i < s.size(); ++i)
        text += pt_digit_words()[s[i] - '0'] + " ";
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Decides how far the tagger's run of words reaches. The extension words are listed because they
// hold no digit and would otherwise end the run before the extension number.
bool is_phone_word(Chars word)
{
    return std::any_of(word.begin(), word.end(),
                       [](char32_t c) { return is_ascii_digit(c) || c == '(' || c == ')' || c == '+'; }) ||
           pt_equals(word, U"ramal") || pt_equals(word, U"extensão") || pt_equals(word, U"ext.");
}

std::vector<Prefix> prefixes(Chars s)
{
    std::vector<Prefix> v;
    country_code_prefixes(s, 0, "", v);
    std::vector<const WordTableEntry*> ip;
    for (const WordTableEntry& e : pt_ip_context_words().entries)
        ip.push_back(&e);
    // Shorter keys come first, by size in bytes, and equal sizes keep their table order; this
    // settles which of several matching contexts is tried first.
    std::stable_sort(ip.begin(), ip.end(),
                     [](const WordTableEntry* a, const WordTableEntry* b) { return a->written.size() < b->written.size(); });
    for (const WordTableEntry* e : ip) {
        const CodePoints key = to_code_points(e->written);
        if (pt_starts_with(s, 0, key))
            v.push_back({key.size(), e->spoken});
    }
    for (const WordTableEntry& e : pt_phone_context_words().entries) {
        const CodePoints key = to_code_points(e.written);
        // A phone context needs a plain space right after it, unlike the contexts above. It may
        // also be followed by a country code, whose text then begins with the context's spoken
        // words.
        if (pt_starts_with(s, 0, key) && key.size() < s.size() && s[key.size()] == ' ') {
            v.push_back({key.size() + 1, e.spoken + " "});
            country_code_prefixes(s, key.size() + 1, e.spoken + " ", v);
        }
    }
    // The empty prefix leads the list, so a number that starts at once is preferred. A prefix
    // followed by "-" or "." is offered first with that character skipped, then as it stands.
    std::vector<Prefix> a{{0, ""}};
    for (const Prefix& alt : v) {
        if (alt.start < s.size() && is_separator(s[alt.start]))
            a.push_back({alt.start + 1, alt.text});
        a.push_back(alt);
    }
    // Drops only neighbouring duplicates, which keeps the order of the alternatives.
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

std::optional<std::pair<std::int64_t, std::string>> read_phone_span(Chars s)
{
    // Without a "-" or "." the span is never a phone number here, and a comma rules it out.
    const bool has_separator = std::any_of(s.begin(), s.end(), is_separator);
    if (!has_separator || std::find(s.begin(), s.end(), U',') != s.end())
        return std::nullopt;
    std::optional<std::pair<std::int64_t, std::string>> kept;
    for (const Prefix& alt : prefixes(s)) {
        std::size_t p = alt.start;
        if (!alt.text.empty() || alt.start != 0)
            p = pt_skip_space(s, p);
        for (PhoneReading& r : number_readings(s, p)) {
            std::optional<std::string> ext;
            if (r.end != s.size()) {
                ext = extension(s, r.end);
                if (!ext)
                    continue;
            }
            // Only a strictly lower cost replaces the kept reading, so the first match at cost 0
            // stays.
            if (kept && r.cost >= kept->first)
                continue;
            std::string token = "telephone { ";
            // The field carries any prefix text, context words as well as the digits of a country
            // code.
            if (alt.start != 0)
                token += "country_code: \"" + alt.text + "\" ";
            token += "number_part: \"" + r.digits + "\"";
            if (ext)
                token += " extension: \"" + *ext + "\"";
            kept = std::pair(r.cost, token + " }");
        }
    }
    return kept;
}

} // namespace

void PtTelephoneTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const char32_t c = chars[pos];
    const bool letter = context_starts.find(c) != std::u32string_view::npos;
    if (is_span_white(c) || !(is_ascii_digit(c) || c == '(' || c == '+' || letter))
        return;
    std::size_t context_words = 0;
    std::size_t at = pos;
    if (letter) {
        std::size_t longest = 0;
        std::string key;
        // The longest match over both tables wins, and on a tie the first table's entry stays.
        for (const WordTable* table : {&pt_ip_context_words(), &pt_phone_context_words()})
            if (const auto match = longest_prefix(*table, chars, pos); match && match->consumed > longest) {
                longest = match->consumed;
                key = match->entry->written;
            }
        // The words of the key are its spaces plus one. With no match the key is empty and one
        // word is still counted; the span then starts with a letter that no prefix covers, so it
        // gives no reading.
        context_words = static_cast<std::size_t>(std::count(key.begin(), key.end(), ' ')) + 1;
        for (std::size_t k = 0; k < context_words; ++k)
            at = pt_skip_space(chars, pt_word_end(chars, at));
    }
    std::size_t phone_words = 0;
    while (phone_words < most_phone_words && at < chars.size()) {
        const std::size_t end = pt_word_end(chars, at);
        if (!is_phone_word(chars.subspan(at, end - at)))
            break;
        ++phone_words;
        at = pt_skip_space(chars, end);
    }
    // Each end up to the last phone word gets its own candidate if it reads, so the number is
    // proposed both with and without its extension.
    for (std::size_t end : pt_word_ends(chars, pos, context_words + phone_words))
        if (auto read = read_phone_span(chars.subspan(pos, end - pos)))
            out.push_back({std::move(read->second), static_cast<std::uint32_t>(end), weight_ + read->first, 0});
}

} // namespace tavro::normaliser::pt

// Electronic addresses: domains with a known ending, web addresses with a
// scheme, e-mail addresses and four dotted numbers. Known words are spoken
// from their table, others letter by letter and digit by digit; separators
// by their names. Without words the readers only weigh, so that proposing
// builds no text.

#include "lang/he/cardinal.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"
#include "lang/he/text_helpers.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <algorithm>
#include <vector>

namespace tavro::normaliser::he {
namespace {

constexpr std::int64_t known_word_weight = 900'000;
constexpr std::int64_t spelled_word_weight = 1'100'000;
constexpr std::int64_t domain_weight = 1'880'000;
constexpr std::int64_t web_weight = 1'840'000;
constexpr std::int64_t email_weight = 1'860'000;
constexpr std::int64_t dotted_numbers_weight = 1'890'000;

constexpr std::string_view web_separators = "./:?=&-_";
constexpr std::string_view user_separators = ".-_";
constexpr std::string_view at_words = " שטרודל ";
constexpr std::string_view dot_words = " נקודה ";
// In addresses x is said as in "ex", not by its letter name.
constexpr std::string_view x_words = "אקס";
constexpr std::string_view x_letter_name = "איקס";

// Appends piece to words, after a space unless words is empty; nothing
// without words.
void append(std::string* words, std::string_view piece)
{
    if (!words)
        return;
    if (!words->empty())
        *words += ' ';
    *words += piece;
}

const std::string* known_word(std::string_view text)
{
    const auto& words = he_electronic_words();
    const auto found = words.find(std::string(text));
    return found == words.end() ? nullptr : &found->second;
}

std::string_view separator_words(char c)
{
    for (const TsvRow& row : he_electronic_separator_rows())
        if (row[0].size() == 1 && row[0][0] == c)
            return row[1];
    return {};
}

// A label's words: known, or its letters by name with x said "אקס".
std::optional<std::string> label_words(std::string_view label)
{
    if (const std::string* known = known_word(label))
        return *known;
    auto letters = he_serial_letters(label);
    if (!letters)
        return std::nullopt;
    for (std::size_t at = letters->find(x_letter_name); at != std::string::npos;
         at = letters->find(x_letter_name, at + x_words.size()))
        letters->replace(at, x_letter_name.size(), x_words);
    return letters;
}

// A domain: a label before the first ending of the table it ends with.
std::optional<std::string> domain_words(std::string_view text)
{
    for (const TsvRow& row : he_electronic_ending_rows()) {
        if (!text.ends_with(row[0]))
            continue;
        if (const auto name = label_words(text.substr(0, text.size() - row[0].size())))
            return *name + std::string(dot_words) + row[1];
    }
    return std::nullopt;
}

// A user, the at sign and a domain: with a known ending, then with every
// label read (the same words again for a known ending).
template <class Reading>
void email_readings(std::string_view user_part, std::string_view domain, bool with_words, const Reading& reading)
{
    std::string user;
    const auto user_weight = he_electronic_parts(user_part, user_separators, with_words ? &user : nullptr);
    if (!user_weight)
        return;
    if (const auto words = domain_words(domain))
        reading(user + std::string(at_words) + *words, *user_weight + email_weight);
    std::string labels;
    for (const std::string_view label : split_all(domain, '.')) {
        const auto words = label_words(label);
        if (!words)
            return;
        labels += (labels.empty() ? "" : std::string(dot_words)) + *words;
    }
    reading(user + std::string(at_words) + labels, *user_weight + email_weight);
}

} // namespace

std::optional<std::int64_t> he_electronic_word(std::string_view component, std::string* words)
{
    if (const std::string* known = known_word(component)) {
        append(words, *known);
        return known_word_weight;
    }
    if (component.empty())
        return std::nullopt;
    for (const char c : component)
        if (!is_ascii_digit(c) && !is_ascii_letter(c))
            return std::nullopt;
    for (const char c : component) {
        if (is_ascii_digit(c))
            append(words, he_ones(false)[static_cast<std::size_t>(c - '0')]);
        else if (c == 'x' || c == 'X')
            append(words, x_words);
        else
            append(words, he_letter_names()[static_cast<std::size_t>((c >= 'a' ? c - 'a' : c - 'A'))]);
    }
    return spelled_word_weight;
}

std::optional<std::int64_t> he_electronic_parts(std::string_view text, std::string_view separators, std::string* words)
{
    std::int64_t weight = 0;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool last = i == text.size();
        if (!last && separators.find(text[i]) == std::string_view::npos)
            continue;
        const auto component = he_electronic_word(text.substr(from, i - from), words);
        if (!component)
            return std::nullopt;
        weight += *component;
        if (!last) {
            const std::string_view name = separator_words(text[i]);
            if (name.empty())
                return std::nullopt;
            append(words, name);
        }
        from = i + 1;
    }
    return weight;
}

void he_electronic_readings(std::string_view t, bool with_words, HeReadings& out)
{
    // Without words a reading's text stays empty; its weight is all that counts.
    const auto reading = [&](std::optional<std::string> words, std::int64_t weight) {
        out.push_back({with_words ? std::move(*words) : std::string(), weight});
    };
    if (auto words = domain_words(t))
        reading(std::move(words), domain_weight);
    for (const TsvRow& row : he_electronic_scheme_rows()) {
        if (!t.starts_with(row[0]))
            continue;
        std::string parts;
        if (const auto weight = he_electronic_parts(t.substr(row[0].size()), web_separators, with_words ? &parts : nullptr))
            reading(row[1] + " " + parts, *weight + web_weight);
    }
    if (const std::size_t at = t.find('@'); at != std::string_view::npos)
        email_readings(t.substr(0, at), t.substr(at + 1), with_words, reading);
    const auto numbers = split_all(t, '.');
    if (numbers.size() == 4 && std::all_of(numbers.begin(), numbers.end(), he_is_plain_number)) {
        std::string words;
        for (const std::string_view number : numbers)
            if (with_words)
                words += (words.empty() ? "" : std::string(dot_words)) + *he_cardinal_words(number, false);
        reading(std::move(words), dotted_numbers_weight);
    }
}

} // namespace tavro::normaliser::he

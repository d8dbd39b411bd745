// Codes of letters, digits and - . / : _ ("B-52", "A4", "COVID-19"), at a
// weight no ordinary reading reaches. Every way of cutting a code is one
// candidate; render finds the reading again by the candidate's code.

#include "lang/pl/frame.h"
#include "lang/pl/serial_words.h"
#include "lang/pl/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::pl {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

constexpr std::array<Pair, 8> special_words{{
    {"COVID-19", "COVID dziewiętnaście"},
    {"covid-19", "covid dziewiętnaście"},
    {"5G", "pięć G"},
    {"5g", "pięć g"},
    {"4K", "cztery K"},
    {"4k", "cztery k"},
    {"CO2", "C O dwa"},
    {"BA249", "BA dwa cztery dziewięć"},
}};

// No code the tagger reads is longer.
constexpr std::size_t longest_code = 64;

bool is_serial_char(char32_t c)
{
    return is_ascii_letter(c) || is_ascii_digit(c) || c == '-' || c == '.' || c == '/' || c == ':' || c == '_';
}

bool letters_only(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return is_ascii_letter(static_cast<unsigned char>(c)); });
}

std::optional<std::string_view> special_reading(std::string_view text)
{
    for (const auto& [written, spoken] : special_words)
        if (written == text)
            return spoken;
    return std::nullopt;
}

} // namespace

void PlSerialTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!is_ascii_letter(chars[pos]) && !is_ascii_digit(chars[pos]))
        return;
    const auto accept = [](char32_t c, std::string_view) { return is_serial_char(c); };
    const auto evaluate = [&](std::size_t end, std::string_view text, std::vector<SpanCandidate>& found) {
        if (letters_only(text)) {
            push_deferred(found, end, pl_serial_weight);
            return;
        }
        SerialSink sink{found, static_cast<std::uint32_t>(end)};
        if (special_reading(text))
            push_deferred(found, end, pl_special_serial_weight, sink.counter++);
        pl_serial_split_candidates(text, sink, 0);
    };
    run_frame(chars, pos, out, {pl_special_serial_weight, false, longest_code}, accept, evaluate);
}

void PlSerialTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const std::string span = span_text(chars, start, candidate.end);
    if (letters_only(span)) {
        write_spoken(candidate, span);
        return;
    }
    std::vector<SerialReading> readings;
    if (const auto special = special_reading(span))
        readings.emplace_back(std::string(*special), -0.5);
    std::vector<std::string> parts;
    pl_serial_readings(span, parts, readings, 0);
    if (candidate.rank >= 0 && static_cast<std::size_t>(candidate.rank) < readings.size())
        write_spoken(candidate, readings[static_cast<std::size_t>(candidate.rank)].first);
}

} // namespace tavro::normaliser::pl

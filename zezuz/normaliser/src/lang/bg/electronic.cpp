/*
 * Reads IPv4 addresses, short domains, e-mail and web addresses as Bulgarian words, keeping Latin
 * letters as written. The reader tries each shape on the whole span and adds a reading for those
 * that fit, with the shape checks run before the spelling. BgWebAddressRun reaches the same
 * verdict on web addresses without rescanning, from a small state moved on by one character at a
 * time. The two must agree, so a change to the accepted hosts, ports or paths has to be made on
 * both sides.
 */
#include "lang/bg/electronic.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::bg {
namespace {

// The endings of a short domain, and the longest of them.
constexpr std::array<std::string_view, 13> endings{"ai",  "io",  "bg",  "me",  "eu",  "dev", "com",
                                                   "org", "net", "edu", "gov", "app", "info"};
constexpr std::size_t longest_domain_ending =
    std::max_element(endings.begin(), endings.end(), [](auto a, auto b) { return a.size() < b.size(); })->size();

// The words carry a space on both sides, so the speller joins them to its runs without adding any.
std::optional<std::string_view> symbol_words(char c)
{
    switch (c) {
    case '-': return " тире ";
    case '.': return " точка ";
    case '/': return " наклонена черта ";
    case ':': return " двоеточие ";
    case '_': return " долна черта ";
    default: return std::nullopt;
    }
}

bool all_letters(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), is_ascii_letter);
}

// A run of a user name: letters and digits, changing between them at most
// once.
bool user_run_ok(std::string_view run)
{
    // "abc123" changes once and passes, "a1b" changes twice and fails. An empty run has no changes
    // and passes.
    int changes = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (!is_ascii_letter(run[i]) && !is_ascii_digit(run[i]))
            return false;
        if (i > 0 && is_ascii_digit(run[i]) != is_ascii_digit(run[i - 1]))
            ++changes;
    }
    return changes <= 1;
}

bool user_ok(std::string_view user)
{
    if (user.empty())
        return false;
    std::size_t at = 0;
    // The loop goes one step past the last character so that the end closes the final run as a
    // mark would; the size test comes first to keep user[i] in range.
    for (std::size_t i = 0; i <= user.size(); ++i) {
        if (i == user.size() || user[i] == '-' || user[i] == '.' || user[i] == '_') {
            if (!user_run_ok(user.substr(at, i - at)))
                return false;
            at = i + 1;
        }
    }
    return true;
}

// Four pieces of digits apart by ".": it stops at the first character that
// is neither, where a long span without a full stop was walked to its end.
bool is_ipv4(std::string_view span)
{
    std::size_t pieces = 1;
    std::size_t digits = 0;
    for (const char c : span) {
        if (c == '.') {
            if (digits == 0 || ++pieces > 4)
                return false;
            digits = 0;
        } else if (is_ascii_digit(c)) {
            ++digits;
        } else {
            return false;
        }
    }
    return pieces == 4 && digits > 0;
}

// A character of a web address's path.
bool path_char(char c)
{
    return is_ascii_letter(c) || is_ascii_digit(c) || c == '-' || c == '.' || c == '/' || c == '_';
}

// The rest of a web address after its host: an optional port, then a
// path of letters, digits, "-", ".", "/" and "_".
bool web_rest_ok(std::string_view rest)
{
    if (rest.starts_with(':')) {
        // Counting starts at one to step over the ":". From ":80/a" three characters go and "/a"
        // is left; a ":" without a digit after it fails.
        std::size_t digits = 1;
        while (digits < rest.size() && is_ascii_digit(rest[digits]))
            ++digits;
        if (digits == 1)
            return false;
        rest.remove_prefix(digits);
    }
    if (rest.empty())
        return true;
    // A path needs at least one character after its "/", so a bare "/" at the end is refused.
    if (!rest.starts_with('/') || rest.size() < 2)
        return false;
    return std::all_of(rest.begin(), rest.end(), path_char);
}

// The length of a web address's host that may be read, from the start of
// what follows its prefix to its first ":" or "/" (or the end): letters, or
// letters, "." and a short domain's ending; none for any other host. It
// looks no further than such a host, where the address runs on.
std::optional<std::size_t> readable_host_length(std::string_view after)
{
    const auto host_ends = [&](std::size_t at) { return at == after.size() || after[at] == ':' || after[at] == '/'; };
    std::size_t at = 0;
    while (at < after.size() && is_ascii_letter(after[at]))
        ++at;
    if (at == 0)
        return std::nullopt;
    if (host_ends(at))
        return at;
    if (after[at] != '.')
        return std::nullopt;
    const std::size_t ending_from = ++at;
    // The bound lets the scan go one letter past the longest ending, enough to see that a longer
    // one does not fit. Whether the ending is a known one is left to bg_short_domain_words.
    while (at < after.size() && at - ending_from <= longest_domain_ending && is_ascii_letter(after[at]))
        ++at;
    return host_ends(at) ? std::optional<std::size_t>(at) : std::nullopt;
}

// The prefixes of a web address, written and spoken.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> prefixes{{
    {"https://", "х т т п с двоеточие наклонена черта наклонена черта "},
    {"http://", "х т т п двоеточие наклонена черта наклонена черта "},
    {"www.", "в в в точка "},
}};

// A web address's host that reads: a short domain, or letters.
bool host_read(std::string_view host)
{
    // This is the same test add_web makes on its host, and BgWebAddressRun relies on the two
    // giving the same answer.
    return bg_short_domain_words(host) || (!host.empty() && all_letters(host));
}

void add_web(std::string_view span, BgReadings& readings)
{
    // No prefix is the start of another, so at most one of them matches a span.
    for (const auto& [prefix, spoken] : prefixes) {
        if (!span.starts_with(prefix))
            continue;
        const std::string_view after = span.substr(prefix.size());
        const auto host_length = readable_host_length(after);
        if (!host_length)
            continue;
        const std::string_view host = after.substr(0, *host_length);
        std::string host_words;
        if (auto words = bg_short_domain_words(host))
            host_words = std::move(*words);
        else if (!host.empty() && all_letters(host))
            host_words = std::string(host);
        else
            continue;
        const std::string_view rest = after.substr(host.size());
        if (!web_rest_ok(rest))
            continue;
        const auto rest_words = bg_spell_alphanumeric(rest, false);
        if (!rest_words)
            continue;
        readings.push_back({std::string(spoken) + host_words + *rest_words, bg_web_address_cost});
        // The host "localhost" gets a second reading at the same cost, which is why
        // BgWebAddressRun::follows excludes it.
        if (host == "localhost")
            readings.push_back({std::string(spoken) + "локалхост" + *rest_words, bg_web_address_cost});
    }
}

} // namespace

std::optional<std::string> bg_spell_alphanumeric(std::string_view text, bool spaced)
{
    std::string out;
    std::string_view run;
    bool digit_run = false;
    // Closes the current run. A digit run holds nothing but ASCII digits, which the unchecked
    // dereference depends on.
    const auto flush = [&out, &run, &digit_run] {
        if (run.empty())
            return;
        out += digit_run ? *bg_digit_words(run) : std::string(run);
        run = {};
    };
    // The extra step at the end of the text flushes the last run.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && (is_ascii_digit(text[i]) || is_ascii_letter(text[i]))) {
            const bool digit = is_ascii_digit(text[i]);
            // A change of kind closes the run at once: "ab12" gives "ab" and then the digits, with
            // a space between them only when spaced is set.
            if (!run.empty() && digit != digit_run) {
                flush();
                if (spaced)
                    out += ' ';
            }
            if (run.empty()) {
                run = text.substr(i, 1);
                digit_run = digit;
            } else {
                // The characters of a run are neighbours in the text, so the view grows by one in
                // place and nothing is copied until the flush.
                run = std::string_view(run.data(), run.size() + 1);
            }
            continue;
        }
        flush();
        if (i == text.size())
            break;
        const auto words = symbol_words(text[i]);
        // One character without words drops the whole text, including what was already spelled.
        if (!words)
            return std::nullopt;
        out += *words;
    }
    return out;
}

std::optional<std::string> bg_short_domain_words(std::string_view text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || !all_letters(text.substr(0, dot)))
        return std::nullopt;
    // The split is at the first ".", so "a.b.com" would need "b.com" as its ending and gives none.
    // The comparison is exact, so the ending must be in lower case.
    const std::string_view ending = text.substr(dot + 1);
    if (std::find(endings.begin(), endings.end(), ending) == endings.end())
        return std::nullopt;
    return std::string(text.substr(0, dot)) + " точка " + std::string(ending);
}

// Call this once for each character from the start of the span, with c already the last character
// of span. The prefix is found by comparing the whole span, so a skipped call could miss it.
void BgWebAddressRun::add(char32_t c, std::string_view span)
{
    at_ = at_ || c == U'@';
    // A character outside ASCII becomes '\0', which is no digit, path character or mark, rather
    // than being cut down to a byte that might pass as one.
    const char b = c < 0x80 ? static_cast<char>(c) : '\0';
    switch (place_) {
    case Place::lead:
        for (const auto& [prefix, spoken] : prefixes)
            if (span == prefix) {
                after_ = span.size();
                place_ = Place::host;
            }
        // The first entry of prefixes is the longest, with 8 bytes; a span that long without a
        // match can no longer become a prefix. A longer prefix would have to be put first.
        if (place_ == Place::lead && span.size() >= prefixes.front().first.size())
            place_ = Place::unled;
        return;
    case Place::host:
        if (b != ':' && b != '/')
            return;
        {
            const std::string_view host = span.substr(after_, span.size() - 1 - after_);
            host_read_ = host_read(host);
            localhost_ = host == "localhost";
        }
        place_ = b == ':' ? Place::port_mark : Place::path_mark;
        return;
    case Place::port_mark:
    case Place::port:
        // A "/" is taken only after at least one digit of the port, as in web_rest_ok; once
        // broken, the state never recovers.
        place_ = is_ascii_digit(b) ? Place::port : b == '/' && place_ == Place::port ? Place::path_mark : Place::broken;
        return;
    case Place::path_mark:
    case Place::path:
        place_ = path_char(b) ? Place::path : Place::broken;
        return;
    case Place::broken:
    case Place::unled:
        return;
    }
}

bool BgWebAddressRun::follows() const
{
    // A broken address counts as followed too: the reader then has no reading for it, and reads()
    // says so.
    const bool past_host = place_ != Place::lead && place_ != Place::unled && place_ != Place::host;
    return past_host && !at_ && !localhost_;
}

// The two mark states are left out because a ":" or "/" with nothing after it is no full address
// yet.
bool BgWebAddressRun::reads() const { return host_read_ && (place_ == Place::port || place_ == Place::path); }

BgReadings bg_electronic_reader(std::string_view span)
{
    return bg_electronic_reader(span, span.find('@') != std::string_view::npos);
}

BgReadings bg_electronic_reader(std::string_view span, bool holds_at)
{
    BgReadings readings;
    if (is_ipv4(span))
        if (auto words = bg_spell_alphanumeric(span, false))
            readings.push_back({std::move(*words), 0.0});
    if (auto words = bg_short_domain_words(span))
        readings.push_back({std::move(*words), 0.98});
    // The caller's flag decides whether "@" is looked for, so passing false for a span that holds
    // one loses its e-mail reading.
    if (const std::size_t at = holds_at ? span.find('@') : std::string_view::npos; at != std::string_view::npos) {
        const std::string_view user = span.substr(0, at);
        const auto domain = bg_short_domain_words(span.substr(at + 1));
        // The user name is spelled only when the domain reads, so user_words having a value means
        // that domain has one too.
        const auto user_words = domain && user_ok(user) ? bg_spell_alphanumeric(user, true) : std::nullopt;
        if (user_words)
            readings.push_back({*user_words + " кльомба " + *domain, 0.96});
    }
    add_web(span, readings);
    return readings;
}

} // namespace tavro::normaliser::bg

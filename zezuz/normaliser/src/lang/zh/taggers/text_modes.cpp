// Readers that keep text as written: punctuation runs and markup (mode 9),
// one character as a name (mode 10) and the whitelist of fixed Latin
// spellings (mode 5).

#include "built_once.h"
#include "lang/zh/records.h"
#include "lang/zh/tables.h"
#include "text/ascii_chars.h"
#include "text_scratch.h"
#include "lang/zh/taggers/scan.h"
#include "lang/zh/taggers/search.h"

#include <array>
#include <stdexcept>

namespace tavro::normaliser::zh {
namespace {

constexpr std::size_t longest_run_prefix = 64;

// Where the long run the last position of this text found ends: the next
// positions inside it need not walk it again.
struct RunEndMemo {
    const char32_t* text = nullptr;
    std::size_t size = 0;
    std::size_t from = 0;
    std::size_t end = 0;
};

bool is_ascii_alnum(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool is_markup_stop(char32_t c)
{
    return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U'<' || c == U'>' || c == 0xA0;
}

std::string name_of(ZhText text, std::size_t start, std::size_t end)
{
    std::string out;
    zh_write_name_field(text, start, end, out);
    return out;
}

// Flags, one per ASCII code, for the characters whitelist keys start with.
struct WhitelistFirstChars {
    std::array<bool, 128> flags{};
};

WhitelistFirstChars build_whitelist_first_chars()
{
    WhitelistFirstChars out;
    for (const WordTableEntry& e : zh_whitelist_table().entries) {
        if (e.written.empty())
            throw std::logic_error("non-empty key");
        const auto first = static_cast<unsigned char>(e.written[0]);
        if (first >= 0x80)
            throw std::logic_error("whitelist key " + e.written + " starts with a non-ASCII char");
        out.flags[first] = true;
    }
    return out;
}

const WhitelistFirstChars& whitelist_first_chars()
{
    return built_once<WhitelistFirstChars, build_whitelist_first_chars>();
}

} // namespace

bool zh_is_punctuation(const CharSet& punctuation, char32_t c)
{
    return !is_ascii_alnum(c) && !zh_is_han(c) && char_set_contains(punctuation, c);
}

void zh_read_punctuation(const CharSet& punctuation, ZhCandidateSink& sink)
{
    const ZhText text = sink.text();
    const std::size_t start = sink.start();
    if (text[start] != U'<' && !zh_is_punctuation(punctuation, text[start]))
        return;
    // Every prefix of a run up to 64 characters, then only the whole run: a
    // run of n marks would otherwise offer n ends at each of its n
    // positions, and no path takes a long run in more pieces than it must.
    auto memo = text_scratch<RunEndMemo>(start);
    std::size_t run = start;
    while (run < text.size() && zh_is_punctuation(punctuation, text[run])) {
        ++run;
        if (run - start <= longest_run_prefix) {
            sink.emit(run, 0, [&] { return name_of(text, start, run); });
        } else if (memo->text == text.data() && memo->size == text.size() && memo->from < start && start < memo->end) {
            run = memo->end;
            break;
        }
    }
    if (run - start > longest_run_prefix) {
        *memo = {text.data(), text.size(), start, run};
        sink.emit(run, 0, [&] { return name_of(text, start, run); });
    }
    if (text[start] != U'<' || start + 1 >= text.size())
        return;
    std::size_t stop = start + 1;
    while (stop < text.size() && !is_markup_stop(text[stop]))
        ++stop;
    if (stop < text.size() && stop > start + 1 && text[stop] == U'>' && stop + 1 >= run)
        sink.emit(stop + 1, 0, [&] { return name_of(text, start, stop + 1); });
}

void zh_read_single(ZhCandidateSink& sink)
{
    const ZhText text = sink.text();
    const std::size_t start = sink.start();
    if (text[start] == U'"')
        return;
    sink.emit(start + 1, 0, [&] { return name_of(text, start, start + 1); });
}

void zh_read_whitelist(ZhCandidateSink& sink)
{
    const ZhText text = sink.text();
    const std::size_t start = sink.start();
    if (text[start] >= 0x80 || !whitelist_first_chars().flags[text[start]])
        return;
    PrefixWalk walk = word_table_prefix_walk(zh_whitelist_table(), text, start);
    while (const std::optional<PrefixMatch> match = word_table_prefix_next(walk))
        sink.emit(start + match->consumed, match->entry->weight, [&] {
            std::string out;
            append_key_value(out, "name", match->entry->spoken);
            return out;
        });
}

} // namespace tavro::normaliser::zh

/*
 * Proposes emails, bare domains, URLs, words joined by slashes and card phrases with a number, and
 * rebuilds their text on request. ElectronicForms measures the run of characters up to the next
 * white one, gives up early if nothing hints at these forms, and then lets the allowed ones insert
 * into one store that keeps the best per end. Each entry carries a payload of a kind and two
 * numbers. From that and the span, render produces the fields again, so field order and prefix
 * order must agree between both paths.
 */
#include "lang/en/taggers/electronic.h"

#include "lang/common/bare_domain.h"
#include "lang/common/field_text.h"
#include "lang/common/span_white.h"
#include "lang/en/address_speller.h"
#include "lang/en/date_time_tables.h"
#include "lang/en/taggers/taggers.h"
#include "lang/en/tagging_state.h"
#include "lang/en/word_tables.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::en {
namespace {

enum class PayloadKind : std::uint32_t { email = 0, as_written = 1, url = 2, card = 3 };

// values: kind, "@" index / prefix index / card row, first digit.
struct Found {
    // Numbered as in run(): 1 email, 2 bare domain, 3 URL, 4 slash words, 5 card. Forms 2 and 4
    // share the payload kind as_written, so this alone tells them apart.
    std::uint8_t form = 0;
    TagPayload payload;
};

TagPayload payload_of(PayloadKind kind, std::uint32_t a = 0, std::uint32_t b = 0)
{
    return {electronic_payload_tag, {static_cast<std::uint32_t>(kind), a, b}};
}

std::string electronic_token(const std::string& fields)
{
    return "electronic { " + fields + " }";
}

bool head_char(char32_t c)
{
    if (is_ascii_letter(c) || is_ascii_digit(c))
        return true;
    // Refused before the symbol list is asked, so these three stay out even if it contains them.
    // The dot has to be kept out because it separates labels.
    if (c == '$' || c == ',' || c == '.')
        return false;
    const auto& starts = en_symbol_start_chars();
    // The binary search needs the list in ascending order.
    return std::binary_search(starts.begin(), starts.end(), c);
}

// Works for one position and is used through a single call of run(). pos must lie inside the text,
// as the forms read its first character unchecked, and the store behind out must outlive the
// object.
class ElectronicForms {
public:
    ElectronicForms(Chars chars, std::size_t pos, BestPerEnd<Found>& out)
        : chars_(chars), pos_(pos), out_(out), text_(!in_propose_mode())
    {
    }

    void run()
    {
        run_end_ = pos_;
        bool marks = false;
        while (run_end_ < chars_.size() && run_end_ - pos_ < max_address_run && !is_span_white(chars_[run_end_])) {
            marks = marks || chars_[run_end_] == '.' || chars_[run_end_] == '/' || chars_[run_end_] == '@';
            ++run_end_;
        }
        // In "his / her" the first run has no mark, so the slash after a space is looked for
        // separately.
        const bool space_slash = peek(chars_, run_end_) == ' ' && peek(chars_, run_end_ + 1) == '/';
        // A cheap way out for ordinary words; card phrases need their own test because they may
        // contain none of the marks.
        if (!marks && !space_slash && !table_key_at(en_card_phrase_table(), chars_, pos_))
            return;
        if (form_allowed(1))
            email();
        if (form_allowed(2))
            domain_as_written();
        if (form_allowed(3))
            url();
        if (form_allowed(4))
            slash_words();
        if (form_allowed(5))
            card_number();
    }

private:
    void insert(std::uint8_t form, std::size_t end, std::int64_t cost, std::string fields, const TagPayload& p)
    {
        out_.insert(u32(end), cost, text_ ? std::move(fields) : std::string(), {form, p});
    }

    // Used by the bare domain, slash and card forms; email and URL ask en_span_end_ok instead.
    bool end_ok(std::size_t e) const { return wanted_end_allows(u32(e)) && (e == chars_.size() || en_is_boundary(chars_, e)); }

    void email()
    {
        // An email must start with a letter and have an "@" within the run.
        if (!is_ascii_letter(chars_[pos_]) || std::find(chars_.begin() + pos_, chars_.begin() + run_end_, U'@') ==
                                                  chars_.begin() + run_end_)
            return;
        // Computed once and shared by all "@" positions tried below.
        const AddressCells user = en_address_segment(chars_, pos_, false);
        for (std::size_t i = 1; pos_ + i < run_end_; ++i) {
            if (chars_[pos_ + i] != '@')
                continue;
            // Without a slot the characters before this "@" have no spoken form as a user name, so
            // the next "@" is tried.
            const auto slot = en_address_best_slot(user, i);
            if (!slot)
                continue;
            const std::int64_t u = user[i][*slot].cost;
            const std::string user_text = text_ ? en_address_backtrack(user, i, *slot) : std::string();
            const std::size_t domain = pos_ + i + 1;
            en_address_domain_ends(chars_, domain, [&](std::size_t end, std::int64_t d, const std::string& text) {
                // The domain needs a dot between the "@" and its end, so "ab@cd" gives nothing.
                if (!en_span_end_ok(chars_, end) ||
                    std::find(chars_.begin() + domain, chars_.begin() + end, U'.') == chars_.begin() + end)
                    return;
                insert(1, end, d + u, field_text("username", user_text) + " " + field_text("domain", text),
                       payload_of(PayloadKind::email, u32(pos_ + i)));
            });
        }
    }

    // A bare domain: no protocol or "@" before it.
    void domain_as_written()
    {
        BareDomainLabels labels;
        std::size_t p = pos_;
        while (p < run_end_ && head_char(chars_[p])) {
            // A refused character ends the whole search, but readings inserted before it stay.
            if (!labels.take(chars_[p]))
                return;
            ++p;
        }
        if (p == pos_)
            return;
        while (p < run_end_ && chars_[p] == '.' && labels.take('.')) {
            std::size_t label = p + 1;
            while (label < run_end_ && head_char(chars_[label])) {
                if (!labels.take(chars_[label]))
                    return;
                ++label;
                // The label after a dot needs two characters, and from there on each further one
                // is a possible end: "ab.com" tries 5 and 6.
                if (label - p - 1 >= 2 && labels.at_end() && end_ok(label))
                    insert(2, label, 99900, field_text("domain", utf8_text(chars_, pos_, label)),
                           payload_of(PayloadKind::as_written));
            }
            // A short label stops the search, so "a.b.com" gives no reading from its first letter.
            if (label - p - 1 < 2)
                return;
            p = label;
        }
    }

    void url()
    {
        const auto prefixes = en_url_prefixes(chars_, pos_);
        // The payload stores the prefix's index, and render finds it by calling en_url_prefixes
        // again, so that list must come out in the same order.
        for (std::size_t k = 0; k < prefixes.size(); ++k) {
            const UrlPrefix& prefix = prefixes[k];
            en_address_domain_ends(chars_, prefix.domain_start,
                                   [&](std::size_t end, std::int64_t d, const std::string& text) {
                                       if (en_span_end_ok(chars_, end))
                                           insert(3, end, d + prefix.cost - 100,
                                                  field_text("protocol", prefix.text) + " " + field_text("domain", text),
                                                  payload_of(PayloadKind::url, u32(k)));
                                   });
        }
    }

    void slash_words()
    {
        std::size_t l = pos_;
        while (is_ascii_letter(peek(chars_, l)))
            ++l;
        // A first word that is exactly "and" is refused; longer words that begin with it pass.
        if (l == pos_ || (text_at(chars_, pos_, "and") && l == pos_ + 3))
            return;
        // Holds the ends of words read so far; each is tried as the place before a further slash,
        // which lets "a/b/c" grow part by part.
        std::vector<std::size_t> stack{l};
        while (!stack.empty()) {
            std::size_t p = stack.back();
            stack.pop_back();
            if (p - pos_ > max_address_run)
                continue;
            if (peek(chars_, p) == ' ')
                ++p;
            if (peek(chars_, p) != '/')
                continue;
            // One space is allowed on either side of the slash. In "his / her" the slash is at 4,
            // the start 5 is a space and gives no word, and the start 6 reads up to 9.
            std::vector<std::size_t> word_starts{p + 1};
            if (peek(chars_, p + 1) == ' ')
                word_starts.push_back(p + 2);
            for (std::size_t w : word_starts) {
                std::size_t t = w;
                while (is_ascii_letter(peek(chars_, t)))
                    ++t;
                if (t == w)
                    continue;
                // Tries the ends inside the last word too, not just its full length, and leaves
                // the choice to end_ok.
                for (std::size_t e = w + 1; e <= t; ++e)
                    if (end_ok(e))
                        insert(4, e, 0, field_text("domain", utf8_text(chars_, pos_, e)), payload_of(PayloadKind::as_written));
                stack.push_back(t);
            }
        }
    }

    void card_number()
    {
        const WordTable& phrases = en_card_phrase_table();
        PrefixWalk w = word_table_prefix_walk(phrases, chars_, pos_);
        while (auto m = word_table_prefix_next(w)) {
            const std::size_t p = pos_ + m->consumed;
            const auto row = static_cast<std::uint32_t>(m->entry - phrases.entries.data());
            for (std::size_t k = 4; k <= 16 && is_ascii_digit(peek(chars_, p + k - 1)); ++k) {
                if (k < 4 || !end_ok(p + k))
                    continue;
                // The table row and the first digit's position go into the payload, since the span
                // does not show where the phrase stops.
                insert(5, p + k, m->entry->weight - 100,
                       field_text("protocol", m->entry->spoken) + " " + field_text("domain", ascii_text(chars_, p, p + k)),
                       payload_of(PayloadKind::card, row, u32(p)));
            }
        }
    }

    Chars chars_;
    std::size_t pos_;
    BestPerEnd<Found>& out_;
    bool text_;
    std::size_t run_end_ = 0;
};

std::optional<std::string> fields_from_payload(Chars chars, std::size_t start, std::size_t end, const TagPayload& p)
{
    const std::uint32_t* v = p.values.data();
    switch (static_cast<PayloadKind>(v[0])) {
    case PayloadKind::as_written: return field_text("domain", utf8_text(chars, start, end));
    case PayloadKind::url: {
        const auto prefixes = en_url_prefixes(chars, start);
        // An index beyond the prefixes found now gives no fields, and so no token.
        if (v[1] >= prefixes.size())
            return std::nullopt;
        const UrlPrefix& prefix = prefixes[v[1]];
        // Spelling starts after the prefix, whose spoken form already stands in the protocol
        // field.
        return field_text("protocol", prefix.text) + " " +
               field_text("domain", en_address_spell(chars, prefix.domain_start, end, true));
    }
    case PayloadKind::card:
        return field_text("protocol", en_card_phrase_table().entries.at(v[1]).spoken) + " " +
               field_text("domain", ascii_text(chars, v[2], end));
    case PayloadKind::email:
        // The user name stops before the "@" and the domain starts one after it; the addition is
        // done in size_t so it cannot wrap at 32 bits.
        return field_text("username", en_address_spell(chars, start, v[1], false)) + " " +
               field_text("domain", en_address_spell(chars, v[1] + std::size_t{1}, end, true));
    }
    // Reached when the stored kind matches none of the enumerators.
    return std::nullopt;
}

} // namespace

std::vector<UrlPrefix> en_url_prefixes(Chars chars, std::size_t start)
{
    std::vector<UrlPrefix> out;
    if (text_at(chars, start, "file:///"))
        out.push_back({"file colon slash slash slash ", start + 8, 0});
    for (const auto& [written, spoken] : {std::pair<std::string_view, std::string_view>{"https://", "HTTPS colon slash slash "},
                                          {"http://", "HTTP colon slash slash "}}) {
        if (!text_at(chars, start, written))
            continue;
        const std::size_t after = start + written.size();
        out.push_back({std::string(spoken), after, 0});
        if (text_at(chars, after, "www."))
            out.push_back({std::string(spoken) + "WWW dot ", after + 4, -1000000000});
    }
    if (text_at(chars, start, "www."))
        out.push_back({"WWW dot ", start + 4, -1000000000});
    return out;
}

void ElectronicTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // The forms read the character at pos without a check, so an empty rest must stop here.
    if (pos >= chars.size())
        return;
    BestPerEnd<Found> found;
    ElectronicForms(chars, pos, found).run();
    propose_found(out, chars, electronic_kind, pos, electronic_base_weight, found, electronic_token);
}

void ElectronicTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    render_from_log(*this, electronic_kind, electronic_payload_tag, chars, start, candidate,
                    [&](const TagPayload& p) -> std::optional<std::string> {
                        // The payload does not hold the end of the span, so it is taken from the
                        // candidate.
                        const auto fields = fields_from_payload(chars, start, candidate.end, p);
                        return fields ? std::optional<std::string>(electronic_token(*fields)) : std::nullopt;
                    });
}

} // namespace tavro::normaliser::en

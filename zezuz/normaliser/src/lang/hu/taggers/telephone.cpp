// Telephone numbers written in digit groups: national ("06 30 123 4567",
// "(06) 1 234 5678"), international ("+36 1 234 5678"), after a keyword
// ("tel. 112", "hívjon a +36 ..."), four dotted groups and an extension
// before "mellék".

#include "built_once.h"
#include "lang/common/span_white.h"
#include "lang/hu/numbers.h"
#include "lang/hu/tables.h"
#include "lang/hu/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>
#include <set>

namespace tavro::normaliser::hu {
namespace {

// Reports every telephone reading that starts at one position, trying each accepted form in turn.
// PhoneScan carries a PhoneReading by value through the search: prefixes and keywords fill its
// opening, then the group readers add digit groups and emit at each end that fits. The keyword and
// international paths meet in after_country, which hands over to national, layouts_from and
// free_groups. These paths overlap, so one span can be reported more than once. The token text is
// built only through the callback given to the sink.
constexpr std::int64_t known_country_weight = 1050000;
constexpr std::size_t most_groups = 6;

struct Group {
    std::size_t start = 0, length = 0;
};

// The string views point at literals, so copies stay valid as the search branches. The country
// code is held apart from groups and does not count towards their number.
struct PhoneReading {
    std::array<Group, most_groups> groups{};
    std::size_t count = 0;
    bool trunk = false;
    bool dotted = false;
    bool has_prefix = false;
    std::string_view keyword;   // spoken
    std::size_t spaces = 0;     // after the keyword
    std::string_view international;
    std::optional<Group> country;
    std::optional<Group> extension;

    // Returns an extended copy and leaves this reading as it was, so that several lengths can be
    // tried from one base. A group beyond most_groups would be dropped without notice.
    PhoneReading with(Group g) const
    {
        PhoneReading r = *this;
        if (r.count < most_groups)
            r.groups[r.count++] = g;
        return r;
    }
};

using CodeSet = std::set<std::string, std::less<>>;

CodeSet code_set(const Rows& rows)
{
    CodeSet set;
    for (const TsvRow& row : rows)
        set.insert(row.at(0));
    return set;
}

const CodeSet& area_codes()
{
    static const BuiltOnce<CodeSet> set([] { return code_set(area_code_rows()); });
    return set.get();
}
const CodeSet& country_codes()
{
    static const BuiltOnce<CodeSet> set([] { return code_set(country_code_rows()); });
    return set.get();
}
const CodeSet& service_numbers()
{
    static const BuiltOnce<CodeSet> set([] { return code_set(service_number_rows()); });
    return set.get();
}

// Group lengths after the area code; a 0 ends a layout early. {3, 4, 0} fits "234 5678" and {2, 2,
// 3} fits "12 34 567".
constexpr std::array<std::array<std::size_t, 3>, 6> layouts = {{
    {3, 3, 0}, {3, 2, 2}, {3, 4, 0}, {2, 4, 0}, {4, 3, 0}, {2, 2, 3},
}};

// Where separator_allowed is set, the number may also follow ": ", ":" or " ", and what follows is
// then read as if it stood right at the keyword.
struct Keyword {
    std::u32string_view written;
    std::string_view spoken;
    bool separator_allowed;
};
constexpr std::array<Keyword, 7> keywords = {{
    {U"hívjon a", "hívjon a", false}, {U"tel.", "telefon", true}, {U"tel", "telefon", true},
    {U"fax", "fax", true}, {U"hívjon a tel.", "hívjon a telefon", true}, {U"hívjon a tel", "hívjon a telefon", true},
    {U"hívjon a fax", "hívjon a fax", true},
}};

class PhoneScan {
public:
    PhoneScan(std::span<const char32_t> chars, ReadingSink& sink) : chars_(chars), sink_(sink) {}

    void tag(std::size_t p)
    {
        // All forms are tried, with no early return, since each may end at a different place.
        dotted_groups(p, PhoneReading{});
        for (std::u32string_view phrase : {std::u32string_view(U"Az IP-címed"), std::u32string_view(U"Az IP")})
            if (holds_at(chars_, p, phrase)) {
                PhoneReading r;
                r.has_prefix = true;
                r.keyword = phrase == U"Az IP" ? "Az IP" : "Az IP-címed";
                // Tries the place after each white character, so any number of them may stand
                // before the address, but at least one must. For "Az IP-címed" the shorter phrase
                // also matches, but the "-" after it stops this loop at once.
                for (std::size_t w = p + phrase.size(); w < chars_.size() && is_span_white(chars_[w]); ++w)
                    dotted_groups(w + 1, r);
            }
        national(p, false, number_weight, PhoneReading{});
        national(p, true, number_weight, PhoneReading{});
        parenthesised(p);
        international(p, PhoneReading{});
        for (const Keyword& k : keywords) {
            if (!holds_at(chars_, p, k.written))
                continue;
            const std::size_t e = p + k.written.size();
            PhoneReading bare;
            bare.has_prefix = true;
            bare.keyword = k.spoken;
            // Passing known as true lets a local number follow the keyword without a country code;
            // the last argument keeps the ordinary weight.
            after_country(e, bare, true, false);
            if (e < chars_.size() && chars_[e] == ' ') {
                PhoneReading spaced = bare;
                spaced.spaces = 1;
                international(e + 1, spaced);
            }
            if (!k.separator_allowed)
                continue;
            for (std::u32string_view separator : {std::u32string_view(U": "), std::u32string_view(U":"),
                                                  std::u32string_view(U" ")}) {
                if (!holds_at(chars_, e, separator))
                    continue;
                const std::size_t e2 = e + separator.size();
                PhoneReading one = bare;
                one.spaces = 1;
                // This call finds "tel. 112": the separator " " moves e2 to the first 1, where
                // after_country looks for a listed service number. The call at e sees only the
                // space there.
                after_country(e2, one, true, false);
                if (e2 < chars_.size() && chars_[e2] == ' ') {
                    // In "tel: +36 ..." the separator ":" leaves e2 on the space, so this branch
                    // reads the plus sign after it and the spoken keyword gets two spaces.
                    PhoneReading two = bare;
                    two.spaces = 2;
                    international(e2 + 1, two);
                }
            }
        }
    }

private:
    // Checks the bounds as well as the digits, so it must come before all_zero or text, which
    // index without a check. It does not look at the character after the n digits; callers that
    // need the group to end there test for a separator.
    bool digits(std::size_t pos, std::size_t n) const
    {
        if (pos + n > chars_.size())
            return false;
        for (std::size_t i = pos; i < pos + n; ++i)
            if (!is_ascii_digit(chars_[i]))
                return false;
        return true;
    }
    bool all_zero(Group g) const
    {
        for (std::size_t i = g.start; i < g.start + g.length; ++i)
            if (chars_[i] != '0')
                return false;
        return true;
    }
    std::string text(Group g) const
    {
        return to_utf8(std::u32string(chars_.begin() + g.start, chars_.begin() + g.start + g.length));
    }
    bool at(std::size_t pos, char32_t c) const { return pos < chars_.size() && chars_[pos] == c; }
    bool group_separator(std::size_t pos) const { return at(pos, '-') || at(pos, ' '); }

    // Speaks each leading zero as "nulla" and the rest as one number, so "06" becomes "nulla hat".
    std::string group_words(Group g) const
    {
        std::string out;
        std::size_t i = g.start;
        for (; i < g.start + g.length && chars_[i] == '0'; ++i)
            out += "nulla ";
        Value rest = 0;
        for (std::size_t j = i; j < g.start + g.length; ++j)
            rest = rest * 10 + (chars_[j] - '0');
        if (i < g.start + g.length)
            number_words(rest, out);
        else if (!out.empty())
            out.pop_back();
        return out;
    }

    // The keyword, its spaces, the international prefix and the country code share the
    // country_code field. That field is written only when has_prefix is set, so a caller that
    // fills any of them must set the flag too.
    std::string token(const PhoneReading& r) const
    {
        std::string out = "telephone { ";
        if (r.has_prefix) {
            out += "country_code: \"" + std::string(r.keyword) + std::string(r.spaces, ' ') +
                   std::string(r.international);
            if (r.country)
                out += group_words(*r.country);
            out += "\" ";
        }
        out += "number_part: \"";
        if (r.trunk)
            out += "nulla hat ";
        for (std::size_t i = 0; i < r.count; ++i) {
            if (i > 0)
                out += r.dotted ? " pont " : " ";
            out += group_words(r.groups[i]);
        }
        out += "\"";
        // The extension is spoken with its word, which its span takes.
        if (r.extension)
            out += " extension: \"" + group_words(*r.extension) + "\u00A0mellék\"";
        return out + " }";
    }

    void emit(std::size_t end, std::int64_t weight, const PhoneReading& r)
    {
        sink_.emit(end, weight, 0, [&] { return token(r); });
    }

    // Four groups of one to three digits apart by single full stops.
    void dotted_groups(std::size_t p, const PhoneReading& base)
    {
        std::size_t stops = 0;
        for (std::size_t i = p; i < chars_.size() && i < p + 15; ++i)
            stops += chars_[i] == '.' ? 1 : 0;
        if (stops < 3)
            return;
        PhoneReading r = base;
        r.dotted = true;
        dotted_from(p, r);
    }
    void dotted_from(std::size_t p, const PhoneReading& r)
    {
        for (std::size_t n = 1; n <= 3 && digits(p, n); ++n) {
            const Group g{p, n};
            if (all_zero(g))
                continue;
            const PhoneReading next = r.with(g);
            if (next.count == 4)
                emit(p + n, number_weight, next);
            else if (at(p + n, '.'))
                dotted_from(p + n + 1, next);
        }
    }

    // The groups of each layout from pos, after the groups already read.
    void layouts_from(std::size_t pos, std::int64_t weight, const PhoneReading& base, bool extensions)
    {
        for (const auto& layout : layouts) {
            PhoneReading r = base;
            std::size_t p = pos;
            bool complete = true;
            for (std::size_t i = 0; i < layout.size() && layout[i] != 0; ++i) {
                if (i > 0) {
                    if (!group_separator(p)) {
                        complete = false;
                        break;
                    }
                    ++p;
                }
                const Group g{p, layout[i]};
                // The order matters: all_zero may read the group only once digits has shown that
                // it lies inside the text.
                if (!digits(p, layout[i]) || all_zero(g)) {
                    complete = false;
                    break;
                }
                r = r.with(g);
                p += layout[i];
            }
            if (!complete)
                continue;
            emit(p, weight, r);
            if (extensions && (at(p, ' ') || at(p, '-') || at(p, '/')))
                for (std::size_t n = 1; n <= 4 && digits(p + 1, n); ++n) {
                    const Group x{p + 1, n};
                    if (!all_zero(x) && holds_at(chars_, p + 1 + n, U" mellék")) {
                        PhoneReading with = r;
                        with.extension = x;
                        // The end counts the separator, n digits and the seven characters of "
                        // mellék"; the 7 must change with that literal. The same number without
                        // its extension has been reported already.
                        emit(p + 1 + n + 7, weight, with);
                    }
                }
        }
    }

    // Reads a listed area code of one or two digits, then a layout. With trunk set, "06" or "(06)"
    // and a separator must come first; they are kept as a flag, not as a group. In "(06) 1 234
    // 5678" the code is tried at 5 and, if "1" is listed, the layouts start at 7 and {3, 4} ends
    // at 15.
    void national(std::size_t p, bool trunk, std::int64_t weight, const PhoneReading& base)
    {
        PhoneReading r = base;
        if (trunk) {
            if (holds_at(chars_, p, U"(06)"))
                p += 4;
            else if (holds_at(chars_, p, U"06"))
                p += 2;
            else
                return;
            if (!group_separator(p))
                return;
            ++p;
            r.trunk = true;
        }
        for (std::size_t n = 1; n <= 2; ++n) {
            if (!digits(p, n))
                return;
            const Group code{p, n};
            const std::string written = text(code);
            // A lone zero is no code, but two digits that start with it may be, so the search goes
            // on; "00" ends it.
            if (written == "0")
                continue;
            if (written == "00")
                return;
            const std::size_t after = p + n;
            if (area_codes().count(written) == 0 || !(at(after, ' ') || at(after, '-') || at(after, '/')))
                continue;
            layouts_from(after + 1, weight, r.with(code), true);
        }
    }

    // Takes two to four digits in brackets without looking them up in the area codes. Four digits
    // need a leading 0 and "00" may not lead, so "(0630)" passes and "(1234)" does not. The
    // layouts may start right after the bracket or after one space.
    void parenthesised(std::size_t p)
    {
        if (!at(p, '('))
            return;
        for (std::size_t n = 2; n <= 4 && digits(p + 1, n); ++n) {
            const Group inside{p + 1, n};
            if ((n == 4 && chars_[p + 1] != '0') || all_zero(inside) || (chars_[p + 1] == '0' && chars_[p + 2] == '0') ||
                !at(p + 1 + n, ')'))
                continue;
            const std::size_t after = p + 2 + n;
            const PhoneReading r = PhoneReading{}.with(inside);
            layouts_from(after, number_weight, r, false);
            if (at(after, ' '))
                layouts_from(after + 1, number_weight, r, false);
        }
    }

    void international(std::size_t s, const PhoneReading& base)
    {
        const std::pair<std::u32string_view, std::string_view> prefixes[] = {{U"+", "plusz "}, {U"00", "nulla nulla "}};
        for (const auto& [written, spoken] : prefixes) {
            if (!holds_at(chars_, s, written))
                continue;
            std::size_t q = s + written.size();
            // Allows up to two spaces between the prefix and the country code; each further round
            // needs a space just before q.
            for (std::size_t spaces = 0; spaces <= 2; ++spaces, ++q) {
                if (spaces > 0 && !at(q - 1, ' '))
                    break;
                const bool paren = at(q, '(');
                const std::size_t c = q + (paren ? 1 : 0);
                for (std::size_t n = 1; n <= 3 && digits(c, n); ++n) {
                    if (chars_[c] == '0')
                        break;
                    if (paren && !at(c + n, ')'))
                        continue;
                    const Group code{c, n};
                    PhoneReading r = base;
                    r.has_prefix = true;
                    r.international = spoken;
                    r.country = code;
                    // Every length from one to three digits is tried. An unlisted code is still
                    // followed up, but after_country then asks for a separator before the number.
                    after_country(c + n + (paren ? 1 : 0), r, country_codes().count(text(code)) > 0, true);
                }
            }
        }
    }

    // Here s is the place just after a country code or keyword. A known base may have a national
    // or service number right at s; the forms further down need a separator there.
    void after_country(std::size_t s, const PhoneReading& base, bool known, bool after_international)
    {
        if (known) {
            national(s, false, number_weight, base);
            national(s, true, number_weight, base);
            if (digits(s, 3)) {
                const Group service{s, 3};
                if (!all_zero(service) && service_numbers().count(text(service)) > 0)
                    emit(s + 3, number_weight, base.with(service));
            }
        }
        if (!group_separator(s))
            return;
        // Only a listed country code that came with an international prefix gets the special
        // weight; a keyword passes known as true but keeps number_weight.
        const std::int64_t w = after_international && known ? known_country_weight : number_weight;
        national(s + 1, false, w, base);
        // Numbers without an area code: in "+45 1234 5678" s is 3, the groups start at 4 and 9,
        // and the reading ends at 13.
        for (const auto& [first, second] : {std::pair<std::size_t, std::size_t>{3, 4}, {4, 4}}) {
            const Group a{s + 1, first}, b{s + 2 + first, second};
            if (digits(a.start, first) && group_separator(a.start + first) && digits(b.start, second) && !all_zero(a) &&
                !all_zero(b))
                emit(b.start + second, w, base.with(a).with(b));
        }
        const bool opened = at(s + 1, '(');
        const std::size_t a = s + 1 + (opened ? 1 : 0);
        // Any code of up to three digits not led by 0 will do here, listed or not. In "+1 (212)
        // 555 1234" the code is 212, the bracket is stepped over and the layouts start at 9.
        for (std::size_t n = 1; n <= 3 && digits(a, n); ++n) {
            const Group code{a, n};
            if (chars_[a] == '0' || all_zero(code))
                break;
            std::size_t after = a + n;
            if (at(after, ')'))
                ++after;
            if (!group_separator(after))
                continue;
            const PhoneReading r = base.with(code);
            layouts_from(after + 1, w, r, false);
            free_groups(after, w, r);
        }
    }

    // Further groups of one to four digits after the area code; three to
    // five groups in all.
    void free_groups(std::size_t separator, std::int64_t weight, const PhoneReading& r)
    {
        if (r.count >= 5 || !group_separator(separator))
            return;
        for (std::size_t n = 1; n <= 4 && digits(separator + 1, n); ++n) {
            const Group g{separator + 1, n};
            if (all_zero(g))
                continue;
            const PhoneReading next = r.with(g);
            if (next.count >= 3)
                emit(separator + 1 + n, weight, next);
            free_groups(separator + 1 + n, weight, next);
        }
    }

    std::span<const char32_t> chars_;
    ReadingSink& sink_;
};

// A quick test that spares most positions the full scan. It must cover the first character of
// every form, so a keyword with a new first letter has to be added here as well or it will not be
// tried.
bool may_start(char32_t c) { return is_ascii_digit(c) || c == '(' || c == '+' || c == 'A' || c == 'f' || c == 'h' || c == 't'; }

} // namespace

void telephone_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size() || !may_start(chars[pos]))
        return;
    PhoneScan(chars, sink).tag(pos);
}

} // namespace tavro::normaliser::hu

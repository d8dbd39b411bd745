#pragma once
// What the Korean readers share: how a list reader keeps its candidates, how
// a push reader reports one, and how token fields are written. Readers
// report builds, not text: a build runs only for the candidate the lattice
// chose.

#include "lang/ko/number.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::ko {

struct KoListCandidate {
    std::string text; // inner token text
    std::size_t end;
    std::int64_t weight; // added to the row's weight
};
using KoList = std::vector<KoListCandidate>;

// Appends the candidate unless one with the same end and text is there,
// which then keeps the smaller weight.
void ko_add_candidate(KoList& list, std::size_t end, std::string text, std::int64_t weight);

// A borrowed callable that appends token text; it must outlive the call it
// is passed to.
class KoBuild {
public:
    template <class F>
    KoBuild(const F& f) // NOLINT(google-explicit-constructor): any writer is a build
        : object_(&f), call_([](const void* o, std::string& out) { (*static_cast<const F*>(o))(out); })
    {
    }
    void operator()(std::string& out) const { call_(object_, out); }

private:
    const void* object_;
    void (*call_)(const void*, std::string&);
};

// How a push reader reports a candidate: its end, extra weight, whether it
// is doubtful (a cost rule may put it behind others) and its build.
class KoPush {
public:
    virtual void operator()(std::size_t end, std::int64_t weight, bool doubtful, const KoBuild& build) = 0;

protected:
    ~KoPush() = default;
};

// key: "value", the value written by writer.
template <class Writer>
    requires std::invocable<const Writer&, std::string&>
void ko_write_field(std::string& out, std::string_view key, const Writer& writer)
{
    out += key;
    out += ": \"";
    writer(out);
    out += '"';
}
void ko_write_field(std::string& out, std::string_view key, std::string_view value);

// A writer of a fixed text.
struct KoTextWriter {
    std::string_view text;
    void operator()(std::string& out) const { out += text; }
};
inline KoTextWriter ko_text_writer(std::string_view text) { return KoTextWriter{text}; }

// The reading of digits as a field value writer.
struct KoDigitsWriter {
    Chars text;
    std::size_t start;
    std::size_t end;
    void operator()(std::string& out) const { ko_read_cardinal_digits(text, start, end, out); }
};

inline bool ko_is_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }
inline bool ko_is_space_or_nbsp(char32_t c) { return ko_is_space(c) || c == 0x00A0; }
// The first position at or after pos that is not whitespace or NBSP.
std::size_t ko_skip_space(Chars text, std::size_t pos);
// Whether the text at pos begins with word.
bool ko_starts_with(Chars text, std::size_t pos, std::u32string_view word);
void ko_append_utf8(std::string& out, Chars text, std::size_t start, std::size_t end);

} // namespace tavro::normaliser::ko

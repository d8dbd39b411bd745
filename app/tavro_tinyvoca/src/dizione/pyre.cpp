/*
 * Offers the matching calls of Python's re module on top of the platform's regex engine. The
 * constructor translates the pattern, and the search calls turn the engine's results into PyMatch
 * objects that hold offsets. The calls findall, split and sub are built on finditer, and
 * subTemplate on sub. A PyRe shares its compiled forms with the matches it makes, so a match can
 * still look up group names after the PyRe is gone.
 */
#include "tavro_tinyvoca/dizione/pyre.hpp"

#include "tavro_tinyvoca/dizione/format_exception.hpp"

#include <tavro_platform/text/regex.hpp>

#include <mutex>
#include <stdexcept>

namespace tavro::tinyvoca {
namespace {

using platform::Regex;
using platform::RegexMatch;

constexpr std::size_t npos = std::u16string_view::npos;

// Errors report the Python pattern the caller wrote, not its translation.
Regex compile(std::u16string_view translated, std::u16string_view pattern) {
  try {
    return Regex(translated);
  } catch (const platform::RegexError& e) {
    throw FormatException(e.what(), std::u16string(pattern));
  }
}

}  // namespace

// The forms that anchor the pattern (at the search's start offset, and at
// both ends) are compiled on first use, once, also under several threads.
struct PyRe::Compiled {
  // The order of these members matters: they are initialised as declared, and compiling the last
  // of the three reads the first two.
  std::u16string pattern;
  std::u16string translated;
  Regex anywhere;
  std::once_flag anchoredOnce, fullOnce;
  std::optional<Regex> anchored, full;

  Compiled(std::u16string_view source, std::u16string text)
      : pattern(source), translated(std::move(text)), anywhere(compile(translated, pattern)) {}
  // The brackets keep an alternation whole. Without them, in a|b only the first branch would be
  // tied to the start offset. If compiling throws, the once flag stays unset and the next call
  // tries again.
  const Regex& anchoredRegex() {
    std::call_once(anchoredOnce, [&] { anchored.emplace(compile(u"\\G(?:" + translated + u")", pattern)); });
    return *anchored;
  }
  // The end anchor is part of the pattern so that the engine backtracks to a match that reaches
  // the end: a|ab on "ab" would otherwise stop at "a".
  const Regex& fullRegex() {
    std::call_once(fullOnce, [&] { full.emplace(compile(u"(?:" + translated + u")$", pattern)); });
    return *full;
  }
};

PyRe::PyRe(std::u16string_view pattern, PyReOptions options)
    : compiled_(std::make_shared<Compiled>(pattern, translate(pattern, options))) {}

namespace {

// Flattens a match into pairs: group g has its start at 2g and its end at 2g + 1, with the whole
// match as group 0. A group that took no part has npos in both places, so a match with one unused
// group gives {start, end, npos, npos}.
std::vector<std::size_t> spansOf(const RegexMatch& m) {
  std::vector<std::size_t> spans{m.span.start, m.span.end};
  for (const auto& group : m.groups) {
    spans.push_back(group ? group->start : npos);
    spans.push_back(group ? group->end : npos);
  }
  return spans;
}

}  // namespace

std::optional<PyMatch> PyRe::search(std::u16string_view text) const {
  const auto found = compiled_->anywhere.firstMatch(text);
  if (!found) return std::nullopt;
  PyMatch m(compiled_, text);
  m.spans_ = spansOf(*found);
  return m;
}

std::optional<PyMatch> PyRe::match(std::u16string_view text, std::size_t pos) const {
  // An offset equal to the text's length is allowed, since a pattern may match empty at the end.
  if (pos > text.size()) return std::nullopt;
  const auto found = compiled_->anchoredRegex().firstMatch(text, pos);
  if (!found || found->span.start != pos) return std::nullopt;
  PyMatch m(compiled_, text);
  m.spans_ = spansOf(*found);
  return m;
}

std::optional<PyMatch> PyRe::fullmatch(std::u16string_view text) const {
  const auto found = compiled_->fullRegex().firstMatch(text);
  // The full form is tied only to the end, so a match that begins later in the text must be turned
  // down here.
  if (!found || found->span.start != 0) return std::nullopt;
  PyMatch m(compiled_, text);
  m.spans_ = spansOf(*found);
  return m;
}

bool PyRe::hasMatch(std::u16string_view text) const { return compiled_->anywhere.hasMatch(text); }

std::vector<PyMatch> PyRe::finditer(std::u16string_view text) const {
  std::vector<PyMatch> matches;
  for (const RegexMatch& found : compiled_->anywhere.allMatches(text)) {
    PyMatch m(compiled_, text);
    m.spans_ = spansOf(found);
    matches.push_back(std::move(m));
  }
  return matches;
}

std::vector<std::u16string> PyRe::findall(std::u16string_view text) const {
  std::vector<std::u16string> found;
  for (const PyMatch& m : finditer(text)) found.emplace_back(m.text());
  return found;
}

// Returns one piece more than there are matches: "a,b," split at commas gives "a", "b" and an
// empty piece. With no match the whole text is the only piece. Text captured by groups is not
// added to the result.
std::vector<std::u16string> PyRe::split(std::u16string_view text) const {
  std::vector<std::u16string> pieces;
  std::size_t from = 0;
  for (const PyMatch& m : finditer(text)) {
    pieces.emplace_back(text.substr(from, m.start() - from));
    from = m.end();
  }
  pieces.emplace_back(text.substr(from));
  return pieces;
}

// The matches are all found before the first replacement, so replaced text is never searched
// again. Without a match the callback is not called and the text is copied.
std::u16string PyRe::sub(std::u16string_view text, const std::function<std::u16string(const PyMatch&)>& replace) const {
  const std::vector<PyMatch> matches = finditer(text);
  if (matches.empty()) return std::u16string(text);
  std::u16string out;
  std::size_t copied = 0;
  for (const PyMatch& m : matches) {
    out.append(text.substr(copied, m.start() - copied));
    out += replace(m);
    copied = m.end();
  }
  out.append(text.substr(copied));
  return out;
}

std::u16string PyRe::subTemplate(std::u16string_view text, std::u16string_view replacement) const {
  return sub(text, [&](const PyMatch& m) { return m.expand(replacement); });
}

std::size_t PyMatch::start(std::size_t group) const { return spans_.at(2 * group); }
std::size_t PyMatch::end(std::size_t group) const { return spans_.at(2 * group + 1); }

// Tells two cases apart: a number the pattern does not have throws, while a group that took no
// part in the match gives nullopt.
std::optional<std::u16string_view> PyMatch::group(std::size_t index) const {
  if (index > groupCount()) throw std::out_of_range("no such group");
  if (spans_[2 * index] == npos) return std::nullopt;
  return text_.substr(spans_[2 * index], spans_[2 * index + 1] - spans_[2 * index]);
}

// For callers that know the group took part: an unused group throws here, whereas text gives an
// empty view for it.
std::u16string_view PyMatch::operator[](std::size_t index) const {
  const auto found = group(index);
  if (!found) throw std::logic_error("the group took no part in the match");
  return *found;
}

std::u16string_view PyMatch::text(std::size_t index) const { return group(index).value_or(std::u16string_view()); }

// An unknown name and a known group that took no part both give nullopt.
std::optional<std::u16string_view> PyMatch::named(std::u16string_view name) const {
  const auto number = compiled_->anywhere.groupNumber(name);
  if (!number) return std::nullopt;
  return group(*number);
}

// Reads one digit after a backslash, so \12 means group 1 followed by the character 2, and \0 is
// the whole match. An unused group adds nothing, and a group the pattern lacks throws. Other
// backslashes are copied as they stand.
std::u16string PyMatch::expand(std::u16string_view replacement) const {
  std::u16string out;
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    if (replacement[i] == u'\\' && i + 1 < replacement.size() && replacement[i + 1] >= u'0' &&
        replacement[i + 1] <= u'9') {
      out += text(static_cast<std::size_t>(replacement[i + 1] - u'0'));
      ++i;
    } else {
      out += replacement[i];
    }
  }
  return out;
}

}  // namespace tavro::tinyvoca

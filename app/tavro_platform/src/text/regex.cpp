#include "tavro_platform/text/regex.hpp"

#include "ecmascript_pattern.hpp"
#include "tavro_platform/text/utf16.hpp"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <tavro_text/utf.hpp>

#include <mutex>

namespace tavro::platform {
namespace {

static_assert(sizeof(PCRE2_UCHAR16) == sizeof(char16_t));

const PCRE2_UCHAR16* units(std::u16string_view text) { return reinterpret_cast<const PCRE2_UCHAR16*>(text.data()); }

std::string errorText(int code) {
  PCRE2_UCHAR16 buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
  if (length < 0) return "unknown error " + std::to_string(code);
  return toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(length)));
}

template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using CompileContext = std::unique_ptr<pcre2_compile_context, Freer<pcre2_compile_context, pcre2_compile_context_free>>;
using MatchData = std::unique_ptr<pcre2_match_data, Freer<pcre2_match_data, pcre2_match_data_free>>;
using CompileContext8 =
    std::unique_ptr<pcre2_compile_context_8, Freer<pcre2_compile_context_8, pcre2_compile_context_free_8>>;
using Code8 = std::unique_ptr<pcre2_code_8, Freer<pcre2_code_8, pcre2_code_free_8>>;
using MatchData8 = std::unique_ptr<pcre2_match_data_8, Freer<pcre2_match_data_8, pcre2_match_data_free_8>>;

// The length of the character at offset: two units for a surrogate pair.
std::size_t characterLength(std::u16string_view text, std::size_t offset) {
  return offset + 1 < text.size() && isHighSurrogate(text[offset]) && isLowSurrogate(text[offset + 1]) ? 2 : 1;
}

// A pattern as an error quotes it: a long one by its start, which is what
// tells one pattern from another.
std::string quoted(std::u16string_view pattern) {
  constexpr std::size_t kQuoted = 80;
  if (pattern.size() <= kQuoted) return toUtf8(pattern);
  return toUtf8(pattern.substr(0, clampOffset(pattern, kQuoted))) + "\u2026 (" + std::to_string(pattern.size()) +
         " characters)";
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Where the search for the match after span goes on: at its end, or one
// character later after an empty match; past the end when none is left.
std::size_t nextSearchStart(std::u16string_view text, TextSpan span) {
  // A match of one code unit (\C) can end inside a surrogate pair; the
  // search goes on after the pair, as a start inside it moves back to it.
  if (span.length() > 0) return span.end + (span.end > 0 && characterLength(text, span.end - 1) == 2 ? 1 : 0);
  return span.end < text.size() ? span.end + characterLength(text, span.end) : text.size() + 1;
}

}  // namespace

struct Regex::Compiled {
  std::unique_ptr<pcre2_code, Freer<pcre2_code, pcre2_code_free>> code;
  std::size_t groupCount = 0;
  bool jitCompiled = false;
  // The same pattern for UTF-8 text, made when first asked for: what it is
  // made from, and then the code, which stays empty when the pattern has
  // something that only reads the same over UTF-16.
  std::u16string translated;
  std::uint32_t flags = 0;
  mutable std::once_flag utf8Once;
  mutable Code8 utf8Code;
  mutable bool utf8Jit = false;
};

Regex::Regex(std::u16string_view pattern, RegexOptions options) {
  const CompileContext context(pcre2_compile_context_create(nullptr));
  if (!context) throw std::bad_alloc();
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANY);
  pcre2_set_compile_extra_options(context.get(), PCRE2_EXTRA_ALT_BSUX);

  std::uint32_t flags =
      PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_DOLLAR_ENDONLY;
  if (options.caseInsensitive) flags |= PCRE2_CASELESS;
  if (options.multiline) flags |= PCRE2_MULTILINE;

  const std::u16string translated = toPcrePattern(pattern);
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code =
      pcre2_compile(units(translated), translated.size(), flags, &errorCode, &errorOffset, context.get());
  if (!code) {
    throw RegexError("The pattern \"" + quoted(pattern) +
                     "\" is not a valid regular expression: " + errorText(errorCode) + ".");
  }
  auto compiled = std::make_shared<Compiled>();
  compiled->code.reset(code);
  compiled->translated = translated;
  compiled->flags = flags;
  // Without JIT the interpreter runs the same pattern, only slower.
  compiled->jitCompiled = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
  std::uint32_t captures = 0;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
  compiled->groupCount = captures;
  compiled_ = std::move(compiled);
}

std::optional<RegexMatch> Regex::firstMatch(std::u16string_view text, std::size_t from) const {
  from = clampOffset(text, from);
  const MatchData data(pcre2_match_data_create_from_pattern(compiled_->code.get(), nullptr));
  if (!data) throw std::bad_alloc();
  const int result = pcre2_match(compiled_->code.get(), units(text), text.size(), from, 0, data.get(), nullptr);
  if (result == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (result < 0) throw RegexError("The regular expression could not be matched: " + errorText(result) + ".");

  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  RegexMatch match;
  match.span = {ovector[0], ovector[1]};
  match.groups.reserve(compiled_->groupCount);
  for (std::size_t group = 1; group <= compiled_->groupCount; ++group) {
    const PCRE2_SIZE start = ovector[2 * group];
    if (static_cast<int>(group) < result && start != PCRE2_UNSET) {
      match.groups.push_back(TextSpan{start, ovector[2 * group + 1]});
    } else {
      match.groups.push_back(std::nullopt);
    }
  }
  return match;
}

std::vector<RegexMatch> Regex::allMatches(std::u16string_view text) const {
  std::vector<RegexMatch> matches;
  std::size_t from = 0;
  while (from <= text.size()) {
    auto match = firstMatch(text, from);
    if (!match) break;
    from = nextSearchStart(text, match->span);
    matches.push_back(std::move(*match));
  }
  return matches;
}

std::size_t Regex::countMatches(std::u16string_view text) const {
  // One match block a thread, kept for every walk, and only the span in
  // it: counting runs paragraph by paragraph, each with a few matches.
  thread_local const MatchData data(pcre2_match_data_create(1, nullptr));
  if (!data) throw std::bad_alloc();
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  // The compiled code runs directly, without the checks of the subject
  // that invalid UTF allowed already makes needless.
  const auto match = compiled_->jitCompiled ? pcre2_jit_match : pcre2_match;
  std::size_t count = 0;
  std::size_t from = 0;
  while (from <= text.size()) {
    const int result = match(compiled_->code.get(), units(text), text.size(), from, 0, data.get(), nullptr);
    if (result == PCRE2_ERROR_NOMATCH) break;
    if (result < 0) throw RegexError("The regular expression could not be matched: " + errorText(result) + ".");
    ++count;
    from = nextSearchStart(text, TextSpan{ovector[0], ovector[1]});
  }
  return count;
}

// The UTF-8 code for the pattern: the same flags and the same newline and
// escape settings. \C, one code unit, would take a byte there instead of a
// UTF-16 unit, so it is refused; so are lone surrogates, which UTF-8 cannot hold.
void Regex::compileUtf8(const Compiled& compiled) {
  if (!text::isValidUtf16(compiled.translated)) return;
  const std::string pattern = text::utf16ToUtf8(compiled.translated);
  const CompileContext8 context(pcre2_compile_context_create_8(nullptr));
  if (!context) throw std::bad_alloc();
  pcre2_set_newline_8(context.get(), PCRE2_NEWLINE_ANY);
  pcre2_set_compile_extra_options_8(context.get(), PCRE2_EXTRA_ALT_BSUX);
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  compiled.utf8Code.reset(pcre2_compile_8(reinterpret_cast<PCRE2_SPTR8>(pattern.data()), pattern.size(),
                                          compiled.flags | PCRE2_NEVER_BACKSLASH_C, &errorCode, &errorOffset,
                                          context.get()));
  if (compiled.utf8Code) compiled.utf8Jit = pcre2_jit_compile_8(compiled.utf8Code.get(), PCRE2_JIT_COMPLETE) == 0;
}

std::size_t Regex::countMatchesUtf8(std::string_view utf8) const {
  std::call_once(compiled_->utf8Once, compileUtf8, std::cref(*compiled_));
  if (!compiled_->utf8Code) return countMatches(text::utf8ToUtf16(utf8));
  thread_local const MatchData8 data(pcre2_match_data_create_8(1, nullptr));
  if (!data) throw std::bad_alloc();
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_8(data.get());
  const auto match = compiled_->utf8Jit ? pcre2_jit_match_8 : pcre2_match_8;
  const auto subject = reinterpret_cast<PCRE2_SPTR8>(utf8.data());
  std::size_t count = 0;
  std::size_t from = 0;
  while (from <= utf8.size()) {
    const int result = match(compiled_->utf8Code.get(), subject, utf8.size(), from, 0, data.get(), nullptr);
    if (result == PCRE2_ERROR_NOMATCH) break;
    if (result < 0) throw RegexError("The regular expression could not be matched: " + errorText(result) + ".");
    ++count;
    // As nextSearchStart: on at the end, or one character on after an empty match.
    const std::size_t end = ovector[1];
    from = ovector[0] != end ? end : end < utf8.size() ? end + text::decodeUtf8(utf8, end).length : utf8.size() + 1;
  }
  return count;
}

std::optional<TextSpan> Regex::firstMatchUtf8(std::string_view utf8, std::size_t from) const {
  std::call_once(compiled_->utf8Once, compileUtf8, std::cref(*compiled_));
  if (!compiled_->utf8Code) throw RegexError("The regular expression cannot be matched in UTF-8 text.");
  if (from > utf8.size()) return std::nullopt;
  thread_local const MatchData8 data(pcre2_match_data_create_8(1, nullptr));
  if (!data) throw std::bad_alloc();
  const auto match = compiled_->utf8Jit ? pcre2_jit_match_8 : pcre2_match_8;
  const int result = match(compiled_->utf8Code.get(), reinterpret_cast<PCRE2_SPTR8>(utf8.data()), utf8.size(), from, 0,
                           data.get(), nullptr);
  if (result == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (result < 0) throw RegexError("The regular expression could not be matched: " + errorText(result) + ".");
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_8(data.get());
  return TextSpan{ovector[0], ovector[1]};
}

std::u16string Regex::replaceAll(std::u16string_view text,
                                 const std::function<std::u16string(const RegexMatch&)>& replace) const {
  std::u16string out;
  std::size_t copied = 0;
  for (const RegexMatch& match : allMatches(text)) {
    out.append(text.substr(copied, match.span.start - copied));
    out += replace(match);
    copied = match.span.end;
  }
  out.append(text.substr(copied));
  return out;
}

std::u16string Regex::replaceAll(std::u16string_view text, std::u16string_view replacement) const {
  return replaceAll(text, [&](const RegexMatch& match) {
    auto groupText = [&](std::size_t number) {
      const auto& group = match.groups[number - 1];
      return group ? text.substr(group->start, group->length()) : std::u16string_view();
    };
    std::u16string out;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
      const char16_t c = replacement[i];
      const char16_t next = i + 1 < replacement.size() ? replacement[i + 1] : 0;
      if (c != u'$' || next == 0) {
        out += c;
      } else if (next == u'$') {
        out += u'$';
        ++i;
      } else if (next == u'&') {
        out.append(text.substr(match.span.start, match.span.length()));
        ++i;
      } else if (next == u'`') {
        out.append(text.substr(0, match.span.start));
        ++i;
      } else if (next == u'\'') {
        out.append(text.substr(match.span.end));
        ++i;
      } else if (isDigit(next)) {
        // Two digits when they name a group, else one, else the text as it is.
        const std::size_t one = next - u'0';
        const bool hasSecond = i + 2 < replacement.size() && isDigit(replacement[i + 2]);
        const std::size_t two = hasSecond ? one * 10 + (replacement[i + 2] - u'0') : 0;
        if (hasSecond && two >= 1 && two <= groupCount()) {
          out.append(groupText(two));
          i += 2;
        } else if (one >= 1 && one <= groupCount()) {
          out.append(groupText(one));
          ++i;
        } else {
          out += c;
        }
      } else if (next == u'<' && replacement.find(u'>', i + 2) != std::u16string_view::npos) {
        const std::size_t close = replacement.find(u'>', i + 2);
        if (const auto number = groupNumber(replacement.substr(i + 2, close - i - 2))) out.append(groupText(*number));
        i = close;
      } else {
        out += c;
      }
    }
    return out;
  });
}

std::size_t Regex::groupCount() const { return compiled_->groupCount; }

std::optional<std::size_t> Regex::groupNumber(std::u16string_view name) const {
  const std::u16string terminated(name);
  const int number = pcre2_substring_number_from_name(compiled_->code.get(), units(terminated));
  if (number <= 0) return std::nullopt;
  return static_cast<std::size_t>(number);
}

std::u16string Regex::escape(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    // A backslash before any ASCII punctuation makes it literal in PCRE2.
    const bool punctuation = c < 0x80 && c > u' ' && !(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'z') &&
                             !(c >= u'A' && c <= u'Z') && c != 0x7F;
    if (punctuation) out += u'\\';
    out += c;
  }
  return out;
}

}  // namespace tavro::platform

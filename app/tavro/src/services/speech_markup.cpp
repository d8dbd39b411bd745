#include "tavro/services/speech_markup.hpp"

#include <tavro_platform/text/regex.hpp>
#include <tavro_platform/text/utf16.hpp>

namespace tavro::services {

namespace {

const platform::Regex& anyMarker() {
  static const platform::Regex pattern(u"\uE000[^\uE001]*\uE001");
  return pattern;
}

const platform::Regex& soundTag() {
  static const platform::Regex pattern(u"\\s*\\[(laugh|laughs|laughter|sigh|sighs|breath|breathes|cough|coughs)\\]\\s*",
                                       platform::RegexOptions{.caseInsensitive = true});
  return pattern;
}

bool isSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00A0' || c == u'\u2028'; }

}  // namespace

std::string SpeechMarkup::plain(std::string_view text) {
  std::u16string words = anyMarker().replaceAll(platform::toUtf16(text), u"");
  words = soundTag().replaceAll(words, u" ");
  std::size_t begin = 0;
  std::size_t end = words.size();
  while (begin < end && isSpace(words[begin])) ++begin;
  while (end > begin && isSpace(words[end - 1])) --end;
  return platform::toUtf8(std::u16string_view(words).substr(begin, end - begin));
}

}  // namespace tavro::services

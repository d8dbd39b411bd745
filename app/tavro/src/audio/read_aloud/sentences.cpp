#include "tavro/audio/read_aloud/sentences.hpp"

#include <tavro_platform/text/regex.hpp>
#include <tavro_text/char_class.hpp>
#include <tavro_text/utf.hpp>

#include <algorithm>
#include <array>

namespace tavro::audio {

namespace {

// A run without end marks (a full stop between digits, as in "3.50", is no
// end mark), then the end marks with any closing quotes and brackets, or
// one line feed, or the end of the text. Possessive, so that a run is taken
// in one step: taken a character at a time, a run of 1,365 characters ran
// the matcher out of stack and the reading stopped.
const platform::Regex& sentencePieces() {
  static const platform::Regex pieces(
      u"(?:[^.!?\u2026\\n]++|(?<=\\p{Nd})\\.(?=\\p{Nd}))*+(?:[.!?\u2026]+[\"\u201D\u2019)\\]]*|\\n|$)");
  return pieces;
}

const platform::Regex& abbreviationRun() {
  static const platform::Regex run(u"([\\p{L}.]+)\\.$");
  return run;
}

const platform::Regex& singleCapital() {
  static const platform::Regex capital(u"^\\p{Lu}$");
  return capital;
}

const platform::Regex& lowercaseStart() {
  static const platform::Regex lowercase(u"^\\p{Ll}");
  return lowercase;
}

// The words that may stand before a full stop without ending a sentence.
constexpr std::array<std::u16string_view, 95> kAbbreviations{
    u"Mr",   u"Mrs",   u"No",  u"pp",   u"St",   u"no",  u"Sr",     u"Jr",   u"Bros", u"etc",  u"vs",   u"esp",
    u"Fig",  u"fig",   u"Jan", u"Feb",  u"Mar",  u"Apr", u"Jun",    u"Jul",  u"Aug",  u"Sep",  u"Sept", u"Oct",
    u"Okt",  u"Nov",   u"Dec", u"Ph.D", u"PhD",  u"al",  u"cf",     u"Inc",  u"Ms",   u"Gen",  u"Sen",  u"Prof",
    u"Dr",   u"Corp",  u"Co",  u"Adj",  u"Adm",  u"Adv", u"Asst",   u"Bart", u"Bldg", u"Brig", u"Capt", u"Cmdr",
    u"Col",  u"Comdr", u"Con", u"Cpl",  u"DR",   u"Drs", u"Ens",    u"Gov",  u"Hon",  u"Hr",   u"Hosp", u"Insp",
    u"Lt",   u"MM",    u"MR",  u"MRS",  u"MS",   u"Maj", u"Messrs", u"Mlle", u"Mme",  u"Msgr", u"Op",   u"Ord",
    u"Pfc",  u"Ph",    u"Pvt", u"Rep",  u"Reps", u"Res", u"Rev",    u"Rt",   u"Sens", u"Sfc",  u"Sgt",  u"Supt",
    u"Surg", u"v",     u"i.e", u"rev",  u"e.g",  u"Nos", u"Nr",     u"a.m",  u"p.m",  u"A.M",  u"P.M"};

// The longest of them, in code units.
constexpr std::size_t kLongestAbbreviation = [] {
  std::size_t longest = 0;
  for (const std::u16string_view abbreviation : kAbbreviations) longest = std::max(longest, abbreviation.size());
  return longest;
}();

bool isSpeechSpaceAt(std::u16string_view text, std::size_t at) {
  return text::isEcmaScriptWhiteSpace(text::decodeUtf16(text, at).codePoint);
}

bool isSpeechSpaceBefore(std::u16string_view text, std::size_t at) {
  return text::isEcmaScriptWhiteSpace(text::decodeUtf16Before(text, at).codePoint);
}

// A clause mark that ends a piece only before white space.
bool isSpacedClauseMark(char32_t c) {
  switch (c) {
    case U',':
    case U';':
    case U':':
    case U'\u2013':  // en dash
    case U'\u2014':  // em dash
    case U'\u060C':  // Arabic comma
    case U'\u061B':  // Arabic semicolon
    case U'\u00B7':  // middle dot, as Greek's ano teleia is typed
    case U'\u0387':  // Greek ano teleia
      return true;
    default: return false;
  }
}

// An ideographic or full-width clause mark, which ends a piece as it stands.
bool isUnspacedClauseMark(char32_t c) { return c == U'\u3001' || c == U'\uFF0C' || c == U'\uFF1B' || c == U'\uFF1A'; }

bool isCloser(char32_t c) {
  switch (c) {
    case U'"':
    case U'\'':
    case U')':
    case U']':
    case U'\u2019':
    case U'\u201D':
    case U'\u00BB':
    case U'\u300D':
    case U'\u300F':
    case U'\uFF09': return true;
    default: return false;
  }
}

constexpr std::size_t kLeastPieceCharacters = 16;
constexpr std::size_t kLeastPieceWords = 3;
constexpr std::size_t kLongSentenceCharacters = 48;

std::size_t codePoints(std::u16string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += text::decodeUtf16(text, at).length) ++count;
  return count;
}

bool hasSpace(std::u16string_view text) {
  for (std::size_t at = 0; at < text.size(); at += text::decodeUtf16(text, at).length) {
    if (isSpeechSpaceAt(text, at)) return true;
  }
  return false;
}

}  // namespace

std::optional<ClauseCut> firstClauseCut(std::u16string_view sentence) {
  if (codePoints(sentence) < kLongSentenceCharacters) return std::nullopt;
  const bool spaced = hasSpace(sentence);
  const auto longEnough = [spaced](std::u16string_view piece) {
    return codePoints(piece) >= kLeastPieceCharacters && (!spaced || spokenWordCount(piece) >= kLeastPieceWords);
  };
  for (std::size_t at = 0; at < sentence.size();) {
    const text::Decoded mark = text::decodeUtf16(sentence, at);
    at += mark.length;
    const bool spacedMark = isSpacedClauseMark(mark.codePoint);
    if (!spacedMark && !isUnspacedClauseMark(mark.codePoint)) continue;
    std::size_t end = at;
    while (end < sentence.size() && isCloser(text::decodeUtf16(sentence, end).codePoint)) ++end;
    std::size_t rest = end;
    while (rest < sentence.size() && isSpeechSpaceAt(sentence, rest)) rest += text::decodeUtf16(sentence, rest).length;
    if (spacedMark && rest == end) continue;
    const std::u16string_view first = trimmedForSpeech(sentence.substr(0, end));
    if (!longEnough(first)) continue;
    if (!longEnough(sentence.substr(rest))) return std::nullopt;
    return ClauseCut{end, rest};
  }
  return std::nullopt;
}

std::u16string_view trimmedForSpeech(std::u16string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && isSpeechSpaceAt(text, start)) start += text::decodeUtf16(text, start).length;
  while (end > start && isSpeechSpaceBefore(text, end)) end -= text::decodeUtf16Before(text, end).length;
  return text.substr(start, end - start);
}

std::size_t spokenWordCount(std::u16string_view text) {
  std::u16string_view trimmed = trimmedForSpeech(text);
  std::size_t words = 1;
  bool inSpace = false;
  for (std::size_t at = 0; at < trimmed.size();) {
    const auto decoded = text::decodeUtf16(trimmed, at);
    const bool space = text::isEcmaScriptWhiteSpace(decoded.codePoint);
    if (space && !inSpace) ++words;
    inSpace = space;
    at += decoded.length;
  }
  return words;
}

bool endsInAbbreviation(std::u16string_view sentence) {
  if (sentence.empty() || sentence.back() != u'.') return false;
  // Only the sentence's end is read, as far as the longest abbreviation, its
  // full stop and one character more: a run of letters and stops that goes
  // on past that is none, and a sentence run on through thousands of
  // initials is not read whole again for each.
  std::size_t from = sentence.size() - std::min(sentence.size(), kLongestAbbreviation + 2);
  if (from > 0 && text::isLowSurrogate(sentence[from])) --from;
  const std::u16string_view end = sentence.substr(from);
  auto match = abbreviationRun().firstMatch(end);
  if (!match || !match->groups[0] || (from > 0 && match->groups[0]->start == 0)) return false;
  std::u16string_view run = end.substr(match->groups[0]->start, match->groups[0]->length());
  if (std::find(kAbbreviations.begin(), kAbbreviations.end(), run) != kAbbreviations.end()) return true;
  return singleCapital().hasMatch(run);
}

std::vector<SpokenSentence> splitSentences(std::u16string_view text) {
  // Each sentence's text is taken once its bounds are known, so a sentence
  // that runs on through many pieces is not copied again for each.
  std::vector<SpokenSentence> sentences;
  for (const platform::RegexMatch& piece : sentencePieces().allMatches(text)) {
    std::u16string_view trimmed = trimmedForSpeech(text.substr(piece.span.start, piece.span.length()));
    if (trimmed.empty()) continue;
    const std::size_t start = static_cast<std::size_t>(trimmed.data() - text.data());
    const std::size_t end = start + trimmed.size();
    if (!sentences.empty()) {
      SpokenSentence& previous = sentences.back();
      std::u16string_view between = text.substr(previous.end, start - previous.end);
      bool continues = lowercaseStart().hasMatch(trimmed) ||
                       endsInAbbreviation(text.substr(previous.start, previous.end - previous.start));
      if (between.find(u'\n') == std::u16string_view::npos && continues) {
        previous.end = end;
        continue;
      }
    }
    sentences.push_back({start, end, {}});
  }
  for (SpokenSentence& sentence : sentences) sentence.text = text.substr(sentence.start, sentence.end - sentence.start);
  return sentences;
}

}  // namespace tavro::audio

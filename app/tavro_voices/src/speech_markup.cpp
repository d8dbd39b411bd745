/*
 * Reads and writes speech markup, and turns it into the input of two engines. A marker between
 * U+E000 and U+E001 at the very start holds an emotion and an engine, while bracketed tags such as
 * [laugh] stand among the words. parse splits the style from the rest, and replaceSounds then
 * drops the tags or swaps in an engine's own wording. The two constant tables supply the names and
 * wordings, and are indexed directly by enum value.
 */
#include "tavro_voices/speech_markup.hpp"

#include <tavro_platform/text/regex.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace tavro::voices {

namespace {

struct EmotionRow {
  SpeechEmotion value;
  std::string_view name;
  std::string_view label;
  std::string_view mingEmotion;      // "" when the bridge takes an instruction instead
  std::string_view mingInstruction;  // "" when none
  std::string_view voxcpm;
};

// Row order is part of the contract: rowOf uses the enum value as the index, so a row out of place
// gives another emotion's texts. The name column is also what styled writes into markers, so
// renaming a row makes parse drop the emotion from text marked earlier.
constexpr std::array<EmotionRow, 10> emotionRows{{
    {SpeechEmotion::happy, "happy", "Happy", "高兴", "", "happy, warm"},
    {SpeechEmotion::excited, "excited", "Excited", "高兴", "", "excited, energetic"},
    {SpeechEmotion::tender, "tender", "Tender", "", "Speak tenderly, gently and softly.", "tender, gentle, soft"},
    {SpeechEmotion::sad, "sad", "Sad", "悲伤", "", "sad, quiet, holding back tears"},
    {SpeechEmotion::afraid, "afraid", "Afraid", "恐惧", "", "afraid, trembling"},
    {SpeechEmotion::angry, "angry", "Angry", "愤怒", "", "angry, raised voice, sharp"},
    {SpeechEmotion::disgusted, "disgusted", "Disgusted", "厌恶", "", "disgusted, contemptuous"},
    {SpeechEmotion::surprised, "surprised", "Surprised", "惊讶", "", "surprised, astonished"},
    {SpeechEmotion::whispering, "whispering", "Whispering", "", "Whisper, hushed, as if someone might overhear.",
     "whispering, hushed"},
    {SpeechEmotion::shouting, "shouting", "Shouting", "", "Shout, loud and projected.", "shouting, loud"},
}};

struct SoundRow {
  SpeechSound value;
  std::string_view name;
  std::string_view tag;
  std::string_view label;
  std::string_view mingText;
  std::string_view voxcpm;
};

// Indexed by enum value like the emotions. Each tag must stay a spelling that soundTag matches, or
// it would be read aloud as ordinary words.
constexpr std::array<SoundRow, 4> soundRows{{
    {SpeechSound::laugh, "laugh", "[laugh]", "Laugh", "[Laughter]", "laughing"},
    {SpeechSound::sigh, "sigh", "[sigh]", "Sigh", "[Sigh]", "sighing"},
    {SpeechSound::breath, "breath", "[breath]", "Breath", "[Breathing]", "breathless"},
    {SpeechSound::cough, "cough", "[cough]", "Cough", "[Cough]", "coughing"},
}};

const EmotionRow& rowOf(SpeechEmotion emotion) { return emotionRows[static_cast<std::size_t>(emotion)]; }
const SoundRow& rowOf(SpeechSound sound) { return soundRows[static_cast<std::size_t>(sound)]; }

// Anchored, so a marker further on sets no style. The single capture is the body without its two
// delimiters, and it may be empty.
const platform::Regex& leadingMarker() {
  static const platform::Regex pattern(u"^\uE000([^\uE001]*)\uE001");
  return pattern;
}

// Needs the closing U+E001; an opening character without one is left in the text.
const platform::Regex& anyMarker() {
  static const platform::Regex pattern(u"\uE000[^\uE001]*\uE001");
  return pattern;
}

// The white space on both sides belongs to the match, which lets replaceSounds decide the spacing
// afresh instead of leaving two spaces where a tag stood.
const platform::Regex& soundTag() {
  static const platform::Regex pattern(u"\\s*\\[(laugh|laughs|laughter|sigh|sighs|breath|breathes|cough|coughs)\\]\\s*",
                                       platform::RegexOptions{.caseInsensitive = true});
  return pattern;
}

// The same set as \s in ECMAScript regular expressions. Each of these characters is a single
// UTF-16 unit, so trimming unit by unit cannot split a surrogate pair.
bool isSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00A0' || c == u'\u1680' ||
         (c >= u'\u2000' && c <= u'\u200A') || c == u'\u2028' || c == u'\u2029' || c == u'\u202F' || c == u'\u205F' ||
         c == u'\u3000' || c == u'\uFEFF';
}

std::string trimmed(std::u16string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return platform::toUtf8(text.substr(begin, end - begin));
}

// Prefixes cover the inflected forms, so "laughs" and "laughter" both give laugh. Cough is the
// fallback: a new word added to soundTag without a branch here would come out as a cough.
SpeechSound soundOfWord(std::u16string_view word) {
  std::u16string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
  if (lower.starts_with(u"laugh")) return SpeechSound::laugh;
  if (lower.starts_with(u"sigh")) return SpeechSound::sigh;
  if (lower.starts_with(u"breath")) return SpeechSound::breath;
  return SpeechSound::cough;
}

// groups holds captures only, so index 0 is the word without its brackets. The spans are UTF-16
// offsets, so text must be the very string that was matched.
SpeechSound soundOf(std::u16string_view text, const platform::RegexMatch& match) {
  const platform::TextSpan word = *match.groups.at(0);
  return soundOfWord(text.substr(word.start, word.length()));
}

// Markers removed, then each tag with its white space replaced: by nothing
// at the very start, else by one space, followed by the tag's own text.
std::string replaceSounds(std::string_view text, const std::function<std::u16string(SpeechSound)>& replacement) {
  // Markers go first, so a tag right behind a leading marker moves to offset 0 and gets no space
  // in front.
  const std::u16string words = anyMarker().replaceAll(platform::toUtf16(text), u"");
  const std::u16string replaced = soundTag().replaceAll(words, [&](const platform::RegexMatch& match) {
    return (match.span.start == 0 ? std::u16string() : std::u16string(u" ")) + replacement(soundOf(words, match));
  });
  // Trimming removes the space left by a tag at the end, or by a second tag directly after one at
  // the start.
  return trimmed(replaced);
}

}  // namespace

const std::vector<SpeechEmotion>& allSpeechEmotions() {
  static const std::vector<SpeechEmotion> values = [] {
    std::vector<SpeechEmotion> all;
    for (const auto& row : emotionRows) all.push_back(row.value);
    return all;
  }();
  return values;
}

std::string_view nameOf(SpeechEmotion emotion) { return rowOf(emotion).name; }
std::string_view labelOf(SpeechEmotion emotion) { return rowOf(emotion).label; }
std::string toString(SpeechEmotion emotion) { return "SpeechEmotion." + std::string(nameOf(emotion)); }

// The match is exact and case-sensitive. An unknown name gives nullopt, which parse passes on as
// no emotion.
std::optional<SpeechEmotion> speechEmotionByName(std::optional<std::string_view> name) {
  if (!name) return std::nullopt;
  for (const auto& row : emotionRows) {
    if (row.name == *name) return row.value;
  }
  return std::nullopt;
}

std::string_view nameOf(SpeechSound sound) { return rowOf(sound).name; }
std::string_view tagOf(SpeechSound sound) { return rowOf(sound).tag; }
std::string_view labelOf(SpeechSound sound) { return rowOf(sound).label; }
std::string toString(SpeechSound sound) { return "SpeechSound." + std::string(nameOf(sound)); }

std::string SpeechStyle::toString() const {
  return "SpeechStyle(" + (emotion ? std::string(nameOf(*emotion)) : std::string("null")) + ", " +
         engine.value_or("null") + ")";
}

// Text without a leading marker comes back unchanged with an empty style. Otherwise the second
// value is what follows the marker, with its sound tags and white space still in place.
std::pair<SpeechStyle, std::string> SpeechMarkup::parse(std::string_view text) {
  const std::u16string wide = platform::toUtf16(text);
  const auto match = leadingMarker().firstMatch(wide);
  if (!match || match->span.start != 0) return {SpeechStyle{}, std::string(text)};
  const platform::TextSpan body = *match->groups.at(0);
  const std::string items = platform::toUtf8(std::u16string_view(wide).substr(body.start, body.length()));
  std::optional<std::string> emotionName;
  SpeechStyle style;
  std::size_t start = 0;
  // The <= together with the clamped end handles the last item and an empty body without special
  // cases. For "e=sad;g=x" the first item ends at 5 and the next starts at 6; that one ends at 9,
  // the size, so start becomes 10 and the loop stops.
  while (start <= items.size()) {
    const std::size_t end = std::min(items.find(';', start), items.size());
    const std::string_view item = std::string_view(items).substr(start, end - start);
    // Items with other prefixes are skipped, and a repeated key keeps its last value. The emotion
    // is looked up only after the loop, so an unknown last name clears it even if an earlier one
    // was valid.
    if (item.starts_with("e=")) emotionName = std::string(item.substr(2));
    if (item.starts_with("g=")) style.engine = std::string(item.substr(2));
    start = end + 1;
  }
  if (emotionName) style.emotion = speechEmotionByName(*emotionName);
  return {style, platform::toUtf8(std::u16string_view(wide).substr(match->span.end))};
}

SpeechStyle SpeechMarkup::styleOf(std::string_view text) { return parse(text).first; }

// Inverse of parse: sad with engine "x" puts "e=sad;g=x" between the delimiters. An empty style
// adds no marker. The text is not searched for an existing marker, which would stay behind the new
// one and be ignored as a style.
std::string SpeechMarkup::styled(std::string_view text, const SpeechStyle& style) {
  if (style.isEmpty()) return std::string(text);
  std::string items;
  if (style.emotion) items += "e=" + std::string(nameOf(*style.emotion));
  if (style.engine) items += (items.empty() ? "g=" : ";g=") + *style.engine;
  return "\uE000" + items + "\uE001" + std::string(text);
}

// The empty replacement still leaves the separating space, so "Hi [laugh] there" becomes "Hi
// there".
std::string SpeechMarkup::plain(std::string_view text) {
  return replaceSounds(text, [](SpeechSound) { return std::u16string(); });
}

// Keeps text order and repeats; voxcpmText does its own removal of duplicates.
std::vector<SpeechSound> SpeechMarkup::soundsIn(std::string_view text) {
  const std::u16string wide = platform::toUtf16(text);
  std::vector<SpeechSound> sounds;
  for (const auto& match : soundTag().allMatches(wide)) sounds.push_back(soundOf(wide, match));
  return sounds;
}

// The added space parts the sound's text from the next word, because the match took the tag's own
// white space: "Hi [laugh] there" with "[Laughter]" gives "Hi [Laughter] there".
std::string SpeechMarkup::withSounds(std::string_view text, const std::function<std::string(SpeechSound)>& soundText) {
  return replaceSounds(text, [&](SpeechSound sound) { return platform::toUtf16(soundText(sound)) + u" "; });
}

// The emotion's row picks the task: happy has a mingEmotion and gives EMOTION, tender has only an
// instruction and gives FREEFORM, and no emotion gives TTS. The engine named in the style plays no
// part.
nlohmann::json mingRequest(std::string_view text) {
  const auto [style, rest] = SpeechMarkup::parse(text);
  const std::string spoken =
      SpeechMarkup::withSounds(rest, [](SpeechSound sound) { return std::string(rowOf(sound).mingText); });
  if (style.emotion && !rowOf(*style.emotion).mingEmotion.empty()) {
    // nlohmann reads a list of pairs that each begin with a string as an object; the double braces
    // round emotion make controls a nested object too.
    return {{"task", "EMOTION"}, {"text", spoken}, {"controls", {{"emotion", rowOf(*style.emotion).mingEmotion}}}};
  }
  if (style.emotion && !rowOf(*style.emotion).mingInstruction.empty()) {
    return {{"task", "FREEFORM"}, {"text", spoken}, {"instruction", rowOf(*style.emotion).mingInstruction}};
  }
  return {{"task", "TTS"}, {"text", spoken}};
}

// Sounds become part of a description in front, so their place in the sentence is lost. A sad
// "Well [sigh] no [sigh]" gives "(sad, quiet, holding back tears, sighing)Well no".
std::string voxcpmText(std::string_view text) {
  const auto [style, rest] = SpeechMarkup::parse(text);
  const std::string words = SpeechMarkup::plain(rest);
  std::vector<std::string_view> descriptors;
  if (style.emotion) descriptors.push_back(rowOf(*style.emotion).voxcpm);
  std::vector<SpeechSound> seen;
  for (SpeechSound sound : SpeechMarkup::soundsIn(rest)) {
    if (std::find(seen.begin(), seen.end(), sound) != seen.end()) continue;
    seen.push_back(sound);
    descriptors.push_back(rowOf(sound).voxcpm);
  }
  if (descriptors.empty()) return words;
  std::string joined;
  for (const auto& descriptor : descriptors) joined += (joined.empty() ? "" : ", ") + std::string(descriptor);
  return "(" + joined + ")" + words;
}

}  // namespace tavro::voices

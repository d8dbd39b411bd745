/*
 * Works out what kind of script paragraph a piece of imported text is, from its wording and its
 * RTF paragraph settings. ParagraphLayout::apply folds RTF control words into a layout, and
 * scriptKind weighs that layout against the text and the kind given to the paragraph before.
 * Paragraphs therefore have to be classified in document order, each result feeding the next call.
 * A name and speech sharing one line, parted by a tab, are split by nameAndLine instead.
 */
#include "tavro_scriv_import/script_layout.hpp"

#include "unicode_space.hpp"

#include <tavro_platform/text/regex.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_text/offsets.hpp>

#include <charconv>

namespace tavro::scriv {
namespace {

using format::ParagraphKind;
using platform::Regex;

const Regex& actOrScene() {
  // The word boundary keeps names such as ACTOR from being taken for ACT.
  static const Regex pattern(u"^(ACT|SCENE|SC\\.?)\\b", {.caseInsensitive = true});
  return pattern;
}

const Regex& sceneHeadingPattern() {
  // A space or full stop must follow the prefix, so "INT. HOUSE" matches and "INTERIOR" does not.
  static const Regex pattern(u"^(INT|EXT|EST|INT\\.?/EXT|I/E)[ .]", {.caseInsensitive = true});
  return pattern;
}

const Regex& transitionPattern() {
  // Case matters here and the match is tied to the end of the line: "CUT TO:" fits through its
  // "TO:".
  static const Regex pattern(u"(TO:|FADE OUT\\.?|FADE TO BLACK\\.?|CUT TO BLACK\\.?)$");
  return pattern;
}

// The negative lookahead keeps \ri from matching inside \rin and the like.
const Regex& controlWord() {
  static const Regex pattern(u"\\\\(pard|li|ri|sb|fi|q[lrcj])(-?\\d+)?(?![a-z])");
  return pattern;
}

bool isUpperCase(std::u16string_view text) {
  // At least one ASCII letter is required; otherwise "1924" or "---" would count as upper case,
  // since upper-casing leaves them unchanged.
  bool hasLetter = false;
  for (char16_t c : text) hasLetter = hasLetter || (c < 0x80 && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')));
  return hasLetter && platform::toUpperCase(text) == text;
}

// Characters as the author counts them: surrogate pairs count once.
std::size_t characterCount(std::u16string_view text) { return text::codePointsBefore(text, text.size()); }

int numberOf(std::u16string_view digits) {
  std::string ascii(digits.begin(), digits.end());
  int value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // The whole string must parse; an overflowing or malformed number gives 0.
  return error == std::errc() && end == ascii.data() + ascii.size() ? value : 0;
}

bool isBracketed(std::u16string_view t) { return t.starts_with(u'(') && t.ends_with(u')'); }

// Judges by layout alone and returns nothing when the indents are inconclusive, leaving scriptKind
// to its text rules. Indents are in twips, 1440 to the inch. With no first-line indent, 720 gives
// dialogue, while 1440 falls between the two dialogue bands and gives no answer. At 2880, zero
// space before means parenthetical and 240 means action.
std::optional<ParagraphKind> stagePlayLayoutKind(std::u16string_view t, const ParagraphLayout& layout) {
  const bool upper = isUpperCase(t);
  if (layout.alignment == 'r' && upper) return ParagraphKind::transition;
  const int left = layout.leftIndent;
  if (left < 600) return std::nullopt;
  if (left >= 3600) {
    if (layout.rightIndent < 0) return upper ? ParagraphKind::sceneHeading : ParagraphKind::action;
    return upper ? ParagraphKind::character : ParagraphKind::action;
  }
  if (left >= 2400) return layout.spaceBefore <= 0 ? ParagraphKind::parenthetical : ParagraphKind::action;
  if (left <= 1000 && layout.firstLineIndent == 0) return ParagraphKind::dialogue;
  if (left >= 1800 && layout.firstLineIndent == 0) return ParagraphKind::dialogue;
  return std::nullopt;
}

}  // namespace

ParagraphLayout ParagraphLayout::apply(std::u16string_view rtf) const {
  // Starts from the current settings, because RTF paragraph settings carry over until \pard resets
  // them. Matches are applied in text order, so in "\li720\pard\li2160" the left indent ends as
  // 2160.
  ParagraphLayout layout = *this;
  for (const platform::RegexMatch& match : controlWord().allMatches(rtf)) {
    const std::u16string_view word = rtf.substr(match.groups[0]->start, match.groups[0]->length());
    const int value = match.groups[1] ? numberOf(rtf.substr(match.groups[1]->start, match.groups[1]->length())) : 0;
    if (word == u"pard") {
      layout = ParagraphLayout{};
    } else if (word == u"fi") {
      layout.firstLineIndent = value;
    } else if (word == u"li") {
      layout.leftIndent = value;
    } else if (word == u"ri") {
      layout.rightIndent = value;
    } else if (word == u"sb") {
      layout.spaceBefore = value;
    } else {
      // Only the q words are left here, so the second letter is the alignment: \qr stores 'r'.
      layout.alignment = static_cast<char>(word[1]);
    }
  }
  return layout;
}

ParagraphKind scriptKind(std::u16string_view text, const ParagraphLayout& layout, ScriptStyle style,
                         std::optional<ParagraphKind> previous) {
  const std::u16string t = trimmed(text);
  const bool followsSpeaker = previous == ParagraphKind::character || previous == ParagraphKind::parenthetical ||
                              previous == ParagraphKind::dialogue;
  const bool upper = isUpperCase(t);
  if (style == ScriptStyle::stagePlay) {
    if (const auto kind = stagePlayLayoutKind(t, layout)) {
      // Layout cannot tell a bracketed direction from speech at the same indent, so the brackets
      // and the preceding paragraph decide.
      if (*kind == ParagraphKind::dialogue && followsSpeaker && isBracketed(t)) return ParagraphKind::parenthetical;
      return *kind;
    }
  }
  if (isBracketed(t)) {
    // A screenplay accepts brackets anywhere within a speech; otherwise they must come straight
    // after the character name.
    if (style == ScriptStyle::screenplay ? followsSpeaker : previous == ParagraphKind::character) {
      return ParagraphKind::parenthetical;
    }
  }
  if (style == ScriptStyle::stagePlay) {
    if (upper && actOrScene().hasMatch(t)) return ParagraphKind::sceneHeading;
    // The final full stop separates a name from a shouted direction: "ANNA" is a character, "ANNA
    // EXITS." is not.
    if (upper && characterCount(t) <= 40 && !t.ends_with(u'.')) return ParagraphKind::character;
    return previous == ParagraphKind::character || previous == ParagraphKind::parenthetical ? ParagraphKind::dialogue
                                                                                            : ParagraphKind::action;
  }
  if (layout.alignment == 'r') return ParagraphKind::transition;
  if (upper && transitionPattern().hasMatch(t)) return ParagraphKind::transition;
  // The larger indent is tested first, since it would also pass the next check. At 3600, "ANNA" is
  // a character; at 2160 it is dialogue.
  if (layout.leftIndent >= 3000) return upper ? ParagraphKind::character : ParagraphKind::dialogue;
  if (layout.leftIndent >= 1800) return ParagraphKind::dialogue;
  if (sceneHeadingPattern().hasMatch(t)) return ParagraphKind::sceneHeading;
  if (upper && layout.spaceBefore >= 480 && characterCount(t) <= 60) return ParagraphKind::sceneHeading;
  return ParagraphKind::action;
}

std::u16string withoutNameColon(std::u16string_view text) {
  std::u16string t = trimmed(text);
  if (t.ends_with(u':')) {
    t.pop_back();
    // Trimmed again because a space may stand before the colon, as in "ANNA :".
    t = trimRight(t);
  }
  return t;
}

std::optional<std::pair<std::u16string, std::u16string>> nameAndLine(std::u16string_view text) {
  const std::size_t tab = text.find(u'\t');
  if (tab == std::u16string_view::npos || tab == 0) return std::nullopt;
  std::u16string name = withoutNameColon(text.substr(0, tab));
  std::u16string line = trimmed(text.substr(tab + 1));
  // "ANNA:\tHello" gives ANNA and Hello, but "ACT 1\tThe garden" is refused so that a heading does
  // not become a speaker.
  if (name.empty() || line.empty() || !isUpperCase(name) || characterCount(name) > 40 || actOrScene().hasMatch(name)) {
    return std::nullopt;
  }
  return std::pair{std::move(name), std::move(line)};
}

}  // namespace tavro::scriv

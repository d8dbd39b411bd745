/*
 * Holds named views of phone strings and an exact membership test over them, with no state that
 * changes at run time. The constants are inline constexpr, so a header included in several files
 * still defines each one once, and the views point at string literals that last for the whole
 * program.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string_view>

// What the pronouncing rules of several files share: the phones they name
// and the test of a text against a few choices.
namespace tavro::tinyvoca {

// Phones the rules produce by name.
inline constexpr std::u16string_view kSchwa = u"\u0259";
inline constexpr std::u16string_view kNearOpen = u"\u0250";
inline constexpr std::u16string_view kHookedSchwa = u"\u025a";
inline constexpr std::u16string_view kBarredI = u"\u1d7b";
inline constexpr std::u16string_view kKit = u"\u026a";
// Comparison is by whole text, so this one-unit phone differs from kFleece, which starts with the
// same letter and adds a length mark.
inline constexpr std::u16string_view kHappy = u"i";
inline constexpr std::u16string_view kFleece = u"i\u02d0";
inline constexpr std::u16string_view kDress = u"\u025b";
inline constexpr std::u16string_view kTrap = u"\u00e6";
inline constexpr std::u16string_view kStrut = u"\u028c";
inline constexpr std::u16string_view kOpenO = u"\u0254";
inline constexpr std::u16string_view kThought = u"\u0254\u02d0";
inline constexpr std::u16string_view kFoot = u"\u028a";
inline constexpr std::u16string_view kGoose = u"u\u02d0";
inline constexpr std::u16string_view kNurse = u"\u025c\u02d0";
inline constexpr std::u16string_view kPrice = u"a\u026a";
inline constexpr std::u16string_view kMouth = u"a\u028a";
inline constexpr std::u16string_view kNear = u"i\u0259";
inline constexpr std::u16string_view kForce = u"o\u02d0";
inline constexpr std::u16string_view kFire = u"a\u026a\u025a";
inline constexpr std::u16string_view kLiar = u"a\u026a\u0259";
inline constexpr std::u16string_view kSyllabicL = u"\u0259l";
// Two code units, the letter and a combining mark under it, so it never equals a bare n.
inline constexpr std::u16string_view kSyllabicN = u"n\u0329";
inline constexpr std::u16string_view kR = u"\u0279";
inline constexpr std::u16string_view kFlap = u"\u027e";
inline constexpr std::u16string_view kGlottal = u"\u0294";
inline constexpr std::u16string_view kEng = u"\u014b";

// An empty list gives false. The text must equal an option in full: "i" is found in {kHappy,
// kFleece}, but kFleece is not found in {kHappy}.
inline bool oneOf(std::u16string_view text, std::initializer_list<std::u16string_view> options) {
  return std::find(options.begin(), options.end(), text) != options.end();
}

}  // namespace tavro::tinyvoca

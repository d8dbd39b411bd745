/*
 * Renders parser results as compact text through three overloads that build on each other: a
 * result describes its actions, and an action that carries a command describes that command. A
 * command's name comes from its position in the variant, and its arguments from whichever fields
 * its type has. Arguments are converted to UTF-8 but not escaped, so a "|" or bracket inside them
 * looks like the punctuation around them; the output suits reading and comparing, not parsing
 * back.
 */
#include <tavro_voice_grammar/describe.hpp>

#include <tavro_platform/text/utf16.hpp>

#include <array>

namespace tavro::voice {
namespace {

std::string u8(std::u16string_view s) { return platform::toUtf8(s); }

}  // namespace

std::string describe(const Command& command) {
  // Names stand in the order of the variant's alternatives, so index 4 gives "DeleteUnit".
  // Reordering or adding an alternative means the same change here. Too many names fail to
  // compile, but too few leave a null pointer at the end, which must not reach the std::string
  // below.
  static const std::array<const char*, std::variant_size_v<Command>> names{"NewParagraph",
                                                                           "NewLine",
                                                                           "SceneBreak",
                                                                           "NewScene",
                                                                           "DeleteUnit",
                                                                           "DeleteThat",
                                                                           "ScratchThat",
                                                                           "DeletePhrase",
                                                                           "Replace",
                                                                           "InsertRelative",
                                                                           "SelectLastSentence",
                                                                           "Select",
                                                                           "CapThat",
                                                                           "CapitalisePhrase",
                                                                           "AllCapsThat",
                                                                           "Undo",
                                                                           "Redo",
                                                                           "GoToEnd",
                                                                           "GoToStart",
                                                                           "GoToSynopsis",
                                                                           "GoToNotes",
                                                                           "GoBack",
                                                                           "SetTitle",
                                                                           "ReadThatBack",
                                                                           "AddThatToNames",
                                                                           "AddToNames",
                                                                           "Pause",
                                                                           "WhatCanISay",
                                                                           "SpeakerTag",
                                                                           "SceneHeading",
                                                                           "Character",
                                                                           "ActionElement",
                                                                           "Dialogue",
                                                                           "Parenthetical",
                                                                           "Transition",
                                                                           "Accept",
                                                                           "TryAgain",
                                                                           "Reject",
                                                                           "Send",
                                                                           "Cancel"};
  std::string out = names[command.index()];
  // The lambda is compiled once per alternative, and "if constexpr" drops the branches that do not
  // fit, so a field is named only where the type has it. An alternative that fits no branch stays
  // a bare name.
  std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, DeleteUnit>) {
          // Indexed by the enum value of the unit, so this order has to match the enum.
          static const char* units[] = {"word", "sentence", "paragraph"};
          out += std::string("(") + units[static_cast<int>(c.unit)] + ")";
        } else if constexpr (std::is_same_v<C, Replace>) {
          out += "(" + u8(c.target) + "|" + u8(c.replacement) + ")";
        } else if constexpr (std::is_same_v<C, InsertRelative>) {
          // Has to be tested before the field checks: this type also has a text field, and the
          // branch for that would drop the position and the anchor. Text "very" before anchor
          // "good" gives "InsertRelative(very|before|good)".
          out +=
              "(" + u8(c.text) + (c.position == RelativePosition::before ? "|before|" : "|after|") + u8(c.anchor) + ")";
        } else if constexpr (requires { c.phrase; }) {
          // From here on the first field found wins, and just that one is printed. A new type with
          // both a name and a text would show only its name, so it would need a branch of its own
          // above.
          out += "(" + u8(c.phrase) + ")";
        } else if constexpr (requires { c.name; }) {
          out += "(" + u8(c.name) + ")";
        } else if constexpr (requires { c.text; }) {
          out += "(" + u8(c.text) + ")";
        } else if constexpr (requires { c.title; }) {
          out += "(" + u8(c.title) + ")";
        } else if constexpr (requires { c.word; }) {
          out += "(" + u8(c.word) + ")";
        }
      },
      command);
  return out;
}

std::string describe(const VoiceAction& action) {
  if (const auto* a = std::get_if<InsertText>(&action)) {
    // The bracketed number is how many characters before the caret the text replaces: ", then"
    // with a count of 1 gives "Insert[1]:, then".
    return "Insert[" + std::to_string(a->replaceCount) + "]:" + u8(a->text);
  }
  if (const auto* a = std::get_if<RunCommand>(&action)) return "Run:" + describe(a->command);
  if (const auto* a = std::get_if<UnmatchedEdit>(&action)) return "Unmatched:" + u8(a->text);
  // The last case is taken without a test. A further kind of action needs its own check above, or
  // std::get throws std::bad_variant_access for it.
  const auto& a = std::get<NearMiss>(action);
  // The command comes last and can contain bars of its own, as in "NearMiss:a|b|Replace(x|y)".
  return "NearMiss:" + u8(a.text) + "|" + u8(a.suggestion) + "|" + describe(a.command);
}

// Covers the actions only. Two results that differ just in the carried quotation state read the
// same, so a test of that state has to compare it directly.
std::string describe(const GrammarResult& result) {
  std::string out;
  // An empty string means that nothing has been written yet, which holds because each action's
  // description starts with a fixed label. No actions give an empty string.
  for (const auto& action : result.actions) out += (out.empty() ? "" : "; ") + describe(action);
  return out;
}

}  // namespace tavro::voice

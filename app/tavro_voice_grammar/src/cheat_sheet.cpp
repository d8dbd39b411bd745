/*
 * Builds the cards of the voice command sheet from the configured phrases, so a reworded command
 * appears as the user set it. Each line pairs what can be said with what it does: Lines looks up
 * and formats the phrases, and cheatSheet groups the lines into cards in a fixed order.
 * Punctuation names are literal text here and do not follow the configuration. The script flag
 * extends the first card with screenplay lines, and the AI card depends on a switch in the
 * configuration.
 */
#include <tavro_voice_grammar/cheat_sheet.hpp>
#include <tavro_voice_grammar/lexer.hpp>

#include "text_util.hpp"

#include <initializer_list>
#include <optional>

namespace tavro::voice {
namespace {

// The literal punctuation lines below spell this middle dot out by hand, so a new separator has to
// be changed there as well.
constexpr std::u16string_view kSeparator = u" \u00B7 ";

// Lower case, single blanks, and slots as ‹name›.
std::u16string shown(std::u16string_view phrase) {
  // Lower-casing comes first and so reaches slot names too: "Replace {X} with {Y}" is shown as
  // "replace ‹x› with ‹y›".
  auto words = detail::splitBlanks(platform::toLowerCase(detail::trimmed(phrase)));
  for (auto& w : words) {
    // Cuts off the first and last character, the braces: "{phrase}" has 8 units, and the 6 from
    // index 1 on are kept.
    if (isSlot(w)) w = u"\u2039" + w.substr(1, w.size() - 2) + u"\u203A";
  }
  return detail::joined(words);
}

// Formats the prefix once, at construction, because each command phrase repeats it.
class Lines {
 public:
  explicit Lines(const GrammarConfig& config) : config_(config), prefix_(shown(config.prefix())) {}

  // The shortcut's phrases bare, then each kind's phrases after the prefix.
  CheatLine line(std::u16string description, std::initializer_list<CommandKind> kinds,
                 std::optional<ShortcutKind> shortcut = std::nullopt) const {
    // With the prefix "edit" and the default phrases, the paragraph line reads "new paragraph ·
    // edit new paragraph · edit new para". A kind whose phrase list is empty adds nothing, yet the
    // line itself is still returned.
    std::vector<std::u16string> says;
    if (shortcut) {
      for (const auto& p : config_.shortcutWords(*shortcut)) says.push_back(shown(p));
    }
    for (const auto kind : kinds) {
      for (const auto& p : config_.commandWords(kind)) says.push_back(prefix_ + u" " + shown(p));
    }
    return CheatLine{detail::joined(says, kSeparator), std::move(description)};
  }

 private:
  // Held by reference: the configuration has to outlive this object, which cheatSheet ensures by
  // using it only within the call.
  const GrammarConfig& config_;
  std::u16string prefix_;
};

}  // namespace

std::vector<CheatSheetEntry> cheatSheet(const GrammarConfig& config, bool script) {
  using K = CommandKind;
  const Lines l(config);
  std::vector<CheatSheetEntry> sheet;

  CheatSheetEntry write{CheatCard::write, u"Write", {}};
  write.lines = {
      l.line(u"Paragraph break", {K::newParagraph}, ShortcutKind::newParagraph),
      l.line(u"Line break", {K::newLine}, ShortcutKind::newLine),
      l.line(u"Scene break", {K::sceneBreak}),
      l.line(u"New scene after this one", {K::newScene}),
      CheatLine{
          u"comma \u00B7 period \u00B7 question mark \u00B7 exclamation mark \u00B7 colon \u00B7 semicolon \u00B7 "
          u"dash \u00B7 hyphen \u00B7 ellipsis \u00B7 apostrophe",
          u"Punctuation, wherever you say it"},
      CheatLine{u"quote \u00B7 unquote \u00B7 open bracket \u00B7 close bracket", u"Curly quotes and brackets"},
      CheatLine{shown(config.verbatimWord()) + u" \u2039word\u203A", u"Types the next word as a word"},
  };
  // Has to run before the card is moved into the sheet below; lines added to the local afterwards
  // would not reach the sheet.
  if (script) {
    write.lines.push_back(l.line(u"Scene heading (INT. \u2026 \u2013 NIGHT)", {K::sceneHeading}));
    write.lines.push_back(l.line(u"Character cue", {K::character}));
    write.lines.push_back(l.line(u"Action", {K::action}));
    write.lines.push_back(l.line(u"Dialogue", {K::dialogue}));
    write.lines.push_back(l.line(u"Parenthetical", {K::parenthetical}));
    write.lines.push_back(l.line(u"Transition", {K::transition}));
  }
  sheet.push_back(std::move(write));

  // The first two lines pass a shortcut as well as a kind, so their phrases appear both bare and
  // after the prefix, as in "scratch that · edit scratch that".
  sheet.push_back(
      {CheatCard::fix,
       u"Fix",
       {
           l.line(u"Removes what you just said", {K::scratchThat}, ShortcutKind::scratchThat),
           l.line(u"Removes what you just said, or the selection", {K::deleteThat}, ShortcutKind::deleteThat),
           l.line(u"Deletes the last word", {K::deleteWord}),
           l.line(u"Deletes the last sentence", {K::deleteSentence}),
           l.line(u"Deletes the last paragraph", {K::deleteParagraph}),
           l.line(u"Deletes the nearest match", {K::deletePhrase}),
           l.line(u"Undo", {K::undo}),
           l.line(u"Redo", {K::redo}),
       }});

  // One line can cover several kinds: the two insert commands share a description and are listed
  // in the order given, before and then after.
  sheet.push_back({CheatCard::change,
                   u"Change",
                   {
                       l.line(u"Replaces the nearest match", {K::replace}),
                       l.line(u"Inserts words next to others", {K::insertBefore, K::insertAfter}),
                       l.line(u"Selects; the selection becomes \"that\"", {K::select}),
                       l.line(u"Selects the last sentence", {K::selectLastSentence}),
                       l.line(u"Capitalises the selection or last word", {K::capThat}),
                       l.line(u"Capitalises the nearest match", {K::capitalise}),
                       l.line(u"ALL CAPS", {K::allCapsThat}),
                       l.line(u"Sets the document title", {K::title}),
                       l.line(u"Adds a word to the names dictionary", {K::addToNames}),
                       l.line(u"Adds the selection to names", {K::addThatToNames}),
                       l.line(u"Tags the line with a speaker", {K::speaker}),
                   }});

  // No line on this card passes a shortcut, so these phrases are shown only with the prefix in
  // front.
  sheet.push_back({CheatCard::control,
                   u"Control",
                   {
                       l.line(u"Cursor to the end", {K::goToEnd}),
                       l.line(u"Cursor to the start", {K::goToStart}),
                       l.line(u"Dictate into the synopsis", {K::goToSynopsis}),
                       l.line(u"Dictate into the notes", {K::goToNotes}),
                       l.line(u"Back to the text", {K::goBack}),
                       l.line(u"Reads the last paragraph aloud", {K::readThatBack}),
                       l.line(u"Stops listening", {K::pause}),
                       l.line(u"Opens this sheet", {K::whatCanISay}),
                   }});

  // Lists the same five kinds as isAiCommand; a new AI command belongs in both places.
  if (config.aiEnabled()) {
    sheet.push_back({CheatCard::ai,
                     u"AI",
                     {
                         l.line(u"Accepts the AI suggestion", {K::accept}),
                         l.line(u"Asks the AI again", {K::tryAgain}),
                         l.line(u"Rejects the AI suggestion", {K::reject}),
                         l.line(u"Sends the AI request", {K::send}),
                         l.line(u"Cancels the AI request", {K::cancel}),
                     }});
  }
  return sheet;
}

}  // namespace tavro::voice

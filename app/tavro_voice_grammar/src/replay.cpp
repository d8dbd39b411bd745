/*
 * Runs recorded dictation cases through the parser and prints what each one does. Every case line
 * is split into preceding text and utterance, parsed, and applied to a small document whose text
 * is then written out. Each case brings its own preceding text, but the GrammarState passes from
 * one to the next, so the order of the cases matters.
 */
#include <tavro_voice_grammar/describe.hpp>
#include <tavro_voice_grammar/flat_doc.hpp>
#include <tavro_voice_grammar/parser.hpp>
#include <tavro_voice_grammar/replay.hpp>

#include <tavro_platform/text/utf16.hpp>

#include <string>

namespace tavro::voice {
namespace {

// The preceding text with the caret at its end, changed as the actions say.
struct Outcome {
  FlatDoc doc;
  std::u16string message;
};

Outcome applyActions(std::u16string preceding, const GrammarResult& result) {
  Outcome outcome{FlatDoc{preceding, static_cast<int>(preceding.size()), {}, {}}, u""};
  // Only insertions and commands change the document; other actions, such as a near miss, leave
  // the text as it was.
  for (const auto& action : result.actions) {
    if (const auto* insert = std::get_if<InsertText>(&action)) {
      auto& doc = outcome.doc;
      // Limits the count to the text's length, as the unsigned subtraction would otherwise wrap
      // round.
      const auto keep =
          doc.text.size() - std::min<std::size_t>(static_cast<std::size_t>(insert->replaceCount), doc.text.size());
      doc.text = doc.text.substr(0, keep) + insert->text;
      doc.caret = static_cast<int>(doc.text.size());
    } else if (const auto* run = std::get_if<RunCommand>(&action)) {
      auto edited = applyCommand(outcome.doc, run->command, std::nullopt, u"#");
      outcome.doc = std::move(edited.doc);
      outcome.message = std::move(edited.message);
    }
  }
  return outcome;
}

}  // namespace

void replayDictation(std::istream& cases, std::ostream& out, const GrammarConfig& config) {
  GrammarState state;
  std::string line;
  while (std::getline(cases, line)) {
    if (line.empty() || line.front() == '#') continue;
    // The first tab ends the preceding text. Without a tab the whole line is the utterance and the
    // preceding text is empty.
    const auto tab = line.find('\t');
    const auto preceding = platform::toUtf16(tab == std::string::npos ? "" : line.substr(0, tab));
    const auto utterance = platform::toUtf16(tab == std::string::npos ? line : line.substr(tab + 1));
    const auto result = parseUtterance(utterance, config, TextContext{preceding}, state);
    // Carries an open quote on to the next case.
    state = result.state;
    const auto outcome = applyActions(preceding, result);
    out << platform::toUtf8(utterance) << "\n  actions: " << describe(result)
        << "\n  text:    " << platform::toUtf8(outcome.doc.text) << "\n";
    if (!outcome.message.empty()) out << "  message: " << platform::toUtf8(outcome.message) << "\n";
  }
}

}  // namespace tavro::voice

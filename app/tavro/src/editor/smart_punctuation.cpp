/*
 * Replaces typed straight quotes with curly ones and a pair of hyphens with an em dash. The two
 * reactions look through the edit events for an insertion of exactly that one character, check
 * that the document still has it at the reported offset, and execute a further edit in its place.
 * Both ask smartPunctuationEnabled first, a switch shared by all editors in the process.
 */
#include "tavro/editor/smart_punctuation.hpp"

#include "tavro/editor/editor_ops.hpp"
#include "tavro/editor/editor_text.hpp"
#include "tavro/editor/speaker_marks.hpp"

#include <tavro_editor_kit/editor.hpp>

namespace tavro::editor {
namespace {

// White space, brackets, dashes, a hyphen and opening curly quotes open a quote.
bool opensQuote(char16_t c) {
  switch (c) {
    case u'(':
    case u'[':
    case u'{':
    case u'\u2014':
    case u'\u2013':
    case u'-':
    case u'\u201C':
    case u'\u2018': return true;
    default: return isWhiteSpace(c);
  }
}

}  // namespace

// Returns the stored function itself, so assigning to the result changes the switch for everyone.
// It must not be left empty, as calling an empty std::function throws.
std::function<bool()>& smartPunctuationEnabled() {
  static std::function<bool()> enabled = [] { return true; };
  return enabled;
}

// With nothing before it a quote opens. After a letter it closes, which also gives the apostrophe
// in don't; characters other than the two straight quotes come back unchanged.
char16_t curlQuote(char16_t quote, std::optional<char16_t> before) {
  const bool opening = !before || opensQuote(*before);
  if (quote == u'"') return opening ? u'\u201C' : u'\u201D';
  if (quote == u'\'') return opening ? u'\u2018' : u'\u2019';
  return quote;
}

void SmartQuotesReaction::react(kit::Editor& editor, const std::vector<kit::EditEvent>& changes) {
  if (!smartPunctuationEnabled()()) return;
  const kit::TextInsertion* typed = nullptr;
  for (const auto& change : changes) {
    const auto* insertion = std::get_if<kit::TextInsertion>(&change);
    // The whole inserted text must be one quote, so longer insertions keep theirs. The last match
    // wins.
    if (insertion != nullptr && (insertion->text == u"\"" || insertion->text == u"'")) typed = insertion;
  }
  if (typed == nullptr) return;
  const kit::Node* node = editor.document().textNode(typed->nodeId);
  const int offset = typed->offset;
  // The event may be out of date by now, so the character is checked again before it is deleted.
  if (node == nullptr || offset < 0 || offset >= node->text.length() || node->text.text()[offset] != typed->text[0]) {
    return;
  }
  const std::optional<char16_t> before =
      offset > 0 ? std::optional<char16_t>(node->text.text()[offset - 1]) : std::nullopt;
  const std::u16string curled(1, curlQuote(typed->text[0], before));
  std::vector<kit::RequestPtr> requests{
      std::make_shared<kit::DeleteContentRequest>(
          kit::DocumentRange{{typed->nodeId, offset}, {typed->nodeId, offset + 1}}),
      std::make_shared<kit::InsertTextRequest>(kit::DocumentPosition{typed->nodeId, offset}, curled,
                                               editor.composerStyles()),
  };
  // One character replaces one, so the old selection still fits; it goes last because the edits
  // before it can move the caret.
  if (const auto selection = editor.selection()) {
    requests.push_back(std::make_shared<kit::ChangeSelectionRequest>(*selection, kit::SelectionReason::contentChange));
  }
  editor.execute(requests);
}

void SmartDashReaction::react(kit::Editor& editor, const std::vector<kit::EditEvent>& changes) {
  if (!smartPunctuationEnabled()() || changes.size() < 2) return;
  for (const auto& change : changes) {
    const auto* insertion = std::get_if<kit::TextInsertion>(&change);
    if (insertion == nullptr || insertion->text != u"-") continue;
    const kit::Node* node = editor.document().textNode(insertion->nodeId);
    const int offset = insertion->offset;
    if (node == nullptr || offset <= 0 || offset >= node->text.length() || node->text.text()[offset] != u'-' ||
        node->text.text()[offset - 1] != u'-') {
      return;
    }
    // With hyphens at 4 and 5, offset is 5: the range 4 to 6 goes, the dash enters at 4 and the
    // caret lands at 5, just behind it.
    editor.execute({
        std::make_shared<kit::DeleteContentRequest>(
            kit::DocumentRange{{insertion->nodeId, offset - 1}, {insertion->nodeId, offset + 1}}),
        std::make_shared<kit::InsertTextRequest>(kit::DocumentPosition{insertion->nodeId, offset - 1}, u"\u2014",
                                                 editor.composerStyles()),
        caretPlacement({insertion->nodeId, offset}),
    });
    return;
  }
}

std::vector<kit::ReactionPtr> tavroEditorReactions() {
  return {
      std::make_shared<kit::UpdateComposerStylesReaction>(),
      std::make_shared<SmartQuotesReaction>(),
      std::make_shared<SmartDashReaction>(),
      std::make_shared<KeepSpeakerReaction>(),
  };
}

}  // namespace tavro::editor

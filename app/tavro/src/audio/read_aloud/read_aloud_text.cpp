/*
 * Turns a page into the pieces of text that are sent to a voice. sentencesOf() cuts the page into
 * sentences, keepMarksWhole() joins those that a spoken mark runs across, speakerStretches()
 * divides a sentence by speaker, and cutsOfRun() divides one speaker's run by style and produces
 * the marked-up text. Positions are code units within a node's text and keep pointing at the
 * source, even where the spoken words differ from it. ReadingEngines::of() picks the engine id for
 * a speaker or the narrator.
 */
#include "tavro/audio/read_aloud/read_aloud_text.hpp"

#include "tavro/audio/read_aloud/sentences.hpp"
#include "tavro/editor/speaker_marks.hpp"
#include "tavro/editor/spoken_marks.hpp"

#include <tavro_platform/text/regex.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/char_class.hpp>
#include <tavro_voices/speech_markup.hpp>
#include <tavro_voices/voice_engine_kind.hpp>

#include <algorithm>
#include <set>

namespace tavro::audio {

namespace {

// Every trimmed character lies in the basic plane, so code units suffice.
bool isTrimmedSpace(char16_t unit) { return text::isWhiteSpace(unit) || unit == text::kByteOrderMark; }

// Like the other trimming helpers here, returns a view into the caller's text, which must stay
// alive while the view is used.
std::u16string_view spokenTrimStart(std::u16string_view text) {
  while (!text.empty() && isTrimmedSpace(text.front())) text.remove_prefix(1);
  return text;
}

std::u16string_view spokenTrimEnd(std::u16string_view text) {
  while (!text.empty() && isTrimmedSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool isQuote(char16_t unit) {
  return unit == u'"' || unit == u'\u201C' || unit == u'\u201D' || unit == u'\'' || unit == u'\u2018' ||
         unit == u'\u2019';
}

std::u16string_view withoutTrailingComma(std::u16string_view text) {
  if (!text.empty() && text.back() == u',') text = spokenTrimEnd(text.substr(0, text.size() - 1));
  return text;
}

const platform::Regex& letterOrDigit() {
  static const platform::Regex any(u"[\\p{L}\\p{N}]");
  return any;
}

}  // namespace

std::u16string_view trimmedSpoken(std::u16string_view text) { return spokenTrimEnd(spokenTrimStart(text)); }

// The narrator's engine counts only when there is no speaker. A character with no entry, or with
// an empty one, goes straight to the default engine. An unknown id, qwen or a kind that does not
// read aloud gives nothing.
std::optional<std::string> ReadingEngines::of(const std::optional<std::string>& speaker) const {
  std::optional<std::string> id = narratorEngine;
  if (speaker) {
    const auto entry = characters.find(*speaker);
    id = entry == characters.end() ? std::nullopt : entry->second;
  }
  if (!id) id = defaultEngine;
  const auto kind = voices::VoiceEngineKind::byId(id ? std::optional<std::string_view>(*id) : std::nullopt);
  if (!kind || kind->kind == voices::VoiceEngineKindId::qwen || !kind->readsAloud) return std::nullopt;
  return std::string(kind->id);
}

std::vector<Sentence> sentencesOf(editor::EditorOps& ops, const std::optional<std::string>& fromNodeId) {
  std::vector<Sentence> sentences;
  bool taking = !fromNodeId;
  for (const auto& node : ops.document().nodes()) {
    if (!node->isText) continue;
    if (!taking) {
      // Nodes before the starting one are passed over. If that id is absent or belongs to a node
      // that is not text, the result is empty.
      if (node->id != *fromNodeId) continue;
      taking = true;
    }
    const std::u16string& full = node->text.text();
    const std::u16string_view trimmed = trimmedSpoken(full);
    // Blank paragraphs and scene separators are not read out.
    if (trimmed.empty() || trimmed == ops.sceneSeparator()) continue;
    for (auto& piece : splitSentences(full)) {
      sentences.push_back(
          Sentence{node->id, static_cast<int>(piece.start), static_cast<int>(piece.end), std::move(piece.text)});
    }
  }
  return sentences;
}

// With sentences at 0–10 and 11–20 and a mark over 5–15, the result is one sentence at 0–20. The
// joined sentence is then compared with the next one, so a mark across three sentences joins all
// three.
std::vector<Sentence> keepMarksWhole(editor::EditorOps& ops, const std::vector<Sentence>& sentences) {
  editor::SpokenOps spoken(ops);
  std::vector<Sentence> merged;
  for (const Sentence& sentence : sentences) {
    if (!merged.empty() && merged.back().nodeId == sentence.nodeId) {
      Sentence& last = merged.back();
      const auto marks = spoken.spokenIn(last.nodeId, last.start, last.end);
      const bool markRunsOn =
          std::any_of(marks.begin(), marks.end(), [&](const editor::SpokenText& mark) { return mark.end > last.end; });
      const editor_kit::Node* node = ops.document().textNode(last.nodeId);
      if (markRunsOn && node != nullptr) {
        last.end = sentence.end;
        // Sliced from the node again rather than glued together, so the white space between the
        // two sentences is kept. The clamping keeps the slice inside the text if the positions
        // reach past its end.
        const std::u16string& full = node->text.text();
        const auto from = std::min<std::size_t>(static_cast<std::size_t>(last.start), full.size());
        const auto to = std::clamp<std::size_t>(static_cast<std::size_t>(last.end), from, full.size());
        last.text = full.substr(from, to - from);
        continue;
      }
    }
    merged.push_back(sentence);
  }
  return merged;
}

// Strips outer quotes and a trailing comma. The comma is looked for on both sides of the quote
// stripping, as it may stand outside or inside them: both "Hello", and "Hello," come out as Hello.
std::u16string spokenPart(std::u16string_view text) {
  std::u16string_view part = withoutTrailingComma(trimmedSpoken(text));
  while (!part.empty() && isQuote(part.front())) part = spokenTrimStart(part.substr(1));
  while (!part.empty() && isQuote(part.back())) part = spokenTrimEnd(part.substr(0, part.size() - 1));
  part = withoutTrailingComma(part);
  // Punctuation alone, such as a lone dash, has nothing to say and becomes empty.
  return letterOrDigit().hasMatch(part) ? std::u16string(part) : std::u16string();
}

namespace detail {

std::vector<SpeakerStretch> speakerStretches(editor::EditorOps& ops, const Sentence& sentence) {
  std::vector<SpeakerStretch> stretches;
  for (auto& run : editor::SpeakerOps(ops).speakerRuns(sentence.nodeId, sentence.start, sentence.end)) {
    stretches.push_back(SpeakerStretch{run.start, run.end, std::move(run.speaker)});
  }
  return stretches;
}

std::vector<SpokenCut> cutsOfRun(editor::EditorOps& ops, const std::string& nodeId, int start, int end,
                                 const std::optional<std::string>& engine, bool onlyRun,
                                 const Pronunciations& pronunciations) {
  const editor_kit::Node* node = ops.document().textNode(nodeId);
  if (node == nullptr) return {};
  const std::u16string& source = node->text.text();
  editor::SpokenOps spoken(ops);

  // The set sorts the cut points and drops duplicates: a run at 0–30 with a styled mark at 10–18
  // gives 0, 10, 18, 30 and so three pieces. An empty run has a single point and gives none.
  std::set<int> points{start, end};
  for (const auto& mark : spoken.spokenMarksIn(nodeId, start, end)) {
    // A mark without a style needs no cut of its own; its spoken text is still put in by
    // speakable() below.
    if (mark.attribution->style().empty()) continue;
    points.insert(std::clamp(mark.start, start, end));
    points.insert(std::clamp(mark.end, start, end));
  }

  std::vector<SpokenCut> cuts;
  for (auto at = points.begin(); std::next(at) != points.end(); ++at) {
    const int a = *at;
    const int b = *std::next(at);
    const std::u16string said = editor::speakable(source, a, b, spoken.spokenIn(nodeId, a, b));
    // A run that is alone keeps its quotes and commas; otherwise they are stripped by
    // spokenPart().
    const std::u16string part = onlyRun ? std::u16string(trimmedSpoken(said)) : spokenPart(said);
    const std::string text = platform::toUtf8(spokenTrimStart(part));
    auto [style, rest] = voices::SpeechMarkup::parse(text);
    // Applied once the style has been parsed off, so listed words are not replaced inside it.
    rest = pronunciations.apply(rest);
    // An engine named in the text's own markup wins over the one chosen for the run.
    if (!style.engine) style.engine = engine;
    std::string piece = voices::SpeechMarkup::styled(rest, style);
    // A piece without words is still kept if it holds a sound.
    if (voices::SpeechMarkup::plain(piece).empty() && voices::SpeechMarkup::soundsIn(piece).empty()) continue;
    cuts.push_back(SpokenCut{std::move(piece), a, b});
  }
  return cuts;
}

}  // namespace detail

}  // namespace tavro::audio

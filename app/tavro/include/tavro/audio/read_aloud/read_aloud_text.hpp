#pragma once

#include "tavro/audio/read_aloud/pronunciations.hpp"
#include "tavro/editor/editor_ops.hpp"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a voice reads of an editor document: its sentences with their place
// in the paragraphs, merged where a spoken mark would be cut, then voiced
// pieces with the speaker's voice, the speech style and the pronunciations.
// Reading aloud, the background renderer and the audiobook all cut text
// here, so stored audio is found under the same text it is later asked for.
namespace tavro::audio {

struct Sentence {
  std::string nodeId;
  int start = 0;  // offsets into the paragraph's text, end exclusive
  int end = 0;
  std::u16string text;  // trimmed
  bool operator==(const Sentence&) const = default;
};

// Which engine reads whom: a default, the narrator's and one per character.
struct ReadingEngines {
  std::optional<std::string> defaultEngine;
  std::optional<std::string> narratorEngine;
  std::map<std::string, std::optional<std::string>> characters;

  // The narrator's engine without a speaker, else the character's, falling
  // back to the default; none unless it names a kind that reads aloud and
  // is not the design-only kind.
  std::optional<std::string> of(const std::optional<std::string>& speaker) const;
  bool operator==(const ReadingEngines&) const = default;
};

// Where a voiced piece lies: its paragraph and [start, end).
struct PieceRange {
  std::string nodeId;
  int start = 0;
  int end = 0;
  bool operator==(const PieceRange&) const = default;
};

template <typename Voice>
struct VoicedPiece {
  std::size_t sentence = 0;  // index into the sentences given
  std::string text;          // what the engine is given, style marker first
  Voice voice;
  bool operator==(const VoicedPiece&) const = default;
};

// The sentences of every text node, or of the one named and those after it
// (none when it names no text node). Blank paragraphs and scene separators
// give none.
std::vector<Sentence> sentencesOf(editor::EditorOps& ops, const std::optional<std::string>& fromNodeId = std::nullopt);

// Sentences of one paragraph merged where a spoken mark runs past the end of
// the sentence before.
std::vector<Sentence> keepMarksWhole(editor::EditorOps& ops, const std::vector<Sentence>& sentences);

// The part of a mixed line one voice says: without its quotes and a trailing
// comma; empty when no letter or digit is left.
std::u16string spokenPart(std::u16string_view text);

// Trimmed of the white space every reader trims.
std::u16string_view trimmedSpoken(std::u16string_view text);

namespace detail {

struct SpokenCut {
  std::string text;
  int start = 0;
  int end = 0;
};

// The pieces of [start, end) of a paragraph read by one voice and engine.
std::vector<SpokenCut> cutsOfRun(editor::EditorOps& ops, const std::string& nodeId, int start, int end,
                                 const std::optional<std::string>& engine, bool onlyRun,
                                 const Pronunciations& pronunciations);

// Speaker runs of a sentence: (start, end, speaker).
struct SpeakerStretch {
  int start = 0;
  int end = 0;
  std::optional<std::string> speaker;
};
std::vector<SpeakerStretch> speakerStretches(editor::EditorOps& ops, const Sentence& sentence);

}  // namespace detail

// The pieces of the sentences, each in the voice of its speaker (the
// narrator's where there is none or the lookup gives none). With ranges, the
// place of every piece is appended in step.
template <typename Voice>
std::vector<VoicedPiece<Voice>> voicedPieces(editor::EditorOps& ops, const std::vector<Sentence>& sentences,
                                             const Voice& narrator, const ReadingEngines& engines,
                                             const Pronunciations& pronunciations,
                                             const std::function<std::optional<Voice>(const std::string&)>& voiceOf,
                                             std::vector<PieceRange>* ranges = nullptr) {
  struct Run {
    int start;
    int end;
    Voice voice;
    std::optional<std::string> engine;
  };
  std::vector<VoicedPiece<Voice>> pieces;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    const Sentence& sentence = sentences[i];
    std::vector<Run> runs;
    for (const auto& stretch : detail::speakerStretches(ops, sentence)) {
      std::optional<Voice> own = stretch.speaker ? voiceOf(*stretch.speaker) : std::nullopt;
      Voice voice = own ? std::move(*own) : narrator;
      std::optional<std::string> engine = engines.of(stretch.speaker);
      if (!runs.empty() && runs.back().voice == voice && runs.back().engine == engine) {
        runs.back().end = stretch.end;
      } else {
        runs.push_back(Run{stretch.start, stretch.end, std::move(voice), std::move(engine)});
      }
    }
    for (const Run& run : runs) {
      for (auto& cut :
           detail::cutsOfRun(ops, sentence.nodeId, run.start, run.end, run.engine, runs.size() == 1, pronunciations)) {
        pieces.push_back(VoicedPiece<Voice>{i, std::move(cut.text), run.voice});
        if (ranges != nullptr) ranges->push_back(PieceRange{sentence.nodeId, cut.start, cut.end});
      }
    }
  }
  return pieces;
}

}  // namespace tavro::audio

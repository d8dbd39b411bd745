#pragma once

#include "tavro/audio/read_aloud/pronunciations.hpp"
#include "tavro/audio/read_aloud/read_aloud_text.hpp"
#include "tavro/audio/voices/narration.hpp"
#include "tavro/editor/speaker_marks.hpp"
#include "tavro/editor/spoken_marks.hpp"

#include <tavro_format/document_text.hpp>
#include <tavro_format/structure.hpp>
#include <tavro_platform/async/task.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::data {
class ProjectSession;
}

// Segments are the unit of stored audio: consecutive voiced pieces of one
// paragraph in one voice and speech style, kept near 600 characters, with
// the pause that follows them. A segment's key names its audio and changes
// whenever its text or its voice's clip does.
namespace tavro::audio {

struct AudioSegment {
  std::string nodeId;                // the paragraph; empty for a title line
  std::string text;                  // exactly what the engine is given
  std::optional<std::string> voice;  // none: the narrator's voice
  double pauseAfter = 0;             // seconds of silence after it

  // "AudioSegment(<node id>, <voice or narrator>, <text>)".
  std::string toString() const;
  bool operator==(const AudioSegment&) const = default;
};

// "<voice id>:" and the first 8 hex digits of the SHA-1 of the reference
// samples as little-endian 32-bit floats.
std::string voiceKeyOf(const std::string& voiceId, std::span<const float> samples);

// The first 20 hex digits of the SHA-1 of the voice key, a NUL and the text.
std::string keyOf(std::string_view text, std::string_view voiceKey);

// One segment of a grouping: which pieces it holds and the pause after it.
struct PieceGroup {
  std::vector<std::size_t> pieces;
  double pauseAfter = 0;
  bool operator==(const PieceGroup&) const = default;
};

// Pieces of one voice, paragraph and style together, each group split
// evenly to about 600 characters; the pause by how the next group begins.
std::vector<PieceGroup> groupPieces(const std::vector<VoicedPiece<std::string>>& pieces,
                                    const std::vector<Sentence>& sentences);

// The text of a segment: its pieces' texts joined by single spaces.
std::string segmentText(const std::vector<VoicedPiece<std::string>>& pieces, const PieceGroup& group);

// The texts in chunks of at most 600 characters joined (unless one text
// alone is longer), as even in length as the texts allow.
std::vector<std::vector<std::string>> splitEvenly(const std::vector<std::string>& texts);

using SpeakerVoiceLookup = std::function<std::optional<std::string>(const std::string&)>;

// The segments of a page in reading order.
std::vector<AudioSegment> segmentsOfPage(editor::EditorOps& ops, const ReadingEngines& engines,
                                         const std::optional<std::string>& narratorVoice,
                                         const Pronunciations& pronunciations, const SpeakerVoiceLookup& voiceOf);

// The segments of a document in reading order.
std::vector<AudioSegment> segmentsOf(const format::DocumentText& text, const ReadingEngines& engines,
                                     const std::optional<std::string>& narratorVoice,
                                     const Pronunciations& pronunciations, const std::u16string& sceneSeparator,
                                     const std::vector<editor::SpeakerSpan>& speakers,
                                     const std::vector<editor::SpokenSpan>& spoken, const SpeakerVoiceLookup& voiceOf);

// The segments of one binder document of the open project; none for a node
// without a file. Fails with format::StateException "No project open".
platform::Task<std::vector<AudioSegment>> documentSegments(data::ProjectSession& session, format::BinderNode node,
                                                           Narration narration, Pronunciations pronunciations);

}  // namespace tavro::audio

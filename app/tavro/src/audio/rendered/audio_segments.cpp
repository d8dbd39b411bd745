/*
 * Turns a page or a stored document into an ordered list of audio segments, each with its text,
 * voice and following pause, and derives the keys that name voices and rendered text. segmentsOf
 * and documentSegments differ only in how they obtain the editor ops; both go on to
 * segmentsOfPage, which cuts the page into voiced pieces, lets groupPieces join and split them,
 * and builds the segments. Groups hold indexes into the piece list and pieces hold indexes into
 * the sentence list, so the same two lists must be used from start to end. Nothing is kept between
 * calls.
 */
#include "tavro/audio/rendered/audio_segments.hpp"

#include "tavro/audio/read_aloud/page_ops.hpp"

#include <tavro_format/sha256.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/offsets.hpp>
#include <tavro_voices/speech_markup.hpp>

#include <bit>
#include <cmath>
#include <cstring>

namespace tavro::audio {

namespace {

// Counted in UTF-16 units, joining spaces included. Texts are never cut, so a single longer one
// still makes a segment above this length.
constexpr std::size_t kSegmentLength = 600;
constexpr double kPauseAtTheEnd = 1.5;
constexpr double kPauseInASentence = 0.15;
constexpr double kPauseBetweenSentences = 0.35;
constexpr double kPauseBetweenParagraphs = 0.7;

// Chunk sizes of an even split of texts of these UTF-16 lengths.
std::vector<std::size_t> evenChunkSizes(const std::vector<std::size_t>& lengths) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < lengths.size(); ++i) total += lengths[i] + (i > 0 ? 1 : 0);
  // One chunk takes everything, even for an empty list, where the result is a single size of 0.
  if (total <= kSegmentLength || lengths.size() < 2) return {lengths.size()};
  const double chunks = std::ceil(static_cast<double>(total) / kSegmentLength);
  // Five texts of 140 total 704 with spaces, so 2 chunks with a target of 352. Before the fourth
  // text 422 units have passed, which closes the first chunk: sizes 3 and 2, where filling up to
  // the limit would give 4 and 1.
  const double target = static_cast<double>(total) / chunks;
  std::vector<std::size_t> sizes{0};
  std::size_t chunkLength = 0;
  std::size_t before = 0;  // joined length of all texts before this one
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const bool tooLong = chunkLength + 1 + lengths[i] > kSegmentLength;
    // Measured over the whole list against the target times the chunks opened so far, so one
    // uneven chunk does not shift all later cuts.
    const bool pastTarget = static_cast<double>(before) >= target * static_cast<double>(sizes.size());
    // A chunk must hold something before it is closed; without this an overlong first text would
    // leave an empty chunk.
    if (sizes.back() > 0 && (tooLong || pastTarget)) {
      sizes.push_back(0);
      chunkLength = 0;
    }
    chunkLength += (sizes.back() > 0 ? 1 : 0) + lengths[i];
    ++sizes.back();
    before += (i > 0 ? 1 : 0) + lengths[i];
  }
  return sizes;
}

std::string joinedBySpaces(const std::vector<std::string>& texts) {
  std::string text;
  for (std::size_t i = 0; i < texts.size(); ++i) text += (i > 0 ? " " : "") + texts[i];
  return text;
}

}  // namespace

std::string AudioSegment::toString() const {
  return "AudioSegment(" + nodeId + ", " + voice.value_or("narrator") + ", " + text + ")";
}

// The key joins the voice's id with 8 hex digits of a hash over its samples, so the same id with
// other samples gives another key.
std::string voiceKeyOf(const std::string& voiceId, std::span<const float> samples) {
  format::Bytes bytes(samples.size() * sizeof(float));
  // The bytes are hashed in little-endian order on every machine, so a key does not depend on
  // where it was made.
  if constexpr (std::endian::native == std::endian::little) {
    if (!bytes.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
  } else {
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const auto bits = std::bit_cast<std::uint32_t>(samples[i]);
      for (std::size_t b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
  }
  return voiceId + ":" + format::sha1Hex(bytes).substr(0, 8);
}

std::string keyOf(std::string_view text, std::string_view voiceKey) {
  format::Bytes bytes(voiceKey.begin(), voiceKey.end());
  // The zero byte marks where the voice key ends; without it "ab" with "c" and "a" with "bc" would
  // hash alike.
  bytes.push_back(0);
  bytes.insert(bytes.end(), text.begin(), text.end());
  // Twenty lowercase hex digits are the key length that isTakeFileName expects in the audio
  // store's file names.
  return format::sha1Hex(bytes).substr(0, 20);
}

std::string segmentText(const std::vector<VoicedPiece<std::string>>& pieces, const PieceGroup& group) {
  std::vector<std::string> texts;
  for (const std::size_t index : group.pieces) texts.push_back(pieces[index].text);
  return joinedBySpaces(texts);
}

// The sizes add up to the number of texts, so the slices hold each text once and in order.
std::vector<std::vector<std::string>> splitEvenly(const std::vector<std::string>& texts) {
  std::vector<std::size_t> lengths;
  for (const auto& text : texts) lengths.push_back(text::utf16Length(text));
  std::vector<std::vector<std::string>> chunks;
  std::size_t next = 0;
  for (const std::size_t size : evenChunkSizes(lengths)) {
    chunks.emplace_back(texts.begin() + static_cast<std::ptrdiff_t>(next),
                        texts.begin() + static_cast<std::ptrdiff_t>(next + size));
    next += size;
  }
  return chunks;
}

std::vector<PieceGroup> groupPieces(const std::vector<VoicedPiece<std::string>>& pieces,
                                    const std::vector<Sentence>& sentences) {
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!groups.empty()) {
      const auto& last = pieces[groups.back().back()];
      const auto& piece = pieces[i];
      // Comparing with the group's last piece is enough: each piece matched the one before it, so
      // a whole group shares voice, node and style.
      if (last.voice == piece.voice && sentences[last.sentence].nodeId == sentences[piece.sentence].nodeId &&
          voices::SpeechMarkup::styleOf(last.text) == voices::SpeechMarkup::styleOf(piece.text)) {
        groups.back().push_back(i);
        continue;
      }
    }
    groups.push_back({i});
  }

  std::vector<PieceGroup> entries;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    double pause = kPauseAtTheEnd;
    if (g + 1 < groups.size()) {
      const auto& last = pieces[groups[g].back()];
      const auto& first = pieces[groups[g + 1].front()];
      // The closer the two groups are, the shorter the pause: a change of voice inside one
      // sentence gives 0.15, a new sentence in the same node 0.35, another node 0.7.
      if (first.sentence == last.sentence) {
        pause = kPauseInASentence;
      } else if (sentences[first.sentence].nodeId == sentences[last.sentence].nodeId) {
        pause = kPauseBetweenSentences;
      } else {
        pause = kPauseBetweenParagraphs;
      }
    }
    std::vector<std::size_t> lengths;
    for (const std::size_t index : groups[g]) lengths.push_back(text::utf16Length(pieces[index].text));
    const auto sizes = evenChunkSizes(lengths);
    std::size_t next = 0;
    for (std::size_t c = 0; c < sizes.size(); ++c) {
      // Only the last chunk carries the group's own pause. A group split in two before a new node
      // gets 0.35, then 0.7.
      PieceGroup entry{{}, c + 1 == sizes.size() ? pause : kPauseBetweenSentences};
      for (std::size_t k = 0; k < sizes[c]; ++k) entry.pieces.push_back(groups[g][next + k]);
      next += sizes[c];
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

std::vector<AudioSegment> segmentsOfPage(editor::EditorOps& ops, const ReadingEngines& engines,
                                         const std::optional<std::string>& narratorVoice,
                                         const Pronunciations& pronunciations, const SpeakerVoiceLookup& voiceOf) {
  const auto sentences = keepMarksWhole(ops, sentencesOf(ops));
  // No narrator voice travels as an empty string and is turned back into an absent voice when the
  // segments are built.
  const auto pieces =
      voicedPieces<std::string>(ops, sentences, narratorVoice.value_or(""), engines, pronunciations, voiceOf);
  std::vector<AudioSegment> segments;
  for (const auto& entry : groupPieces(pieces, sentences)) {
    // Any piece of the group would do, since groupPieces joins only pieces of one node and one
    // voice.
    const auto& last = pieces[entry.pieces.back()];
    segments.push_back(AudioSegment{sentences[last.sentence].nodeId, segmentText(pieces, entry),
                                    last.voice.empty() ? std::nullopt : std::optional(last.voice), entry.pauseAfter});
  }
  return segments;
}

std::vector<AudioSegment> segmentsOf(const format::DocumentText& text, const ReadingEngines& engines,
                                     const std::optional<std::string>& narratorVoice,
                                     const Pronunciations& pronunciations, const std::u16string& sceneSeparator,
                                     const std::vector<editor::SpeakerSpan>& speakers,
                                     const std::vector<editor::SpokenSpan>& spoken, const SpeakerVoiceLookup& voiceOf) {
  // Text that trims to nothing gives no segments and spares building the page.
  if (trimmedSpoken(text.plainText()).empty()) return {};
  const auto ops = pageOps(text, sceneSeparator, speakers, spoken);
  return segmentsOfPage(*ops, engines, narratorVoice, pronunciations, voiceOf);
}

platform::Task<std::vector<AudioSegment>> documentSegments(data::ProjectSession& session, format::BinderNode node,
                                                           Narration narration, Pronunciations pronunciations) {
  platform::Task<std::unique_ptr<editor::EditorOps>> reading = storedPageOps(session, std::move(node));
  const std::unique_ptr<editor::EditorOps> ops = co_await reading;
  if (!ops) co_return std::vector<AudioSegment>{};
  // The lookup may refer to narration, a parameter kept in this coroutine's frame, because
  // segmentsOfPage is a plain call that ends before the frame does.
  co_return segmentsOfPage(*ops, narration.engines, narration.narratorVoice, pronunciations,
                           [&narration](const std::string& speaker) -> std::optional<std::string> {
                             const auto found = narration.voices.find(speaker);
                             return found == narration.voices.end() ? std::nullopt : found->second;
                           });
}

}  // namespace tavro::audio

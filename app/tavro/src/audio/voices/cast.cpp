/*
 * Works out who narrates a document and which voice and engine read each codex entry, and collects
 * a character's spoken lines. Cast::of takes a snapshot of the project, its codex and the voices
 * that exist; Cast::at then answers for one document from that snapshot without touching the
 * session. narrationOf does both steps for a single question. characterLines reads the marked
 * spans out of the document texts, and lineToHear picks one of those lines.
 */
#include "tavro/audio/voices/cast.hpp"

#include "tavro/audio/engines/device_read_engine.hpp"
#include "tavro/audio/read_aloud/read_aloud_text.hpp"
#include "tavro/audio/voices/voice_libraries.hpp"
#include "tavro/data/project_session.hpp"
#include "tavro/editor/document_mapping.hpp"
#include "tavro/editor/session_access.hpp"
#include "tavro/editor/speaker_repository.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/char_class.hpp>
#include <tavro_text/offsets.hpp>

#include <algorithm>

namespace tavro::audio {

namespace {

constexpr const char* kBuiltinEngine = "tinyvoca";
// A document whose chosen narrator is this id is told by no character.
constexpr const char* kNobody = "outside";
constexpr std::size_t kMostLines = 40;

// The result points into codex, so it holds only while that vector is unchanged. No id and an
// unknown id both give null.
const format::CodexEntry* entryWithId(const std::vector<format::CodexEntry>& codex,
                                      const std::optional<std::string>& id) {
  if (!id) return nullptr;
  const auto found = std::find_if(codex.begin(), codex.end(), [&](const auto& entry) { return entry.id == *id; });
  return found == codex.end() ? nullptr : &*found;
}

bool isCharacter(const std::vector<format::CodexEntry>& codex, const std::string& id) {
  const auto* entry = entryWithId(codex, id);
  return entry != nullptr && entry->kind == "character";
}

bool opensALine(char16_t unit) {
  return unit == u'\u201C' || unit == u'"' || unit == u'\u2018' || unit == u'\'' || text::isWhiteSpace(unit);
}

// Commas, semicolons, colons and dashes go from the end along with the quotes, but a full stop,
// question mark or exclamation mark stays because it shapes how the line is read. A quoted Wait
// with a comma before the closing mark comes out as just Wait.
bool closesALine(char16_t unit) {
  return unit == u'\u201D' || unit == u'"' || unit == u'\u2019' || unit == u'\'' || unit == u',' || unit == u';' ||
         unit == u':' || unit == u'\u2014' || unit == u'\u2013' || unit == u'-' || text::isWhiteSpace(unit);
}

// The spoken words of a marked span, without the marks around them.
std::u16string lineOf(std::u16string_view marked) {
  std::u16string_view line = trimmedSpoken(marked);
  while (!line.empty() && opensALine(line.front())) line.remove_prefix(1);
  while (!line.empty() && closesALine(line.back())) line.remove_suffix(1);
  return std::u16string(trimmedSpoken(line));
}

// Counts runs of units between spaces, so a dash standing alone between two words makes three. A
// byte order mark separates words like a space does.
std::size_t lineWordCount(std::u16string_view line) {
  std::size_t words = 0;
  bool inWord = false;
  for (const char16_t unit : line) {
    const bool space = text::isWhiteSpace(unit) || unit == text::kByteOrderMark;
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  return words;
}

}  // namespace

std::optional<std::string> machineLineEngine() {
  DeviceReadEngine* device = DeviceReadEngine::current();
  return device != nullptr ? device->lineEngine() : std::nullopt;
}

// Throws when no project is open. The project is copied and its folder held before the first
// suspension, so metadata, structure and codex come from the same project even if the session
// moves on meanwhile.
platform::Task<Cast> Cast::of(data::ProjectSession& session, VoiceLibraries& libraries, LineEngine lineEngine) {
  if (!session.current()) throw format::StateException("No project open");
  const data::OpenProject project = *session.current();
  const std::shared_ptr<format::ProjectFolder> folder = session.heldFolder();
  platform::Task<std::vector<format::CodexEntry>> reading = folder->readCodex();
  std::vector<format::CodexEntry> codex = co_await reading;

  std::vector<std::string> candidates;
  // Keeps the first mention of an id, so a voice shared by several entries is looked up once.
  auto consider = [&](const std::optional<std::string>& id) {
    if (id && std::find(candidates.begin(), candidates.end(), *id) == candidates.end()) candidates.push_back(*id);
  };
  consider(project.meta.narratorVoice);
  for (const auto& entry : codex) consider(entry.voice);
  std::set<std::string> own;
  for (const auto& id : candidates) {
    // Built-in voices need no library lookup. An id found in neither place is left out of own, and
    // at() then treats it as not available.
    bool exists = BuiltinVoices::isBuiltin(id);
    if (!exists) {
      platform::Task<bool> checking = libraries.exists(id);
      exists = co_await checking;
    }
    if (exists) own.insert(id);
  }
  co_return Cast{project.meta, project.structure, std::move(codex), std::move(own),
                 lineEngine ? lineEngine() : std::nullopt};
}

// The document's own choice wins over the project's narratedBy, and an id that is not a character
// in the codex counts for neither. An id containing a colon skips the document step.
std::optional<std::string> narratorOf(const format::ProjectMeta& meta, const format::Structure& structure,
                                      const std::vector<format::CodexEntry>& codex,
                                      const std::optional<std::string>& documentId) {
  if (documentId && documentId->find(':') == std::string::npos) {
    const auto chosen = structure.narratedBy(
        *documentId, [&](const std::string& id) { return id == kNobody || isCharacter(codex, id); });
    // Returning here for kNobody matters: if the project names ada but the document chose outside,
    // the answer is no narrator, not ada.
    if (chosen) return *chosen == kNobody ? std::nullopt : chosen;
  }
  if (meta.narratedBy && isCharacter(codex, *meta.narratedBy)) return meta.narratedBy;
  return std::nullopt;
}

Narration Cast::at(const std::optional<std::string>& documentId) const {
  const auto isOwn = [&](const std::optional<std::string>& id) { return id && ownVoices.contains(*id); };
  const auto builtinFallback = BuiltinVoices::fallback();
  Narration narration;
  narration.narrator = narratorOf(meta, structure, codex, documentId);
  const format::CodexEntry* narrating = entryWithId(codex, narration.narrator);

  // A narrating character without a voice does not borrow the project's narrator voice; the
  // built-in fallback is used instead.
  const std::optional<std::string> wanted = narrating != nullptr ? narrating->voice : meta.narratorVoice;
  narration.narratorVoice = isOwn(wanted) ? wanted : builtinFallback;
  for (const auto& entry : codex) {
    // An entry gets its own voice only if that voice exists and differs from the narrator's, and
    // the entry is not the narrator. If the narrator reads with v1, a character also set to v1 is
    // stored with an empty voice.
    const bool ownVoice =
        isOwn(entry.voice) && entry.voice != narration.narratorVoice && entry.id != narration.narrator;
    narration.voices[entry.id] = ownVoice ? entry.voice : std::nullopt;
  }

  // The engines follow the stored voices, own or not.
  std::optional<std::string> voice = meta.narratorVoice ? meta.narratorVoice : builtinFallback;
  std::optional<std::string> engine = meta.narratorEngine;
  if (narrating != nullptr) {
    voice = narrating->voice ? narrating->voice : builtinFallback;
    engine = narrating->voice ? narrating->voiceEngine : std::nullopt;
  }
  // A built-in voice overrides whatever engine was stored beside it.
  if (voice && BuiltinVoices::isBuiltin(*voice)) engine = kBuiltinEngine;
  narration.engines.narratorEngine = engine;
  for (const auto& entry : codex) {
    // An entry with no voice takes the narrator's engine. One with a saved voice takes its stored
    // engine, which may be empty and is then not replaced by the narrator's.
    std::optional<std::string> own = engine;
    if (entry.voice)
      own = BuiltinVoices::isBuiltin(*entry.voice) ? std::optional<std::string>(kBuiltinEngine) : entry.voiceEngine;
    narration.engines.characters[entry.id] = own;
  }
  narration.engines.defaultEngine = lineEngine;
  return narration;
}

platform::Task<Narration> narrationOf(data::ProjectSession& session, VoiceLibraries& libraries,
                                      std::optional<std::string> documentId) {
  platform::Task<Cast> gathering = Cast::of(session, libraries);
  const Cast cast = co_await gathering;
  co_return cast.at(documentId);
}

// Gives at most kMostLines lines, in the order the spans are found, and none without an open
// project.
platform::Task<std::vector<std::string>> characterLines(data::ProjectSession& session, std::string speakerId) {
  std::vector<std::string> lines;
  if (!session.current()) co_return lines;
  editor::SessionAccess access(session);
  editor::SpeakerRepository speakers(access);
  platform::Task<editor::SpeakerRepository::Documents> readingSpans = speakers.all();
  const auto documents = co_await readingSpans;
  for (const auto& [documentId, spans] : documents) {
    // Gathered before the text is read, so a document where this speaker has no span costs no file
    // read.
    std::vector<const editor::SpeakerSpan*> own;
    for (const auto& span : spans) {
      if (span.speaker == speakerId) own.push_back(&span);
    }
    // The project may have closed while a previous read was suspended, so it is checked again for
    // each document.
    if (own.empty() || !session.current()) continue;
    const format::BinderNode* node = session.current()->structure.find(documentId);
    if (node == nullptr || !node->file) continue;
    const editor::DocumentMapping mapping(platform::toUtf16(session.current()->meta.sceneSeparator));
    const std::shared_ptr<format::ProjectFolder> folder = session.heldFolder();
    platform::Task<format::DocumentText> readingText = folder->readText(*node->file);
    const editor_kit::Document document = mapping.toEditor(co_await readingText);
    for (const auto* span : own) {
      const editor_kit::Node* paragraph = document.textNode(mapping.nodeIdForParagraph(span->para));
      // A span can name a paragraph that the text does not have; it is skipped.
      if (paragraph == nullptr) continue;
      const std::u16string& full = paragraph->text.text();
      // Negative offsets become 0 and the end is held at or after the start, so the length cannot
      // wrap below zero. A span from 5 to 2 gives an empty line, which is dropped.
      const auto start = text::snapBack(std::u16string_view(full), std::max(span->start, 0));
      const auto end = std::max(start, text::snapForward(std::u16string_view(full), std::max(span->end, 0)));
      const std::u16string line = lineOf(std::u16string_view(full).substr(start, end - start));
      if (line.empty()) continue;
      lines.push_back(platform::toUtf8(line));
      if (lines.size() == kMostLines) co_return lines;
    }
  }
  co_return lines;
}

// Prefers lines of 6 to 25 words and takes the longest of them; when none qualifies, the longest
// line overall. Among lines of 3, 8 and 30 words, the one with 8 is returned.
std::optional<std::string> lineToHear(const std::vector<std::string>& lines) {
  if (lines.empty()) return std::nullopt;
  std::vector<const std::string*> candidates;
  for (const auto& line : lines) {
    const std::size_t words = lineWordCount(platform::toUtf16(line));
    if (words >= 6 && words <= 25) candidates.push_back(&line);
  }
  if (candidates.empty()) {
    for (const auto& line : lines) candidates.push_back(&line);
  }
  const std::string* longest = candidates.front();
  for (const auto* line : candidates) {
    // Length is measured in UTF-16 units, not words, and a tie keeps the earlier line.
    if (text::utf16Length(*line) > text::utf16Length(*longest)) longest = line;
  }
  return *longest;
}

}  // namespace tavro::audio

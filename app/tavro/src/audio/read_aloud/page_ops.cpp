/*
 * Builds an editor document from a page's text with its speaker and spoken marks laid over it.
 * storedPageOps() reads the text and both sets of spans from the project, then hands them to
 * pageOps(), which does no reading itself. A node without a file gives null, and having no project
 * open throws StateException.
 */
#include "tavro/audio/read_aloud/page_ops.hpp"

#include "tavro/data/project_session.hpp"
#include "tavro/editor/document_mapping.hpp"
#include "tavro/editor/session_access.hpp"
#include "tavro/editor/speaker_repository.hpp"
#include "tavro/editor/spoken_repository.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <map>

namespace tavro::audio {

std::unique_ptr<editor::EditorOps> pageOps(const format::DocumentText& text, const std::u16string& sceneSeparator,
                                           const std::vector<editor::SpeakerSpan>& speakers,
                                           const std::vector<editor::SpokenSpan>& spoken) {
  const editor::DocumentMapping mapping(sceneSeparator);
  std::map<std::string, editor::Argb> known;
  // Each speaker gets a single entry with 0 as its Argb value, since emplace ignores a name that
  // is already there.
  for (const auto& span : speakers) known.emplace(span.speaker, 0);
  editor_kit::Document document =
      editor::withSpoken(editor::withSpeakers(mapping.toEditor(text), speakers, mapping, known), spoken, mapping);
  return std::make_unique<editor::EditorOps>(editor::EditorOps::createEditor(std::move(document)), sceneSeparator);
}

// The node is copied into the coroutine, but the session is held by reference and must outlive the
// task.
platform::Task<std::unique_ptr<editor::EditorOps>> storedPageOps(data::ProjectSession& session,
                                                                 format::BinderNode node) {
  if (!node.file) co_return nullptr;
  if (!session.current()) throw format::StateException("No project open");
  // Separator and folder are both taken before the first co_await, so what follows does not depend
  // on the same project still being current when a read finishes.
  const std::u16string separator = platform::toUtf16(session.current()->meta.sceneSeparator);
  const std::shared_ptr<format::ProjectFolder> folder = session.heldFolder();
  platform::Task<format::DocumentText> reading = folder->readText(*node.file);
  const format::DocumentText text = co_await reading;
  editor::SessionAccess access(session);
  editor::SpeakerRepository speakerMarks(access);
  platform::Task<std::vector<editor::SpeakerSpan>> readingSpeakers = speakerMarks.forDocument(node.id);
  const auto speakers = co_await readingSpeakers;
  editor::SpokenRepository spokenMarks(access);
  platform::Task<std::vector<editor::SpokenSpan>> readingSpoken = spokenMarks.forDocument(node.id);
  const auto spoken = co_await readingSpoken;
  co_return pageOps(text, separator, speakers, spoken);
}

}  // namespace tavro::audio

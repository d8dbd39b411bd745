#include "tavro/audio/page_ops.hpp"

#include "tavro/editor/document_mapping.hpp"

#include <map>

namespace tavro::audio {

std::unique_ptr<editor::EditorOps> pageOps(const format::DocumentText& text, const std::u16string& sceneSeparator,
                                           const std::vector<editor::SpeakerSpan>& speakers,
                                           const std::vector<editor::SpokenSpan>& spoken) {
  const editor::DocumentMapping mapping(sceneSeparator);
  std::map<std::string, editor::Argb> known;
  for (const auto& span : speakers) known.emplace(span.speaker, 0);
  editor_kit::Document document =
      editor::withSpoken(editor::withSpeakers(mapping.toEditor(text), speakers, mapping, known), spoken, mapping);
  return std::make_unique<editor::EditorOps>(editor::EditorOps::createEditor(std::move(document)), sceneSeparator);
}

}  // namespace tavro::audio

#include "tavro/editor/speaker_repository.hpp"

#include "tavro/editor/mark_file.hpp"

namespace tavro::editor {
platform::Task<SpeakerRepository::Documents> SpeakerRepository::all() {
  co_return co_await mark_file::read<SpeakerSpan>(project_, kFile);
}

platform::Task<std::vector<SpeakerSpan>> SpeakerRepository::forDocument(std::string docId) {
  auto documents = co_await all();
  const auto found = documents.find(docId);
  co_return found == documents.end() ? std::vector<SpeakerSpan>{} : std::move(found->second);
}

platform::Task<void> SpeakerRepository::save(std::string docId, std::vector<SpeakerSpan> spans) {
  co_await mark_file::save(project_, kFile, std::move(docId), std::move(spans), kKeepsEmpty);
}

SpeakerRepository::Documents SpeakerRepository::decodeAll(const std::optional<nlohmann::json>& json) {
  return mark_file::decode<SpeakerSpan>(json);
}

nlohmann::json SpeakerRepository::encodeAll(const Documents& documents) { return mark_file::encode(documents, kKeepsEmpty); }

}  // namespace tavro::editor

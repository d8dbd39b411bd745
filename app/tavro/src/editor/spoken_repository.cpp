#include "tavro/editor/spoken_repository.hpp"

#include "tavro/editor/mark_file.hpp"

namespace tavro::editor {
platform::Task<std::vector<SpokenSpan>> SpokenRepository::forDocument(std::string docId) {
  auto documents = co_await mark_file::read<SpokenSpan>(project_, kFile);
  const auto found = documents.find(docId);
  co_return found == documents.end() ? std::vector<SpokenSpan>{} : std::move(found->second);
}

platform::Task<void> SpokenRepository::save(std::string docId, std::vector<SpokenSpan> spans) {
  co_await mark_file::save(project_, kFile, std::move(docId), std::move(spans), kKeepsEmpty);
}

}  // namespace tavro::editor

#include "tavro/editor/spoken_repository.hpp"

#include "tavro/editor/mark_file.hpp"

namespace tavro::editor {
namespace {
constexpr const char* kSpokenMarksFile = "spoken";
}  // namespace

platform::Task<std::vector<SpokenSpan>> SpokenRepository::forDocument(std::string docId) {
  auto documents = co_await mark_file::read<SpokenSpan>(project_, kSpokenMarksFile);
  const auto found = documents.find(docId);
  co_return found == documents.end() ? std::vector<SpokenSpan>{} : std::move(found->second);
}

platform::Task<void> SpokenRepository::save(std::string docId, std::vector<SpokenSpan> spans) {
  // Entries read back with an empty list are written back as they were.
  co_await mark_file::save(project_, kSpokenMarksFile, std::move(docId), std::move(spans), true);
}

}  // namespace tavro::editor

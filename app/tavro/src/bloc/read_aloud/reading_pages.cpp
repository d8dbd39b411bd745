/*
 * Turns a binder node into loaders, one for each document under it, which open their page only
 * when called.
 */
#include "tavro/bloc/read_aloud/reading_pages.hpp"

#include "tavro/audio/read_aloud/page_ops.hpp"
#include "tavro/data/project_session.hpp"

namespace tavro::bloc {

namespace {

platform::Task<std::optional<ReadAloudPage>> loadReadingPage(data::ProjectSession& session, std::string nodeId) {
  // Everything is looked up again, since the project may have closed or the document gone to the
  // trash after the list was made. Null makes readPages() skip the page.
  if (!session.current()) co_return std::nullopt;
  const format::Structure& structure = session.current()->structure;
  const format::BinderNode* node = structure.find(nodeId);
  if (node == nullptr || !node->file || structure.isInTrash(nodeId)) co_return std::nullopt;
  platform::Task<std::unique_ptr<editor::EditorOps>> reading = audio::storedPageOps(session, *node);
  std::unique_ptr<editor::EditorOps> ops = co_await reading;
  if (!ops) co_return std::nullopt;
  co_return ReadAloudPage{std::shared_ptr<editor::EditorOps>(std::move(ops)), nodeId};
}

}  // namespace

std::vector<PageLoader> readingPagesOf(data::ProjectSession& session, const std::string& nodeId) {
  std::vector<PageLoader> pages;
  if (!session.current()) return pages;
  for (const format::BinderNode* node : session.current()->structure.documentsUnder(nodeId)) {
    // Keeps the id and not the node pointer, which a changed structure could leave dangling; the
    // session must outlive the loaders.
    pages.push_back([&session, id = node->id] { return loadReadingPage(session, id); });
  }
  return pages;
}

}  // namespace tavro::bloc

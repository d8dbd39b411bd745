#pragma once

#include "tavro/data/document_repository.hpp"
#include "tavro/data/project_session.hpp"

#include <tavro_format/document_text.hpp>
#include <tavro_format/file_run.hpp>
#include <tavro_platform/async/worker.hpp>
#include <tavro_platform/text/regex.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Finds text across the documents of the open project. It only reads.
namespace tavro::data {

enum class SearchScope { scene, chapter, draft, everything };
// "scene", "chapter", "draft", "everything": what a change set records.
std::string_view searchScopeName(SearchScope scope);
// "This scene", "This chapter", "Draft", "Everything".
std::string_view searchScopeLabel(SearchScope scope);

struct SearchOptions {
  bool caseSensitive = false;
  bool wholeWords = false;
  bool operator==(const SearchOptions&) const = default;
};

// A document a scope searches: a binder document, a plan note or a codex body.
struct SearchDocument {
  std::string id;  // as the document repository addresses it
  std::string path;
  std::string title;
  DocKind kind = DocKind::binder;
  bool operator==(const SearchDocument&) const = default;
};

struct SearchHit {
  std::string docId;
  std::string path;
  std::string title;
  DocKind kind = DocKind::binder;
  format::Paragraph paragraph;
  std::size_t count = 1;  // matches in the paragraph
  bool operator==(const SearchHit& other) const {
    return docId == other.docId && paragraph == other.paragraph && count == other.count;
  }
};

class ProjectSearch {
 public:
  explicit ProjectSearch(ProjectSession& session) : session_(session) {}

  // One hit per paragraph with a match, in document and paragraph order.
  Task<std::vector<SearchHit>> find(std::string query, SearchScope scope, std::optional<std::string> currentDocId,
                                    SearchOptions options = {});
  Task<std::vector<SearchDocument>> documents(SearchScope scope, std::optional<std::string> currentDocId);

  // The query matched literally; with wholeWords, not touching a letter or digit of any script.
  static platform::Regex pattern(std::string_view query, SearchOptions options);
  // The paragraph's runs with every match replaced, each replacement taking
  // the formatting of the run where its match starts.
  static std::vector<format::Run> replaceInRuns(const std::vector<format::Run>& runs, const platform::Regex& pattern,
                                                std::u16string_view replacement);
  // The replacement with its first letter capitalised when the match starts with a capital.
  static std::u16string matchCase(std::u16string_view matched, std::u16string_view replacement);

 private:
  struct Matcher;
  struct ThreadHandout;
  struct BatchResult;
  // The hits of a run of documents: read here, decoded and matched on the
  // first search thread free.
  Task<std::vector<SearchHit>> searchBatch(std::vector<SearchDocument> documents, const Matcher& matcher,
                                           ThreadHandout& threads);
  format::FileRun spareRun();
  void keepRun(format::FileRun run);

  ProjectSession& session_;
  // The threads that decode and match; joined when the search object goes.
  std::vector<std::unique_ptr<platform::Worker>> threads_;
  // Buffers that batches read their files into, kept between searches
  // up to keptRunBytes in all: fresh ones would be faulted in anew each time.
  static constexpr std::size_t keptRunBytes = std::size_t{16} << 20;
  std::vector<format::FileRun> spareRuns_;
};

}  // namespace tavro::data

#pragma once

#include "tavro/data/document_repository.hpp"
#include "tavro/data/project_session.hpp"

#include <tavro_format/document_text.hpp>
#include <tavro_format/file_run.hpp>
#include <tavro_platform/async/worker.hpp>
#include <tavro_platform/text/regex.hpp>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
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

// A search fails whole when one document's file cannot be read or decoded:
// this names that document, with what reading it threw.
class UnsearchableDocument : public std::runtime_error {
 public:
  UnsearchableDocument(SearchDocument document, std::exception_ptr cause);
  const SearchDocument& document() const { return document_; }
  std::exception_ptr cause() const { return cause_; }

 private:
  SearchDocument document_;
  std::exception_ptr cause_;
};

// A hit's paragraph. One that a file holds as a line of plain text is kept
// as its place in the file's bytes and made when first asked for: a long
// search counts many hits that nobody looks at.
class HitParagraph {
 public:
  HitParagraph(format::Paragraph paragraph) : paragraph_(std::make_unique<format::Paragraph>(std::move(paragraph))) {}
  // The paragraph with that id whose one plain run is text, valid UTF-8
  // that keeper keeps.
  HitParagraph(std::shared_ptr<const void> keeper, std::string_view text, std::string id)
      : keeper_(std::move(keeper)), text_(text), id_(std::move(id)) {}
  HitParagraph(const HitParagraph& other);
  HitParagraph(HitParagraph&&) noexcept = default;
  HitParagraph& operator=(const HitParagraph& other);
  HitParagraph& operator=(HitParagraph&&) noexcept = default;

  const format::Paragraph& get() const;
  const std::string& id() const { return paragraph_ ? paragraph_->id() : id_; }
  const std::vector<format::Run>& runs() const { return get().runs(); }
  std::u16string plainText() const { return get().plainText(); }
  bool operator==(const HitParagraph& other) const { return get() == other.get(); }

 private:
  // Made on the thread that asks first: hits are used on one thread at a
  // time. Kept apart, so that the many hits nobody asks for stay small.
  mutable std::unique_ptr<format::Paragraph> paragraph_;
  std::shared_ptr<const void> keeper_;
  std::string_view text_;
  std::string id_;
};

struct SearchHit {
  std::string docId;
  std::string path;
  std::string title;
  DocKind kind = DocKind::binder;
  HitParagraph paragraph;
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
  struct BatchHits;
  // The hits of a run of documents, the batch-th of the search: read here,
  // decoded and matched on the first search thread free.
  Task<BatchHits> searchBatch(format::StorageBackend& backend, std::size_t batch, std::vector<SearchDocument> documents,
                              const Matcher& matcher, ThreadHandout& threads);
  struct RunPool;

  ProjectSession& session_;
  // The threads that decode and match; joined when the search object goes.
  std::vector<std::unique_ptr<platform::Worker>> threads_;
  // Buffers that batches read their files into, kept between searches:
  // fresh ones would be faulted in anew each time.
  std::shared_ptr<RunPool> runs_;
};

}  // namespace tavro::data

#include "tavro/data/project_search.hpp"

#include "tavro/data/search_prefilter.hpp"

#include <tavro_format/codex_entry.hpp>
#include <tavro_format/errors.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/in_order.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <thread>

// Every Task is bound to a named local before co_await: g++ 12 mishandles
// temporaries that live across a suspension.
namespace tavro::data {

std::string_view searchScopeName(SearchScope scope) {
  switch (scope) {
    case SearchScope::scene: return "scene";
    case SearchScope::chapter: return "chapter";
    case SearchScope::draft: return "draft";
    case SearchScope::everything: return "everything";
  }
  return "scene";
}

std::string_view searchScopeLabel(SearchScope scope) {
  switch (scope) {
    case SearchScope::scene: return "This scene";
    case SearchScope::chapter: return "This chapter";
    case SearchScope::draft: return "Draft";
    case SearchScope::everything: return "Everything";
  }
  return "This scene";
}

namespace {

// The node itself when it has a file and is no root, then its descendants with files.
void addDocumentsUnder(const format::Structure& structure, const format::BinderNode& node,
                       std::vector<SearchDocument>& out) {
  if (node.file && !format::isRoot(node.kind)) out.push_back({node.id, *node.file, node.title, DocKind::binder});
  for (const format::FlatNode& flat : structure.flatten(&node)) {
    if (flat.node->file) out.push_back({flat.node->id, *flat.node->file, flat.node->title, DocKind::binder});
  }
}

std::size_t firstCodePointLength(std::u16string_view text) {
  return text.size() > 1 && platform::isHighSurrogate(text[0]) && platform::isLowSurrogate(text[1]) ? 2 : 1;
}

}  // namespace

Task<std::vector<SearchDocument>> ProjectSearch::documents(SearchScope scope, std::optional<std::string> currentDocId) {
  if (!session_.current()) throw NoProjectOpen();
  const format::Structure structure = session_.current()->structure;
  std::vector<SearchDocument> found;
  switch (scope) {
    case SearchScope::scene:
      if (currentDocId) {
        const format::BinderNode* node = structure.find(*currentDocId);
        if (node && node->file) found.push_back({node->id, *node->file, node->title, DocKind::binder});
      }
      break;
    case SearchScope::chapter:
      if (currentDocId && structure.find(*currentDocId)) {
        if (auto parent = structure.parentOf(*currentDocId)) addDocumentsUnder(structure, *structure.find(*parent), found);
      }
      break;
    case SearchScope::draft:
      addDocumentsUnder(structure, structure.draft(), found);
      break;
    case SearchScope::everything: {
      addDocumentsUnder(structure, structure.draft(), found);
      addDocumentsUnder(structure, structure.research(), found);
      format::ProjectFolder& folder = session_.folder();
      Task<std::vector<format::PlanNoteRef>> notesReading = folder.readNotesIndex();
      for (const format::PlanNoteRef& note : co_await notesReading) {
        found.push_back({"note:" + note.id, note.file, note.title, DocKind::note});
      }
      Task<std::vector<format::CodexEntry>> codexReading = folder.readCodex();
      for (const format::CodexEntry& entry : co_await codexReading) {
        found.push_back({"codex:" + entry.id, format::ProjectFolder::codexPath(entry.id), entry.name, DocKind::codex});
      }
      break;
    }
  }
  co_return found;
}

namespace {

// Decoding and matching run on a few threads of the search's own, made on
// first use and kept: threads made anew for every search start with cold
// memory, and faulting it in costs more than the decoding. The main loop
// reads the documents' files and hands them over in a few batches a
// thread, so that a search costs a few hand-overs between threads rather
// than several a document. Reading runs ahead of the threads by a few
// batches each.
constexpr unsigned maxSearchThreads = 8;
constexpr std::size_t batchesPerThread = 4;
constexpr std::size_t batchesPerThreadInFlight = 4;

// The hits of a document's text go after those of the documents before it;
// they take their paragraphs from the text, which goes.
void addHitsIn(const SearchDocument& document, format::DocumentText text, const platform::Regex& regex,
               std::vector<SearchHit>& hits) {
  for (format::Paragraph& paragraph : std::move(text).takeParagraphs()) {
    // Most paragraphs are one run, whose text needs no joining.
    const std::vector<format::Run>& runs = paragraph.runs();
    const std::size_t count =
        runs.size() == 1 ? regex.countMatches(runs.front().text) : regex.countMatches(paragraph.plainText());
    if (count > 0) {
      hits.push_back({document.id, document.path, document.title, document.kind, std::move(paragraph), count});
    }
  }
}

std::string_view textOf(const format::Bytes& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

// What the search threads share: values that never change.
struct ProjectSearch::Matcher {
  platform::Regex regex;
  std::shared_ptr<const SearchPrefilter> prefilter;
};

// A batch goes to a search thread only when that thread has none: queued
// behind a thread that the system keeps waiting, it would hold up the whole
// search while the other threads sit idle. Batches read meanwhile wait here
// on the main loop, first read first served.
struct ProjectSearch::ThreadHandout {
  explicit ThreadHandout(std::size_t threads) {
    for (std::size_t thread = threads; thread-- > 0;) idle.push_back(thread);
  }

  Task<std::size_t> take() {
    if (!idle.empty()) {
      const std::size_t thread = idle.back();
      idle.pop_back();
      co_return thread;
    }
    platform::Completer<std::size_t> turn;
    waiting.push_back(turn);
    Task<std::size_t> waited = turn.task();
    co_return co_await waited;
  }

  void giveBack(std::size_t thread) {
    if (waiting.empty()) {
      idle.push_back(thread);
      return;
    }
    platform::Completer<std::size_t> next = std::move(waiting.front());
    waiting.pop_front();
    next.complete(thread);
  }

  std::vector<std::size_t> idle;  // the last one freed is taken first, its memory still warm
  std::deque<platform::Completer<std::size_t>> waiting;
};

// A document's file as the main loop read it. A failed read is kept, so
// that the batch reports it in document order.
struct ProjectSearch::LoadedDocument {
  SearchDocument document;
  std::optional<format::Bytes> bytes;    // none when the file is missing
  std::optional<std::string> codexText;  // codex entries are read as text
  std::exception_ptr failure;
};

Task<ProjectSearch::LoadedDocument> ProjectSearch::load(SearchDocument document) {
  LoadedDocument loaded;
  loaded.document = std::move(document);
  try {
    format::ProjectFolder& folder = session_.folder();
    if (loaded.document.kind == DocKind::codex) {
      Task<std::optional<std::string>> reading = folder.readRaw(loaded.document.path);
      loaded.codexText = co_await reading;
      if (!loaded.codexText) throw format::FormatException("Missing " + loaded.document.path);
    } else {
      Task<std::optional<format::Bytes>> reading = folder.backend().read(loaded.document.path);
      loaded.bytes = co_await reading;
    }
  } catch (...) {
    loaded.failure = std::current_exception();
  }
  co_return loaded;
}

// The files of a run of documents, all but the codex entries in one request
// to the backend. When that request fails, each file is read alone, so the
// failure reported is that of the first document that fails.
Task<std::vector<ProjectSearch::LoadedDocument>> ProjectSearch::loadAll(std::vector<SearchDocument> documents) {
  std::vector<Task<LoadedDocument>> codexLoading;  // they run meanwhile
  std::vector<std::string> paths;
  for (const SearchDocument& document : documents) {
    if (document.kind == DocKind::codex) {
      codexLoading.push_back(load(document));
    } else {
      paths.push_back(document.path);
    }
  }
  std::vector<std::optional<format::Bytes>> files;
  bool readTogether = true;
  try {
    Task<std::vector<std::optional<format::Bytes>>> reading = session_.folder().backend().reads(std::move(paths));
    files = co_await reading;
  } catch (...) {
    readTogether = false;
  }
  std::vector<LoadedDocument> loaded;
  loaded.reserve(documents.size());
  auto codex = codexLoading.begin();
  auto file = files.begin();
  for (SearchDocument& document : documents) {
    if (document.kind == DocKind::codex) {
      Task<LoadedDocument>& reading = *codex++;
      LoadedDocument one = co_await reading;  // never throws: failures are kept
      loaded.push_back(std::move(one));
    } else if (readTogether) {
      loaded.push_back(LoadedDocument{std::move(document), std::move(*file++), std::nullopt, nullptr});
    } else {
      Task<LoadedDocument> reading = load(std::move(document));
      LoadedDocument one = co_await reading;
      loaded.push_back(std::move(one));
    }
  }
  co_return loaded;
}

// A codex entry is decoded whole, front matter included, as the folder
// reads it; other documents are decoded only when their bytes may hold a
// match, and a missing file reads as an empty document.
Task<std::vector<SearchHit>> ProjectSearch::searchBatch(std::vector<SearchDocument> documents, const Matcher& matcher,
                                                        ThreadHandout& threads) {
  Task<std::vector<LoadedDocument>> loading = loadAll(std::move(documents));
  std::vector<LoadedDocument> batch = co_await loading;
  Task<std::size_t> taking = threads.take();
  const std::size_t thread = co_await taking;
  Task<std::vector<SearchHit>> matching =
      threads_[thread]->run([batch = std::move(batch), matcher](const platform::CancellationToken&) {
        std::vector<SearchHit> hits;
        for (const LoadedDocument& loaded : batch) {
          if (loaded.failure) std::rethrow_exception(loaded.failure);
          if (loaded.codexText) {
            addHitsIn(loaded.document, format::CodexEntry::decode(*loaded.codexText).body, matcher.regex, hits);
          } else if (loaded.bytes && matcher.prefilter->mayMatch(textOf(*loaded.bytes))) {
            const std::string_view text = textOf(*loaded.bytes);
            addHitsIn(loaded.document, format::ProjectFolder::decodeText(loaded.document.path, text), matcher.regex,
                      hits);
          }
        }
        return hits;
      });
  // The thread goes back even when the batch fails: the search waits for
  // every batch it started before it reports the failure.
  std::vector<SearchHit> hits;
  std::exception_ptr failure;
  try {
    hits = co_await matching;
  } catch (...) {
    failure = std::current_exception();
  }
  threads.giveBack(thread);
  if (failure) std::rethrow_exception(failure);
  co_return hits;
}

Task<std::vector<SearchHit>> ProjectSearch::find(std::string query, SearchScope scope,
                                                 std::optional<std::string> currentDocId, SearchOptions options) {
  std::vector<SearchHit> hits;
  if (query.empty()) co_return hits;
  const Matcher matcher{pattern(query, options), std::make_shared<const SearchPrefilter>(query, options.caseSensitive)};
  Task<std::vector<SearchDocument>> listing = documents(scope, std::move(currentDocId));
  const std::vector<SearchDocument> found = co_await listing;
  if (found.empty()) co_return hits;
  const std::size_t threadCount =
      std::min<std::size_t>({found.size(), maxSearchThreads, std::max(1u, std::thread::hardware_concurrency())});
  const std::size_t batchCount = std::min(found.size(), threadCount * batchesPerThread);
  std::vector<std::vector<SearchHit>> batches;
  while (threads_.size() < threadCount) threads_.push_back(std::make_unique<platform::Worker>("search"));
  ThreadHandout threads(threadCount);
  Task<void> searching = platform::forEachInOrder(
      batchCount, threadCount * batchesPerThreadInFlight,
      [this, &found, &matcher, &threads, batchCount](std::size_t i) {
        // Batch i holds the documents from i * n / batchCount on, in order.
        const auto first = found.begin() + static_cast<std::ptrdiff_t>(i * found.size() / batchCount);
        const auto last = found.begin() + static_cast<std::ptrdiff_t>((i + 1) * found.size() / batchCount);
        return searchBatch(std::vector<SearchDocument>(first, last), matcher, threads);
      },
      [&batches](std::size_t, std::vector<SearchHit> batchHits) { batches.push_back(std::move(batchHits)); });
  co_await searching;
  std::size_t total = 0;
  for (const std::vector<SearchHit>& batch : batches) total += batch.size();
  hits.reserve(total);
  for (std::vector<SearchHit>& batch : batches) std::move(batch.begin(), batch.end(), std::back_inserter(hits));
  co_return hits;
}

platform::Regex ProjectSearch::pattern(std::string_view query, SearchOptions options) {
  std::u16string source = platform::Regex::escape(platform::toUtf16(query));
  if (options.wholeWords) source = u"(?<![\\p{L}\\p{N}])" + source + u"(?![\\p{L}\\p{N}])";
  return platform::Regex(source, platform::RegexOptions{!options.caseSensitive, false});
}

std::u16string ProjectSearch::matchCase(std::u16string_view matched, std::u16string_view replacement) {
  if (matched.empty() || replacement.empty()) return std::u16string(replacement);
  const std::u16string_view first = matched.substr(0, firstCodePointLength(matched));
  const bool capital = platform::toUpperCase(first) == first && platform::toLowerCase(first) != first;
  if (!capital) return std::u16string(replacement);
  const std::size_t head = firstCodePointLength(replacement);
  return platform::toUpperCase(replacement.substr(0, head)) + std::u16string(replacement.substr(head));
}

std::vector<format::Run> ProjectSearch::replaceInRuns(const std::vector<format::Run>& runs,
                                                      const platform::Regex& pattern,
                                                      std::u16string_view replacement) {
  std::u16string text;
  std::vector<std::size_t> owner;  // the run each code unit comes from
  for (std::size_t r = 0; r < runs.size(); ++r) {
    text += runs[r].text;
    owner.insert(owner.end(), runs[r].text.size(), r);
  }
  std::vector<format::Run> result;
  auto copyUnits = [&](std::size_t start, std::size_t end) {
    for (std::size_t i = start; i < end; ++i) result.push_back(runs[owner[i]].withText(std::u16string(1, text[i])));
  };
  std::size_t copied = 0;
  for (const platform::RegexMatch& match : pattern.allMatches(text)) {
    copyUnits(copied, match.span.start);
    if (!replacement.empty() && match.span.start < text.size()) {
      const std::u16string_view matched = std::u16string_view(text).substr(match.span.start, match.span.length());
      result.push_back(runs[owner[match.span.start]].withText(matchCase(matched, replacement)));
    }
    copied = match.span.end;
  }
  copyUnits(copied, text.size());
  return format::normaliseRuns(result);
}

}  // namespace tavro::data

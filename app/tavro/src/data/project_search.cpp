#include "tavro/data/project_search.hpp"

#include "tavro/data/search_prefilter.hpp"

#include <tavro_format/codex_entry.hpp>
#include <tavro_format/errors.hpp>
#include <tavro_format/markdown_codec.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/in_order.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <sched.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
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
        if (auto parent = structure.parentOf(*currentDocId))
          addDocumentsUnder(structure, *structure.find(*parent), found);
      }
      break;
    case SearchScope::draft: addDocumentsUnder(structure, structure.draft(), found); break;
    case SearchScope::everything: {
      addDocumentsUnder(structure, structure.draft(), found);
      addDocumentsUnder(structure, structure.research(), found);
      const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
      Task<std::vector<format::PlanNoteRef>> notesReading = folder->readNotesIndex();
      for (const format::PlanNoteRef& note : co_await notesReading) {
        found.push_back({"note:" + note.id, note.file, note.title, DocKind::note});
      }
      Task<std::vector<format::CodexEntry>> codexReading = folder->readCodex();
      for (const format::CodexEntry& entry : co_await codexReading) {
        found.push_back({"codex:" + entry.id, entry.file, entry.name, DocKind::codex});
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
constexpr std::size_t batchesPerThreadInFlight = 4;

// The cores this process may run on, which a launcher may have narrowed
// below the machine's: threads beyond those would only take turns, each
// with its own memory growing cold meanwhile.
std::size_t usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

// Where each batch starts, and at the end the document count. The first
// batches are small, so that the threads start soon, and double up to a
// share of the documents still to come; from then on batches shrink with
// what is left, so the last ones, which nothing overlaps, are single
// documents decoded at once.
std::vector<std::size_t> batchStarts(std::size_t documents, std::size_t threads) {
  std::vector<std::size_t> starts;
  std::size_t rampUp = 1;
  for (std::size_t start = 0; start < documents;) {
    starts.push_back(start);
    const std::size_t share = (documents - start + threads - 1) / threads;
    start += std::min(rampUp, share);
    rampUp *= 2;
  }
  starts.push_back(documents);
  return starts;
}

// A hit as a search thread finds it: the paragraph of a plain line kept as
// its place in the batch's files, or a decoded one by its place among the
// batch's decoded paragraphs. The hits are made from these once all are
// found, each once, in place: hits moved from one vector into another as
// they grow cost more than finding them.
struct FoundHit {
  std::size_t document;  // in the batch
  std::size_t count;
  std::string_view text;  // of a plain line
  std::size_t decoded;    // noneDecoded for a plain line
  // A plain line's id, copied while its bytes are at hand: read again
  // from the files when the hits are made, it would be fetched from memory.
  std::uint8_t idLength;
  char id[15];
};
constexpr std::size_t noneDecoded = static_cast<std::size_t>(-1);

// The hits of a document's text go after those of the documents before it;
// they take their paragraphs from the text, which goes.
void addHitsIn(std::size_t document, format::DocumentText text, const platform::Regex& regex,
               std::vector<FoundHit>& found, std::vector<format::Paragraph>& decoded) {
  for (format::Paragraph& paragraph : std::move(text).takeParagraphs()) {
    // Most paragraphs are one run, whose text needs no joining.
    const std::vector<format::Run>& runs = paragraph.runs();
    const std::size_t count =
        runs.size() == 1 ? regex.countMatches(runs.front().text) : regex.countMatches(paragraph.plainText());
    if (count > 0) {
      found.push_back({document, count, {}, decoded.size(), 0, {}});
      decoded.push_back(std::move(paragraph));
    }
  }
}

// The hits of a Markdown file whose paragraphs are all lines of plain text
// (most prose): matched in the file's bytes, none decoded; false when the
// file must be decoded to be searched.
bool addPlainHitsIn(std::size_t document, const std::string& path, std::string_view bytes,
                    const LiteralCounter& counter, std::vector<FoundHit>& found) {
  thread_local std::vector<format::markdown::PlainLine> lines;
  thread_local std::vector<std::size_t> counts;
  if (format::ProjectFolder::isFountain(path) || !format::markdown::readPlainLines(bytes, lines)) return false;
  counter.countEach(bytes, lines, counts);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (counts[i] > 0) {
      const format::markdown::PlainLine& line = lines[i];
      FoundHit& hit = found.emplace_back(
          FoundHit{document, counts[i], bytes.substr(line.start, line.length), noneDecoded, line.idLength, {}});
      line.id().copy(hit.id, sizeof hit.id);
    }
  }
  return true;
}

}  // namespace

HitParagraph::HitParagraph(const HitParagraph& other)
    : paragraph_(other.paragraph_ ? std::make_unique<format::Paragraph>(*other.paragraph_) : nullptr),
      keeper_(other.keeper_),
      text_(other.text_),
      id_(other.id_) {}

HitParagraph& HitParagraph::operator=(const HitParagraph& other) {
  if (this != &other) *this = HitParagraph(other);
  return *this;
}

const format::Paragraph& HitParagraph::get() const {
  if (!paragraph_) {
    paragraph_ =
        std::make_unique<format::Paragraph>(id_, std::vector<format::Run>{format::Run{platform::toUtf16(text_)}});
  }
  return *paragraph_;
}

// What the search threads share: values that never change.
struct ProjectSearch::Matcher {
  platform::Regex regex;
  std::shared_ptr<const SearchPrefilter> prefilter;
  LiteralCounter counter;  // the regex's matches in a plain line's bytes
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

// Buffers of earlier batches, up to keptBytes in all, each kept for the
// batch of the same place in the next search, which searching the same
// scope again makes the same size: one that has to grow copies what it
// holds so far. A buffer comes back when its batch is done with it or,
// when hits keep its bytes, when the last of them goes, on whichever
// thread that is.
struct ProjectSearch::RunPool {
  static constexpr std::size_t keptBytes = std::size_t{16} << 20;

  format::FileRun take(std::size_t batch) {
    const std::lock_guard lock(mutex);
    if (batch >= spare.size()) return {};
    kept -= spare[batch].capacity();
    return std::exchange(spare[batch], format::FileRun());
  }

  void keep(std::size_t batch, format::FileRun run) {
    const std::lock_guard lock(mutex);
    if (batch >= spare.size()) spare.resize(batch + 1);
    if (spare[batch].capacity() >= run.capacity() || kept + run.capacity() - spare[batch].capacity() > keptBytes)
      return;
    kept += run.capacity() - spare[batch].capacity();
    spare[batch] = std::move(run);
  }

  // The run, shared, going back here when the last share goes, if this
  // pool is still there.
  static std::shared_ptr<const format::FileRun> share(format::FileRun run, std::size_t batch,
                                                      std::weak_ptr<RunPool> pool) {
    return std::shared_ptr<const format::FileRun>(
        new format::FileRun(std::move(run)), [batch, pool = std::move(pool)](const format::FileRun* shared) {
          std::unique_ptr<format::FileRun> owned(const_cast<format::FileRun*>(shared));
          if (const std::shared_ptr<RunPool> alive = pool.lock()) alive->keep(batch, std::move(*owned));
        });
  }

  std::mutex mutex;
  std::vector<format::FileRun> spare;
  std::size_t kept = 0;  // the capacity of the spare runs
};

// What a batch found, with what its hits are made of: the files that
// plain lines' hits keep, and the decoded paragraphs.
struct ProjectSearch::BatchHits {
  std::vector<FoundHit> matched;
  std::shared_ptr<const format::FileRun> files;
  std::vector<format::Paragraph> decoded;
};

// The files of a run of documents are read in one request, in document
// order, into a buffer of an earlier batch. A codex entry is decoded whole,
// front matter included, as the folder reads it; other documents are
// decoded only when their bytes may hold a match, and a missing file reads
// as an empty document. The first file that failed to read, or fails to
// decode, fails the batch.
Task<ProjectSearch::BatchHits> ProjectSearch::searchBatch(format::StorageBackend& backend, std::size_t batch,
                                                          std::vector<SearchDocument> documents, const Matcher& matcher,
                                                          ThreadHandout& threads) {
  std::vector<std::string> paths;
  paths.reserve(documents.size());
  for (const SearchDocument& document : documents) paths.push_back(document.path);
  Task<format::FileRun> reading = backend.readRun(std::move(paths), runs_->take(batch));
  format::FileRun read = co_await reading;
  std::shared_ptr<const format::FileRun> files = RunPool::share(std::move(read), batch, runs_);
  Task<std::size_t> taking = threads.take();
  const std::size_t thread = co_await taking;
  Task<BatchHits> matching = threads_[thread]->run([documents = std::move(documents), files = std::move(files),
                                                    matcher](const platform::CancellationToken&) mutable {
    BatchHits hits;
    for (std::size_t i = 0; i < documents.size(); ++i) {
      const SearchDocument& document = documents[i];
      try {
        const std::optional<std::string_view> bytes = files->bytes(i);
        if (document.kind == DocKind::codex) {
          if (!bytes) throw format::FormatException("Missing " + document.path);
          const std::string text = format::ProjectFolder::rawText(document.path, *bytes);
          addHitsIn(i, format::CodexEntry::decode(text, document.path).body, matcher.regex, hits.matched, hits.decoded);
        } else if (bytes && matcher.prefilter->mayMatch(*bytes) &&
                   !addPlainHitsIn(i, document.path, *bytes, matcher.counter, hits.matched)) {
          addHitsIn(i, format::ProjectFolder::decodeText(document.path, *bytes), matcher.regex, hits.matched,
                    hits.decoded);
        }
      } catch (const std::exception&) {
        throw UnsearchableDocument(document, std::current_exception());
      }
    }
    // The files go here, on this thread, unless hits keep them.
    if (std::any_of(hits.matched.begin(), hits.matched.end(),
                    [](const FoundHit& hit) { return hit.decoded == noneDecoded; })) {
      hits.files = std::move(files);
    }
    files.reset();
    return hits;
  });
  // The thread goes back even when the batch fails: the search waits for
  // every batch it started before it reports the failure.
  BatchHits hits;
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
  const platform::Regex regex = pattern(query, options);
  const Matcher matcher{regex, std::make_shared<const SearchPrefilter>(query, options.caseSensitive),
                        LiteralCounter(query, options.caseSensitive, options.wholeWords, regex)};
  // Every batch reads the project the documents were listed in, though
  // another opens meanwhile.
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  Task<std::vector<SearchDocument>> listing = documents(scope, std::move(currentDocId));
  const std::vector<SearchDocument> found = co_await listing;
  if (found.empty()) co_return hits;
  const std::size_t threadCount = std::min<std::size_t>({found.size(), maxSearchThreads, usableCores()});
  const std::vector<std::size_t> starts = batchStarts(found.size(), threadCount);
  std::vector<BatchHits> batches;
  while (threads_.size() < threadCount) threads_.push_back(std::make_unique<platform::Worker>("search"));
  if (!runs_) runs_ = std::make_shared<RunPool>();
  ThreadHandout threads(threadCount);
  Task<void> searching = platform::forEachInOrder(
      starts.size() - 1, threadCount * batchesPerThreadInFlight,
      [this, &folder, &found, &matcher, &threads, &starts](std::size_t i) {
        const auto first = found.begin() + static_cast<std::ptrdiff_t>(starts[i]);
        const auto last = found.begin() + static_cast<std::ptrdiff_t>(starts[i + 1]);
        return searchBatch(folder->backend(), i, std::vector<SearchDocument>(first, last), matcher, threads);
      },
      [&batches](std::size_t, BatchHits batchHits) { batches.push_back(std::move(batchHits)); });
  co_await searching;
  std::size_t total = 0;
  for (const BatchHits& batch : batches) total += batch.matched.size();
  hits.reserve(total);
  for (std::size_t b = 0; b < batches.size(); ++b) {
    BatchHits& batch = batches[b];
    for (const FoundHit& hit : batch.matched) {
      const SearchDocument& document = found[starts[b] + hit.document];
      // The hits keep the bytes read, which go back to be read into again
      // once the last of them goes.
      if (hit.decoded == noneDecoded) {
        hits.emplace_back(document.id, document.path, document.title, document.kind,
                          HitParagraph(batch.files, hit.text, std::string(hit.id, hit.idLength)), hit.count);
      } else {
        hits.emplace_back(document.id, document.path, document.title, document.kind,
                          std::move(batch.decoded[hit.decoded]), hit.count);
      }
    }
  }
  co_return hits;
}

UnsearchableDocument::UnsearchableDocument(SearchDocument document, std::exception_ptr cause)
    : std::runtime_error([&] {
        try {
          std::rethrow_exception(cause);
        } catch (const std::exception& error) {
          return "Cannot search \"" + document.title + "\" (" + document.path + "): " + error.what();
        }
      }()),
      document_(std::move(document)),
      cause_(std::move(cause)) {}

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
                                                      const platform::Regex& pattern, std::u16string_view replacement) {
  std::u16string text;
  std::vector<std::size_t> owner;  // the run each code unit comes from
  for (std::size_t r = 0; r < runs.size(); ++r) {
    text += runs[r].text;
    owner.insert(owner.end(), runs[r].text.size(), r);
  }
  std::vector<format::Run> result;
  // The text between matches keeps its runs, each stretch of one run as one:
  // a run a code unit made a paragraph of 40,000 letters 40,000 runs.
  auto copyUnits = [&](std::size_t start, std::size_t end) {
    while (start < end) {
      std::size_t stop = start + 1;
      while (stop < end && owner[stop] == owner[start]) ++stop;
      result.push_back(runs[owner[start]].withText(text.substr(start, stop - start)));
      start = stop;
    }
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

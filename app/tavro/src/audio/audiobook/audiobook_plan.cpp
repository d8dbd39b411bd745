/*
 * Turns the open project into the ordered sections of an audiobook, each a title with lines of
 * text, voice and following pause. The plan starts with an opening that speaks the title and
 * author, then takes the front matter, the draft and the back matter in that order. A planner
 * walks the binder tree recursively, leaving out excluded nodes and sections with nothing to read.
 * In titles-only mode a short wordless line stands in for each document's text, so the same walk
 * also yields the list of spoken titles.
 */
#include "tavro/audio/audiobook/audiobook_plan.hpp"

#include "tavro/audio/read_aloud/pronunciations.hpp"
#include "tavro/audio/rendered/audio_segments.hpp"
#include "tavro/data/project_session.hpp"

#include <tavro_format/project_folder.hpp>
#include <tavro_text/char_class.hpp>
#include <tavro_text/utf.hpp>
#include <tavro_voices/speech_markup.hpp>

#include <algorithm>

namespace tavro::audio {

namespace {

// Shorter than the lone pause, so that title and author are heard together.
constexpr double kTitlePauseBeforeAuthor = 0.8;
constexpr double kLonePause = 2.0;  // after the title alone, and after the author
constexpr double kHeadingPause = 1.2;
// Used only in titles-only mode, for a document that has something to read.
constexpr double kPlaceholderPause = 0.35;

std::string trimmedPlanText(const std::string& text) {
  std::u32string wide = text::utf8ToUtf32(text);
  const auto kept = [](char32_t c) { return !text::isEcmaScriptWhiteSpace(c); };
  const auto first = std::find_if(wide.begin(), wide.end(), kept);
  // The reverse search gives the position just past the last kept character. For blank text it
  // lands at the beginning while first is at the end, so the test below yields an empty string.
  const auto last = std::find_if(wide.rbegin(), wide.rend(), kept).base();
  return first < last ? text::utf32ToUtf8(std::u32string(first, last)) : std::string();
}

bool hasVisibleText(const std::u16string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = text::decodeUtf16(text, at);
    if (!text::isEcmaScriptWhiteSpace(decoded.codePoint)) return true;
    at += decoded.length;
  }
  return false;
}

// The first root of that kind wins. The pointer leads into the given structure and lasts only as
// long as that structure is unchanged.
const format::BinderNode* rootOfKind(const format::Structure& structure, format::NodeKind kind) {
  for (const auto& root : structure.roots()) {
    if (root.kind == kind) return &root;
  }
  return nullptr;
}

// The steps of one plan, over one reading of the project.
class AudiobookPlanner {
 public:
  // The structure is the planner's own copy, so node references stay valid while the coroutines
  // wait. The session is only referenced and must outlive the planner.
  AudiobookPlanner(data::ProjectSession& session, Cast cast, bool titlesOnly, format::Structure structure,
                   Pronunciations pronunciations)
      : session_(session),
        cast_(std::move(cast)),
        titlesOnly_(titlesOnly),
        structure_(std::move(structure)),
        pronunciations_(std::move(pronunciations)) {}

  // The cast is asked per node, so narrator, voice and engine can differ between chapters. Lines
  // that belong to the whole book pass no node.
  AudiobookLine narrated(const std::string& text, const std::optional<std::string>& nodeId, double pause) const {
    const Narration narration = cast_.at(nodeId);
    voices::SpeechStyle style;
    style.engine = narration.engines.of(narration.narrator);
    return {voices::SpeechMarkup::styled(text, style), narration.narratorVoice, pause};
  }

  AudiobookLine heading(const format::BinderNode& node) const {
    return narrated(pronunciations_.apply(node.title), node.id, kHeadingPause);
  }

  // Leaving out a folder leaves out everything beneath it, whatever the flags of the nodes inside
  // say. An ancestor that can't be found is ignored.
  bool included(const format::BinderNode& node) const {
    if (!node.includeInExport) return false;
    for (const auto& id : structure_.ancestorsOf(node.id)) {
      const format::BinderNode* ancestor = structure_.find(id);
      if (ancestor && !ancestor->includeInExport) return false;
    }
    return true;
  }

  platform::Task<std::vector<AudiobookLine>> read(const format::BinderNode& node) {
    std::vector<AudiobookLine> lines;
    if (!node.file || !included(node)) co_return lines;
    if (titlesOnly_) {
      // This local reference keeps the folder alive while the read is suspended.
      const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
      platform::Task<format::DocumentText> reading = folder->readText(*node.file);
      const format::DocumentText text = co_await reading;
      // The empty text marks a placeholder: it makes the section count as non-empty, and
      // spokenTitles skips it later. A blank document adds no line, so it can't keep a section
      // alive by itself.
      if (hasVisibleText(text.plainText())) lines.push_back({"", std::nullopt, kPlaceholderPause});
      co_return lines;
    }
    // The cutter gets this node's own narration and the shared pronunciations, and each segment
    // becomes one line in the same order.
    auto cutting = documentSegments(session_, node, cast_.at(node.id), pronunciations_);
    auto segments = co_await cutting;
    for (auto& segment : segments) {
      lines.push_back({std::move(segment.text), std::move(segment.voice), segment.pauseAfter});
    }
    co_return lines;
  }

  // Gathers a node's lines depth first, in binder order. The node's own heading is left to the
  // caller, and documents inside a folder get none.
  platform::Task<std::vector<AudiobookLine>> readAll(const format::BinderNode& node) {
    std::vector<AudiobookLine> lines;
    if (!included(node)) co_return lines;
    if (node.kind == format::NodeKind::text) {
      auto reading = read(node);
      co_return co_await reading;
    }
    for (const auto& child : node.children) {
      // A sub-folder's heading stays even when nothing follows it.
      if (child.kind == format::NodeKind::folder && included(child)) lines.push_back(heading(child));
      auto reading = readAll(child);
      auto more = co_await reading;
      lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    co_return lines;
  }

  platform::Task<std::optional<AudiobookSection>> titled(const format::BinderNode& node) {
    auto reading = readAll(node);
    auto lines = co_await reading;
    // Tested before the node's own heading goes in, since with it the list would never be empty.
    if (lines.empty()) co_return std::nullopt;
    lines.insert(lines.begin(), heading(node));
    co_return AudiobookSection{node.title, std::move(lines)};
  }

  // Each direct child of the root, document or folder, can become a section with its own heading.
  // A project without such a root adds nothing.
  platform::Task<void> addMatter(format::NodeKind kind, std::vector<AudiobookSection>& plan) {
    const format::BinderNode* root = rootOfKind(structure_, kind);
    if (!root) co_return;
    for (const auto& child : root->children) {
      auto making = titled(child);
      if (auto section = co_await making) plan.push_back(std::move(*section));
    }
  }

  // Documents straight under the draft gather into sections named after the
  // book, closed by each folder between them and at the end.
  platform::Task<void> addDraft(const std::string& bookTitle, std::vector<AudiobookSection>& plan) {
    const format::BinderNode* draft = rootOfKind(structure_, format::NodeKind::draftRoot);
    if (!draft) co_return;
    std::vector<AudiobookLine> loose;
    const auto flushLoose = [&] {
      // The exchange leaves loose empty, so the next group starts afresh. Two folders in a row add
      // no empty section between them.
      if (!loose.empty()) plan.push_back({bookTitle, std::exchange(loose, {})});
    };
    for (const auto& child : draft->children) {
      if (child.kind == format::NodeKind::text) {
        auto reading = read(child);
        auto lines = co_await reading;
        loose.insert(loose.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
        continue;
      }
      // Comes before the folder is read, to keep binder order. A folder that turns out to be
      // excluded or empty therefore still splits the documents around it.
      flushLoose();
      auto making = titled(child);
      if (auto section = co_await making) plan.push_back(std::move(*section));
    }
    flushLoose();
  }

  // With an author the title is followed by 0.8 and the author by 2.0; without one, the title
  // takes the 2.0 itself. Pronunciations change only the spoken lines, while the section keeps the
  // title as written.
  AudiobookSection opening(const std::string& title, const std::string& author) const {
    AudiobookSection section{title, {}};
    const std::string spokenTitle = pronunciations_.apply(title) + ".";
    section.lines.push_back(narrated(spokenTitle, std::nullopt, author.empty() ? kLonePause : kTitlePauseBeforeAuthor));
    if (!author.empty())
      section.lines.push_back(narrated("By " + pronunciations_.apply(author) + ".", std::nullopt, kLonePause));
    return section;
  }

 private:
  data::ProjectSession& session_;
  Cast cast_;
  bool titlesOnly_;
  format::Structure structure_;
  Pronunciations pronunciations_;
};

}  // namespace

platform::Task<std::vector<AudiobookSection>> planAudiobook(data::ProjectSession& session, Cast cast, bool titlesOnly) {
  if (!session.current()) throw data::NoProjectOpen();
  // Copied, so that the plan rests on one state of the project even if the session changes during
  // the waits below.
  const data::OpenProject project = *session.current();
  data::PronunciationRepository repository(session);
  auto loading = loadPronunciations(repository);
  Pronunciations pronunciations = co_await loading;
  AudiobookPlanner planner(session, std::move(cast), titlesOnly, project.structure, std::move(pronunciations));

  const std::string title = trimmedPlanText(project.meta.title);
  const std::string author = trimmedPlanText(project.meta.author.value_or(""));
  std::vector<AudiobookSection> plan{planner.opening(title, author)};
  // The parts all append to the same plan, so each is awaited before the next begins; that is what
  // fixes their order.
  auto front = planner.addMatter(format::NodeKind::frontMatterRoot, plan);
  co_await front;
  auto draft = planner.addDraft(title, plan);
  co_await draft;
  auto back = planner.addMatter(format::NodeKind::backMatterRoot, plan);
  co_await back;
  co_return plan;
}

// Plans the book in titles-only mode and keeps each line that has words, paired with its voice:
// the opening, then the headings in playing order. The text carries the same speech markup as in
// the full plan.
platform::Task<std::vector<std::pair<std::string, std::optional<std::string>>>> spokenTitles(
    data::ProjectSession& session, Cast cast) {
  auto planning = planAudiobook(session, std::move(cast), true);
  const auto plan = co_await planning;
  std::vector<std::pair<std::string, std::optional<std::string>>> titles;
  for (const auto& section : plan) {
    for (const auto& line : section.lines) {
      if (!line.text.empty()) titles.emplace_back(line.text, line.voice);
    }
  }
  co_return titles;
}

}  // namespace tavro::audio

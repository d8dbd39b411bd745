/*
 * Turns one project folder into the file list of a Scrivener package. The binder tree is built
 * first: each step of the walk makes an entry with a new UUID, gathers its text, synopsis and
 * notes under that UUID, and numbers its keywords. Templates met on the way are held back until
 * placeTemplates can link them to the nodes that name them. Assembly comes last, since it writes
 * the binder file from the finished tree and the checksums from the gathered data. One ExportRun
 * holds the state these steps share and serves a single export.
 */
#include "tavro_scriv_export/exporter.hpp"

#include "binder_file.hpp"
#include "blank_text.hpp"
#include "tavro_scriv_export/settings_documents.hpp"

#include <tavro_format/sha256.hpp>
#include <tavro_text/utf.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace tavro::scriv_export {

using format::BinderNode;
using format::Bytes;
using format::DocumentText;
using format::NodeKind;
using format::Paragraph;
using platform::Task;

namespace {

// A document of prose paragraphs only (a title page, notes kept in the
// draft) stays in Scrivener's normal text mode, so that it reads back as
// prose and not as script action. An empty one takes the draft's mode.
bool isProse(const DocumentText& text) {
  if (text.empty()) return false;
  using format::ParagraphKind;
  for (const Paragraph& paragraph : text.paragraphs()) {
    switch (paragraph.kind()) {
      case ParagraphKind::body:
      case ParagraphKind::heading1:
      case ParagraphKind::heading2:
      case ParagraphKind::heading3:
      case ParagraphKind::sceneBreak: break;
      // One script paragraph, such as dialogue, is enough to make the whole document script.
      default: return false;
    }
  }
  return true;
}

const ScrivRtfWriter kWriter;

Paragraph boldParagraph(const std::string& text) {
  return Paragraph("", {format::Run{text::utf8ToUtf16(text), false, true}});
}

// Zero-based place of the id in the list, which is the number a binder entry carries. No id, or an
// id the list lacks, gives no value, so a node with an unknown label is exported without one. If
// an id occurs twice, the first counts.
template <typename List>
std::optional<int> positionOf(const List& list, const std::optional<std::string>& id) {
  if (!id) return std::nullopt;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id == *id) return static_cast<int>(i);
  }
  return std::nullopt;
}

struct CodexFolder {
  const char* kind;
  const char* title;
  const char* sheet;  // none for kinds without a sketch
  const char* nameHeading;
};

constexpr CodexFolder kCodexFolders[] = {
    {"character", "Characters", "Character Sketch", "Character Name"},
    {"place", "Places", "Setting Sketch", "Name of Setting"},
    {"object", "Objects", nullptr, nullptr},
    {"thread", "Threads", nullptr, nullptr},
};

// One export: the binder walk, its data files and its keywords.
class ExportRun {
 public:
  ExportRun(const ScrivExporter::Clock& clock, const ScrivExporter::RandomByte& random, const ScriptFormat& stagePlay,
            format::ProjectFolder& folder)
      : clock_(clock), random_(random), stagePlay_(stagePlay), folder_(folder) {}

  Task<ScrivExportResult> run() {
    // Every task is named before its co_await: g++ 12 mishandles temporaries
    // inside a co_await expression.
    Task<format::ProjectMeta> readingMeta = folder_.readMeta();
    meta_ = co_await readingMeta;
    Task<format::Structure> readingStructure = folder_.readStructure();
    structure_ = co_await readingStructure;
    // For other project types the pointer stays null and every text is written as prose.
    if (meta_.type == format::ProjectType::screenplay) scriptFormat_ = &screenplayFormat();
    if (meta_.type == format::ProjectType::stagePlay) scriptFormat_ = &stagePlay_;
    const BinderNode& draft = requireRoot(NodeKind::draftRoot, "Draft");
    const BinderNode& research = requireRoot(NodeKind::researchRoot, "Research");
    const BinderNode& trash = requireRoot(NodeKind::trashRoot, "Trash");

    // Collected before the walk, because walkChildren decides by this set whether a child is a
    // template.
    for (const auto& flat : structure_.flatten()) {
      if (flat.node->templateId) templateIds_.insert(*flat.node->templateId);
    }
    templates_ = entry("Folder", "Template Sheets");

    auto draftEntry = entry("DraftFolder", isBlank(draft.title) ? "Draft" : draft.title);
    // Lets a template named by the draft root itself find its owner. The map keeps a bare pointer,
    // which stays good because the entry doesn't change its address when the unique_ptr moves into
    // the binder.
    byNode_[draft.id] = draftEntry.get();
    Task<void> walkingDraft = walkChildren(draft, *draftEntry, true, true);
    co_await walkingDraft;
    auto researchEntry = entry("ResearchFolder", isBlank(research.title) ? "Research" : research.title);
    Task<void> walkingResearch = walkChildren(research, *researchEntry, false, true);
    co_await walkingResearch;
    auto trashEntry = entry("TrashFolder", "Trash");
    Task<void> walkingTrash = walkChildren(trash, *trashEntry, false, false);
    co_await walkingTrash;

    std::vector<std::unique_ptr<BinderEntry>> binder;
    binder.push_back(std::move(draftEntry));
    const std::pair<const BinderNode*, const char*> matters[] = {{&structure_.frontMatter(), "Front Matter"},
                                                                 {&structure_.backMatter(), "Back Matter"}};
    for (const auto& [root, title] : matters) {
      if (root->children.empty()) continue;
      auto matter = entry("Folder", title);
      Task<void> walkingMatter = walkChildren(*root, *matter, false, false);
      co_await walkingMatter;
      binder.push_back(std::move(matter));
    }
    Task<void> addingCodex = addCodexFolders(binder);
    co_await addingCodex;
    Task<void> addingNotes = addPlanNotes(binder);
    co_await addingNotes;
    // Needs byNode_ and setAside_ as filled by the walks above, and must run before the test for
    // an empty template folder. Sketches from the codex are already in that folder and so come
    // first.
    placeTemplates();
    binder.push_back(std::move(researchEntry));
    std::optional<std::string> templateFolder;
    if (!templates_->children.empty()) {
      templateFolder = templates_->uuid;
      binder.push_back(std::move(templates_));
    }
    binder.push_back(std::move(trashEntry));

    co_return assemble(binder, templateFolder);
  }

 private:
  const BinderNode& requireRoot(NodeKind kind, const std::string& name) {
    for (const auto& root : structure_.roots()) {
      if (root.kind == kind) return root;
    }
    throw ScrivExportException("The project has no " + name + " folder in its structure, so it can't be exported.");
  }

  std::unique_ptr<BinderEntry> entry(std::string type, std::string title) {
    auto made = std::make_unique<BinderEntry>();
    made->uuid = scrivUuid(random_);
    made->type = std::move(type);
    made->title = std::move(title);
    return made;
  }

  // The path starts with the owner's UUID, as in UUID/content.rtf. The order of calls becomes the
  // order of the data files and of the checksum lines.
  void addData(const BinderEntry& owner, const std::string& name, std::string bytes) {
    data_.emplace_back(owner.uuid + "/" + name, format::bytesOf(bytes));
  }

  // The children of node as entries under parent; a template is set aside
  // when setAside allows, to be placed once a node names it.
  Task<void> walkChildren(const BinderNode& node, BinderEntry& parent, bool draftMode, bool setAside) {
    for (const auto& child : node.children) {
      Task<std::unique_ptr<BinderEntry>> stepping = nodeStep(child, draftMode);
      auto made = co_await stepping;
      // A set-aside child already has its entry, data and subtree; just its place in the tree is
      // still open.
      if (setAside && templateIds_.contains(child.id)) {
        setAside_[child.id] = std::move(made);
      } else {
        parent.children.push_back(std::move(made));
      }
    }
  }

  // Builds the entry before its children, so a parent's UUID, keywords and data come ahead of
  // theirs. draftMode is handed down unchanged, so script can appear at any depth of the draft and
  // nowhere else.
  Task<std::unique_ptr<BinderEntry>> nodeStep(const BinderNode& node, bool draftMode) {
    auto made = entry(node.kind == NodeKind::text ? "Text" : "Folder", node.title);
    byNode_[node.id] = made.get();
    made->includeInCompile = node.includeInExport;
    made->labelId = positionOf(meta_.labels, node.label);
    made->statusId = positionOf(meta_.statuses, node.status);
    for (const auto& keyword : node.keywords) made->keywordIds.push_back(keywordId(keyword));

    if (node.file) {
      Task<DocumentText> reading = folder_.readText(*node.file);
      DocumentText text = co_await reading;
      // In a screenplay's draft, a page of body paragraphs is prose, a page with one line of
      // dialogue is script, and so is an empty page. The same flag picks the writer below, which
      // keeps the binder's mode and the RTF in step.
      made->scriptMode = draftMode && scriptFormat_ && !isProse(text);
      addData(*made, "content.rtf", made->scriptMode ? kWriter.script(text, *scriptFormat_) : kWriter.prose(text));
    }
    if (!isBlank(node.synopsis)) addData(*made, "synopsis.txt", trimmed(node.synopsis));
    std::string notesPath = "notes/" + node.id + ".md";
    Task<bool> checking = folder_.backend().exists(notesPath);
    // Notes are optional: a missing file is passed over, and an empty one leaves no notes.rtf.
    if (co_await checking) {
      Task<DocumentText> reading = folder_.readText(notesPath);
      DocumentText notes = co_await reading;
      if (!notes.empty()) addData(*made, "notes.rtf", kWriter.prose(notes));
    }
    Task<void> walking = walkChildren(node, *made, draftMode, true);
    co_await walking;
    co_return made;
  }

  // Keywords are numbered from 0 in the order first met. With rain and sea known, sea gives 1 and
  // a new fog gives 2. Entries keep these numbers, so the list may grow but must not be reordered.
  int keywordId(const std::string& keyword) {
    auto found = std::find(keywords_.begin(), keywords_.end(), keyword);
    if (found != keywords_.end()) return static_cast<int>(found - keywords_.begin());
    keywords_.push_back(keyword);
    return static_cast<int>(keywords_.size() - 1);
  }

  Task<void> addCodexFolders(std::vector<std::unique_ptr<BinderEntry>>& binder) {
    Task<std::vector<format::CodexEntry>> reading = folder_.readCodex();
    std::vector<format::CodexEntry> codex = co_await reading;
    for (const auto& kind : kCodexFolders) {
      std::vector<std::string> headings;
      // Without a sketch name the headings stay empty, so non-empty headings further down mean
      // that sheet and nameHeading are both set.
      if (kind.sheet) {
        if (auto sheet = meta_.sheets.find(kind.kind); sheet != meta_.sheets.end()) headings = sheet->second;
      }
      const bool anyOfKind =
          std::ranges::any_of(codex, [&](const format::CodexEntry& made) { return made.kind == kind.kind; });
      // No folder, and so no UUID taken, for a kind with nothing to hold.
      if (!anyOfKind && headings.empty()) continue;
      auto folder = entry("Folder", kind.title);
      for (const auto& codexEntry : codex) {
        if (codexEntry.kind != kind.kind) continue;
        auto text = entry("Text", codexEntry.name);
        std::vector<Paragraph> paragraphs{boldParagraph(codexEntry.name)};
        for (const auto& paragraph : codexEntry.body.paragraphs()) paragraphs.push_back(paragraph);
        addData(*text, "content.rtf", kWriter.prose(DocumentText(std::move(paragraphs))));
        folder->children.push_back(std::move(text));
      }
      // The sketch goes among the templates and not into this folder, which just points to it.
      // Headings Age and Goal for a character give the bold lines "Character Name", "Age:" and
      // "Goal:".
      if (!headings.empty()) {
        auto sheet = entry("Text", kind.sheet);
        std::vector<Paragraph> paragraphs{boldParagraph(kind.nameHeading)};
        for (const auto& heading : headings) paragraphs.push_back(boldParagraph(heading + ":"));
        addData(*sheet, "content.rtf", kWriter.prose(DocumentText(std::move(paragraphs))));
        folder->defaultChildTemplate = sheet->uuid;
        templates_->children.push_back(std::move(sheet));
      }
      binder.push_back(std::move(folder));
    }
  }

  Task<void> addPlanNotes(std::vector<std::unique_ptr<BinderEntry>>& binder) {
    Task<std::vector<format::PlanNoteRef>> readingIndex = folder_.readNotesIndex();
    std::vector<format::PlanNoteRef> notes = co_await readingIndex;
    if (notes.empty()) co_return;
    auto folder = entry("Folder", "Notes");
    for (const auto& note : notes) {
      auto text = entry("Text", note.title);
      Task<DocumentText> reading = folder_.readText(note.file);
      DocumentText noteText = co_await reading;
      addData(*text, "content.rtf", kWriter.prose(noteText));
      folder->children.push_back(std::move(text));
    }
    binder.push_back(std::move(folder));
  }

  // A set-aside template joins the Template Sheets folder when a node that
  // has an entry names it; one nobody names stays out of the binder.
  void placeTemplates() {
    // Template id to the UUID of its placed entry. If A and B both name T, A's turn moves T into
    // the folder and B's turn finds it here, so T appears once and both point to it.
    std::map<std::string, std::string> placed;
    for (const auto& flat : structure_.flatten()) {
      const auto& templateId = flat.node->templateId;
      if (!templateId) continue;
      auto owner = byNode_.find(flat.node->id);
      if (owner == byNode_.end()) continue;
      if (!placed.contains(*templateId)) {
        auto waiting = setAside_.find(*templateId);
        // Covers an id that was not set aside, for example one that no node has; the owner then
        // gets no default template.
        if (waiting == setAside_.end() || !waiting->second) continue;
        placed[*templateId] = waiting->second->uuid;
        templates_->children.push_back(std::move(waiting->second));
      }
      owner->second->defaultChildTemplate = placed[*templateId];
    }
  }

  ScrivExportResult assemble(const std::vector<std::unique_ptr<BinderEntry>>& binder,
                             const std::optional<std::string>& templateFolder) {
    ScrivExportResult result;
    result.packageName = scrivPackageName(meta_.title);
    BinderFile file;
    file.identifier = scrivUuid(random_);
    file.modId = scrivUuid(random_);
    // The clock is read once, so the dates in the binder file agree.
    file.time = scrivTime(clock_());
    file.binder = &binder;
    file.meta = &meta_;
    file.keywords = keywords_;
    file.templateFolder = templateFolder;
    // The six characters cut off are ".scriv": Night.scriv holds a Night.scrivx.
    std::string binderName = result.packageName.substr(0, result.packageName.size() - 6) + ".scrivx";
    result.files.emplace_back(binderName, format::bytesOf(writeBinderFile(file)));
    result.files.emplace_back("Files/version.txt", format::bytesOf("23"));
    result.files.emplace_back("Files/styles.xml", format::bytesOf(stylesDocument()));
    std::string checksums;
    for (auto& [path, bytes] : data_) {
      if (!checksums.empty()) checksums += "\n";
      // Hashed before the bytes are moved into the result. Lines are path=hash, with a line end
      // between them and none after the last.
      checksums += path + "=" + format::sha1Hex(bytes);
      result.files.emplace_back("Files/Data/" + path, std::move(bytes));
    }
    result.files.emplace_back("Files/Data/docs.checksum", format::bytesOf(checksums));
    result.files.emplace_back("Settings/recents.txt", Bytes{});
    // Matched by name, so a stage play format with a different name gets no settings file.
    if (scriptFormat_ && scriptFormat_->name == stagePlayUsFormat().name) {
      result.files.emplace_back("Settings/scriptformat.xml", format::bytesOf(stagePlayScriptFormatDocument()));
    }
    return result;
  }

  const ScrivExporter::Clock& clock_;
  const ScrivExporter::RandomByte& random_;
  const ScriptFormat& stagePlay_;
  format::ProjectFolder& folder_;
  format::ProjectMeta meta_;
  format::Structure structure_;
  const ScriptFormat* scriptFormat_ = nullptr;
  std::set<std::string> templateIds_;
  std::unique_ptr<BinderEntry> templates_;
  // Does not own the entries; they sit in the tree or in setAside_ and must still exist when
  // placeTemplates looks them up.
  std::map<std::string, BinderEntry*> byNode_;
  std::map<std::string, std::unique_ptr<BinderEntry>> setAside_;
  std::vector<std::string> keywords_;
  std::vector<std::pair<std::string, Bytes>> data_;
};

}  // namespace

ScrivExporter::ScrivExporter(Clock clock, RandomByte random, const ScriptFormat& stagePlay)
    : clock_(std::move(clock)), random_(std::move(random)), stagePlay_(stagePlay) {}

// The run lives in this coroutine's frame and holds references, so the exporter and the folder
// must outlive the returned task. A new run each time keeps keywords and entries from carrying
// over to the next export.
Task<ScrivExportResult> ScrivExporter::exportPackage(format::ProjectFolder& folder) const {
  ExportRun run(clock_, random_, stagePlay_, folder);
  Task<ScrivExportResult> running = run.run();
  co_return co_await running;
}

}  // namespace tavro::scriv_export

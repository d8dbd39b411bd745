/*
 * Turns an opened Scrivener package into a Tavro project: it checks the binder against the bounds,
 * converts it, builds the whole project in memory and then copies it to the destination file by
 * file. ScrivImporter::importPackage drives the steps in the order of their numbers, and the
 * helpers above it share one ImportRun, which gathers texts, node ids, record entries and report
 * notes as they go. Later steps read what earlier ones left there, so the order matters: node ids
 * are complete once the roots exist, and the report must be finished before it goes into the
 * import record. No project file reaches the destination before copyReadBack, so a refusal or a
 * cancel during conversion leaves none there.
 */
#include "tavro_scriv_import/importer.hpp"

#include "import_run.hpp"
#include "tavro_scriv_import/scrivener_text.hpp"
#include "tavro_scriv_import/text_encoding.hpp"
#include "tavro_scriv_import/wording.hpp"
#include "unicode_space.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_format/memory_backend.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_format/utc_time.hpp>
#include <tavro_platform/text/hidden_characters.hpp>
#include <tavro_platform/text/regex.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <cmath>

namespace tavro::scriv {
namespace {

using format::BinderNode;
using format::DocumentText;
using format::NodeKind;

// Lower-cases by way of UTF-16, because the platform's case mapping works on that. Titles, file
// extensions and target types go through here before they are compared with lower-case literals,
// so a new literal must be lower case as well.
std::string lowered(const std::string& text) {
  return platform::toUtf8(platform::toLowerCase(platform::toUtf16(text)));
}

// The whole trimmed title has to match, regardless of case: " Places " gives "place", while
// "Places to visit" gives nothing. The returned words are a contract with convertBinder, which
// sends "character" and "place" to codex entries and "note" to plan notes, and takes whatever role
// remains as front or back matter. A new role therefore needs its own branch there.
std::optional<std::string> roleOf(const ScrivItem& item) {
  if (item.type.isAttachment()) return std::nullopt;
  const std::string title = lowered(trimmedUtf8(item.title));
  for (const char* t : {"characters", "character", "cast", "people"}) {
    if (title == t) return "character";
  }
  for (const char* t : {"places", "place", "locations", "location", "settings", "setting"}) {
    if (title == t) return "place";
  }
  if (title == "notes") return "note";
  if (title == "front matter" || title == "frontmatter") return "front";
  if (title == "back matter" || title == "backmatter") return "back";
  return std::nullopt;
}

// Channels come as fractions from 0 to 1 and are packed below a fully opaque alpha. The clamp
// keeps a value outside that range from spilling into the neighbouring channel's bits. Red 1.0,
// green 0.5 and blue 0 give 255, 128 (127.5 rounded up) and 0, so 0xFFFF8000. A label without a
// colour gets a fixed grey.
format::Argb labelColour(const std::optional<ScrivColor>& colour) {
  if (!colour) return 0xFF8A8580;
  auto channel = [](double value) {
    return static_cast<format::Argb>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
  };
  return 0xFF000000u | channel(colour->red) << 16 | channel(colour->green) << 8 | channel(colour->blue);
}

// The project as built in memory, its encodings and read-back checks run on
// the destination's file thread: a long binder's would hold the main loop.
class MemoryBuild final : public format::MemoryBackend {
 public:
  explicit MemoryBuild(std::shared_ptr<format::StorageBackend> computer) : computer_(std::move(computer)) {}
  // Hands the job to the destination's backend and waits for it there, while the files themselves
  // stay in the inherited memory store. Sharing ownership of that backend keeps it alive for as
  // long as this build may still ask it to compute.
  format::Task<void> compute(std::function<void()> job) override {
    format::Task<void> running = computer_->compute(std::move(job));
    co_await running;
  }

 private:
  std::shared_ptr<format::StorageBackend> computer_;
};

// Sets the template of every node the map names, anywhere below.
void setTemplates(std::vector<BinderNode>& nodes, const std::map<std::string, std::string>& templateOfNode) {
  // Edits the nodes in place and goes down into the children whether or not the node itself
  // matched. A node the map doesn't name keeps the template it had.
  for (BinderNode& node : nodes) {
    if (const auto found = templateOfNode.find(node.id); found != templateOfNode.end()) node.templateId = found->second;
    setTemplates(node.children, templateOfNode);
  }
}

// Clears the flag on the node and on everything below it. The node is taken by value, so a caller
// that moves its node in pays for no copy of the subtree.
BinderNode withoutExport(BinderNode node) {
  node.includeInExport = false;
  for (BinderNode& child : node.children) child = withoutExport(std::move(child));
  return node;
}

// A folder with a text of its own counts, since the file decides and not the kind. A tree made up
// of empty folders has no document, which is what makes giveTheDraftAScene add one.
bool hasDocument(const BinderNode& node) {
  if (node.file) return true;
  return std::ranges::any_of(node.children, hasDocument);
}

// A target without a type is taken as a count of words. One in another unit is dropped and not
// converted, because the meta's targets are filled from here as word counts.
std::optional<long long> wordTarget(const std::optional<ScrivTarget>& target) {
  if (!target || !target->value) return std::nullopt;
  if (target->type && lowered(*target->type) != "words") return std::nullopt;
  return *target->value;
}

// The project's labels and statuses, and the record of the ids they took.
struct ImportedTags {
  std::vector<format::LabelDef> labels;
  nlohmann::ordered_json labelRecord = nlohmann::ordered_json::object();
  std::vector<format::StatusDef> statuses;
  nlohmann::ordered_json statusRecord = nlohmann::ordered_json::object();
};

// 3. Labels and 4. statuses.
ImportedTags importTags(const ScrivProject& project, ImportRun& run) {
  ImportedTags tags;
  for (const ScrivLabel& label : project.labelSettings().labels) {
    // An entry with id -1 becomes no label and gets no place in labelIds or in the record. The
    // status loop below does the same.
    if (label.id == -1) continue;
    // The Scrivener number stays visible in the id: label 3 becomes "l3" and status 3 becomes
    // "s3", so the two kinds can't collide. The same id goes into the label list, the run's map
    // and the record, and these three have to agree.
    const std::string id = "l" + std::to_string(label.id);
    std::string name = trimmedUtf8(label.title);
    if (name.empty()) name = "Label " + std::to_string(label.id);
    run.countText("The label " + quotedTitle(name), name);
    tags.labels.push_back(format::LabelDef{id, name, labelColour(label.color)});
    run.labelIds[label.id] = id;
    tags.labelRecord[std::to_string(label.id)] = id;
  }
  static const platform::Regex toDo(u"^to\\s*-?\\s*do$", {.caseInsensitive = true});
  for (const ScrivLabel& status : project.statusSettings().labels) {
    if (status.id == -1) continue;
    std::string name = trimmedUtf8(status.title);
    if (name.empty()) name = "Status " + std::to_string(status.id);
    run.countText("The status " + quotedTitle(name), name);
    std::string id = toDo.hasMatch(platform::toUtf16(name)) ? "todo" : "s" + std::to_string(status.id);
    if (std::ranges::any_of(tags.statuses, [&](const format::StatusDef& made) { return made.id == id; })) {
      id = "s" + std::to_string(status.id);
    }
    tags.statuses.push_back(format::StatusDef{id, name});
    run.statusIds[status.id] = id;
    tags.statusRecord[std::to_string(status.id)] = id;
  }
  return tags;
}

// The binder's top-level items other than the root folders, and the roles
// of those and of the research folder's children.
struct ItemRoles {
  std::vector<ScrivItemPtr> others;
  // Keyed by Scrivener item id; an item without a role has no entry. Top-level items and children
  // of the research folder share this map, and convertBinder notes separately which of the two an
  // item was.
  std::map<std::string, std::string> roles;
};

ItemRoles itemRoles(const ScrivProject& project, const ScrivItemPtr& draft, const ScrivItemPtr& research,
                    const ScrivItemPtr& trash) {
  ItemRoles found;
  for (const ScrivItemPtr& item : project.binder()) {
    // Root folders are recognised by being the same item, not by title, so a draft folder that
    // happens to be called "Notes" is not given a role.
    if (item == draft || item == research || item == trash) continue;
    found.others.push_back(item);
    if (auto role = roleOf(*item)) found.roles[item->id()] = *role;
  }
  // Looks at the direct children of the research folder and no deeper. A "Characters" folder
  // further down stays an ordinary research folder.
  if (research) {
    for (const ScrivItemPtr& child : research->children) {
      if (auto role = roleOf(*child)) found.roles[child->id()] = *role;
    }
  }
  return found;
}

// 12. Templates of new pages, set in one walk of the tree: one update of
// the whole structure per item would take time quadratic in the items.
void setNewPageTemplates(format::Structure& structure, const ImportRun& run, const std::vector<ScrivItemPtr>& all) {
  // Has to run after rootedStructure, which is what enters the root folders and the front and back
  // matter in run.nodeIds.
  std::map<std::string, std::string> templateOfNode;
  for (const ScrivItemPtr& item : all) {
    const auto templateId = item->defaultChildTemplateId();
    if (!templateId) continue;
    const auto from = run.nodeIds.find(item->id());
    const auto to = run.nodeIds.find(*templateId);
    // Both ends must have become nodes. An item or a template that has no node id is passed over,
    // so no node is given a template id that leads nowhere.
    if (from == run.nodeIds.end() || to == run.nodeIds.end()) continue;
    templateOfNode[from->second] = to->second;
  }
  // The roots are edited as a copy and a new Structure is built from them once. Without a template
  // to set, the structure is left as it is.
  if (!templateOfNode.empty()) {
    std::vector<BinderNode> roots = structure.roots();
    setTemplates(roots, templateOfNode);
    structure = format::Structure(std::move(roots));
  }
}

// 13. Sheets from the project's own character and setting sheets.
format::Sheets importedSheets(const ScrivProject& project, const ImportRun& run, format::ProjectType type,
                              const format::Structure& structure,
                              const std::vector<std::pair<ScrivItemPtr, bool>>& roleItems,
                              const std::map<std::string, std::string>& roles, const std::string& templateFolder) {
  // Starts from the default sheets of the project type and replaces the character or the place
  // sheet when the project's own sheets yield fields for it. Each kind has two candidates: the
  // new-page template of a folder in that role, then a fitting page in the templates folder.
  format::Sheets sheets = format::ProjectMeta::defaultSheets(type);
  // Follows a node id to its file and from there to the text the run collected. A node without a
  // file, or with a file the run holds no text for, yields nothing, and the caller then treats the
  // item as having no fields.
  const auto textOfNode = [&](const std::string& nodeId) -> std::optional<DocumentText> {
    for (const format::FlatNode& flat : structure.flatten()) {
      if (flat.node->id != nodeId || !flat.node->file) continue;
      for (const auto& [path, document] : run.texts) {
        if (path == *flat.node->file) return document;
      }
    }
    return std::nullopt;
  };
  const auto fieldsOfItem = [&](const std::optional<std::string>& itemId) -> std::vector<std::u16string> {
    if (!itemId) return {};
    const auto nodeId = run.nodeIds.find(*itemId);
    if (nodeId == run.nodeIds.end()) return {};
    const auto text = textOfNode(nodeId->second);
    return text ? sheetFields(*text) : std::vector<std::u16string>{};
  };
  for (const std::string kind : {"character", "place"}) {
    std::optional<std::string> candidateA;
    // roleItems lists top-level folders before those in Research, so a top-level Characters
    // folder's template wins over that of a research folder in the same role. A template id that
    // names no item in the binder is passed over and the search goes on.
    for (const auto& [item, topLevel] : roleItems) {
      const auto role = roles.find(item->id());
      if (role == roles.end() || role->second != kind) continue;
      if (auto templateId = item->defaultChildTemplateId(); templateId && project.itemById(*templateId)) {
        candidateA = templateId;
        break;
      }
    }
    std::optional<std::string> candidateB;
    if (const ScrivItemPtr folder = project.itemById(templateFolder); folder && !templateFolder.empty()) {
      for (const ScrivItemPtr& child : folder->children) {
        const std::string title = lowered(child->title.value_or(""));
        // Here a part of the title is enough, unlike in roleOf: "Character Sketch" fits the
        // character sheet and "Setting Sketch" the place sheet. The first child that fits is the
        // one candidate taken from this folder.
        const bool fits = kind == "character" ? title.find("character") != std::string::npos
                                              : title.find("setting") != std::string::npos ||
                                                    title.find("place") != std::string::npos ||
                                                    title.find("location") != std::string::npos;
        if (fits) {
          candidateB = child->id();
          break;
        }
      }
    }
    // The second candidate is tried when the first is absent as well as when its text has no sheet
    // fields. If both come to nothing, the default sheet of this kind stands.
    std::vector<std::u16string> fields = fieldsOfItem(candidateA);
    if (fields.empty()) fields = fieldsOfItem(candidateB);
    if (!fields.empty()) {
      std::vector<std::string> headings;
      for (const std::u16string& field : fields) headings.push_back(platform::toUtf8(field));
      sheets[kind] = headings;
    }
  }
  return sheets;
}

// 15. Scrivener's placeholder tags in the texts; titleByPath gets the
// title of every text and notes file.
void fillPlaceholders(ImportRun& run, const format::Structure& structure,
                      std::map<std::string, std::string>& titleByPath, const std::string& author,
                      const std::string& projectTitle) {
  // Every node gets an entry for its notes path, whether or not it has notes, so the map can be
  // looked up by any path of a binder text. Paths that aren't in it, such as a plan note's, are
  // shown as the path itself in the report.
  for (const format::FlatNode& flat : structure.flatten()) {
    if (flat.node->file) titleByPath[*flat.node->file] = flat.node->title;
    titleByPath["notes/" + flat.node->id + ".md"] = flat.node->title;
  }
  for (auto& [path, document] : run.texts) {
    // The text is replaced by its filled version before anything counts or encodes it, so the word
    // counts and the written files both see the filled-in author and title. A tag that can't be
    // filled stays in the text and gets one note in the report.
    auto [filled, unknown] = fillScrivenerTags(document, author, projectTitle);
    document = std::move(filled);
    const auto title = titleByPath.find(path);
    for (const std::u16string& tag : unknown) {
      run.report.placeholders.push_back(ImportNote{
          title == titleByPath.end() ? path : title->second,
          platform::toUtf8(tag) + ": filled in by Scrivener when it compiles; kept as written", std::nullopt});
    }
  }
}

// 16. Counting: the folders, documents and words of the project, and those
// of the draft.
void countInto(ScrivImportReport& report, const ImportRun& run, const format::Structure& structure,
               const std::string& draftRootId) {
  // Points into run.texts and copies no document, which holds as long as nothing is added to or
  // removed from that list during the count.
  std::map<std::string, const DocumentText*> textByPath;
  for (const auto& [path, document] : run.texts) textByPath[path] = &document;
  std::set<std::string> underDraft;
  // One pass is enough because it relies on flatten giving a parent before its children: a node is
  // under the draft when its parent is already in the set.
  for (const format::FlatNode& flat : structure.flatten()) {
    if (flat.node->id == draftRootId || (flat.parentId && underDraft.contains(*flat.parentId))) {
      underDraft.insert(flat.node->id);
    }
  }
  for (const format::FlatNode& flat : structure.flatten()) {
    const BinderNode& node = *flat.node;
    if (node.kind == NodeKind::folder) ++report.folders;
    // Folders are counted before this test, so a folder without a file still counts as one. A
    // placeholder page adds neither words nor a document, since its text is the importer's own.
    if (!node.file || run.placeholderNodeIds.contains(node.id)) continue;
    const auto text = textByPath.find(*node.file);
    const auto words = static_cast<std::int64_t>(text == textByPath.end() ? 0 : text->second->wordCount());
    // The draft root is in the set to reach its children but is not itself inside the draft. A
    // folder's own text adds its words to the totals, yet just nodes of kind text count as
    // documents.
    const bool inDraft = underDraft.contains(node.id) && node.id != draftRootId;
    report.words += words;
    if (node.kind == NodeKind::text) ++report.documents;
    if (inDraft) {
      report.draftWords += words;
      if (node.kind == NodeKind::text) ++report.draftDocuments;
    }
  }
}

// The texts of the project's meta and of its root folders, in the structure
// and in the import record.
void countProjectTexts(ImportRun& run, const ScrivProject& project, const std::vector<ScrivItemPtr>& roots) {
  const std::optional<std::string> author = project.document().root->attr("Author");
  run.countText("The author’s name", trimmedUtf8(author));
  for (const auto& value : {project.identifier(), project.fileFormatVersion(), project.creator(), project.modified()}) {
    run.countText("An attribute of the binder", value.value_or(""));
  }
  for (const ScrivItemPtr& folder : roots) {
    // The caller passes the roots it found, in a fixed order with the draft first, and a root the
    // project lacks is null.
    if (!folder) continue;
    const std::string title = folder->title.value_or("");
    const std::string what = "The title " + quotedTitle(title);
    // The title is counted once for each place it is written to: trimmed as the node's title and
    // as it stands in the record. The draft's title is counted a third time for "draftTitle", so "
    // Draft " adds 5, 7 and 7 characters.
    run.countText(what, trimmedUtf8(folder->title));
    run.countText(what, title);
    if (folder == roots.front()) run.countText(what, title);  // the record's "draftTitle"
    run.countText("The Scrivener id of " + quotedTitle(title), folder->id());
    run.countText("A Scrivener attribute of " + quotedTitle(title), folder->type.name);
  }
}

// The binder converted (6. to 9.): the roots' children, the front and back
// matter, and the folders in a role with whether each is at the top level.
struct ConvertedBinder {
  std::vector<BinderNode> draftChildren;
  std::vector<BinderNode> researchChildren;
  std::vector<BinderNode> trashChildren;
  std::vector<BinderNode> front;
  std::vector<BinderNode> back;
  std::map<std::string, std::string> matterRoots;        // item id to "frontmatter" or "backmatter"
  std::vector<std::pair<ScrivItemPtr, bool>> roleItems;  // item, top level
};

// Converts one part after another, each awaited before the next begins, because all of them add to
// the same run. Role folders are left out of the research conversion and handled by the loop over
// roleItems; converting them in both places would import their pages twice.
platform::Task<ConvertedBinder> convertBinder(ImportRun& run, const ScrivItemPtr& draft, const ScrivItemPtr& research,
                                              const ScrivItemPtr& trash, const ItemRoles& found,
                                              const std::string& templateFolder) {
  const std::vector<ScrivItemPtr>& others = found.others;
  const std::map<std::string, std::string>& roles = found.roles;
  ConvertedBinder binder;
  if (draft) {
    platform::Task<std::vector<BinderNode>> converting = run.children(*draft, ImportArea::draft);
    binder.draftChildren = co_await converting;
  }
  if (research) {
    const auto hasRole = [&](const ScrivItem& item) { return roles.contains(item.id()); };
    platform::Task<std::vector<BinderNode>> converting = run.children(*research, ImportArea::research, hasRole);
    binder.researchChildren = co_await converting;
  }
  std::vector<BinderNode> extraFolders;
  // Top-level items join the list even without a role, since the last branch of the loop still has
  // to find them a place in Research. Research children join just when they have a role, as the
  // others were converted with the research folder.
  for (const ScrivItemPtr& item : others) binder.roleItems.emplace_back(item, true);
  if (research) {
    for (const ScrivItemPtr& child : research->children) {
      if (roles.contains(child->id())) binder.roleItems.emplace_back(child, false);
    }
  }
  for (const auto& [item, topLevel] : binder.roleItems) {
    const auto role = roles.find(item->id());
    if (role != roles.end() && (role->second == "character" || role->second == "place")) {
      platform::Task<void> planning = run.planObjects(*item, role->second, extraFolders);
      co_await planning;
    } else if (role != roles.end() && role->second == "note") {
      platform::Task<void> noting = run.notesFrom(*item, extraFolders);
      co_await noting;
    } else if (role != roles.end()) {
      // The folder is converted whole but its own node is dropped: its children move to the front
      // or back matter, and matterRoots remembers which fixed root now stands for it. Two folders
      // with the same role are merged in binder order.
      platform::Task<BinderNode> converting = run.node(*item, ImportArea::research);
      BinderNode matter = co_await converting;
      const bool isFront = role->second == "front";
      for (BinderNode& child : matter.children)
        (isFront ? binder.front : binder.back).push_back(withoutExport(std::move(child)));
      binder.matterRoots[item->id()] = isFront ? "frontmatter" : "backmatter";
      run.report.moved.push_back(ImportNote{matter.title,
                                            std::string("now ") + (isFront ? "Front" : "Back") +
                                                " matter in Contents; its pages start left out of exports: include "
                                                "the ones you want",
                                            std::nullopt});
    } else if (topLevel) {
      platform::Task<BinderNode> converting = run.node(*item, ImportArea::research);
      BinderNode kept = co_await converting;
      // The note takes the title before the node is moved into Research below; the other way
      // round, it would read a node already emptied.
      run.report.moved.push_back(ImportNote{kept.title,
                                            item->id() == templateFolder
                                                ? "Scrivener’s template sheets; kept in Research, as the templates "
                                                  "new pages start from"
                                                : "a top-level folder in Scrivener; kept in Research",
                                            std::nullopt});
      binder.researchChildren.push_back(std::move(kept));
    }
  }
  // Pictures and files found in role folders come after the other research items, because these
  // folders are complete once the loop above has ended.
  for (BinderNode& folder : extraFolders) binder.researchChildren.push_back(std::move(folder));
  if (trash) {
    platform::Task<std::vector<BinderNode>> converting = run.children(*trash, ImportArea::trash);
    binder.trashChildren = co_await converting;
  }
  co_return binder;
}

// 10. A draft always has somewhere to write.
void giveTheDraftAScene(ImportRun& run, format::ProjectType type, const std::vector<format::StatusDef>& statuses,
                        std::vector<BinderNode>& draftChildren) {
  // Must run before rootedStructure, which moves the draft's children away. Empty folders alone
  // don't count as a place to write, so the scene is then added after them.
  if (std::ranges::any_of(draftChildren, hasDocument)) return;
  BinderNode scene = BinderNode::make(run.newNodeId(), NodeKind::text, "Scene 1");
  scene.file = format::ProjectTemplate::textPath(scene.id, type);
  // The status is set when the project brought a to-do status of its own; otherwise the scene has
  // none, so that it doesn't name an id missing from the imported list.
  if (std::ranges::any_of(statuses, [](const format::StatusDef& s) { return s.id == "todo"; })) scene.status = "todo";
  // The node names a file, so an empty text is queued for that path. Without it the structure
  // would point to a file that was not written.
  run.texts.emplace_back(*scene.file, DocumentText());
  draftChildren.push_back(std::move(scene));
}

// The structure under its three roots, and the draft root's id.
struct RootedStructure {
  format::Structure structure;
  std::string draftRootId;
};

// 11. The roots, with the front and back matter in their folders.
RootedStructure rootedStructure(ImportRun& run, const ScrivItemPtr& draft, const ScrivItemPtr& research,
                                const ScrivItemPtr& trash, ConvertedBinder& binder) {
  // Makes a root whether or not Scrivener had the folder. Just a folder that exists is entered in
  // the id map and the record, where it keeps its title as written, while the node takes the title
  // passed in.
  const auto root = [&](const ScrivItemPtr& folder, NodeKind kind, std::string title,
                        std::vector<BinderNode> children) {
    BinderNode node = BinderNode::make(run.newNodeId(), kind, std::move(title));
    node.children = std::move(children);
    if (folder) {
      run.nodeIds[folder->id()] = node.id;
      nlohmann::ordered_json entry{{"tavroId", node.id}, {"type", folder->type.name}};
      if (folder->title) entry["title"] = *folder->title;
      run.items[folder->id()] = std::move(entry);
    }
    return node;
  };
  const std::string draftTitle = draft ? trimmedUtf8(draft->title) : "";
  const std::string researchTitle = research ? trimmedUtf8(research->title) : "";
  BinderNode draftRoot =
      root(draft, NodeKind::draftRoot, draftTitle.empty() ? "Draft" : draftTitle, std::move(binder.draftChildren));
  BinderNode researchRoot = root(research, NodeKind::researchRoot, researchTitle.empty() ? "Research" : researchTitle,
                                 std::move(binder.researchChildren));
  // The trash is always titled "Trash", unlike the draft and research roots, which keep the
  // trimmed title from Scrivener unless it is empty.
  BinderNode trashRoot = root(trash, NodeKind::trashRoot, "Trash", std::move(binder.trashChildren));
  RootedStructure rooted;
  rooted.draftRootId = draftRoot.id;
  rooted.structure = format::Structure::withMatter({draftRoot, researchRoot, trashRoot});
  // Points each front or back matter folder at the fixed root, in place of the node that
  // convertBinder dropped. Other fields already recorded for the item are kept; left as it was,
  // the record would name a node that isn't in the structure.
  for (const auto& [itemId, rootId] : binder.matterRoots) {
    run.nodeIds[itemId] = rootId;
    nlohmann::ordered_json entry = run.items.contains(itemId) ? run.items[itemId] : nlohmann::ordered_json::object();
    entry["tavroId"] = rootId;
    run.items[itemId] = std::move(entry);
  }
  // updateNode returns a new structure, hence the assignment. The pages are appended to whatever
  // children the fixed root already has.
  rooted.structure = rooted.structure.updateNode("frontmatter", [&](const BinderNode& node) {
    BinderNode changed = node;
    for (const BinderNode& child : binder.front) changed.children.push_back(child);
    return changed;
  });
  rooted.structure = rooted.structure.updateNode("backmatter", [&](const BinderNode& node) {
    BinderNode changed = node;
    for (const BinderNode& child : binder.back) changed.children.push_back(child);
    return changed;
  });
  return rooted;
}

// 14. The project's meta.
format::ProjectMeta importedMeta(const ScrivProject& project, const std::string& title, format::ProjectType type,
                                 const ImportedTags& tags, const format::Sheets& sheets,
                                 const std::optional<std::string>& authorAttribute) {
  format::ProjectMeta meta;
  meta.id = format::newId(12);
  meta.title = title;
  meta.type = type;
  meta.createdAt = format::utcNow();
  meta.formatVersion = 1;
  // Defaults stand in when the project yields no labels or no statuses at all; they are not mixed
  // with imported ones.
  meta.labels = tags.labels.empty() ? format::ProjectMeta::defaultLabels() : tags.labels;
  meta.statuses = tags.statuses.empty() ? format::ProjectMeta::defaultStatuses() : tags.statuses;
  if (project.targets()) {
    meta.projectTarget = wordTarget(project.targets()->draft);
    meta.sessionTarget = wordTarget(project.targets()->session);
  }
  meta.sceneSeparator = "\u2042";
  // A name of nothing but spaces leaves the author unset.
  if (const std::string author = trimmedUtf8(authorAttribute); !author.empty()) meta.author = author;
  meta.sheets = sheets;
  return meta;
}

// 17. The report.
void finishReport(ScrivImportReport& report, const ImportRun& run, const ScrivImportRequest& request) {
  report.projectTitle = request.title;
  report.preflightWarnings = importWarnings(request.preflight);
  // Other kinds of entry are left uncounted. The counts are added to the report passed in, which
  // is a copy of the run's own, so this must be called once per report.
  for (const format::CodexEntry& entry : run.codexEntries) {
    if (entry.kind == "character") ++report.characters;
    if (entry.kind == "place") ++report.places;
  }
  report.planNotes = static_cast<std::int64_t>(run.planNotes.size());
}

// The texts as they will be written; the bold and italic of a text the
// format could not hold are gone, and the report says so.
std::vector<std::pair<std::string, format::Bytes>> encodedTexts(const ImportRun& run,
                                                                const std::map<std::string, std::string>& titleByPath,
                                                                ScrivImportReport& report) {
  std::vector<std::pair<std::string, format::Bytes>> encodedTexts;
  const auto encode = [&](const std::string& path, const DocumentText& document) {
    EncodedText encoded = encodeImportedText(path, document);
    // The note has to be in the report before importRecord turns the report into JSON, which is
    // why encoding comes before the record is made.
    if (encoded.reducedToPlain) {
      const auto title = titleByPath.find(path);
      report.skipped.push_back(plainTextNote(title == titleByPath.end() ? path : title->second, path));
    }
    encodedTexts.emplace_back(path, std::move(encoded.bytes));
  };
  for (const auto& [path, document] : run.texts) encode(path, document);
  for (const auto& [ref, document] : run.planNotes) encode(ref.file, document);
  return encodedTexts;
}

// The import record: where the project came from, and the ids its items,
// labels and statuses took.
nlohmann::json importRecord(const ScrivProject& project, const ScrivImportRequest& request, const ScrivItemPtr& draft,
                            const ImportedTags& tags, nlohmann::ordered_json items, const ScrivImportReport& report) {
  nlohmann::ordered_json source = nlohmann::ordered_json::object();
  source["package"] = request.packageName;
  source["path"] = request.sourcePath;
  if (auto v = project.identifier()) source["identifier"] = *v;
  if (auto v = project.fileFormatVersion()) source["fileFormatVersion"] = *v;
  if (auto v = project.creator()) source["creator"] = *v;
  if (auto v = project.modified()) source["modified"] = *v;
  source["layout"] = toString(project.layout());
  source["importedAt"] = format::formatUtcTime(format::utcNow());
  nlohmann::ordered_json ordered = nlohmann::ordered_json::object();
  ordered["source"] = source;
  // Uses the title untrimmed, as the binder has it, and falls back to "Draft" when the folder or
  // its title is missing or empty.
  ordered["draftTitle"] = draft && draft->title && !draft->title->empty() ? *draft->title : "Draft";
  ordered["labels"] = tags.labelRecord;
  ordered["statuses"] = tags.statusRecord;
  ordered["items"] = std::move(items);
  ordered["report"] = report.toJson();
  // Going through text turns the ordered JSON into the plain json type that writeMetaJson is
  // given. dump throws on a string that is not valid UTF-8, so such a text stops the import here,
  // before a file is copied to the destination.
  return nlohmann::json::parse(ordered.dump());
}

// 18. The whole project, in memory.
platform::Task<void> buildInMemory(MemoryBuild& memory, format::ProjectFolder& built, const format::ProjectMeta& meta,
                                   format::Structure structure, const ImportRun& run,
                                   std::vector<std::pair<std::string, format::Bytes>>& encodedTexts,
                                   nlohmann::json record) {
  {
    // The project's own parts go through built, while the encoded texts are written straight to
    // the backend beneath it, so both end up in the same memory store. The bytes are moved out of
    // encodedTexts, which can't be used again afterwards.
    platform::Task<void> writing = built.writeMeta(meta);
    co_await writing;
  }
  {
    platform::Task<void> writing = built.writeStructure(std::move(structure));
    co_await writing;
  }
  {
    std::vector<format::PlanNoteRef> refs;
    for (const auto& [ref, document] : run.planNotes) refs.push_back(ref);
    platform::Task<void> writing = built.writeNotesIndex(refs);
    co_await writing;
  }
  for (auto& [path, bytes] : encodedTexts) {
    platform::Task<void> writing = memory.write(path, std::move(bytes));
    co_await writing;
  }
  for (const format::CodexEntry& entry : run.codexEntries) {
    platform::Task<void> writing = built.writeCodexEntry(entry);
    co_await writing;
  }
  {
    platform::Task<void> writing = built.writeMetaJson("scrivener", std::move(record));
    co_await writing;
  }
}

// 19. The copy, each file read back.
platform::Task<void> copyReadBack(MemoryBuild& memory, FreshFolderBackend& destination,
                                  const platform::CancellationToken& cancel) {
  platform::Task<std::vector<std::string>> listing = memory.list();
  const std::vector<std::string> paths = co_await listing;
  for (const std::string& path : paths) {
    // This file stays in the memory build: it is neither copied nor compared.
    if (path == ".tavro/local/written.json") continue;
    // A cancel takes effect between two files; one already begun is written and compared to the
    // end.
    stopIfCancelled(cancel);
    const format::Bytes bytes = memory.files().at(path);
    platform::Task<void> writing = destination.write(path, bytes);
    co_await writing;
    platform::Task<std::optional<format::Bytes>> reading = destination.read(path);
    const std::optional<format::Bytes> back = co_await reading;
    // A file that can't be found again and one whose bytes differ are treated alike: the import
    // fails with the path, and neither the remaining files nor the first snapshot are written.
    if (!back || *back != bytes) throw format::WriteVerificationException(path, "read-back bytes differ");
  }
}

// 20. The new folder as a project, with its first snapshot.
platform::Task<void> openWithFirstSnapshot(std::shared_ptr<FreshFolderBackend> destination) {
  // The files came in through the backend and not through this ProjectFolder, so they are
  // acknowledged as its present state before the snapshot is taken. Called after copyReadBack, the
  // snapshot follows a copy that has been compared in full.
  format::ProjectFolder written(destination);
  {
    platform::Task<void> acknowledging = written.acknowledgeExternalChanges();
    co_await acknowledging;
  }
  {
    platform::Task<format::SnapshotManifest> snapshotting =
        written.snapshots().create(format::SnapshotReason::import_, "Imported from Scrivener");
    co_await snapshotting;
  }
}

}  // namespace

// Returns the sentence to show the author, or nothing when the project fits. A count equal to the
// bound still passes. The document count comes first, so a project beyond both bounds is refused
// for its documents.
std::optional<std::string> binderBeyondBounds(const ScrivProject& project, const ScrivImportBounds& bounds) {
  using exporting::groupedCount;
  // Every item without children, folders apart, makes a document.
  const auto all = project.allItems();
  const auto documents = std::ranges::count_if(
      all, [](const ScrivItemPtr& item) { return item->children.empty() && !item->type.name.ends_with("Folder"); });
  if (static_cast<std::size_t>(documents) > bounds.documents) {
    return "This Scrivener project has " + groupedCount(documents) + " documents, more than the " +
           groupedCount(bounds.documents) + " Tavro imports from one project, so nothing was imported.";
  }
  // Walks with its own list instead of recursion, so the nesting it measures can't exhaust the
  // call stack. Top items are level 1: a folder holding a folder holding a page gives 3, refused
  // at a bound of 2 and accepted at 3. An empty binder gives 0. The bound also limits how deep the
  // recursive helpers above, such as setTemplates, can go.
  std::size_t deepest = 0;
  std::vector<std::pair<const ScrivItem*, std::size_t>> pending;  // an item and its level
  for (const ScrivItemPtr& top : project.binder()) pending.emplace_back(top.get(), 1);
  while (!pending.empty()) {
    const auto [item, level] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, level);
    for (const ScrivItemPtr& child : item->children) pending.emplace_back(child.get(), level + 1);
  }
  if (deepest > bounds.depth) {
    return "This Scrivener project has folders nested " + groupedCount(deepest) + " levels deep, deeper than the " +
           groupedCount(bounds.depth) + " Tavro imports, so nothing was imported.";
  }
  return std::nullopt;
}

// Lets the preflight refuse a project by the same test the import applies. The bounds are captured
// by value, because the options are used after this call has returned.
PreflightOptions importPreflight(ScrivImportBounds bounds) {
  PreflightOptions options;
  options.refuseBinder = [bounds](const ScrivProject& project) { return binderBeyondBounds(project, bounds); };
  return options;
}

// A .scrivx file at the top of the package names the project, ahead of the fallback. Folders and
// the last extension are then cut off: "My Novel.scrivx" gives "My Novel", and a fallback of
// "Books/Tale.scriv" gives "Tale". A file called just ".scrivx" leaves nothing, so the title
// becomes "Scrivener project".
std::string scrivProjectTitle(const ScrivPackage& package, const std::string& fallback) {
  std::string name = fallback;
  for (const std::string& path : package.index().paths()) {
    if (path.find('/') == std::string::npos && lowered(path).ends_with(".scrivx")) {
      name = path;
      break;
    }
  }
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  // Read as a title the author can read: no controls or marks of direction.
  name = trimmedUtf8(platform::readableLine(name));
  return name.empty() || platform::isOnlyDots(platform::toUtf16(name)) ? "Scrivener project" : name;
}

// The package, destination and request are taken by value so that they live as long as the
// coroutine: project and the ImportRun refer into the package across every suspension.
platform::Task<ScrivImportResult> ScrivImporter::importPackage(std::shared_ptr<const ScrivPackage> package,
                                                               std::shared_ptr<FreshFolderBackend> destination,
                                                               ScrivImportRequest request) {
  // 1. Never over an existing project.
  platform::Task<bool> checking = destination->exists("project.json");
  if (co_await checking) throw ScrivImportException();

  const ScrivProject& project = package->project();
  // 2. The project type.
  platform::Task<std::optional<ScrivTemplateInfo>> templating = package->templateInfo();
  const std::optional<ScrivTemplateInfo> templateInfo = co_await templating;
  platform::Task<std::optional<std::string>> formatting = package->scriptFormatName();
  const std::optional<std::string> scriptFormat = co_await formatting;
  const auto all = project.allItems();
  // Applied here as well as in the preflight, so the bounds of this request hold whichever checks
  // ran before. It comes ahead of the ImportRun, and so before the first item is converted.
  if (std::optional<std::string> refusal = binderBeyondBounds(project, request.bounds)) {
    throw ScrivImportTooLarge(*refusal);
  }
  const bool anyScript = std::ranges::any_of(all, [](const ScrivItemPtr& item) { return item->isScript(); });
  const format::ProjectType type = scrivProjectType(templateInfo, anyScript, scriptFormat);
  ImportRun run(*package, type, request.progress, request.cancel, request.bounds);

  // 3. Labels and 4. statuses.
  ImportedTags tags = importTags(project, run);

  // 5. The root folders and the roles of the others.
  const ScrivItemPtr draft = project.draftFolder();
  const ScrivItemPtr research = project.researchFolder();
  const ScrivItemPtr trash = project.trashFolder();
  const ItemRoles found = itemRoles(project, draft, research, trash);

  // What the project's meta, the root folders and the record take from the
  // binder file, counted as the items' texts are.
  countProjectTexts(run, project, {draft, research, trash});

  // 6. to 9. Converting the binder.
  const std::string templateFolder = trimmedUtf8(project.templateFolderUuid());
  platform::Task<ConvertedBinder> converting = convertBinder(run, draft, research, trash, found, templateFolder);
  ConvertedBinder binder = co_await converting;

  // 10. to 17., the texts' encoding and the import record: with thousands of
  // items these would hold the loop for long, so they run on the import's
  // worker while this coroutine waits.
  RootedStructure rooted;
  format::ProjectMeta meta;
  ScrivImportReport report;
  std::vector<std::pair<std::string, format::Bytes>> encoded;
  nlohmann::json record;
  // Runs in a strict order: the scene before the roots take the draft's children, the templates
  // once all node ids are known, the sheets before tags are filled in. The run's report is copied
  // after fillPlaceholders has added its notes, and the record comes last because it holds the
  // finished report and takes run.items away.
  const auto assemble = [&] {
    giveTheDraftAScene(run, type, tags.statuses, binder.draftChildren);
    rooted = rootedStructure(run, draft, research, trash, binder);

    // 12. Templates of new pages, set in one walk of the tree: one update of
    // the whole structure per item would take time quadratic in the items.
    setNewPageTemplates(rooted.structure, run, all);

    // 13. Sheets from the project's own character and setting sheets.
    const format::Sheets sheets =
        importedSheets(project, run, type, rooted.structure, binder.roleItems, found.roles, templateFolder);

    const std::optional<std::string> authorAttribute = project.document().root->attr("Author");
    meta = importedMeta(project, request.title, type, tags, sheets, authorAttribute);

    // 15. Scrivener's placeholder tags in the texts.
    std::map<std::string, std::string> titleByPath;
    fillPlaceholders(run, rooted.structure, titleByPath, authorAttribute.value_or(""), request.title);

    // 16. Counting.
    report = run.report;
    countInto(report, run, rooted.structure, rooted.draftRootId);

    finishReport(report, run, request);
    encoded = encodedTexts(run, titleByPath, report);
    record = importRecord(project, request, draft, tags, std::move(run.items), report);
  };
  {
    // The lambda captures by reference, and its results land in the locals declared above it. That
    // works because this coroutine stays suspended, with its frame intact, until the job is done.
    platform::Task<void> assembling = offLoop(assemble);
    co_await assembling;
  }

  // Where writing resumes, taken before the structure goes.
  std::string firstDocumentId;
  // The first document in the draft, which may be the scene added in step 10. The structure is
  // moved into buildInMemory further down and can't be asked after that.
  if (const auto documents = rooted.structure.documentsUnder(rooted.draftRootId); !documents.empty())
    firstDocumentId = documents.front()->id;

  // The destination lends its file thread here and receives no files yet; those come with
  // copyReadBack, once the whole project has been built.
  auto memory = std::make_shared<MemoryBuild>(destination);
  format::ProjectFolder built(memory);
  {
    platform::Task<void> building =
        buildInMemory(*memory, built, meta, std::move(rooted.structure), run, encoded, std::move(record));
    co_await building;
  }
  {
    platform::Task<void> copying = copyReadBack(*memory, *destination, request.cancel);
    co_await copying;
  }
  {
    platform::Task<void> opening = openWithFirstSnapshot(destination);
    co_await opening;
  }

  // 21. Where writing resumes.
  co_return ScrivImportResult{firstDocumentId, report};
}

}  // namespace tavro::scriv

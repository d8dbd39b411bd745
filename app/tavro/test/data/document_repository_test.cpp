#include "tavro/data/document_repository.hpp"

#include "data_test_support.hpp"

#include <tavro/data/plan_repository.hpp>

#include <tavro_format/codex_entry.hpp>
#include <tavro_format/errors.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

namespace tavro::data {
namespace {

using format::DocumentText;
using format::Paragraph;
using format::Run;
using format::SnapshotReason;
using testing::await;
using ::testing::HasSubstr;
using testing::TempFolder;
namespace fs = std::filesystem;

// A document of the given number of words, one paragraph.
DocumentText words(std::size_t count, const std::string& word = "word") {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += (i ? " " : "") + word;
  return DocumentText({Paragraph("a00001", {Run{platform::toUtf16(text)}})});
}

using testing::readFile;

class DocumentRepositoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    summary = await(repository.create("Novel", format::ProjectType::novel));
    await(session.open(summary));
    scene = *summary.lastDocId;
  }
  std::string scenePath() { return *session.current()->structure.find(scene)->file; }
  std::vector<JournalEntry> journalRows() { return await(database.journalEntries().select()); }
  std::vector<format::SnapshotManifest> snapshots() { return await(session.folder().snapshots().list()); }

  TempFolder temp;
  AppDatabase database{temp / "tavro.sqlite"};
  platform::testing::FakeClock clock;
  ProjectRepository repository{database, temp / "projects", clock};
  ProjectSession session{repository};
  DocumentRepository documents{database, session};
  ProjectSummary summary;
  std::string scene;
};

TEST_F(DocumentRepositoryTest, LoadOffersOnlyANewerUnsavedJournalText) {
  await(documents.save(scene, words(3)));
  EXPECT_EQ(await(documents.load(scene)).recovery, std::nullopt);

  await(documents.journal(scene, words(3)));
  EXPECT_EQ(await(documents.load(scene)).recovery, std::nullopt) << "the journal equals the file";

  await(documents.journal(scene, words(5)));
  LoadedDocument loaded = await(documents.load(scene));
  EXPECT_EQ(loaded.text, words(3));
  EXPECT_EQ(loaded.recovery, words(5));
  EXPECT_EQ(loaded.title, session.current()->structure.find(scene)->title);

  await(documents.save(scene, words(5)));
  await(documents.save(scene, words(4)));
  EXPECT_EQ(await(documents.load(scene)).recovery, std::nullopt) << "a saved entry is ignored";
}

// A journal entry says which file its text was typed on. Over a file a
// writer wrote since, it offers its edits from the text it was typed on,
// which History keeps, or says that text is kept nowhere; an entry that
// says nothing, as the first version wrote them, is offered as it is.
TEST_F(DocumentRepositoryTest, UnsavedTextComesWithTheTextItWasTypedOn) {
  struct Case {
    const char* name;
    DocumentText journalled;
    bool saysNothing;  // written as the first version wrote entries
    std::function<void()> meanwhile;
    std::optional<DocumentText> recovery;
    std::optional<DocumentText> base;
    bool lost;
  };
  auto writerWrites = [this](bool keptInHistory) {
    return [this, keptInHistory] {
      if (keptInHistory) await(session.folder().snapshots().create(SnapshotReason::changeset, "Before"));
      await(session.folder().writeText(scenePath(), words(2, "other")));
    };
  };
  const Case cases[] = {
      {"OnTheFileAsItIs", words(5), false, [] {}, words(5), std::nullopt, false},
      {"OnATextKeptNowhere", words(5), false, writerWrites(false), words(5), std::nullopt, true},
      {"OnATextAWriterWroteOver", words(5), false, writerWrites(true), words(5), words(3), false},
      {"OnlyTheTextAWriterWroteOver", words(3), false, writerWrites(true), std::nullopt, std::nullopt, false},
      {"SayingNothing", words(5), true, writerWrites(true), words(5), std::nullopt, false},
      // The editor saves what is typed while the entry waits to be recovered.
      {"KeptThroughASave", words(5), false,
       [this] { await(documents.save(scene, words(2), JournalAfterSave::keepUnsaved)); }, words(5), std::nullopt,
       false},
  };
  // In this order: History keeps the text of three words from the third on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    await(documents.save(scene, words(3)));
    if (c.saysNothing) {
      await(database.journalEntries().insert(JournalEntriesCompanion::insert(
          summary.id, scenePath(), format::ProjectFolder::encodeText(scenePath(), c.journalled), testing::at(1000))));
    } else {
      await(documents.journal(scene, c.journalled));
    }
    c.meanwhile();
    const LoadedDocument loaded = await(documents.load(scene));
    EXPECT_EQ(loaded.recovery, c.recovery);
    EXPECT_EQ(loaded.recoveryBase, c.base);
    EXPECT_EQ(loaded.recoveryOnLostText, c.lost);
    await(documents.discardJournal(scene));
  }
}

TEST_F(DocumentRepositoryTest, ASaveThatKeepsTheJournalLeavesItsTextOffered) {
  await(documents.journal(scene, words(5)));
  await(documents.save(scene, words(2), JournalAfterSave::keepUnsaved));
  const LoadedDocument loaded = await(documents.load(scene));
  EXPECT_EQ(loaded.text, words(2));
  EXPECT_EQ(loaded.recovery, words(5));
  ASSERT_EQ(journalRows().size(), 1u);
  EXPECT_FALSE(journalRows()[0].flushed);
}

TEST_F(DocumentRepositoryTest, JournalKeepsOneEntryWithTheNewestText) {
  await(documents.journal(scene, words(1, "first")));
  await(documents.journal(scene, words(1, "second")));
  auto rows = journalRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].docPath, scenePath());
  EXPECT_EQ(rows[0].projectId, summary.id);
  EXPECT_THAT(rows[0].content, HasSubstr("second"));
  EXPECT_FALSE(rows[0].flushed);
  await(documents.discardJournal(scene));
  EXPECT_TRUE(journalRows().empty());
}

TEST_F(DocumentRepositoryTest, TheFirstSaveOfASessionTakesASnapshot) {
  const std::string title = session.current()->structure.find(scene)->title;
  await(documents.save(scene, words(2)));
  await(documents.save(scene, words(3)));
  ASSERT_EQ(snapshots().size(), 1u);
  EXPECT_EQ(snapshots()[0].reason, SnapshotReason::session);
  EXPECT_EQ(snapshots()[0].note, title);
  documents.endSession(scene);
  await(documents.save(scene, words(4)));
  EXPECT_EQ(snapshots().size(), 2u);
  EXPECT_TRUE(await(repository.get(summary.id))->lastChangeAt);
  EXPECT_EQ(await(session.folder().readText(scenePath())), words(4));
}

// A duplicate holds its original's document ids: the first save of the
// scene in each project takes that project's session snapshot, and the
// words added are counted from that project's own text.
TEST_F(DocumentRepositoryTest, ADuplicatesScenesHaveSessionsAndCountsOfTheirOwn) {
  const ProjectSummary copy = await(repository.duplicate(summary.id));
  await(documents.save(scene, words(100)));
  ASSERT_EQ(snapshots().size(), 1u);
  await(session.open(copy));
  await(documents.load(scene));  // the copy's scene: no words yet
  await(session.open(summary));
  await(documents.load(scene));

  await(session.open(copy));
  await(documents.save(scene, words(10)));
  EXPECT_EQ(snapshots().size(), 1u) << "the copy's first save took no snapshot of its own";
  EXPECT_EQ(await(documents.wordsToday()), 10);
}

TEST_F(DocumentRepositoryTest, OnlyGrowthCountsAsWordsAdded) {
  EXPECT_EQ(await(documents.wordsToday()), 0);
  await(documents.save(scene, words(100)));
  documents.endAllSessions();
  await(documents.load(scene));  // known count: 100
  await(documents.save(scene, words(130)));
  EXPECT_EQ(await(documents.wordsToday()), 30);
  await(documents.save(scene, words(120)));
  EXPECT_EQ(await(documents.wordsToday()), 30);
  await(documents.save(scene, words(125)));
  EXPECT_EQ(await(documents.wordsToday()), 35);
}

TEST_F(DocumentRepositoryTest, ABinderDocumentEditedOutsideIsKeptAsASibling) {
  const std::string title = session.current()->structure.find(scene)->title;
  std::ofstream(summary.path + "/" + scenePath()) << "Written on the train.\n";
  await(documents.save(scene, words(2, "editor")));

  const format::Structure& structure = session.current()->structure;
  auto parent = structure.parentOf(scene);
  ASSERT_TRUE(parent);
  const auto& siblings = structure.find(*parent)->children;
  auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& n) { return n.id == scene; });
  ASSERT_NE(at + 1, siblings.end());
  const format::BinderNode& other = *(at + 1);
  EXPECT_EQ(other.title, title + " (other device)");
  EXPECT_EQ(await(session.folder().readText(*other.file)).plainText(), u"Written on the train.");
  EXPECT_EQ(await(session.folder().readText(scenePath())), words(2, "editor"));
  auto taken = snapshots();
  ASSERT_GE(taken.size(), 2u);
  EXPECT_EQ(taken.back().reason, SnapshotReason::externalChange);
  EXPECT_EQ(taken.back().note, title + " changed on another device");
}

// Another program writes the scene's file as no document opened may be: the
// outside text once failed every save, and the author's typing with it,
// however often it was tried. The author's text is saved, and the outside
// file is kept as a sibling byte for byte, to be named in its place.
TEST_F(DocumentRepositoryTest, AnOutsideTextNoDocumentMayHoldIsKeptAsItIsAndTheSaveGoesOn) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases{
      {"one paragraph past the bound", std::string(1'200'000, 'x') + "\n"},
      {"bytes that are not UTF-8", "Written \xff\xfe elsewhere.\n"},
  };
  for (const Case& outside : cases) {
    SCOPED_TRACE(outside.name);
    std::ofstream(summary.path + "/" + scenePath(), std::ios::binary | std::ios::trunc) << outside.bytes;
    await(documents.save(scene, words(2, "editor")));
    EXPECT_EQ(await(session.folder().readText(scenePath())), words(2, "editor"));
    const format::Structure& structure = session.current()->structure;
    const auto& siblings = structure.find(*structure.parentOf(scene))->children;
    auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& n) { return n.id == scene; });
    ASSERT_NE(at + 1, siblings.end());
    EXPECT_TRUE(at[1].title.ends_with(" (other device)")) << at[1].title;
    EXPECT_TRUE(readFile(summary.path + "/" + *at[1].file) == outside.bytes) << "the outside file kept as it was";
    // Nothing is left to take for a change made outside.
    EXPECT_TRUE(await(session.folder().externalChanges()).empty());
  }
}

// A pipe, a link or a folder put in the open scene's place: every save
// once took a snapshot "changed on another device" before it failed, one
// every retry, and said nothing of why. Each save now fails naming what is
// in the way, takes no snapshot, and leaves the thing, and whatever a link
// leads to, as it is.
TEST_F(DocumentRepositoryTest, SomethingNoFileInTheScenesPlaceIsNamedAndNothingIsKeptOfIt) {
  const std::string title = session.current()->structure.find(scene)->title;
  const fs::path outside = temp / "outside.md";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> put;
    std::string said;
  };
  const std::vector<Case> cases{
      {"a pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       " is a pipe, a device or a socket rather than a file, so Tavro writes nothing over it."},
      {"a link to a file outside", [&](const fs::path& file) { fs::create_symlink(outside, file); },
       " runs through a symbolic link, and Tavro follows no link inside a project folder, so it writes nothing "
       "there."},
      {"a folder",
       [](const fs::path& file) {
         fs::create_directory(file);
         std::ofstream(file / "inside.md") << "Inside.\n";
       },
       " is a folder rather than a file, so Tavro writes nothing over it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    await(documents.save(scene, words(2)));
    std::ofstream(outside) << "Outside.\n";
    const fs::path file = summary.path + "/" + scenePath();
    fs::remove(file);
    c.put(file);
    const auto kind = fs::symlink_status(file).type();
    const std::size_t taken = snapshots().size();
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_THAT([&] { await(documents.save(scene, words(3))); },
                  ::testing::ThrowsMessage<DocumentInTheWay>("“" + title + "” (" + scenePath() + ")" + c.said));
    }
    EXPECT_EQ(snapshots().size(), taken) << "no snapshot of what is not a file";
    EXPECT_EQ(fs::symlink_status(file).type(), kind);
    EXPECT_EQ(readFile(outside), "Outside.\n");
    fs::remove_all(file);
    await(session.folder().acknowledgeExternalChanges());
  }
}

TEST_F(DocumentRepositoryTest, NotesAndCodexBodiesSaveWithoutCountingWordsAndKeepOutsideTextInASnapshot) {
  format::CodexEntry entry;
  entry.id = "c0000001";
  entry.name = "Ann";
  await(session.folder().writeCodexEntry(entry));
  await(session.folder().writeNotesIndex({format::PlanNoteRef{"n0000001", "Ideas", "plan/notes/n0000001.md", false}}));

  await(documents.save("codex:c0000001", words(7)));
  EXPECT_EQ(await(documents.load("codex:c0000001")).title, "Ann");
  EXPECT_EQ(await(documents.load("codex:c0000001")).text, words(7));
  EXPECT_EQ(format::CodexEntry::decode(*await(session.folder().readRaw("codex/c0000001.md")), "codex/c0000001.md").name,
            "Ann");

  // Neither has a binder sibling to hold a text written elsewhere, so the
  // snapshot taken before the save must hold it.
  format::CodexEntry writtenElsewhere = entry;
  writtenElsewhere.body = words(3, "elsewhere");
  struct OutsideEdit {
    std::string id;
    std::string file;
    std::string text;
    std::string note;
  };
  const OutsideEdit edits[] = {
      {"codex:c0000001", "codex/c0000001.md", writtenElsewhere.encode(), "Ann changed on another device"},
      {"note:n0000001", "plan/notes/n0000001.md", "Outside idea.\n", "Ideas changed on another device"},
  };
  for (const OutsideEdit& edit : edits) {
    SCOPED_TRACE(edit.id);
    await(documents.save(edit.id, words(2)));
    std::ofstream(summary.path + "/" + edit.file) << edit.text;
    await(documents.save(edit.id, words(9)));
    EXPECT_EQ(await(documents.load(edit.id)).text, words(9));
    auto taken = snapshots();
    auto outside = std::find_if(taken.begin(), taken.end(), [&](const auto& s) {
      return s.reason == SnapshotReason::externalChange && s.note == edit.note;
    });
    ASSERT_NE(outside, taken.end());
    auto kept = await(session.folder().snapshots().fileAt(*outside, edit.file));
    ASSERT_TRUE(kept);
    EXPECT_EQ(format::stringOf(*kept), edit.text);
  }
  EXPECT_EQ(await(documents.wordsToday()), 0);
}

// A NUL in a scene's or a codex entry's file, which the editor cannot show,
// opens as U+FFFD with a sentence saying where, and saving keeps every word
// around it; a scene another program saved in UTF-16 opens as its words.
TEST_F(DocumentRepositoryTest, ANulOpensAsAVisibleReplacementNamedOnceAndASaveKeepsTheWords) {
  format::CodexEntry entry;
  entry.id = "c0000001";
  entry.name = "Ann";
  await(session.folder().writeCodexEntry(entry));
  const std::string title = session.current()->structure.find(scene)->title;
  struct Opened {
    std::string id;
    std::string file;
    std::string bytes;
    std::string notice;
  };
  using namespace std::string_literals;
  const Opened files[] = {
      {scene, scenePath(), "Call me Ishmael.\n\nSecond paragraph. j1\0 j2 j3\n\nThird one.\n"s,
       "\u201C" + title + "\u201D (" + scenePath() +
           ") holds a NUL character (U+0000), the first on line 3, which no text can show: each is shown as "
           "\u201C\uFFFD\u201D, and saving writes \u201C\uFFFD\u201D in its place."},
      {"codex:c0000001", "codex/c0000001.md", "---\nid: c0000001\nname: \"Ann\"\n---\n\nTall\0 and\0 kind.\n"s,
       "\u201CAnn\u201D (codex/c0000001.md) holds 2 NUL characters (U+0000), the first on line 6, which no text can "
       "show: each is shown as \u201C\uFFFD\u201D, and saving writes \u201C\uFFFD\u201D in its place."},
  };
  for (const Opened& file : files) {
    SCOPED_TRACE(file.id);
    std::ofstream(summary.path + "/" + file.file, std::ios::binary) << file.bytes;
    LoadedDocument loaded = await(documents.load(file.id));
    EXPECT_EQ(loaded.notice, file.notice);
    std::u16string shown;
    for (const Paragraph& paragraph : loaded.text.paragraphs()) shown += paragraph.plainText() + u"|";
    EXPECT_EQ(shown.find(u'\0'), std::u16string::npos);
    EXPECT_NE(shown.find(u'\uFFFD'), std::u16string::npos);
    await(documents.save(file.id, loaded.text));
    const std::string saved = readFile(summary.path + "/" + file.file);
    EXPECT_EQ(saved.find('\0'), std::string::npos);
    EXPECT_NE(saved.find(file.id == scene ? "j1\uFFFD j2 j3" : "Tall\uFFFD and\uFFFD kind."), std::string::npos);
    EXPECT_EQ(await(documents.load(file.id)).notice, std::nullopt) << "said while the file holds one";
  }
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string("One.\n\nTwo.\n")) utf16 += std::string{c, '\0'};
  std::ofstream(summary.path + "/" + scenePath(), std::ios::binary) << utf16;
  const LoadedDocument wide = await(documents.load(scene));
  ASSERT_EQ(wide.text.paragraphs().size(), 2u);
  EXPECT_EQ(wide.text.paragraphs()[1].plainText(), u"Two.");
}

// Another tool or a hand copy names a codex file as it likes: the entry
// Plan lists opens, saves, changes and goes from that file, and no second
// file is made under its id's name.
TEST_F(DocumentRepositoryTest, ACodexEntryInAFileNamedOtherwiseOpensAndIsKeptInThatFile) {
  const fs::path codex = fs::path(summary.path) / "codex";
  const fs::path mara = codex / "mara.md";
  fs::create_directories(codex);
  std::ofstream(mara) << "---\nid: c1\nname: Mara Vale\n---\nKeeps the light.\n";
  PlanRepository plans{session};

  const LoadedDocument loaded = await(documents.load("codex:c1"));
  EXPECT_EQ(loaded.title, "Mara Vale");
  ASSERT_EQ(loaded.text.paragraphs().size(), 1u);
  EXPECT_EQ(loaded.text.paragraphs()[0].plainText(), u"Keeps the light.");

  await(documents.save("codex:c1", words(4)));
  EXPECT_EQ(format::CodexEntry::decode(readFile(mara), "codex/mara.md").body, words(4));
  await(plans.updateCodexEntry("c1", [](format::CodexEntry entry) {
    entry.name = "Mara Hale";
    return entry;
  }));
  const format::CodexEntry renamed = format::CodexEntry::decode(readFile(mara), "codex/mara.md");
  EXPECT_EQ(renamed.name, "Mara Hale");
  EXPECT_EQ(renamed.body, words(4));
  EXPECT_EQ(await(documents.load("codex:c1")).title, "Mara Hale");
  EXPECT_FALSE(fs::exists(codex / "c1.md"));

  await(plans.deleteCodexEntry("c1"));
  EXPECT_FALSE(fs::exists(mara));
  EXPECT_TRUE(await(plans.codex()).empty());
}

// Another program removes the file of a codex entry open in the editor:
// what the author types next is journalled under the entry's file, and the
// save writes the entry back as it was last read with the typed body, as a
// scene's save writes its missing file. Opening it anew finds it gone.
TEST_F(DocumentRepositoryTest, ACodexEntryRemovedOutsideWhileOpenIsJournalledAndWrittenBack) {
  const fs::path mara = fs::path(summary.path) / "codex" / "mara.md";
  fs::create_directories(mara.parent_path());
  std::ofstream(mara) << "---\nid: c1\nkind: character\nname: Mara Vale\naliases: [Mara]\n---\nTall.\n";
  const format::CodexEntry before = format::CodexEntry::decode(readFile(mara), "codex/mara.md");
  ASSERT_EQ(await(documents.load("codex:c1")).title, "Mara Vale");
  fs::remove(mara);

  EXPECT_EQ(await(documents.journal("codex:c1", words(3, "kind"))), JournalSafety::journal);
  const std::vector<JournalEntry> rows = journalRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].docPath, "codex/mara.md");
  EXPECT_THAT(rows[0].content, HasSubstr("kind kind kind"));

  await(documents.save("codex:c1", words(3, "kind")));
  ASSERT_TRUE(fs::exists(mara));
  format::CodexEntry expected = before;
  expected.body = words(3, "kind");
  EXPECT_EQ(format::CodexEntry::decode(readFile(mara), "codex/mara.md"), expected);
  EXPECT_TRUE(journalRows()[0].flushed);

  fs::remove(mara);
  EXPECT_THROW(await(documents.load("codex:c1")), DocumentNotFound) << "an entry gone opens as gone";
  EXPECT_THROW(await(documents.journal("codex:c2", words(1))), DocumentNotFound) << "an entry never read";
}

// A link, a pipe or a folder put in the place of an open codex entry's
// file, or a link in the codex folder's: the journal once failed on it, so
// the words typed next were only in the window. They are journalled under
// the entry's file, each save names what stands there and writes nothing
// through it, and once it is gone the save writes the entry back.
TEST_F(DocumentRepositoryTest, ACodexEntryWhoseFileIsReplacedOutsideIsJournalledAndItsSaveNamesWhatIsThere) {
  const fs::path codex = fs::path(summary.path) / "codex";
  const fs::path entry = codex / "c1.md";  // named by its id, as Plan names it
  const fs::path outside = temp / "outside";
  const std::string entryText = "---\nid: c1\nkind: character\nname: Mara Vale\n---\nTall.\n";
  const std::string throughALink =
      " runs through a symbolic link, and Tavro follows no link inside a project folder, so it writes nothing there.";
  struct Case {
    const char* name;
    std::function<void()> put;
    std::string said;
  };
  const Case cases[] = {
      {"a link to a file outside", [&] { fs::create_symlink(outside / "c1.md", entry); }, throughALink},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); },
       " is a pipe, a device or a socket rather than a file, so Tavro writes nothing over it."},
      {"a folder", [&] { fs::create_directory(entry); },
       " is a folder rather than a file, so Tavro writes nothing over it."},
      {"the codex folder by a link",
       [&] {
         fs::remove_all(codex);
         fs::create_symlink(outside, codex);
       },
       throughALink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(outside);
    fs::create_directories(outside);
    std::ofstream(outside / "c1.md") << entryText;
    fs::create_directories(codex);
    std::ofstream(entry) << entryText;
    ASSERT_EQ(await(documents.load("codex:c1")).title, "Mara Vale");
    fs::remove(entry);
    c.put();

    EXPECT_EQ(await(documents.journal("codex:c1", words(3, "kind"))), JournalSafety::journal);
    const std::vector<JournalEntry> rows = journalRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].docPath, "codex/c1.md");
    EXPECT_THAT(rows[0].content, HasSubstr("kind kind kind"));
    EXPECT_FALSE(rows[0].flushed);
    EXPECT_THAT([&] { await(documents.save("codex:c1", words(3, "kind"))); },
                ::testing::ThrowsMessage<DocumentInTheWay>("\u201CMara Vale\u201D (codex/c1.md)" + c.said));
    EXPECT_EQ(readFile(outside / "c1.md"), entryText) << "written through what stands in the file's place";

    if (fs::is_symlink(codex)) fs::remove(codex);
    fs::remove_all(entry);
    await(documents.save("codex:c1", words(3, "kind")));
    EXPECT_EQ(format::CodexEntry::decode(readFile(entry), "codex/c1.md").body, words(3, "kind"));
    EXPECT_TRUE(journalRows()[0].flushed);
  }
}

TEST_F(DocumentRepositoryTest, UnknownIdsAndNoProjectFailClearly) {
  for (const std::string id : {"note:nothere", "codex:nothere", "ffffffff"}) {
    EXPECT_THAT([&] { await(documents.load(id)); },
                ::testing::ThrowsMessage<DocumentNotFound>("Document " + id + " not found"));
  }
  session.close();
  EXPECT_THROW(await(documents.load(scene)), NoProjectOpen);
  EXPECT_THROW(await(documents.wordsToday()), NoProjectOpen);
  EXPECT_FALSE(DocumentRepository::isBinderId("note:1"));
  EXPECT_TRUE(DocumentRepository::isBinderId("abcd1234"));
  EXPECT_EQ(toString(DocKind::codex), "DocKind.codex");
}

// A document, or its unsaved text, of more paragraphs than a document
// opened may have once took all of memory at every start of its project:
// it is refused, named by its title, with the file and the journal entry
// left as they are, and the project's other documents open.
TEST_F(DocumentRepositoryTest, ADocumentOfTooManyParagraphsIsRefusedByItsTitle) {
  std::vector<Paragraph> letters;
  format::ParagraphIds ids;
  for (std::size_t i = 0; i <= format::kMaxDocumentParagraphs; ++i)
    letters.emplace_back(ids.fresh(), std::vector<format::Run>{{u"a"}});
  const DocumentText tooMany(std::move(letters));
  const std::string title = session.current()->structure.find(scene)->title;
  const std::string refusal = "“" + title + "” (" + scenePath() +
                              ") holds more than 200,000 paragraphs, more than Tavro opens as one document.";
  format::BinderNode otherNode = format::BinderNode::make("0dd10001", format::NodeKind::text, "Other");
  otherNode.file = "text/0dd10001.md";
  await(session.mutateStructure([otherNode](const format::Structure& s) { return s.insert(otherNode, s.draft().id); },
                                SnapshotReason::structure));
  const std::string other = otherNode.id;
  await(documents.save(other, words(2)));

  std::ofstream(summary.path + "/" + scenePath()) << format::ProjectFolder::encodeText(scenePath(), tooMany);
  const auto before = fs::file_size(summary.path + "/" + scenePath());
  EXPECT_THAT([&] { await(documents.load(scene)); },
              ::testing::ThrowsMessage<format::DocumentTooLargeException>(refusal));
  EXPECT_EQ(fs::file_size(summary.path + "/" + scenePath()), before);
  EXPECT_EQ(await(documents.load(other)).text, words(2));
}

// Unsaved text past what a document opens with would otherwise keep its
// document from opening at every start: it is kept in a file of its own,
// its entry goes, and the document opens as its file is.
TEST_F(DocumentRepositoryTest, UnsavedTextTooLargeToOpenIsSetAsideAndTheFileOpens) {
  const std::string title = session.current()->structure.find(scene)->title;
  struct Case {
    const char* name;
    DocumentText unsaved;
    std::string why;
  };
  std::vector<Paragraph> many;
  format::ParagraphIds ids;
  for (std::size_t i = 0; i < 300'000; ++i) many.emplace_back(ids.fresh(), std::vector<format::Run>{{u"a"}});
  const Case cases[] = {
      {"OneLongParagraph", DocumentText({Paragraph("a00001", {format::Run{std::u16string(200'000, u'x')}})}),
       "it holds a paragraph of more than 40,000 characters, more than Tavro lays out as one paragraph"},
      {"TooManyParagraphs", DocumentText(std::move(many)),
       "it holds more than 200,000 paragraphs, more than Tavro opens as one document"},
  };
  // In this order: History keeps the text of three words from the third on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    await(documents.save(scene, words(3)));
    await(documents.journal(scene, c.unsaved));
    const std::string file = summary.path + "/" + scenePath();
    const std::string before = readFile(file);
    const std::string unsaved = format::ProjectFolder::encodeText(scenePath(), c.unsaved);

    const LoadedDocument loaded = await(documents.load(scene));
    EXPECT_EQ(loaded.text, words(3));
    EXPECT_EQ(loaded.recovery, std::nullopt);
    ASSERT_TRUE(loaded.notice);
    EXPECT_THAT(*loaded.notice, HasSubstr("The unsaved text of \u201C" + title +
                                          "\u201D from the last session was set aside: " + c.why + ". It is kept as "));
    EXPECT_EQ(readFile(file), before);
    // The whole text, in the file the notice names.
    const std::size_t at = loaded.notice->find(".tavro/local/set-aside/");
    ASSERT_NE(at, std::string::npos);
    const std::string kept = loaded.notice->substr(at, loaded.notice->find(" in the project", at) - at);
    EXPECT_EQ(readFile(summary.path + "/" + kept), unsaved);
    EXPECT_TRUE(journalRows().empty());
    EXPECT_EQ(await(documents.load(scene)).notice, std::nullopt) << "said once";
    fs::remove_all(summary.path + "/.tavro/local/set-aside");
  }
}

// A journal row that holds nothing is no text to recover: the file opens
// as it is, offering nothing that would empty it.
TEST_F(DocumentRepositoryTest, AnEmptyJournalRowOffersNothing) {
  await(documents.save(scene, words(3)));
  await(database.custom(
      "INSERT INTO journal_entries (project_id, doc_path, content, created_at, flushed) VALUES (?, ?, '', 1, 0)",
      {summary.id, scenePath()}));
  const LoadedDocument loaded = await(documents.load(scene));
  EXPECT_EQ(loaded.text, words(3));
  EXPECT_EQ(loaded.recovery, std::nullopt);
  EXPECT_EQ(loaded.notice, std::nullopt);
}

#ifdef TAVRO_JOURNAL_WRITER
// The writer journals over and over and is killed at random moments, most of
// them inside a journal write: the old entry goes in the same transaction as
// the new one, so every kill leaves exactly one entry with an unsaved text.
TEST_F(DocumentRepositoryTest, AJournalEntrySurvivesAKillOfTheWriter) {
  await(database.close());
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(output[1], STDOUT_FILENO);
      close(output[0]);
      const std::string db = temp / "tavro.sqlite", root = temp / "projects";
      execl(TAVRO_JOURNAL_WRITER, TAVRO_JOURNAL_WRITER, db.c_str(), root.c_str(), summary.id.c_str(), scene.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(output[1]);
    char line[16] = {};
    const ssize_t got = ::read(output[0], line, sizeof line - 1);
    close(output[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_GT(got, 0) << "the writer never journalled";
    EXPECT_THAT(line, HasSubstr("journalled"));
    ASSERT_TRUE(WIFSIGNALED(status));

    AppDatabase reopened(temp / "tavro.sqlite");
    ProjectRepository library(reopened, temp / "projects", clock);
    ProjectSession again(library);
    DocumentRepository recovered(reopened, again);
    await(again.open(summary));
    LoadedDocument loaded = await(recovered.load(scene));
    ASSERT_TRUE(loaded.recovery);
    EXPECT_THAT(platform::toUtf8(loaded.recovery->plainText()), ::testing::StartsWith("Unsaved line "));
    ASSERT_EQ(await(reopened.journalEntries().select()).size(), 1u);
    await(reopened.close());
  }
}
#endif

}  // namespace
}  // namespace tavro::data

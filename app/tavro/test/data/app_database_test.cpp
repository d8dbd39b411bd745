/*
 * Runs the app's SQLite database against real files in a temporary folder, from the tables it
 * makes to what happens to a file it cannot use. An AppDatabase does its opening work with its
 * first statement, while openAppDatabase opens at once and may first move a damaged file aside.
 * Most checks of the file itself close the database and then look through a plain SqlDatabase,
 * which adds no tables and no version. Older, damaged and foreign files are made by writing a
 * healthy one, closing it and changing it from outside.
 */
#include "tavro/data/app_database.hpp"

#include "data_test_support.hpp"
#include "full_disk.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>

#include <sys/stat.h>

namespace tavro::data {
namespace {

using platform::SqlDatabase;
using platform::SqlError;
using platform::SqlRow;
using testing::at;
using testing::await;
using ::testing::HasSubstr;
using testing::TempFolder;

// Both times come from the one argument, so tests of order can tell rows apart by it. The columns
// with defaults stay absent, which leaves SQLite to fill them.
ProjectsCompanion novel(std::string id, std::int64_t seconds = 1000) {
  return ProjectsCompanion::insert(std::move(id), "Novel", "novel", "/p/Novel.tavro", at(seconds), at(seconds));
}

// Reads the file apart from the database under test.
std::vector<SqlRow> inspect(const std::string& path, std::string sql) {
  // A plain connection makes no tables and brings no version up, so what it reports is what the
  // database under test left in the file.
  SqlDatabase reader(path, nullptr);
  return await(reader.query(std::move(sql)));
}

class AppDatabaseTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string path = folder / "tavro.sqlite";
};

TEST_F(AppDatabaseTest, ANewFileGetsTheFiveTablesAndVersionTwoBeforeItsFirstStatement) {
  {
    AppDatabase database(path);
    EXPECT_FALSE(std::filesystem::exists(path)) << "constructing creates nothing";
    EXPECT_TRUE(await(database.projects().select()).empty());
    await(database.close());
  }
  EXPECT_EQ(inspect(path, "PRAGMA user_version").at(0).integer("user_version"), 2);
  EXPECT_EQ(inspect(path, "PRAGMA page_size").at(0).integer("page_size"), 65536)
      << "a long journal entry takes few pages";
  std::vector<std::string> tables;
  // Names beginning with sqlite_ are SQLite's own, such as the sequence table that AUTOINCREMENT
  // brings. Ordering by rowid gives the order in which the tables were made, so the list below
  // checks that order too.
  for (const SqlRow& row : inspect(
           path, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid")) {
    tables.push_back(row.text("name"));
  }
  EXPECT_THAT(tables,
              ::testing::ElementsAre("projects", "journal_entries", "writing_days", "name_terms", "changesets"));
  // SQLite makes indexes of its own for primary keys, named sqlite_autoindex and so on; these are
  // left out, and nothing else may be there.
  EXPECT_TRUE(inspect(path,
                      "SELECT name FROM sqlite_master WHERE type IN ('index', 'trigger', 'view') AND name NOT LIKE "
                      "'sqlite_autoindex%'")
                  .empty());
}

TEST_F(AppDatabaseTest, ColumnsCarryTheirTypesNullabilityAndDefaults) {
  struct Expected {
    const char* table;
    const char* column;
    const char* type;
    bool notNull;
    std::optional<std::string> defaultValue;
    int keyPosition;
  };
  // The values are as SQLite's table_info reports them. A default is SQL text, so the word typed
  // keeps its quotes. The key position is 0 outside the primary key and otherwise counts from 1:
  // writing_days is keyed by project_id, then day.
  const Expected expected[] = {
      {"projects", "id", "TEXT", true, std::nullopt, 1},
      {"projects", "last_doc_id", "TEXT", false, std::nullopt, 0},
      {"projects", "last_cursor_offset", "INTEGER", true, "0", 0},
      {"projects", "last_scroll", "REAL", true, "0.0", 0},
      {"projects", "last_input_mode", "TEXT", true, "'typed'", 0},
      {"projects", "deleted_at", "INTEGER", false, std::nullopt, 0},
      {"journal_entries", "id", "INTEGER", true, std::nullopt, 1},
      {"journal_entries", "flushed", "INTEGER", true, "0", 0},
      {"journal_entries", "typed_on", "TEXT", false, std::nullopt, 0},
      {"writing_days", "project_id", "TEXT", true, std::nullopt, 1},
      {"writing_days", "day", "TEXT", true, std::nullopt, 2},
      {"writing_days", "words_added", "INTEGER", true, "0", 0},
      {"name_terms", "term", "TEXT", true, std::nullopt, 2},
      {"name_terms", "enabled", "INTEGER", true, "1", 0},
      {"changesets", "snapshot_id", "TEXT", false, std::nullopt, 0},
      {"changesets", "items_json", "TEXT", true, std::nullopt, 0},
  };
  AppDatabase database(path);
  // Any statement would do here: the first one makes the tables that are inspected below.
  await(database.projects().select());
  await(database.close());
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(e.table) + "." + e.column);
    auto rows = inspect(
        path, std::string("SELECT * FROM pragma_table_info('") + e.table + "') WHERE name = '" + e.column + "'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text("type"), e.type);
    EXPECT_EQ(rows[0].integer("notnull") != 0, e.notNull);
    EXPECT_EQ(rows[0].optionalText("dflt_value"), e.defaultValue);
    EXPECT_EQ(rows[0].integer("pk"), e.keyPosition);
  }
  // The table_info rows say nothing of AUTOINCREMENT, so it is looked for in the stored CREATE
  // statement.
  EXPECT_THAT(inspect(path, "SELECT sql FROM sqlite_master WHERE name = 'journal_entries'").at(0).text("sql"),
              HasSubstr("PRIMARY KEY AUTOINCREMENT"));
}

TEST_F(AppDatabaseTest, ReopeningAVersionOneFileKeepsItsRows) {
  {
    AppDatabase database(path);
    await(database.projects().insert(novel("p1")));
    await(database.close());
  }
  AppDatabase again(path);
  auto rows = await(again.projects().select());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, "p1");
  EXPECT_EQ(rows[0].lastInputMode, "typed") << "defaults fill the columns an insert leaves out";
  EXPECT_EQ(rows[0].lastScroll, 0.0);
}

// The first version's journal entries said nothing of the text they were
// typed on: such a file opens in place, its entries kept, saying none.
TEST_F(AppDatabaseTest, AVersionOneFileGainsTheJournalsTypedOnColumnAndKeepsItsEntries) {
  {
    AppDatabase database(path);
    await(database.journalEntries().insert(JournalEntriesCompanion::insert("p1", "text/a.md", "Typed.", at(1000))));
    await(database.close());
    SqlDatabase first(path, nullptr);
    // A first-version file is made out of a current one: the column goes and the version is set
    // back. Both are needed, since without the second the file would claim version 2 while lacking
    // one of its columns.
    await(first.execute("ALTER TABLE journal_entries DROP COLUMN typed_on"));
    await(first.execute("PRAGMA user_version = 1"));
    await(first.close());
  }
  OpenedAppDatabase opened = await(openAppDatabase(path, std::chrono::system_clock::now()));
  EXPECT_FALSE(opened.setAsideAs) << "a file of the first version is no damage";
  const std::vector<JournalEntry> entries = await(opened.database->journalEntries().select());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].content, "Typed.");
  EXPECT_EQ(entries[0].typedOn, std::nullopt);
  await(opened.database->close());
  EXPECT_EQ(inspect(path, "PRAGMA user_version").at(0).integer("user_version"), 2);
}

// A file of the first version met on a full disk: the upgrade needs room
// for SQLite's journal, so the file opens as it is, every row read, none
// set aside as damage; the first open with room brings it up.
TEST_F(AppDatabaseTest, AVersionOneFileOnAFullDiskOpensAsItIsAndIsBroughtUpOnceThereIsRoom) {
  {
    AppDatabase database(path);
    await(database.projects().insert(novel("p1")));
    await(database.journalEntries().insert(JournalEntriesCompanion::insert("p1", "text/a.md", "Typed.", at(1000))));
    await(database.close());
    SqlDatabase first(path, nullptr);
    await(first.execute("ALTER TABLE journal_entries DROP COLUMN typed_on"));
    await(first.execute("PRAGMA user_version = 1"));
    await(first.close());
  }
  // The disk is filled only after the file has been written and closed, since making it needs room
  // as well.
  testing::FullDisk disk{folder.path().string()};
  disk.fill();
  {
    OpenedAppDatabase opened = await(openAppDatabase(path, std::chrono::system_clock::now()));
    EXPECT_FALSE(opened.setAsideAs) << "a full disk is no damage";
    // The database reports that its file is still of an earlier version, while its rows stay
    // readable.
    EXPECT_TRUE(opened.database->behind());
    EXPECT_EQ(await(opened.database->projects().select()).size(), 1u);
    // The unsaved text of before the update reads as the first version's did.
    const std::vector<JournalEntry> entries = await(opened.database->journalEntries().select());
    // The file has no typed_on column at this point, so the select has to manage without it and
    // give nullopt for the field.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].content, "Typed.");
    EXPECT_EQ(entries[0].typedOn, std::nullopt);
    await(opened.database->close());
  }
  // The version must still be 1 after the failed upgrade. Were it already 2, the next open would
  // have no sign that the column is missing.
  EXPECT_EQ(inspect(path, "PRAGMA user_version").at(0).integer("user_version"), 1);

  disk.free();
  OpenedAppDatabase opened = await(openAppDatabase(path, std::chrono::system_clock::now()));
  EXPECT_FALSE(opened.setAsideAs);
  EXPECT_FALSE(opened.database->behind());
  EXPECT_EQ(await(opened.database->projects().select()).size(), 1u);
  await(opened.database->close());
  EXPECT_EQ(inspect(path, "PRAGMA user_version").at(0).integer("user_version"), 2);
}

TEST_F(AppDatabaseTest, AFileOfAnotherVersionOrNoDatabaseFailsEveryStatementNamingTheFile) {
  {
    SqlDatabase other(path, nullptr);
    // Setting the version writes the file, so it exists with version 3 and no tables. The
    // connection ends with this block, before the database under test opens the file.
    await(other.execute("PRAGMA user_version = 3"));
  }
  std::string garbage = folder / "garbage.sqlite";
  std::ofstream(garbage) << std::string(4096, 'x');

  for (const std::string& file : {path, garbage}) {
    SCOPED_TRACE(file);
    AppDatabase database(file);
    // The second attempt shows that a failed opening is not taken for a finished one: the next
    // statement on the same object fails too, again naming the file.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        await(database.projects().select());
        FAIL() << "a statement ran";
      } catch (const SqlError& error) {
        EXPECT_THAT(error.what(), HasSubstr(file));
      }
    }
  }
  // The version is checked before any table is made, so a refused file gains nothing.
  EXPECT_EQ(inspect(path, "SELECT count(*) AS n FROM sqlite_master").at(0).integer("n"), 0) << "no table was created";
}

TEST_F(AppDatabaseTest, TimesLoseTheirFractionOfASecond) {
  using namespace std::chrono;
  // 43200.999 seconds becomes 43200. Before the epoch, -1.5 seconds becomes -1, where rounding
  // down would give -2.
  const system_clock::time_point noonAndALittle = system_clock::time_point(seconds(43200) + milliseconds(999));
  const system_clock::time_point beforeEpoch = system_clock::time_point(milliseconds(-1500));
  EXPECT_EQ(toDbTime(noonAndALittle), at(43200));
  EXPECT_EQ(toDbTime(beforeEpoch), at(-1)) << "rounded toward zero";

  AppDatabase database(path);
  ProjectsCompanion record = novel("p1");
  record.createdAt = toDbTime(noonAndALittle);
  // Half a second earlier is 43200.499, which is cut to 43200 as well, so the two columns read
  // back equal.
  record.lastOpenedAt = toDbTime(noonAndALittle - milliseconds(500));
  await(database.projects().insert(record));
  auto row = await(database.projects().selectSingle(Query{{equals("id", "p1")}, {}, {}}));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->createdAt, at(43200));
  EXPECT_EQ(row->createdAt, row->lastOpenedAt) << "written within the same second, they read back equal";
}

TEST_F(AppDatabaseTest, InsertNeedsEveryRequiredColumnAndWritesNothingWithoutOne) {
  AppDatabase database(path);
  ProjectsCompanion missingTitle = novel("p1");
  // The insert factory takes every required column, so one has to be cleared by hand to make an
  // incomplete record. The error names the column, and both insert and insertOrUpdate make this
  // check.
  missingTitle.title.reset();
  EXPECT_THAT([&] { await(database.projects().insert(missingTitle)); },
              ::testing::ThrowsMessage<InvalidDataError>(HasSubstr("title")));
  JournalEntriesCompanion missingContent = JournalEntriesCompanion::insert("p1", "text/a.md", "x", at(1));
  missingContent.content.reset();
  EXPECT_THAT([&] { await(database.journalEntries().insertOrUpdate(missingContent)); },
              ::testing::ThrowsMessage<InvalidDataError>(HasSubstr("content")));
  EXPECT_TRUE(await(database.projects().select()).empty());
  EXPECT_TRUE(await(database.journalEntries().select()).empty());
}

TEST_F(AppDatabaseTest, PlainInsertOfAnExistingKeyFailsWhileInsertOrUpdateOverwritesOnlyTheGivenColumns) {
  AppDatabase database(path);
  ProjectsCompanion first = novel("p1");
  // The slot and its value are separate layers: an absent slot leaves the column out of the
  // statement, while a present one may still hold NULL.
  first.lastDocId = std::optional<std::string>("doc1");
  await(database.projects().insert(first));
  EXPECT_THROW(await(database.projects().insert(novel("p1"))), SqlError);

  // This record has no lastDocId, so "doc1" must survive. Replacing the whole row would lose it,
  // which is why the existing row has to be updated in place.
  ProjectsCompanion again = ProjectsCompanion::insert("p1", "Renamed", "novel", "/elsewhere", at(5), at(6));
  await(database.projects().insertOrUpdate(again));
  auto rows = await(database.projects().select());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].title, "Renamed");
  EXPECT_EQ(rows[0].path, "/elsewhere");
  EXPECT_EQ(rows[0].lastDocId, "doc1") << "an absent slot keeps the column";
}

TEST_F(AppDatabaseTest, UpdatesSetOnlyPresentSlotsAndCountChangedRows) {
  AppDatabase database(path);
  await(database.projects().insert(novel("p1")));
  await(database.projects().insert(novel("p2")));

  ProjectsCompanion change;
  change.lastDocId = std::optional<std::string>();  // present, written as NULL
  change.lastBackupAt = std::optional<DbTime>(at(77));
  // The result counts the rows that the condition matched. None matching gives 0 and is no error.
  EXPECT_EQ(await(database.projects().update(change, {equals("id", "p1")})), 1);
  EXPECT_EQ(await(database.projects().update(change, {equals("id", "nobody")})), 0);

  auto p1 = await(database.projects().selectSingle(Query{{equals("id", "p1")}, {}, {}}));
  ASSERT_TRUE(p1);
  EXPECT_EQ(p1->lastDocId, std::nullopt);
  EXPECT_EQ(p1->lastBackupAt, at(77));
  EXPECT_EQ(p1->title, "Novel");
  // The second project shows that the condition confines the update to p1.
  auto p2 = await(database.projects().selectSingle(Query{{equals("id", "p2")}, {}, {}}));
  EXPECT_EQ(p2->lastBackupAt, std::nullopt);
}

TEST_F(AppDatabaseTest, SelectsFilterOrderLimitAndRefuseSeveralRowsWhereOneIsAsked) {
  AppDatabase database(path);
  // The projects get the times 100, 200 and 300. With p2 marked deleted below, the live ones in
  // descending order are p3 and then p1.
  for (int i = 1; i <= 3; ++i) await(database.projects().insert(novel("p" + std::to_string(i), 100 * i)));
  ProjectsCompanion deleted;
  deleted.deletedAt = std::optional<DbTime>(at(5));
  await(database.projects().update(deleted, {equals("id", "p2")}));

  auto live =
      await(database.projects().select({{isNull("deleted_at")}, OrderBy{"last_opened_at", true}, std::nullopt}));
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].id, "p3");
  EXPECT_EQ(live[1].id, "p1");
  auto gone = await(database.projects().select({{isNotNull("deleted_at")}, std::nullopt, std::nullopt}));
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].id, "p2");
  auto first = await(database.projects().select({{}, OrderBy{"created_at", false}, 1}));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].id, "p1");
  // An empty query matches all three rows, deleted or not, and selectSingle throws on more than
  // one. No match gives nullopt instead.
  EXPECT_THROW(await(database.projects().selectSingle({})), SqlError);
  EXPECT_EQ(await(database.projects().selectSingle(Query{{equals("id", "none")}, {}, {}})), std::nullopt);
}

TEST_F(AppDatabaseTest, JournalIdsKeepGrowingAfterDeletes) {
  AppDatabase database(path);
  auto entry = JournalEntriesCompanion::insert("p1", "text/a.md", "one", at(1));
  EXPECT_EQ(await(database.journalEntries().insert(entry)), 1);
  EXPECT_EQ(await(database.journalEntries().insert(entry)), 2);
  EXPECT_EQ(await(database.journalEntries().remove({equals("project_id", "p1")})), 2);
  // The table is empty again here. A plain integer key would start over at 1; AUTOINCREMENT
  // remembers the highest id given, so the new entry gets 3 and an old id never comes to mean
  // another entry.
  EXPECT_EQ(await(database.journalEntries().insert(entry)), 3);
  auto rows = await(database.journalEntries().select());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(rows[0].flushed);
}

TEST_F(AppDatabaseTest, SQLiteRefusalsFailOnlyTheirOwnStatement) {
  AppDatabase database(path);
  // Written as raw SQL because the record's enabled slot is a bool and cannot hold 2. Both
  // statements are begun before either is awaited, and they share the key p1 and Ann, so the good
  // one succeeds only if the refused one left no row and did not stop those after it.
  auto badFlag = database.custom("INSERT INTO name_terms (project_id, term, source, enabled) VALUES (?, ?, ?, ?)",
                                 {std::string("p1"), std::string("Ann"), std::string("manual"), std::int64_t{2}});
  auto good = database.nameTerms().insert(NameTermsCompanion::insert("p1", "Ann", "manual"));
  EXPECT_THROW(await(std::move(badFlag)), SqlError);
  await(std::move(good));
  auto rows = await(database.nameTerms().select());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (NameTerm{"p1", "Ann", "manual", true}));
}

TEST_F(AppDatabaseTest, ATransactionStandsOrFallsWhole) {
  AppDatabase database(path);
  const auto& journal = database.journalEntries().statements();
  auto entry = JournalEntriesCompanion::insert("p1", "text/a.md", "one", at(1));
  await(database.journalEntries().insert(entry));

  auto broken = entry;
  broken.flushed = true;
  // The delete and the insert can both run; the last statement is the one refused. The failure
  // therefore comes when the transaction has already made changes that must be undone.
  std::vector<SqlStatement> failing{journal.remove({equals("project_id", "p1")}), journal.insert(presentSlots(broken)),
                                    SqlStatement{"INSERT INTO journal_entries (project_id) VALUES (NULL)", {}}};
  EXPECT_THROW(await(database.transaction(failing)), SqlError);
  auto rows = await(database.journalEntries().select());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].content, "one") << "the delete was rolled back";
}

TEST(DatabaseRowsTest, TextFormsListEveryFieldAndSlot) {
  NameTerm term{"p1", "Ann", "manual", true};
  EXPECT_EQ(toString(term), "NameTerm(projectId: p1, term: Ann, source: manual, enabled: true)");
  NameTermsCompanion record = NameTermsCompanion::insert("p1", "Ann", "manual");
  // A slot that was never set prints as absent, which keeps it apart from one set to a value or to
  // NULL.
  EXPECT_EQ(toString(record), "NameTermsCompanion(projectId: p1, term: Ann, source: manual, enabled: absent)");
  // The two terms differ only in enabled, so the hash has to take in that field as well.
  EXPECT_NE(RowHash{}(term), RowHash{}(NameTerm{"p1", "Ann", "manual", false}));
}

// Reads in binary so that bytes compare exactly. A file that cannot be opened reads as an empty
// string.
std::string readBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before they are compared with
  // a list.
  std::sort(names.begin(), names.end());
  return names;
}

// 2026-12-31 16:03:50 in local time.
std::chrono::system_clock::time_point lateOnNewYearsEve() {
  // The fields of std::tm count the year from 1900 and the month from 0, so 126 is 2026 and 11 is
  // December. The -1 for tm_isdst leaves it to mktime whether summer time applies. The local time
  // matters because the names of files set aside are expected to carry it, as in
  // 2026-12-31-16-03-50.
  std::tm local{};
  local.tm_year = 126;
  local.tm_mon = 11;
  local.tm_mday = 31;
  local.tm_hour = 16;
  local.tm_min = 3;
  local.tm_sec = 50;
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// A healthy database with two projects and a journal entry in pages of its own.
void writeLibrary(const std::string& path) {
  // The 200,000 letters of the entry take more than three pages of 65536 bytes, so the file has
  // content well past its first pages. It is closed at the end, which lets the tests change its
  // bytes with no connection open.
  AppDatabase database(path);
  await(database.projects().insert(novel("p1")));
  await(database.projects().insert(novel("p2")));
  await(
      database.journalEntries().insert(JournalEntriesCompanion::insert("p1", "d1", std::string(200'000, 'w'), at(5))));
  await(database.close());
}

TEST_F(AppDatabaseTest, OpeningAtStartSetsADamagedFileAsideWholeAndMakesANewOne) {
  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  const std::vector<Case> cases{
      {"cut in half", [&] { std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2); }},
      {"a page's header overwritten",
       [&] {
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         // With pages of 65536 bytes, the second page starts at this offset. The first page, which
         // holds the file's own header, stays whole, so the file still looks like a database at
         // its start and the damage shows only further in.
         file.seekp(65536);
         file << std::string(16, '\x5a');
       }},
      {"no database", [&] { std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(70'000, '\x17'); }},
  };
  for (const Case& damaged : cases) {
    SCOPED_TRACE(damaged.name);
    // Each case starts from an empty folder, since the check below lists everything in it and a
    // file set aside by the case before would count.
    std::filesystem::remove_all(folder / "");
    std::filesystem::create_directories(folder / "");
    writeLibrary(path);
    damaged.damage();
    // SQLite finds these files by the database's name. Left where they are, they would stand
    // beside the new database as if they were its own.
    std::ofstream(path + "-journal", std::ios::binary) << "a journal of the damaged file";
    std::ofstream(path + "-wal", std::ios::binary) << "a write-ahead log of the damaged file";
    std::ofstream(path + "-shm", std::ios::binary) << "the log's index, which SQLite may write anew";
    // Taken after the damage and before the opening, so it is the damaged content that the file
    // set aside must match.
    const std::string bytes = readBytes(path);

    OpenedAppDatabase opened = await(openAppDatabase(path, lateOnNewYearsEve()));
    const std::string aside = folder / "tavro.damaged-2026-12-31-16-03-50.sqlite";
    // An assertion that ends the test, since the checks after it read the file under this name.
    ASSERT_EQ(opened.setAsideAs, aside);
    // SQLite clears a journal that is none of its file's; the log and its
    // index go with the copy, the log as it was, and none meets the new file.
    EXPECT_THAT(namesIn(folder / ""),
                ::testing::ElementsAre("tavro.damaged-2026-12-31-16-03-50.sqlite",
                                       "tavro.damaged-2026-12-31-16-03-50.sqlite-shm",
                                       "tavro.damaged-2026-12-31-16-03-50.sqlite-wal", "tavro.sqlite"));
    EXPECT_EQ(readBytes(aside), bytes) << "the damaged file is kept as it was";
    EXPECT_EQ(readBytes(aside + "-wal"), "a write-ahead log of the damaged file");
    EXPECT_TRUE(opened.database->madeTables());
    EXPECT_TRUE(await(opened.database->projects().select()).empty());
    await(opened.database->close());
    // The new database may be read and written by its owner alone.
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));

    // Damaged again within the same second: a name of its own.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(70'000, '\x17');
    // The same time is passed again, so the name it gives is already taken. The second file gets
    // -2 at its end, and the first keeps its bytes.
    OpenedAppDatabase second = await(openAppDatabase(path, lateOnNewYearsEve()));
    EXPECT_EQ(second.setAsideAs, folder / "tavro.damaged-2026-12-31-16-03-50-2.sqlite");
    EXPECT_EQ(readBytes(aside), bytes);
    await(second.database->close());
  }
}

// A file SQLite reads without fault can still lack what the program needs:
// its tables dropped, tables of another making under the same names, or a
// version below the first, which no version of the program writes.
TEST_F(AppDatabaseTest, OpeningAtStartSetsAsideAFileWhoseTablesOrVersionAreNotOurs) {
  struct Case {
    const char* name;
    std::vector<std::string> statements;
  };
  // Tables and version are judged apart. Most cases keep version 2 and change a table, down to a
  // single missing default. The last three keep every table and change only the version, which
  // SQLite stores as a signed 32-bit number, hence the lowest value. Version 0 is also what a new
  // file has; in that case it is the projects table still present that tells the two apart.
  const std::vector<Case> cases{
      {"every table dropped",
       {"DROP TABLE projects", "DROP TABLE journal_entries", "DROP TABLE writing_days", "DROP TABLE name_terms",
        "DROP TABLE changesets"}},
      {"one table dropped", {"DROP TABLE name_terms"}},
      {"projects of another shape",
       {"DROP TABLE projects", "CREATE TABLE projects (id TEXT NOT NULL, name TEXT, PRIMARY KEY (id))",
        "INSERT INTO projects VALUES ('p1', 'Novel')"}},
      {"a column without its default",
       {"ALTER TABLE writing_days RENAME TO old_days",
        "CREATE TABLE writing_days (project_id TEXT NOT NULL, day TEXT NOT NULL, words_added INTEGER NOT NULL, "
        "PRIMARY KEY (project_id, day))",
        "DROP TABLE old_days"}},
      {"another program's tables, no version",
       {"DROP TABLE journal_entries", "DROP TABLE writing_days", "DROP TABLE name_terms", "DROP TABLE changesets",
        "PRAGMA user_version = 0"}},
      {"the version just below none", {"PRAGMA user_version = -1"}},
      {"a version below the first", {"PRAGMA user_version = -5"}},
      {"the lowest version SQLite keeps", {"PRAGMA user_version = -2147483648"}},
  };
  for (const Case& changed : cases) {
    SCOPED_TRACE(changed.name);
    std::filesystem::remove_all(folder / "");
    std::filesystem::create_directories(folder / "");
    writeLibrary(path);
    {
      SqlDatabase other(path, nullptr);
      for (const std::string& statement : changed.statements) await(other.execute(statement));
      // The connection is closed before the bytes are read, so they are the finished content that
      // the opening will meet.
      await(other.close());
    }
    const std::string bytes = readBytes(path);

    OpenedAppDatabase opened = await(openAppDatabase(path, lateOnNewYearsEve()));
    const std::string aside = folder / "tavro.damaged-2026-12-31-16-03-50.sqlite";
    EXPECT_EQ(opened.setAsideAs, aside);
    EXPECT_THAT(namesIn(folder / ""),
                ::testing::ElementsAre("tavro.damaged-2026-12-31-16-03-50.sqlite", "tavro.sqlite"));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files, each over 200,000
    // bytes long.
    EXPECT_TRUE(readBytes(aside) == bytes) << "the file is kept as it was, none of ours made in it";
    EXPECT_TRUE(opened.database->madeTables());
    EXPECT_FALSE(await(opened.database->shapeFault()));
    // An insert shows that the new file can be written as well as read, and that its projects
    // table has the expected columns.
    await(opened.database->projects().insert(novel("p3")));
    await(opened.database->close());
  }
}

TEST_F(AppDatabaseTest, OpeningAtStartLeavesAHealthyAnEmptiedOrANewerFileInPlace) {
  // The steps below share this one file and build on each other: first it holds rows, then it is
  // emptied and gets new tables, and last it is marked as a later version.
  writeLibrary(path);
  {
    // A table of its own beside ours harms nothing.
    SqlDatabase other(path, nullptr);
    await(other.execute("CREATE TABLE probe (x INTEGER)"));
    await(other.close());
  }
  {
    OpenedAppDatabase opened = await(openAppDatabase(path, lateOnNewYearsEve()));
    EXPECT_FALSE(opened.setAsideAs);
    EXPECT_FALSE(opened.database->madeTables());
    EXPECT_EQ(await(opened.database->projects().select()).size(), 2u);
    await(opened.database->close());
  }
  // An emptied file is a database with nothing in it: its tables are made.
  std::filesystem::resize_file(path, 0);
  {
    OpenedAppDatabase opened = await(openAppDatabase(path, lateOnNewYearsEve()));
    EXPECT_FALSE(opened.setAsideAs);
    // The tables were made anew in the same file. This flag sets the case apart from the healthy
    // file above, which reported none made.
    EXPECT_TRUE(opened.database->madeTables());
    await(opened.database->close());
  }
  // A later version's file is no damage: nothing is moved.
  {
    SqlDatabase other(path, nullptr);
    await(other.execute("PRAGMA user_version = 3"));
    await(other.close());
  }
  // A later version is refused with an error instead of being set aside, so the file keeps its
  // name. The folder's single entry also shows that the two openings before left nothing beside
  // it.
  EXPECT_THROW(await(openAppDatabase(path, lateOnNewYearsEve())), SqlError);
  EXPECT_THAT(namesIn(folder / ""), ::testing::ElementsAre("tavro.sqlite"));
}

// The database is kept under its own name unless something that is no
// file stands there, which is left as it is.
TEST_F(AppDatabaseTest, TheDatabaseIsKeptBesideWhatIsNoFileInItsPlace) {
  const std::string support = folder / "support";
  const std::string usual = support + "/tavro.sqlite";
  const std::string beside = support + "/tavro-2.sqlite";
  struct Case {
    const char* name;
    std::function<void()> place;
    std::string kept;
  };
  // A link is judged by what it leads to: one to a file counts as a file, while one to a device or
  // to nothing does not. Where the second name is taken as well, the count goes on to tavro-3.
  const std::vector<Case> cases{
      {"nothing yet", [] {}, usual},
      {"a file", [&] { std::ofstream(usual) << "x"; }, usual},
      {"a link to a file",
       [&] {
         std::ofstream(support + "/elsewhere") << "x";
         std::filesystem::create_symlink(support + "/elsewhere", usual);
       },
       usual},
      {"a folder", [&] { std::filesystem::create_directory(usual); }, beside},
      {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", usual); }, beside},
      {"a link to nothing", [&] { std::filesystem::create_symlink(support + "/gone", usual); }, beside},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(usual.c_str(), 0600), 0); }, beside},
      {"a folder beside a folder",
       [&] {
         std::filesystem::create_directory(usual);
         std::filesystem::create_directory(beside);
       },
       support + "/tavro-3.sqlite"},
  };
  for (const Case& standing : cases) {
    SCOPED_TRACE(standing.name);
    // Removing the folder takes away the links themselves and not what they lead to, so /dev/zero
    // is untouched.
    std::filesystem::remove_all(support);
    std::filesystem::create_directories(support);
    standing.place();
    const DatabasePlace place = databasePlace(support);
    EXPECT_EQ(place.path, standing.kept);
    // Nothing is in the way when the usual name is used. Otherwise the usual path is the one
    // reported, even when tavro-2.sqlite was passed over too.
    EXPECT_EQ(place.inTheWay, standing.kept == usual ? std::nullopt : std::optional<std::string>(usual));
  }
}

}  // namespace
}  // namespace tavro::data

#include "tavro_platform/sql/sql_database.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>

namespace tavro::platform {
namespace {

using testing::waitUntilDone;
namespace fs = std::filesystem;

class SqlDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("sql-test-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  static void createNotes(SqlSession& session) {
    session.executeScript(
        "CREATE TABLE IF NOT EXISTS notes (id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL, "
        "done INTEGER NOT NULL DEFAULT 0 CHECK (done IN (0, 1)), score REAL)");
  }

  fs::path folder;
};

TEST_F(SqlDatabaseTest, PreparesTheFileOnceBeforeTheFirstStatementAndRunsStatementsInOrder) {
  std::atomic<int> prepared{0};
  SqlDatabase db((folder / "a.sqlite").string(), [&](SqlSession& session) {
    ++prepared;
    createNotes(session);
  });
  EXPECT_FALSE(fs::exists(folder / "a.sqlite")) << "nothing is opened before the first statement";

  // Handed over together, they run in order: the select sees both inserts.
  auto first = db.execute("INSERT INTO notes (body) VALUES (?)", {std::string("one")});
  auto second = db.execute("INSERT INTO notes (body, score) VALUES (?, ?)", {std::string("two"), 2.5});
  auto rows = db.query("SELECT * FROM notes ORDER BY id");
  EXPECT_EQ(waitUntilDone(first).lastInsertRowid, 1);
  EXPECT_EQ(waitUntilDone(second).lastInsertRowid, 2);
  auto result = waitUntilDone(rows);
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0].text("body"), "one");
  EXPECT_EQ(result[0].integer("done"), 0);
  EXPECT_EQ(result[0].optionalInteger("score"), std::nullopt);
  EXPECT_DOUBLE_EQ(result[1].real("score"), 2.5);
  EXPECT_EQ(prepared.load(), 1);
}

TEST_F(SqlDatabaseTest, ARefusedStatementFailsAloneWithSqlitesError) {
  SqlDatabase db((folder / "a.sqlite").string(), createNotes);
  auto bad = db.execute("INSERT INTO notes (body, done) VALUES (?, ?)", {std::string("x"), std::int64_t{7}});
  auto good = db.execute("INSERT INTO notes (body) VALUES (?)", {std::string("y")});
  try {
    waitUntilDone(bad);
    FAIL() << "a flag of 7 must be refused";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.code(), 19);  // SQLITE_CONSTRAINT
    EXPECT_NE(std::string(e.what()).find("CHECK"), std::string::npos) << e.what();
  }
  EXPECT_EQ(waitUntilDone(good).changes, 1);
  auto count = waitUntilDone(db.query("SELECT COUNT(*) AS n FROM notes"));
  EXPECT_EQ(count.at(0).integer("n"), 1);
}

TEST_F(SqlDatabaseTest, AFailedPreparationFailsEveryStatement) {
  int attempts = 0;
  SqlDatabase db((folder / "a.sqlite").string(), [&](SqlSession&) {
    ++attempts;
    throw SqlError(0, "The database has version 7, which this version of Tavro cannot read.");
  });
  for (int i = 0; i < 2; ++i) {
    try {
      waitUntilDone(db.query("SELECT 1"));
      FAIL() << "expected the preparation's error";
    } catch (const SqlError& e) {
      EXPECT_STREQ(e.what(), "The database has version 7, which this version of Tavro cannot read.");
    }
  }
  EXPECT_EQ(attempts, 1);
}

TEST_F(SqlDatabaseTest, AFileThatCannotBeOpenedNamesItself) {
  const std::string path = (folder / "missing-folder" / "a.sqlite").string();
  SqlDatabase db(path, createNotes);
  try {
    waitUntilDone(db.query("SELECT 1"));
    FAIL() << "expected an open error";
  } catch (const SqlError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

TEST_F(SqlDatabaseTest, TransactionCommitsTogetherOrNotAtAll) {
  SqlDatabase db((folder / "a.sqlite").string(), createNotes);
  auto committed = db.transaction([](SqlSession& s) {
    s.execute("INSERT INTO notes (body) VALUES ('kept 1')");
    return s.execute("INSERT INTO notes (body) VALUES ('kept 2')").lastInsertRowid;
  });
  EXPECT_EQ(waitUntilDone(committed), 2);

  auto failed = db.transaction([](SqlSession& s) {
    s.execute("DELETE FROM notes");
    s.execute("INSERT INTO notes (body) VALUES (NULL)");  // NOT NULL: fails
  });
  EXPECT_THROW(waitUntilDone(failed), SqlError);

  auto rows = waitUntilDone(db.query("SELECT body FROM notes ORDER BY id"));
  ASSERT_EQ(rows.size(), 2u) << "the delete must have been rolled back";
  EXPECT_EQ(rows[1].text("body"), "kept 2");
  // The connection is usable after a rollback.
  EXPECT_EQ(waitUntilDone(db.execute("INSERT INTO notes (body) VALUES ('after')")).changes, 1);
}

TEST_F(SqlDatabaseTest, TypedReadsRefuseNullAndWrongTypesAndWrongArgumentCounts) {
  SqlDatabase db((folder / "a.sqlite").string(), createNotes);
  auto rows = waitUntilDone(db.query("SELECT NULL AS missing, 'x' AS word"));
  EXPECT_THROW(rows.at(0).text("missing"), SqlError);
  EXPECT_THROW(rows.at(0).integer("word"), SqlError);
  EXPECT_THROW(rows.at(0).text("nope"), SqlError);
  EXPECT_THROW(waitUntilDone(db.query("SELECT ?", {})), SqlError);
}

TEST_F(SqlDatabaseTest, AfterCloseStatementsAreRefusedAndTheFileKeepsWhatWasWritten) {
  auto db = std::make_unique<SqlDatabase>((folder / "a.sqlite").string(), createNotes);
  EXPECT_EQ(waitUntilDone(db->execute("INSERT INTO notes (body) VALUES ('last')")).changes, 1);
  waitUntilDone(db->close());
  EXPECT_THROW(waitUntilDone(db->query("SELECT 1")), WorkerClosedError);
  db.reset();

  SqlDatabase reopened((folder / "a.sqlite").string(), createNotes);
  EXPECT_EQ(waitUntilDone(reopened.query("SELECT body FROM notes")).at(0).text("body"), "last");
}

}  // namespace
}  // namespace tavro::platform

/*
 * Runs the mark stores against real files in a project folder and checks both what they return and
 * the exact bytes they leave. One typed suite covers the speaker and spoken stores through small
 * traits types, and a second fixture covers the AI marks. Tests write a file directly, call the
 * store through a session, wait for the task and read the file again. Compact input serves as a
 * marker: the stores write indented JSON, so unchanged bytes show that nothing was written. The
 * two groups treat unreadable files differently: the span stores throw and keep the file, while
 * the AI marks start afresh.
 */
#include "tavro/editor/ai_marks_repository.hpp"
#include "tavro/editor/session_access.hpp"
#include "tavro/editor/speaker_repository.hpp"
#include "tavro/editor/spoken_repository.hpp"

#include "../session_scene_project.hpp"
#include "changeset_test_project.hpp"

#include <nlohmann/json.hpp>
#include <tavro_format/deterministic_json.hpp>
#include <tavro_format/errors.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

// The file rules of the mark stores, over a project opened through the
// application's session.
namespace tavro::editor {
namespace {

namespace fs = std::filesystem;
using platform::testing::waitUntilDone;
using testing::readFile;

// Shared by both fixtures. Paths are built from the project folder and not from the session, so
// files can still be checked after the session is closed.
class MarkStoreProject : public tavro::testing::SessionSceneProject {
 protected:
  fs::path file(const std::string& relative) const { return fs::path(projectFolder) / relative; }
  void writeFile(const std::string& relative, const std::string& text) const {
    fs::create_directories(file(relative).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a store reads the file. Binary mode keeps the bytes exact on platforms that translate line
    // ends.
    std::ofstream(file(relative), std::ios::binary) << text;
  }
  nlohmann::json readJson(const std::string& relative) const { return nlohmann::json::parse(readFile(file(relative))); }

  // Built from the base class's session, which must therefore exist once the base constructor is
  // done; creating it later, in SetUp, would be too late.
  SessionAccess access{*session};
};

// What differs between the speaker and the spoken store; everything else
// about their files is the same.
struct SpeakerStore {
  using Repository = SpeakerRepository;
  using Span = SpeakerSpan;
  static constexpr const char* kFile = "meta/speakers.json";
  // Tells the shared test whether an empty array read from the file survives a save of another
  // document.
  static constexpr bool kKeepsEmptyArrays = false;
  static Span span(std::string para, int start, int end) { return {std::move(para), start, end, "c0000001"}; }
};

struct SpokenStore {
  using Repository = SpokenRepository;
  using Span = SpokenSpan;
  static constexpr const char* kFile = "meta/spoken.json";
  static constexpr bool kKeepsEmptyArrays = true;
  static Span span(std::string para, int start, int end) {
    // The optional fields are filled in too, so the round trip covers them as well as the offsets.
    return {std::move(para), start, end, u"Doctor", SpeechEmotion::tender, std::string("engine-a")};
  }
};

// The project base is constructed before the members below, so access is ready when the repository
// takes it.
template <typename Store>
class MarkFileTest : public ::testing::Test, protected MarkStoreProject {
 protected:
  using Span = typename Store::Span;

  std::vector<Span> stored(const std::string& docId) { return waitUntilDone(repository.forDocument(docId)); }
  void save(const std::string& docId, std::vector<Span> spans) {
    waitUntilDone(repository.save(docId, std::move(spans)));
  }
  // The file as a compact line: anything the store writes is indented.
  void writeCompact(const nlohmann::json& json) { writeFile(Store::kFile, json.dump()); }
  static nlohmann::json documents(const std::vector<std::pair<std::string, std::vector<Span>>>& entries) {
    // Starts as an object because a default json value is null, and no entries must give {}.
    nlohmann::json byDocument = nlohmann::json::object();
    for (const auto& [docId, spans] : entries) {
      // Set explicitly so that a document without spans is written as [] and not as null.
      byDocument[docId] = nlohmann::json::array();
      for (const Span& span : spans) byDocument[docId].push_back(span.toJson());
    }
    return nlohmann::json{{"documents", byDocument}};
  }

  typename Store::Repository repository{access};
  const std::vector<Span> first{Store::span("p0000001", 0, 5), Store::span("p0000002", 3, 9)};
  const std::vector<Span> second{Store::span("p0000003", 1, 2)};
};

using Stores = ::testing::Types<SpeakerStore, SpokenStore>;
TYPED_TEST_SUITE(MarkFileTest, Stores);

// The fixture is a template, so its members have to be reached through this-> in these tests.
TYPED_TEST(MarkFileTest, AMissingFileIsNoMarksAndSavedSpansReadBackInOrder) {
  EXPECT_TRUE(this->stored("doc1").empty());
  this->save("doc1", this->first);
  this->save("doc2", this->second);
  EXPECT_EQ(this->stored("doc1"), this->first);
  EXPECT_EQ(this->stored("doc2"), this->second);
  EXPECT_TRUE(this->stored("doc3").empty());
  // Comparing the whole file also shows that asking for doc3 left no key behind.
  EXPECT_EQ(readFile(this->file(TypeParam::kFile)),
            format::encodeDeterministicJson(this->documents({{"doc1", this->first}, {"doc2", this->second}})));
}

TYPED_TEST(MarkFileTest, SavingTheStoredSpansAgainRewritesNothing) {
  this->writeCompact(this->documents({{"doc1", this->first}}));
  const std::string before = readFile(this->file(TypeParam::kFile));
  this->save("doc1", this->first);
  this->save("doc2", {});  // no key and no spans: nothing changes either
  EXPECT_EQ(readFile(this->file(TypeParam::kFile)), before);

  // The order of spans is part of what is stored, so a swap has to be written and not taken for an
  // unchanged list.
  std::vector<typename TypeParam::Span> reordered{this->first[1], this->first[0]};
  this->save("doc1", reordered);
  EXPECT_EQ(this->stored("doc1"), reordered) << "the same spans in another order are other spans";
}

TYPED_TEST(MarkFileTest, EmptyingADocumentRemovesItsKeyAndTheLastOneLeavesAnEmptyObject) {
  this->save("doc1", this->first);
  this->save("doc2", this->second);
  this->save("doc1", {});
  EXPECT_EQ(this->readJson(TypeParam::kFile), this->documents({{"doc2", this->second}}));
  this->save("doc2", {});
  // The file itself stays, with an empty "documents" object, after the last key goes.
  EXPECT_EQ(this->readJson(TypeParam::kFile), (nlohmann::json{{"documents", nlohmann::json::object()}}));
}

TYPED_TEST(MarkFileTest, AnEmptyArrayInTheFileReadsAsNoSpans) {
  this->writeCompact(this->documents({{"doc1", {}}, {"doc2", this->second}}));
  EXPECT_TRUE(this->stored("doc1").empty());
  // Saving another document forces a rewrite of the whole file, which shows what becomes of doc1's
  // empty array.
  this->save("doc2", this->first);
  // Only the spoken store writes back an empty array that it read.
  const auto entries = this->readJson(TypeParam::kFile)["documents"];
  EXPECT_EQ(entries.contains("doc1"), TypeParam::kKeepsEmptyArrays);
  EXPECT_EQ(this->stored("doc2"), this->first);
}

TYPED_TEST(MarkFileTest, FractionsOfOffsetsAreCutOff) {
  nlohmann::json file = this->documents({{"doc1", this->second}});
  // Rounding would turn 3.7 into 4 and rounding up would turn 8.2 into 9, so the pair tells
  // cutting off from both.
  file["documents"]["doc1"][0]["start"] = 3.7;
  file["documents"]["doc1"][0]["end"] = 8.2;
  this->writeCompact(file);
  const auto spans = this->stored("doc1");
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].start, 3);
  EXPECT_EQ(spans[0].end, 8);
}

TYPED_TEST(MarkFileTest, AFileOfTheWrongShapeFailsTheReadAndSaveLeavesItAlone) {
  // A valid span to start from, so each case made from it has exactly one flaw.
  const nlohmann::json span = this->second[0].toJson();
  auto without = [&](const char* key) {
    nlohmann::json copy = span;
    copy.erase(key);
    return copy;
  };
  auto with = [&](const char* key, nlohmann::json value) {
    nlohmann::json copy = span;
    copy[key] = std::move(value);
    return copy;
  };
  // The flaws go from text that is not JSON, through a wrong type at each level, to a missing or
  // mistyped span field. The last two nest very deeply: the first never closes, while the second
  // is balanced and so well-formed. Both must end in an exception and not in an exhausted stack.
  const std::string cases[] = {
      "{not json",
      "[]",
      R"({"documents": []})",
      R"({"documents": {"doc1": {}}})",
      R"({"documents": {"doc1": [7]}})",
      nlohmann::json{{"documents", {{"doc1", {without("para")}}}}}.dump(),
      nlohmann::json{{"documents", {{"doc1", {without("end")}}}}}.dump(),
      nlohmann::json{{"documents", {{"doc1", {with("start", "3")}}}}}.dump(),
      nlohmann::json{{"documents", {{"doc1", {with("para", 12)}}}}}.dump(),
      std::string(400'000, '['),
      R"({"documents": {"doc1": )" + std::string(200'000, '[') + std::string(200'000, ']') + "}}",
  };
  for (const std::string& content : cases) {
    // Cut short because some contents run to hundreds of thousands of characters.
    SCOPED_TRACE(content.substr(0, 40));
    this->writeFile(TypeParam::kFile, content);
    EXPECT_ANY_THROW(this->stored("doc1"));
    // The save is for doc2 while the span flaws sit in doc1: the store has to read the whole file
    // before it writes, and must throw rather than replace what it could not read.
    EXPECT_ANY_THROW(this->save("doc2", this->first));
    EXPECT_EQ(readFile(this->file(TypeParam::kFile)), content);
  }
}

TYPED_TEST(MarkFileTest, WithNoProjectOpenEveryCallFails) {
  this->session->close();
  const auto noProject = ::testing::ThrowsMessage<data::NoProjectOpen>(::testing::StrEq("No project open"));
  EXPECT_THAT([&] { this->stored("doc1"); }, noProject);
  EXPECT_THAT([&] { this->save("doc1", this->first); }, noProject);
  // Saving no spans needs an open project too, even though there is no file with a key to remove.
  EXPECT_THAT([&] { this->save("doc1", {}); }, noProject);
  EXPECT_FALSE(fs::exists(this->file(TypeParam::kFile)));
}

// The AI marks: ".tavro/local/ai_marks.json", document id to sorted
// paragraph ids, documents without marks left out.
class AiMarksFileTest : public ::testing::Test, protected MarkStoreProject {
 protected:
  using Marks = AiMarksRepository::Marks;
  static constexpr const char* kFile = AiMarksRepository::kPath;

  std::string stored() const { return readFile(file(kFile)); }
  static std::string deterministic(const char* json) {
    return format::encodeDeterministicJson(nlohmann::json::parse(json));
  }

  AiMarksRepository marks{access};
};

// Each row starts from the same file, with d1's ids out of order. An operation that writes also
// sorts them, so even removing an unmarked id changes the file, while pruning a document that has
// no marks does not. Pruning keeps the ids present in both sets: {"p2", "p7"} leaves p2 and does
// not add p7. A document whose last mark goes loses its key.
TEST_F(AiMarksFileTest, EachOperationWritesWhatItLeavesOrNothing) {
  // A compact line: every write of the store is indented, so an operation
  // that writes nothing leaves exactly this.
  const std::string start = R"({"d1":["p2","p1"],"d2":["p3"]})";
  struct Case {
    const char* name;
    const char* expected;  // none: the file is left as it was
    // Returns the task without waiting for it; the loop below waits, so the file is read after the
    // operation has finished.
    std::function<platform::Task<void>(AiMarksRepository&)> operation;
  };
  const Case cases[] = {
      {"add", R"({"d1":["p1","p2","p3"],"d2":["p3"],"d3":["p9"]})",
       [](auto& m) {
         return m.add({{"d1", {"p3"}}, {"d3", {"p9"}}});
       }},
      {"add nothing", nullptr, [](auto& m) { return m.add({}); }},
      {"remove, emptying a document", R"({"d2":["p3"]})",
       [](auto& m) {
         return m.remove({{"d1", {"p1", "p2"}}, {"d4", {"p1"}}});
       }},
      {"remove what is not marked", R"({"d1":["p1","p2"],"d2":["p3"]})",
       [](auto& m) {
         return m.remove({{"d1", {"p7"}}});
       }},
      {"remove nothing", nullptr, [](auto& m) { return m.remove({}); }},
      {"prune to the paragraphs left", R"({"d1":["p2"],"d2":["p3"]})",
       [](auto& m) {
         return m.prune("d1", {"p2", "p7"});
       }},
      {"prune to none", R"({"d1":["p1","p2"]})", [](auto& m) { return m.prune("d2", {}); }},
      {"prune a document without marks", nullptr, [](auto& m) { return m.prune("d5", {"p1"}); }},
      {"clear a document", R"({"d2":["p3"]})", [](auto& m) { return m.clear("d1"); }},
      {"clear everything", "{}", [](auto& m) { return m.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written afresh for each row, so no row depends on what an earlier one left.
    writeFile(kFile, start);
    waitUntilDone(c.operation(marks));
    // Without an expected text the bytes must equal the compact start, which a rewrite could not
    // produce.
    EXPECT_EQ(stored(), c.expected ? deterministic(c.expected) : start);
  }
}

TEST_F(AiMarksFileTest, MarksForGivesADocumentsSetAndAMissingFileIsNoMarks) {
  EXPECT_TRUE(waitUntilDone(marks.marksFor("d1")).empty());
  EXPECT_FALSE(fs::exists(file(kFile))) << "reading writes nothing";
  waitUntilDone(marks.add({{"d1", {"p2", "p1"}}}));
  EXPECT_EQ(waitUntilDone(marks.marksFor("d1")), (std::set<std::string>{"p1", "p2"}));
  EXPECT_TRUE(waitUntilDone(marks.marksFor("d2")).empty());
}

TEST_F(AiMarksFileTest, AFileThatIsNotJsonReadsAsNoMarksAndTheNextWriteReplacesIt) {
  // A cut-off object, a byte that is not valid UTF-8, an empty file, and two deep nestings. The
  // last is balanced, yet it is treated like text that does not parse and not like JSON of the
  // wrong shape.
  const std::string cases[] = {"{\"d1\": [\"p1\"", "{\"d1\": [\"p\xff\"]}", "", std::string(400'000, '['),
                               "{\"d1\": [" + std::string(200'000, '[') + std::string(200'000, ']') + "]}"};
  for (const std::string& content : cases) {
    SCOPED_TRACE(content.substr(0, 40));
    writeFile(kFile, content);
    EXPECT_TRUE(waitUntilDone(marks.marksFor("d1")).empty());
    waitUntilDone(marks.add({{"d2", {"p4"}}}));
    // Just the new mark is left: whatever the unreadable file held under d1 is gone after this
    // write.
    EXPECT_EQ(stored(), deterministic(R"({"d2":["p4"]})"));
  }
}

TEST_F(AiMarksFileTest, JsonOfAnotherShapeFailsAndIsLeftAlone) {
  // The wrong type sits at the top, in a document's value, and in one element of a list. A valid
  // "p1" beside the 7 does not save that list.
  const std::string cases[] = {R"(["d1"])", R"({"d1": "p1"})", R"({"d1": ["p1", 7]})"};
  for (const std::string& content : cases) {
    SCOPED_TRACE(content);
    writeFile(kFile, content);
    EXPECT_THROW(waitUntilDone(marks.marksFor("d1")), format::FormatException);
    // The mark is for d2 and the flaws are elsewhere, so the whole file is checked before a write,
    // not just the document being changed.
    EXPECT_THROW(waitUntilDone(marks.add({{"d2", {"p4"}}})), format::FormatException);
    EXPECT_EQ(stored(), content);
  }
}

TEST_F(AiMarksFileTest, TakingAnswersWhatWasMarkedAndLeavesTheRest) {
  waitUntilDone(marks.add({{"d", {"p1", "p2"}}}));
  // p9 was not marked and e has no marks, so neither is in the answer; e does not appear even with
  // an empty set.
  EXPECT_EQ(waitUntilDone(marks.take({{"d", {"p1", "p9"}}, {"e", {"p1"}}})), (Marks{{"d", {"p1"}}}));
  EXPECT_EQ(stored(), deterministic(R"({"d":["p2"]})"));

  const std::string before = stored();
  // The file is already in the form the store writes, so a needless rewrite would leave the same
  // bytes. The write time can reveal it where the text cannot.
  const fs::file_time_type writtenAt = fs::last_write_time(file(kFile));
  EXPECT_TRUE(waitUntilDone(marks.take({{"d", {"p7"}}})).empty());
  EXPECT_TRUE(waitUntilDone(marks.take({})).empty());
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(fs::last_write_time(file(kFile)), writtenAt) << "taking nothing writes nothing";
}

TEST_F(AiMarksFileTest, WithNoProjectOpenEveryOperationButAnEmptyOneFails) {
  session->close();
  EXPECT_THROW(waitUntilDone(marks.marksFor("d1")), data::NoProjectOpen);
  EXPECT_THROW(waitUntilDone(marks.add({{"d1", {"p1"}}})), data::NoProjectOpen);
  EXPECT_THROW(waitUntilDone(marks.remove({{"d1", {"p1"}}})), data::NoProjectOpen);
  // An empty set is not an empty operation here: it asks to drop all of d1's marks, so it needs
  // the project.
  EXPECT_THROW(waitUntilDone(marks.prune("d1", {})), data::NoProjectOpen);
  EXPECT_THROW(waitUntilDone(marks.clear("d1")), data::NoProjectOpen);
  EXPECT_THROW(waitUntilDone(marks.clear()), data::NoProjectOpen);
  EXPECT_THROW(waitUntilDone(marks.take({{"d1", {"p1"}}})), data::NoProjectOpen);
  // Taking, adding or removing nothing succeeds with no project open, so these calls must return
  // before they ask for one.
  EXPECT_TRUE(waitUntilDone(marks.take({})).empty());
  waitUntilDone(marks.add({}));
  waitUntilDone(marks.remove({}));
  EXPECT_FALSE(fs::exists(file(kFile)));
}

}  // namespace
}  // namespace tavro::editor

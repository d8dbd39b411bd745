// The status line's count and the recovery banner's question.
#include "tavro/ui/write/status_text.hpp"

#include <gtest/gtest.h>

namespace tavro::ui::write {
namespace {

TEST(WriteStatusText, NumbersAreGroupedInThreesFromTheRight) {
  const std::pair<std::int64_t, const char*> cases[] = {{0, "0"},          {999, "999"},           {1000, "1,000"},
                                                        {12345, "12,345"}, {1234567, "1,234,567"}, {100000, "100,000"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(groupedNumber(number), text) << number;
}

TEST(WriteStatusText, CountTextByDocumentKindAndTarget) {
  struct Case {
    bool script;
    std::int64_t words;
    std::int64_t pages;
    std::int64_t today;
    std::optional<long long> target;
    const char* text;
  };
  const Case cases[] = {
      {false, 0, 0, 0, std::nullopt, "0 words"},
      {false, 1, 0, 0, std::nullopt, "1 word"},
      {false, 12345, 0, 0, std::nullopt, "12,345 words"},
      // The day's progress, whatever the document's own count.
      {false, 40, 0, 250, 1000, "250 of 1,000 words today"},
      {false, 40, 0, 1, 1, "1 of 1 words today"},
      // Scripts count pages and never show the target.
      {true, 900, 0, 0, std::nullopt, "About a page"},
      {true, 900, 1, 0, std::nullopt, "About a page"},
      {true, 900, 3, 250, 1000, "About 3 pages"},
  };
  for (const Case& c : cases) {
    bloc::EditorState state;
    state.isScript = c.script;
    state.wordCount = c.words;
    state.scriptPages = c.pages;
    state.wordsToday = c.today;
    state.sessionTarget = c.target;
    EXPECT_EQ(countText(state), c.text);
  }
}

TEST(WriteStatusText, RecoveryQuestionSaysWordOnlyForOne) {
  EXPECT_EQ(recoveryQuestion(1), "Recover 1 unsaved word from the last session?");
  EXPECT_EQ(recoveryQuestion(0), "Recover 0 unsaved words from the last session?");
  // Written without grouping.
  EXPECT_EQ(recoveryQuestion(1234), "Recover 1234 unsaved words from the last session?");
}

// Typed on a text neither the file nor History holds, the words cannot be
// told apart from it: the question says recovering brings that text back.
TEST(WriteStatusText, RecoveryQuestionSaysWhenTheTextChangedSince) {
  EXPECT_EQ(recoveryQuestion(3, true),
            "Recover 3 unsaved words from the last session? The text changed since they were typed: recovering puts "
            "back the text they were typed in, and History keeps this one.");
}

// The banner never says the text is safe when the journal did not take it.
TEST(WriteStatusText, SaveFailedTextSaysWhatIsSafe) {
  EXPECT_EQ(saveFailedText(data::JournalSafety::journal), "Couldn't save. Your text is safe in the recovery journal.");
  for (const auto safety : {data::JournalSafety::crashCopy, data::JournalSafety::none}) {
    const std::string text = saveFailedText(safety);
    EXPECT_EQ(text.find("safe in the recovery journal"), std::string::npos) << text;
    EXPECT_NE(text.find("the recovery journal could not be written"), std::string::npos) << text;
    EXPECT_NE(text.find("Saving resumes by itself."), std::string::npos) << text;
  }
  EXPECT_NE(saveFailedText(data::JournalSafety::crashCopy).find("not a restart of the computer"), std::string::npos);
  EXPECT_NE(saveFailedText(data::JournalSafety::none).find("only in this window"), std::string::npos);
}

// Saved while the journal takes nothing: the banner says the file has the
// text and where the words typed before the next save are kept, never that
// the journal has them.
TEST(WriteStatusText, NotJournalledTextSaysSavedAndWhereTheNextWordsAreKept) {
  for (const auto safety : {data::JournalSafety::crashCopy, data::JournalSafety::none}) {
    const std::string text = notJournalledText(safety);
    EXPECT_TRUE(text.starts_with("Saved. The recovery journal could not be written")) << text;
    EXPECT_EQ(text.find("safe in the recovery journal"), std::string::npos) << text;
  }
  EXPECT_NE(notJournalledText(data::JournalSafety::crashCopy).find("not a restart of the computer"), std::string::npos);
  EXPECT_EQ(notJournalledText(data::JournalSafety::crashCopy).find("only in this window"), std::string::npos);
  EXPECT_NE(notJournalledText(data::JournalSafety::none).find("only in this window"), std::string::npos);
}

// Something in the way of the document's file is named after the failure
// and before what is safe, whatever the journal found.
TEST(WriteStatusText, SaveFailedTextSaysWhatIsInTheWay) {
  const std::string reason =
      "\u201CScene 1\u201D (text/a.md) is a folder rather than a file, so Tavro writes nothing over it.";
  EXPECT_EQ(saveFailedText(data::JournalSafety::journal, reason),
            "Couldn't save. " + reason + " Your text is safe in the recovery journal.");
  for (const auto safety : {data::JournalSafety::crashCopy, data::JournalSafety::none}) {
    const std::string text = saveFailedText(safety, reason);
    EXPECT_EQ(text, "Couldn't save, and the recovery journal could not be written. " + reason +
                        saveFailedText(safety).substr(
                            std::string("Couldn't save, and the recovery journal could not be written.").size()));
  }
}

}  // namespace
}  // namespace tavro::ui::write

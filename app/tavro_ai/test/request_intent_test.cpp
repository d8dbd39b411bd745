/*
 * Checks two judgements made on plain text: what kind of request a typed line is under a given
 * mode, and whether an edit merely corrects the text or brings in new wording. Both run as tables
 * of independent cases, with the input in the failure message.
 */
#include "tavro_ai/ai_mode.hpp"

#include <gtest/gtest.h>

namespace tavro::ai {
namespace {

// The object can outweigh the verb: "write a synopsis" is paragraph work, while "write a new
// scene" needs full AI. Mode matters too, as "fuzz this paragraph" gives needsFullAi in editing
// but paragraph in full. A leading "edit" and extra spaces do not hide the verb after them, and
// projectWide is reported even when the mode is off.
TEST(RequestIntent, ClassifiesTypedRequests) {
  struct Case {
    const char* request;
    AiModePolicy mode;
    RequestKind kind;
  };
  const Case cases[] = {
      {"write a synopsis of this scene", AiModePolicy::editing, RequestKind::paragraph},
      {"rewrite this scene", AiModePolicy::editing, RequestKind::needsFullAi},
      {"Edit rewrite this", AiModePolicy::editing, RequestKind::needsFullAi},
      {"write a new scene", AiModePolicy::editing, RequestKind::needsFullAi},
      {"draft notes for chapter 2", AiModePolicy::editing, RequestKind::paragraph},
      {"fuzz this paragraph", AiModePolicy::editing, RequestKind::needsFullAi},
      {"fuzz this paragraph", AiModePolicy::full, RequestKind::paragraph},
      {"rename Tom to Jim", AiModePolicy::full, RequestKind::projectWide},
      {"change the doctor to Ann", AiModePolicy::editing, RequestKind::projectWide},
      {"tighten this sentence", AiModePolicy::editing, RequestKind::paragraph},
      {"rewrite the whole book", AiModePolicy::full, RequestKind::projectWide},
      {"  edit   split this chapter ", AiModePolicy::off, RequestKind::projectWide},
      {"editing split", AiModePolicy::full, RequestKind::projectWide},
  };
  for (const Case& c : cases) EXPECT_EQ(classifyRequest(c.request, c.mode), c.kind) << c.request;
  EXPECT_TRUE(isGenerativeRequest("Please EXPAND the ending"));
  EXPECT_FALSE(isGenerativeRequest("write the summary and keywords"));
  EXPECT_TRUE(isFuzzRequest("Fuzzing please"));
  // Forms of the verb count, such as "Fuzzing", but a word that merely begins the same way does
  // not.
  EXPECT_FALSE(isFuzzRequest("fuzzy logic"));
}

// Swapped names, pronouns, punctuation and small misspellings pass; an added, dropped or replaced
// ordinary word does not. "hosue" to "house" swaps two neighbouring letters and passes, whereas
// "tree" to "tpae" changes two letters and fails.
TEST(MechanicalEdit, AllowsCorrectionsAndRefusesNewWords) {
  struct Case {
    const char* oldText;
    const char* newText;
    bool mechanical;
  };
  const Case cases[] = {
      {"Tom walked to the mill and saw the recieve of grain.", "Jim walked to the mill and saw the receive of grain.",
       true},
      {"one two three four", "uno dos tres four", false},
      {"He walked to his car slowly.", "She walked to her car slowly.", true},
      {"He walked to the car.", "He strolled to the car.", false},
      {"He walked to the car,", "He walked to the car.", true},
      {"He walked to the car.", "He walked to the old car.", false},
      {"He walked to the old car.", "He walked to the car.", false},
      {"cat sat on mat", "cat sat on mat today", false},
      {"The hosue was dark.", "The house was dark.", true},
      {"The castel was dark.", "The castle was dark.", true},
      {"The tree was dark.", "The tpae was dark.", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    // This widens byte by byte, which is right for ASCII only. Rows with accents would be garbled,
    // so that case stands below as a UTF-16 literal.
    std::u16string oldText(c.oldText, c.oldText + std::char_traits<char>::length(c.oldText));
    std::u16string newText(c.newText, c.newText + std::char_traits<char>::length(c.newText));
    EXPECT_EQ(isMechanicalEdit(oldText, newText), c.mechanical) << c.oldText << " -> " << c.newText;
  }
  EXPECT_TRUE(isMechanicalEdit(u"\u00c9lodie ran home.", u"Zo\u00e9 ran home."));
}

}  // namespace
}  // namespace tavro::ai

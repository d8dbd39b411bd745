/*
 * Checks the two strings that tell whether speech has to be rendered anew, one for the narrators
 * and one for the character voices. Each test takes a string, makes one change and compares. A
 * change that affects nobody's voice must leave the string equal, and one that does must alter it.
 */
#include <tavro/bloc/audio/speech_rendering.hpp>

#include "fixture_book.hpp"

#include <tavro/data/plan_repository.hpp>

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using tavro::testing::awaitTask;

TEST(SpeechRenderingIdentity, ChangesWithWhoNarratesAndNothingElse) {
  audio::testing::FixtureBook book;
  auto& session = *book.library.session;
  const std::string before = narrationIdentity(session.current());
  // Saves the change in the session before taking the new identity, so the changes add up over the
  // test.
  const auto changed = [&](const std::function<format::BinderNode(const format::BinderNode&)>& change,
                           const std::string& id) {
    awaitTask(session.mutateStructure([&](const format::Structure& s) { return s.updateNode(id, change); },
                                      format::SnapshotReason::session));
    return narrationIdentity(session.current());
  };
  EXPECT_EQ(changed(
                [](const format::BinderNode& node) {
                  format::BinderNode copy = node;
                  copy.synopsis = "Another synopsis.";
                  return copy;
                },
                book.scenes[0]),
            before);
  // Unlike the synopsis above, the narrator of a single scene is enough to alter the identity of
  // the whole book.
  const std::string narrated = changed(
      [&](const format::BinderNode& node) {
        format::BinderNode copy = node;
        copy.narratedBy = book.tom;
        return copy;
      },
      book.scenes[0]);
  EXPECT_NE(narrated, before);
  awaitTask(session.updateMeta(
      [](const format::ProjectMeta& meta) {
        format::ProjectMeta copy = meta;
        copy.narratorEngine = "ming";
        return copy;
      },
      "engine"));
  // Compared with the string taken after Tom became narrator, so only the engine can explain the
  // difference.
  EXPECT_NE(narrationIdentity(session.current()), narrated);
  EXPECT_EQ(narrationIdentity(std::nullopt), "");
}

TEST(SpeechRenderingIdentity, CharacterVoicesCountOnlyCharacters) {
  format::CodexEntry mara;
  mara.id = "mara0001";
  format::CodexEntry inn;
  inn.id = "inn00001";
  inn.kind = "place";
  const std::string plain = characterVoicesIdentity({mara, inn});
  // The entry is a place and never speaks, so its voice must not count. The same kind of change on
  // a character does, even when only the engine is set.
  inn.voice = "abcdefghij";
  EXPECT_EQ(characterVoicesIdentity({mara, inn}), plain);
  mara.voiceEngine = "ming";
  EXPECT_NE(characterVoicesIdentity({mara, inn}), plain);
}

}  // namespace
}  // namespace tavro::bloc

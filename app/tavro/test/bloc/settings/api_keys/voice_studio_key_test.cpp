#include "tavro/audio/engines/voice_studio.hpp"

#include "api_keys_fixture.hpp"

namespace tavro::bloc::testing {
namespace {

using VoiceStudioKeyTest = ApiKeysTest;

TEST_F(VoiceStudioKeyTest, TheElevenLabsKeyIsStoredTrimmedAndDeletedByAnEmptyOne) {
  services::SecureApiKeyStore keys(store);
  audio::StudioParts parts;
  parts.keyStore = &keys;
  audio::VoiceStudio studio(std::move(parts), platform::systemClock());
  EXPECT_FALSE(await(studio.hasElevenLabsKey()));
  EXPECT_EQ(await(studio.setElevenLabsKey("  el-secret \n")), std::nullopt);
  EXPECT_EQ(get("tavro.apikey.elevenlabs"), "el-secret");
  EXPECT_EQ(await(studio.readElevenLabsKey()), "el-secret");
  EXPECT_TRUE(await(studio.hasElevenLabsKey()));
  EXPECT_EQ(await(studio.setElevenLabsKey(" \t ")), std::nullopt);
  EXPECT_EQ(await(studio.readElevenLabsKey()), std::nullopt);
  EXPECT_FALSE(await(studio.hasElevenLabsKey()));
}

TEST_F(VoiceStudioKeyTest, AStoreThatFailsGivesTheSentenceAndReadsAsNoKey) {
  services::SecureApiKeyStore keys(nullptr);
  audio::StudioParts parts;
  parts.keyStore = &keys;
  audio::VoiceStudio studio(std::move(parts), platform::systemClock());
  const auto failure = await(studio.setElevenLabsKey("el-secret"));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->rfind("Tavro could not store the key in this computer\u2019s keyring (", 0), 0u) << *failure;
  EXPECT_EQ(failure->back(), '.');
  EXPECT_FALSE(await(studio.hasElevenLabsKey()));
}

}  // namespace
}  // namespace tavro::bloc::testing

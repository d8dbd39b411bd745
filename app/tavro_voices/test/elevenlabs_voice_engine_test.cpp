/*
 * Drives an ElevenLabsVoiceEngine against a local fake HTTP server and checks the requests it
 * sends, the samples it decodes and the messages it fails with. A test scripts the reply for the
 * design path, runs a design task to its end, then looks at what the server recorded. The key
 * callback reads the fixture's key when it runs, so a test changes the key by assigning the
 * member. Request counts matter as much as samples, because previews left over from one reply
 * serve later designs.
 */
#include <fake_server.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_voices/elevenlabs_voice_engine.hpp>

#include <glib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavro::voices {
namespace {

using ai::testing::FakeServer;
using platform::testing::waitUntilDone;

constexpr const char* designPath = "/v1/text-to-voice/design";
constexpr const char* secretKey = "xi-secret-4242";

// Writes the low byte first whatever the machine's byte order, so 16384 (0x4000) becomes 00 40.
// The buffer from GLib belongs to the caller, so it is copied into a string before it is freed.
std::string base64(const std::vector<std::int16_t>& samples) {
  std::string bytes;
  for (std::int16_t sample : samples) {
    bytes.push_back(static_cast<char>(sample & 0xFF));
    bytes.push_back(static_cast<char>((sample >> 8) & 0xFF));
  }
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string text(encoded);
  g_free(encoded);
  return text;
}

std::string previews(const std::vector<nlohmann::json>& entries) {
  return nlohmann::json{{"previews", entries}}.dump();
}

// The first sample tells previews apart. The other two are fixed at 16384 and -32768, which decode
// to 0.5 and -1.0 when divided by 32768.
nlohmann::json preview(std::int16_t first, const char* mediaType = "audio/pcm") {
  return {{"audio_base_64", base64({first, 16384, -32768})}, {"media_type", mediaType}};
}

class DesignerTest : public ::testing::Test {
 protected:
  // The callback captures the fixture, so the engine must not be used after the test object is
  // gone.
  ElevenLabsVoiceEngine engine() {
    return ElevenLabsVoiceEngine([this]() -> platform::Task<std::optional<std::string>> { co_return key; },
                                 server.url());
  }
  // Success comes back as "no failure", so a table can compare good and bad cases in the same way.
  // An exception of another type passes through and fails the test.
  std::string failureOf(platform::Task<VoiceAudio> task) {
    try {
      waitUntilDone(task);
    } catch (const VoiceEngineException& failure) {
      EXPECT_EQ(failure.message().find(secretKey), std::string::npos) << "the key never travels in a message";
      return failure.message();
    }
    return "no failure";
  }

  FakeServer server;
  std::optional<std::string> key = secretKey;
  // Has to satisfy the engine's limit of 100 to 1000 characters, or the tests that expect a reply
  // would fail before any request.
  std::string line = ElevenLabsVoiceEngine::designLineFor("qwen");
};

TEST_F(DesignerTest, OneRequestGivesThreeDesignsInTheServicesOrder) {
  server.reply(designPath, 200, previews({preview(100), preview(200), preview(300)}));
  auto designer = engine();
  std::vector<float> firsts;
  for (int call = 0; call < 3; ++call) {
    // The seed runs 7, 8, 9 while the description and the line stay the same, so calls two and
    // three can be served from the first reply. The marked prefix must not reach the service: the
    // body below holds the bare line.
    auto designed = designer.design("A warm low voice.", 7 + call, "\uE000g=elevenlabs\uE001" + line, "English");
    auto audio = waitUntilDone(designed);
    EXPECT_EQ(audio.sampleRate(), 24'000);
    ASSERT_EQ(audio.samples().size(), 3U);
    EXPECT_EQ(audio.samples()[1], 0.5F);
    EXPECT_EQ(audio.samples()[2], -1.0F);
    // Scaling by a power of two is exact, so the floats can be compared with 100, 200 and 300
    // without a tolerance.
    firsts.push_back(audio.samples()[0] * 32768.0F);
  }
  EXPECT_EQ(firsts, (std::vector<float>{100, 200, 300}));
  ASSERT_EQ(server.requests().size(), 1U) << "the seed is no part of what is kept";

  auto request = server.lastRequest();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.header("xi-api-key"), secretKey);
  // An exact comparison also fixes the order of the fields. It works only while the line holds
  // nothing that JSON escapes, such as a quote. Seed 7 is that of the first call.
  EXPECT_EQ(request.body, R"({"voice_description":"A warm low voice.","text":")" + line +
                              R"(","model_id":"eleven_multilingual_ttv_v2","seed":7})");
  EXPECT_EQ(request.body.find(secretKey), std::string::npos) << "the key is only in its header";

  // The three kept previews are used up, so this call has to ask the service again.
  auto fourth = designer.design("A warm low voice.", 1, line, "English");
  waitUntilDone(fourth);
  EXPECT_EQ(server.requests().size(), 2U);
}

TEST_F(DesignerTest, NegativeSeedsTravelAsTheirLow32BitsUnsigned) {
  server.reply(designPath, 200, previews({preview(1)}));
  auto designer = engine();
  waitUntilDone(designer.design("Voice.", -1, line, "English"));
  // -1 has all 32 bits set, which reads as 4294967295 when unsigned.
  EXPECT_EQ(nlohmann::json::parse(server.lastRequest().body)["seed"], 4294967295U);
}

TEST_F(DesignerTest, TextLengthIsCheckedBeforeAnyTraffic) {
  server.reply(designPath, 200, previews({preview(1)}));
  auto designer = engine();
  struct Case {
    std::string text;
    std::string failure;
  };
  // Both limits are tried on either side. The third text is 107 characters long, but the tag and
  // the space before it are not spoken and do not count, which leaves 99.
  for (const auto& [text, failure] : std::vector<Case>{
           {std::string(99, 'a'), "ElevenLabs needs 100 to 1000 characters to say (this is 99)."},
           {std::string(1001, 'a'), "ElevenLabs needs 100 to 1000 characters to say (this is 1001)."},
           {std::string(99, 'a') + " [laugh]", "ElevenLabs needs 100 to 1000 characters to say (this is 99)."},
           {std::string(100, 'a'), "no failure"},
           {std::string(1000, 'a'), "no failure"},
       }) {
    EXPECT_EQ(failureOf(designer.design("Voice.", 1, text, "English")), failure) << text.size();
  }
  // Only the texts of 100 and 1000 letters got as far as a request.
  EXPECT_EQ(server.requestCount(), 2U);
}

TEST_F(DesignerTest, ServiceFailuresGiveTheirMessages) {
  struct Case {
    int status;
    std::string body;
    std::string failure;
  };
  // A 401 gets a fixed message in place of the service's own. Otherwise the detail may be an
  // object, a list whose first entry is used, or a plain string; a body that is not JSON falls
  // back to the status. In the last case one MP3 preview spoils the whole reply, though the first
  // is PCM.
  for (const auto& [status, body, failure] : std::vector<Case>{
           {401, R"({"detail":{"message":"invalid key"}})",
            "ElevenLabs refused the key: check it in Voices \u25b8 Engines."},
           {422, R"({"detail":[{"msg":"text too short","loc":["body"]},{"msg":"second"}]})",
            "ElevenLabs: text too short"},
           {500, "<html><body>Oops</body></html>", "ElevenLabs: it answered 500."},
           {429, R"({"detail":{"message":"Too many requests."}})", "ElevenLabs: Too many requests."},
           {400, R"({"detail":"Bad description."})", "ElevenLabs: Bad description."},
           {200, R"({"previews":[]})", "ElevenLabs sent no samples."},
           {200, previews({{{"media_type", "audio/pcm"}}}), "ElevenLabs sent no samples."},
           {200, previews({preview(1), preview(2, "audio/mpeg")}),
            "ElevenLabs sent MP3, which Tavro can\u2019t read; try again later."},
       }) {
    server.reply(designPath, status, body);
    auto designer = engine();
    EXPECT_EQ(failureOf(designer.design("Voice.", 1, line, "English")), failure) << status << " " << body;
  }
}

TEST_F(DesignerTest, AMissingKeyOrServerFailsPlainly) {
  key = "";
  // The temporary engine lives until the whole expression ends, so it is still there while
  // failureOf runs the task.
  EXPECT_EQ(failureOf(engine().design("Voice.", 1, line, "English")),
            "Add your ElevenLabs key first (Voices \u25b8 Engines).");
  key.reset();
  EXPECT_EQ(failureOf(engine().design("Voice.", 1, line, "English")),
            "Add your ElevenLabs key first (Voices \u25b8 Engines).");
  EXPECT_EQ(server.requestCount(), 0U);

  // Without a key the missing-key message would come first and hide the connection failure.
  key = secretKey;
  ElevenLabsVoiceEngine unreachable([this]() -> platform::Task<std::optional<std::string>> { co_return key; },
                                    "http://127.0.0.1:1");
  // Finding the text at position 0 makes this a prefix test, since the reason in the brackets
  // depends on the system.
  EXPECT_EQ(failureOf(unreachable.design("Voice.", 1, line, "English")).rfind("Couldn\u2019t reach ElevenLabs (", 0),
            0U);
  EXPECT_EQ(failureOf(unreachable.speak("Hi.", VoiceReference{}, 1, "English", std::nullopt)),
            "ElevenLabs makes voices here; reading aloud uses the other engines.");
  // Plain http is accepted for the loopback address above but refused for another host, and
  // already by the constructor.
  EXPECT_THROW(ElevenLabsVoiceEngine([]() -> platform::Task<std::optional<std::string>> { co_return std::nullopt; },
                                     "http://api.example.com"),
               std::invalid_argument);
}

TEST_F(DesignerTest, CloseForgetsKeptPreviews) {
  server.reply(designPath, 200, previews({preview(1), preview(2)}));
  auto designer = engine();
  waitUntilDone(designer.design("Voice.", 1, line, "English"));
  // Without the close, the second design would take the kept second preview and the count would
  // stay at 1. The engine remains usable afterwards.
  waitUntilDone(designer.close());
  waitUntilDone(designer.design("Voice.", 1, line, "English"));
  EXPECT_EQ(server.requests().size(), 2U);
}

}  // namespace
}  // namespace tavro::voices

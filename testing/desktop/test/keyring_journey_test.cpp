// A new author's desktop: AI on, no keyring made yet, and the platform's
// prompter there to ask for one whenever something needs the keyring. The
// program starts, takes the author's text and lists the providers without
// a prompt (every wait fails at once on one); the prompt comes once the
// author adds a key, a close then still ends the program, and declining
// the prompt is said as no keyring made.
#include <gtest/gtest.h>

#include <fake_server.hpp>

#include "project_switch_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <nlohmann/json.hpp>
#include <tavro_platform/testing/kept_alive_peer.hpp>
#include <tavro_platform/testing/late_reply.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace tavro::desktop;

// A text field shows as a panel over its label and its input, which lies at
// its bottom.
void typeInto(Program& program, const std::string& field, const std::string& text) {
  const Box box = program.waitUntilClickable(Query::byId(field), field);
  input::click(box.at(box.width / 2, box.height - 8));
  input::press("ctrl+a");
  input::type(text);
}

// Manage > Settings > AI > API keys.
void openTheKeysScreen(Program& program) {
  input::press("alt+1");
  program.clickInView(Query::byId("manage.settings"), "manage.screen");
  program.clickInView(Query::byId("settings.ai.apiKeys"), "settings.screen");
}

// The program started on the home with the keyring given, on its keys screen.
std::unique_ptr<Program> startOnTheKeysScreen(const ScratchHome& home, Keyring keyring) {
  StartOptions options(home.path());
  options.keyring = keyring;
  auto program = std::make_unique<Program>(options);
  program->activate();
  program->waitFor(Query::byIdPrefix("doc-"));
  openTheKeysScreen(*program);
  return program;
}

// The own server's sheet gone, the keys screen's window has the keyboard
// again. The sheet is a window of its own: it shows no more once the
// program has hidden it, a while before the window manager has given the
// keyboard back to the window under it, and a key pressed in between
// reaches neither window.
void waitForTheKeyboardBack(Program& program) {
  program.waitUntilClickable(Query::byId("apiKeys.screen"), "the keys screen");
}

// From the keys screen back to the page Settings was opened from.
void leaveTheKeysScreen(Program& program) {
  input::press("Escape");
  program.waitUntilGone(Query::byId("apiKeys.screen"));
  input::press("Escape");
  program.waitUntilGone(Query::byId("settings.screen"));
}

TEST(KeyringJourney, NoPromptComesUntilTheAuthorAddsAKey) {
  for (const bool declined : {false, true}) {
    SCOPED_TRACE(declined ? "the prompt declined" : "the prompt left unanswered");
    tavro::ai::testing::FakeServer provider;
    provider.reply("/v1/models", 200, R"({"object":"list","data":[{"id":"harbour-7b","object":"model"}]})");
    ScratchHome home;
    const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
    std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
        << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", "aiMode": "full"})";
    StartOptions options(home.path());
    options.keyring = Keyring::none;
    Program program(options);
    program.activate();
    Element editor = program.waitFor(Query::byIdPrefix("doc-"));
    input::clickAtCharacter(editor, 0);
    program.waitForFocus(Query::byIdPrefix("doc-"));
    input::type("The harbour lights went out.");
    program.waitForText(editor, "The harbour lights went out.");

    openTheKeysScreen(program);
    program.clickInView(Query::byId("apiKeys.custom"), "apiKeys.screen");
    program.waitFor(Query::byId("apiKeys.sheet"));
    typeInto(program, "apiKeys.base", provider.url());
    typeInto(program, "apiKeys.key", "sk-harbour-journey");
    program.click(Query::byId("apiKeys.save"));

    // The key is checked with its provider, then stored: the platform asks
    // for the new keyring's password.
    const std::string prompt = program.waitForOtherWindow();
    std::fprintf(stderr, "[ prompt   ] %s\n", prompt.c_str());
    EXPECT_EQ(provider.requestCount(), 1u) << prompt;
    EXPECT_EQ(provider.lastRequest().header("Authorization"), "Bearer sk-harbour-journey");

    if (declined) {
      // No keyring is made, and the sheet says so in the keys' words, where
      // it gave the service's own about an object at a path.
      input::press("Escape");
      program.waitUntilOtherProgramsGone();
      const Element error = program.waitFor(Query::byId("apiKeys.error"));
      program.waitUntil(
          [&] {
            return error.name() ==
                   "This computer has no keyring yet, so the key was not stored. Save it again to make one.";
          },
          "the sheet saying the key was not stored");
    }
    // Closed, with the prompt unanswered or not, the program ends.
    EXPECT_EQ(program.close(), 0);
  }
}

// A key saved before, on a desktop where no keyring is made: the keys
// screen says the key is missing, on its row and in the row's name, and
// asks for no keyring to be made until the author adds the key again.
TEST(KeyringJourney, WithNoKeyringAKeysRowSaysTheKeyIsMissing) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", "aiMode": "full",)"
      << R"( "ai.providers": "{\"openai\":{\"models\":[{\"id\":\"openai:gpt-x\"}]}}"})";
  const std::unique_ptr<Program> started = startOnTheKeysScreen(home, Keyring::none);
  Program& program = *started;
  const Element row = program.waitFor(Query::byId("apiKeys.openai"));
  const std::string said = "This computer has no keyring yet, so the key is missing from it. Add it again.";
  program.waitUntil([&] { return row.name() == "OpenAI: " + said; }, "the row saying the key is missing");
  EXPECT_EQ(program.close(), 0);
}

// The author's own server, with one model that answers.
void serveHarbourModel(tavro::ai::testing::FakeServer& provider) {
  provider.reply("/v1/models", 200, R"({"object":"list","data":[{"id":"harbour-7b","object":"model"}]})");
  provider.reply("/v1/chat/completions", 200,
                 R"({"id":"c1","object":"chat.completion","model":"harbour-7b","choices":[{"index":0,)"
                 R"("message":{"role":"assistant","content":"The ferry left."},"finish_reason":"stop"}]})");
}

// AI on with no model chosen; the relay, when given, at that address.
void writeAiPreferences(const LibraryProject& library, const std::string& home, const std::string& relay = "") {
  std::ofstream out(library.supportFolder + "/preferences.json", std::ios::trunc);
  out << R"({"onboardingDone": true, "projectsRoot": ")" << home << R"(/Tavro", "aiMode": "full")";
  if (!relay.empty()) out << R"(, "relayChatBase": ")" << relay << R"(", "relayAccountBase": ")" << relay << R"(")";
  out << "}";
}

// Settings > AI > API keys > your own server, saved with a key.
void addOwnServer(Program& program, const std::string& url) {
  openTheKeysScreen(program);
  program.clickInView(Query::byId("apiKeys.custom"), "apiKeys.screen");
  program.waitFor(Query::byId("apiKeys.sheet"));
  typeInto(program, "apiKeys.base", url);
  typeInto(program, "apiKeys.key", "sk-harbour-journey");
  program.click(Query::byId("apiKeys.save"));
  program.waitUntilGone(Query::byId("apiKeys.sheet"));
  waitForTheKeyboardBack(program);
  leaveTheKeysScreen(program);
}

// Write's suggestion sheet opened and its request sent.
void sendASuggestionRequest(Program& program) {
  program.click(Query::byId("write.suggest"));
  program.waitForFocus(Query::byId("ai.request"));
  input::type("make it shorter");
  const Element send = program.waitFor(Query::byId("ai.send"));
  program.waitUntil([&] { return send.sensitive(); }, "Send on");
  program.click(Query::byId("ai.send"));
}

// Back in Write, a sentence typed into the scene.
void typeASentence(Program& program) {
  input::press("alt+4");
  Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  input::click(editor);
  program.waitForFocus(Query::byIdPrefix("doc-"));
  input::type("The ferry left at dawn.");
  program.waitForText(editor, "The ferry left at dawn.");
}

// Write's suggestion sheet sends a request about a typed sentence; returns
// once the author's own server has it.
void askAboutASentence(Program& program, const tavro::ai::testing::FakeServer& provider) {
  typeASentence(program);
  sendASuggestionRequest(program);
  program.waitUntil(
      [&] {
        for (const auto& request : provider.requests()) {
          if (request.path.find("chat/completions") != std::string::npos) return true;
        }
        return false;
      },
      "the request sent to the author's own provider");
}

// A program with AI on, no model chosen and an unlocked keyring, the
// author's own server at that address added.
std::unique_ptr<Program> startWithOwnServer(const ScratchHome& home, const std::string& url) {
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  writeAiPreferences(library, home.path());
  StartOptions options(home.path());
  options.keyring = Keyring::unlocked;
  auto program = std::make_unique<Program>(options);
  program->activate();
  program->waitFor(Query::byIdPrefix("doc-"));
  addOwnServer(*program, url);
  return program;
}

// With no model chosen, an own key the author added is what requests go to:
// the relay's credits are not asked for with a key of one's own, so its
// first model, with no credits, would refuse every request.
TEST(KeyringJourney, AnAddedKeyGivesItsModelWhenNoneIsChosen) {
  tavro::ai::testing::FakeServer provider;
  serveHarbourModel(provider);
  ScratchHome home;
  const std::unique_ptr<Program> started = startWithOwnServer(home, provider.url());
  Program& program = *started;
  askAboutASentence(program, provider);
  EXPECT_NE(provider.lastRequest().body.find("harbour-7b"), std::string::npos);
  EXPECT_EQ(program.close(), 0);
}

// The next start, with that key and still no model chosen, leaves the relay
// alone: its credits are read only while its model is the one in use.
TEST(KeyringJourney, AStartWithTheAuthorsOwnKeyAndNoModelChosenAsksTheRelayNothing) {
  tavro::ai::testing::FakeServer provider;
  serveHarbourModel(provider);
  tavro::ai::testing::FakeServer relay;
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  writeAiPreferences(library, home.path(), relay.url("/api/tesseline"));
  StartOptions options(home.path());
  options.keyring = Keyring::unlocked;
  {
    Program first(options);
    first.activate();
    first.waitFor(Query::byIdPrefix("doc-"));
    addOwnServer(first, provider.url());
    EXPECT_EQ(first.close(), 0);
  }
  // A start with no key of the author's own reads the credits.
  const std::size_t beforeTheKey = relay.requestCount();
  EXPECT_GT(beforeTheKey, 0u) << "the first start never asked the relay for its credits";

  Program program(options);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  askAboutASentence(program, provider);
  // The close waits for whatever the start began.
  EXPECT_EQ(program.close(), 0);
  EXPECT_EQ(relay.requestCount(), beforeTheKey);
}

// The AI's limits shortened through the variable the program's tests own.
// At a hundredth ("0.01"), a request to the author's own server may take
// 9 s where an author waits 15 minutes, and a begun reply may fall silent
// for 0.6 s where an author's may for a minute.
StartOptions withAiLimitsScaled(const ScratchHome& home, const std::string& scale) {
  StartOptions options(home.path());
  options.keyring = Keyring::unlocked;
  options.environment = {{"TAVRO_AI_TIME_SCALE", scale}};
  return options;
}

// A program with the limits scaled, the author's own server added, whose
// chat requests the caller answers, asked about a sentence.
std::unique_ptr<Program> askTheOwnServer(const ScratchHome& home, tavro::ai::testing::FakeServer& provider,
                                         const std::string& scale = "0.01") {
  provider.reply("/v1/models", 200, R"({"object":"list","data":[{"id":"harbour-7b","object":"model"}]})");
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  writeAiPreferences(library, home.path());
  auto program = std::make_unique<Program>(withAiLimitsScaled(home, scale));
  program->activate();
  program->waitFor(Query::byIdPrefix("doc-"));
  addOwnServer(*program, provider.url());
  askAboutASentence(*program, provider);
  return program;
}

// What the request sheet's banner says, or "".
std::string bannerText(Program& program) {
  const auto banner = program.application().find(Query::byId("ai.error"));
  const auto label = banner ? banner->find(Query::byRole("label")) : std::nullopt;
  return label ? label->name() : "";
}

// The sentence the request sheet ends its request with, once it shows.
std::string endingSentence(Program& program) {
  std::string said;
  program.waitUntil(
      [&] {
        said = bannerText(program);
        return !said.empty();
      },
      "the sheet saying the request ended");
  return said;
}

// Runs its work at the end of the scope, however the test leaves it: a fake
// server's waiting reply is let go before the server ends.
struct AtEnd {
  std::function<void()> work;
  ~AtEnd() { work(); }
};

constexpr const char* kFerryReply =
    R"({"id":"c1","object":"chat.completion","model":"harbour-7b","choices":[{"index":0,)"
    R"("message":{"role":"assistant","content":"The ferry left."},"finish_reason":"stop"}]})";

// A server that writes its whole reply before sending any of it, taking 75 s
// (here a hundredth of it, past the hundredth of the minute that once cut
// every reply), is waited for: the sheet says it is writing, and the
// suggestion comes.
TEST(AiWaitJourney, AReplyThatTakesLongToStartIsWaitedForAndShown) {
  tavro::ai::testing::FakeServer provider;
  // Replies once 750 ms have passed and the test has seen the sheet waiting.
  auto sheetSeen = std::make_shared<std::atomic<bool>>(false);
  provider.post("/v1/chat/completions", [sheetSeen](const httplib::Request&, httplib::Response& res) {
    const auto from = std::chrono::steady_clock::now();
    while (!*sheetSeen || std::chrono::steady_clock::now() - from < std::chrono::milliseconds(750)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    res.set_content(kFerryReply, "application/json");
  });
  const AtEnd letGo{[sheetSeen] { *sheetSeen = true; }};
  ScratchHome home;
  const std::unique_ptr<Program> asking = askTheOwnServer(home, provider);
  Program& program = *asking;
  const Element progress = program.waitFor(Query::byId("ai.progress"));
  EXPECT_EQ(progress.name(), "Writing a suggestion\u2026");
  EXPECT_TRUE(program.waitFor(Query::byId("ai.cancel")).sensitive());
  *sheetSeen = true;
  const Element suggestion = program.waitFor(Query::byId("ai.proposal.text"));
  program.waitUntil([&] { return suggestion.name() == "The ferry left."; }, "the server's suggestion shown");
  EXPECT_EQ(bannerText(program), "");
  EXPECT_EQ(program.close(), 0);
}

// A reply whose body begins and then stops is given up on once it has been
// silent for the limit on silence (0.6 s at a hundredth, where an author's
// may be for a minute), long before the request's deadline (9 s): the
// sheet says that the server stopped answering, not that it did not answer
// in time.
TEST(AiWaitJourney, AReplyThatStopsPartWayIsGivenUpOnAfterTheLimitOnSilence) {
  tavro::ai::testing::FakeServer provider;
  const std::string begun = R"({"id":"c1","object":"chat.completion",)";
  auto letGo = std::make_shared<std::atomic<bool>>(false);
  provider.post("/v1/chat/completions", [begun, letGo](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(std::string_view(kFerryReply).size(), "application/json",
                             [begun, letGo](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset == 0) sink.write(begun.data(), begun.size());
                               while (!*letGo) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                               return false;
                             });
  });
  const AtEnd end{[letGo] { *letGo = true; }};
  ScratchHome home;
  const std::unique_ptr<Program> asking = askTheOwnServer(home, provider);
  Program& program = *asking;
  EXPECT_EQ(endingSentence(program), "The server stopped answering, so Tavro stopped waiting for it. Try again?");
  EXPECT_FALSE(program.application().find(Query::byId("ai.proposal.text")).has_value());
  EXPECT_EQ(program.close(), 0);
}

// A server that never answers: Cancel ends the wait at once, and a request
// left to run ends at the time-out with a sentence that says the server did
// not answer within it. The limits are at 1/250 (3.6 s for the request),
// which leaves the Cancel ample time on a busy machine without the journey
// waiting out the 9 s of a hundredth.
TEST(AiWaitJourney, CancelEndsTheWaitAndAServerThatNeverAnswersIsToldAtTheTimeOut) {
  tavro::ai::testing::FakeServer provider;
  const tavro::platform::testing::LateReply never(kFerryReply, std::chrono::minutes(2));
  provider.post("/v1/chat/completions", never.handler());
  const AtEnd letGo{[&never] { never.clientGaveUp(); }};
  ScratchHome home;
  const std::unique_ptr<Program> asking = askTheOwnServer(home, provider, "0.004");
  Program& program = *asking;
  program.waitFor(Query::byId("ai.progress"));
  program.click(Query::byId("ai.cancel"));
  program.waitUntilGone(Query::byId("ai.sheet"));

  sendASuggestionRequest(program);
  program.waitFor(Query::byId("ai.progress"));
  EXPECT_EQ(endingSentence(program),
            "The server did not answer within 3.6 seconds, so Tavro stopped waiting for it. Try again?");
  EXPECT_FALSE(program.application().find(Query::byId("ai.proposal.text")).has_value());
  EXPECT_EQ(program.close(), 0);
}

// The author's own server answers a first request on a connection it keeps
// open, then takes the next whole and hangs up without a byte of reply, as
// one that dropped the line after doing the work: the sheet says so, and the
// request reached the server once, not again on a new connection.
TEST(AiWaitJourney, ARequestTheServerTookAndHungUpOnIsSentOnce) {
  using tavro::platform::testing::KeptAlivePeer;
  const std::string chat = "/v1/chat/completions";
  std::atomic<int> chats{0};
  KeptAlivePeer provider([&](const KeptAlivePeer::Request& request) -> std::optional<std::string> {
    if (request.path == "/v1/models") {
      return KeptAlivePeer::json(R"({"object":"list","data":[{"id":"harbour-7b","object":"model"}]})");
    }
    if (request.path == chat && chats++ == 0) return KeptAlivePeer::json(kFerryReply);
    return std::nullopt;
  });
  ScratchHome home;
  const std::unique_ptr<Program> started = startWithOwnServer(home, provider.url());
  Program& program = *started;
  typeASentence(program);
  sendASuggestionRequest(program);
  const Element suggestion = program.waitFor(Query::byId("ai.proposal.text"));
  program.waitUntil([&] { return suggestion.name() == "The ferry left."; }, "the server's suggestion shown");
  input::press("Escape");
  program.waitUntilGone(Query::byId("ai.sheet"));

  sendASuggestionRequest(program);
  EXPECT_EQ(endingSentence(program), "The server closed the connection without answering. Try again?");
  EXPECT_EQ(program.close(), 0);
  EXPECT_EQ(provider.count("POST", chat), 2u) << "the request the server hung up on was sent again";
}

// The author's own server was saved with a key that this computer's keyring
// does not hold, a new keyring or none made yet: its row and its sheet say
// the key is missing, as another provider's do, and a request says so in
// place of going without it, also once the author declines to make a
// keyring.
TEST(KeyringJourney, TheOwnServersMissingKeyIsSaidAndNoRequestGoesWithoutIt) {
  struct Case {
    const char* name;
    Keyring keyring;
    std::string said;
  };
  const Case cases[] = {
      {"a new keyring", Keyring::unlocked, "The key is missing from this computer\u2019s keyring. Add it again."},
      {"no keyring yet", Keyring::none, "This computer has no keyring yet, so the key is missing from it. Add it again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tavro::ai::testing::FakeServer provider;
    serveHarbourModel(provider);
    ScratchHome home;
    EXPECT_EQ(startWithOwnServer(home, provider.url())->close(), 0);
    // The keyring that held the key is gone, as on another computer.
    std::filesystem::remove_all(home.path() + "/.local/share/keyrings");
    const std::size_t asked = provider.requestCount();
    const std::unique_ptr<Program> started = startOnTheKeysScreen(home, c.keyring);
    Program& program = *started;
    const Element row = program.waitFor(Query::byId("apiKeys.custom"));
    program.waitUntil([&] { return row.name() == provider.authority() + ": " + c.said; },
                      "the own server's row saying its key is missing");
    input::click(row);
    program.waitFor(Query::byId("apiKeys.sheet"));
    EXPECT_EQ(program.waitFor(Query::byId("apiKeys.keyState")).name(), c.said);
    input::press("Escape");
    program.waitUntilGone(Query::byId("apiKeys.sheet"));
    waitForTheKeyboardBack(program);
    leaveTheKeysScreen(program);
    typeASentence(program);
    sendASuggestionRequest(program);
    if (c.keyring == Keyring::none) {
      // The platform offers to make a keyring; the author declines, and
      // once read the sentence the service gave ("No such secret
      // collection at path: /").
      const std::string prompt = program.waitForOtherWindow();
      std::fprintf(stderr, "[ prompt   ] %s\n", prompt.c_str());
      input::press("Escape");
      program.waitUntilOtherProgramsGone();
    }
    EXPECT_EQ(endingSentence(program), c.said);
    EXPECT_EQ(provider.requestCount(), asked) << "a request went without the key";
    EXPECT_EQ(program.close(), 0);
  }
}

// Two accounts whose keys are behind a locked keyring (after a new login):
// both rows say so; the author's request to the own server brings the
// platform's prompt, and once the author unlocks the keyring there, both
// rows read their keys, where the other kept saying it was locked until a
// restart.
TEST(KeyringJourney, AKeyringUnlockedInThePromptForOneKeyLetsEveryRowReadItsOwn) {
  tavro::ai::testing::FakeServer provider;
  serveHarbourModel(provider);
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "projectsRoot": ")" << home.path()
      << R"(/Tavro", "aiMode": "full", "aiModelId": "custom:harbour-7b",)"
      << R"( "ai.providers": "{\"openai\":{\"models\":[{\"id\":\"openai:gpt-x\",\"provider\":\"openai\"}]}}"})";
  {
    Program first(StartOptions(home.path()));
    first.activate();
    first.waitFor(Query::byIdPrefix("doc-"));
    addOwnServer(first, provider.url());
    storeInKeyring("tavro.apikey.openai", "sk-openai-journey");
    EXPECT_EQ(first.close(), 0);
  }
  const std::string locked = "Keys not available until the keyring is unlocked.";
  const std::string ownRow = provider.authority();
  const std::unique_ptr<Program> started = startOnTheKeysScreen(home, Keyring::locked);
  Program& program = *started;
  const Element openAi = program.waitFor(Query::byId("apiKeys.openai"));
  const Element own = program.waitFor(Query::byId("apiKeys.custom"));
  program.waitUntil([&] { return openAi.name() == "OpenAI: " + locked && own.name() == ownRow + ": " + locked; },
                    "both rows saying the keyring is locked");
  leaveTheKeysScreen(program);

  typeASentence(program);
  sendASuggestionRequest(program);
  const std::string prompt = program.waitForOtherWindow();
  std::fprintf(stderr, "[ prompt   ] %s\n", prompt.c_str());
  input::type("journey keyring\n");
  program.waitUntilOtherProgramsGone();
  const Element suggestion = program.waitFor(Query::byId("ai.proposal.text"));
  program.waitUntil([&] { return suggestion.name() == "The ferry left."; }, "the server's suggestion shown");
  EXPECT_EQ(provider.lastRequest().header("Authorization"), "Bearer sk-harbour-journey");
  input::press("Escape");
  program.waitUntilGone(Query::byId("ai.sheet"));

  openTheKeysScreen(program);
  const Element openAiAgain = program.waitFor(Query::byId("apiKeys.openai"));
  const Element ownAgain = program.waitFor(Query::byId("apiKeys.custom"));
  program.waitUntil(
      [&] { return openAiAgain.name() == "OpenAI: 1 model" && ownAgain.name() == ownRow + ": 1 model"; },
      "both rows ready once the keyring is unlocked");
  EXPECT_EQ(program.close(), 0);
}

// A chat reply held until the test lets it go; answered says it went out.
struct HeldReply {
  int status;
  std::string body;
  std::shared_ptr<std::atomic<bool>> letGo = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> answered = std::make_shared<std::atomic<bool>>(false);

  httplib::Server::Handler handler() const {
    return [status = status, body = body, letGo = letGo, answered = answered](const httplib::Request&,
                                                                              httplib::Response& res) {
      while (!*letGo) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      res.status = status;
      res.set_content(body, "application/json");
      *answered = true;
    };
  }
};

// A suggestion asked for in one project, the sheet closed and another
// project opened while the server is still writing it: whatever the reply
// comes to waits for its own project. The other project's Write keeps its
// scene and the keyboard (what the author types there is its own), and
// neither its Write nor its Projects screen shows the first one's request;
// back in the first project the suggestion is there to accept, or the
// sheet says why none came.
TEST(AiWaitJourney, ARequestOfAProjectSwitchedFromWaitsForItAndShowsOnlyThere) {
  struct Case {
    const char* name;
    int status;
    const char* body;
  };
  const Case cases[] = {
      {"a suggestion", 200, kFerryReply},
      {"a failure", 500, R"({"error":{"message":"the model is not loaded","type":"server_error"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tavro::ai::testing::FakeServer provider;
    provider.reply("/v1/models", 200, R"({"object":"list","data":[{"id":"harbour-7b","object":"model"}]})");
    const HeldReply held{c.status, c.body};
    provider.post("/v1/chat/completions", held.handler());
    const AtEnd letGo{[&held] { *held.letGo = true; }};
    ScratchHome home;
    const TitledProject made{"Harbour Lights", makeLibraryWithProject(home.path(), "Harbour Lights")};
    const TitledProject also{"Salt Roads", makeLibraryWithProject(home.path(), "Salt Roads")};
    writeAiPreferences(made.library, home.path());
    StartOptions options(home.path());
    options.keyring = Keyring::unlocked;
    Program program(options);
    program.activate();
    program.waitFor(Query::byIdPrefix("doc-"));
    // The request is asked in the project the program opens.
    const auto [harbour, salt] = openedFirst(program, made, also);
    addOwnServer(program, provider.url());
    askAboutASentence(program, provider);
    input::press("Escape");
    program.waitUntilGone(Query::byId("ai.sheet"));

    Element editor = switchToProject(program, salt);
    EXPECT_FALSE(program.application().find(Query::byId("ai.running"))) << "the other project's request shown";
    *held.letGo = true;
    program.waitUntil([&] { return held.answered->load(); }, "the server's reply sent");
    // Typed as the reply comes in: every key lands in this project's scene.
    const std::string typed = "Nets dried on the harbour wall.";
    input::type(typed);
    program.waitForText(editor, typed);
    program.waitUntil([&] { return scenesOnDisk(salt).find(typed) != std::string::npos; }, "the typing saved");
    for (const char* key : {"write.missing", "ai.ready", "ai.running", "ai.sheet", "ai.proposal"}) {
      EXPECT_FALSE(program.application().find(Query::byId(key))) << key << " shown over the other project";
    }
    input::press("alt+1");
    program.clickInView(Query::byId("manage.switch"), "manage.screen");
    program.waitFor(Query::byId("project." + harbour.library.id));
    EXPECT_FALSE(program.application().find(Query::byId("ai.ready")))
        << "the first project's bar on the Projects screen";
    input::press("Escape");
    program.waitUntilGone(Query::byId("projects.screen"));

    openProject(program, harbour);
    if (c.status == 200) {
      const Element suggestion = program.waitFor(Query::byId("ai.proposal.text"));
      program.waitUntil([&] { return suggestion.name() == "The ferry left."; }, "the suggestion back in its project");
      program.click(Query::byId("ai.accept"));
      program.waitUntil([&] { return scenesOnDisk(harbour).find("The ferry left.") != std::string::npos; },
                        "the accepted suggestion saved in its own project");
    } else {
      program.waitFor(Query::byId("ai.sheet"));
      EXPECT_NE(endingSentence(program), "");
      input::press("Escape");
      program.waitUntilGone(Query::byId("ai.sheet"));
    }
    EXPECT_EQ(scenesOnDisk(salt).find("ferry"), std::string::npos) << "the other project took the first one's words";
    EXPECT_EQ(program.close(), 0);
  }
}

// A workflow drafting one project's scenes meets a switch to a project
// that holds the same scenes under the same ids, as a copy of it does: the
// workflow stops with its project, so the reply that comes once the other
// project is open drafts nothing there, nor in the project left on the way
// back.
TEST(AiWaitJourney, AWorkflowDraftingScenesStopsWithItsProjectAndDraftsNothingInTheNext) {
  tavro::ai::testing::FakeServer provider;
  provider.reply("/v1/models", 200, R"({"object":"list","data":[{"id":"harbour-7b","object":"model"}]})");
  const HeldReply held{200,
                       R"({"id":"c1","object":"chat.completion","model":"harbour-7b","choices":[{"index":0,)"
                       R"("message":{"role":"assistant","content":"The tide came over the wall."},)"
                       R"("finish_reason":"stop"}]})"};
  provider.post("/v1/chat/completions", held.handler());
  const AtEnd letGo{[&held] { *held.letGo = true; }};
  ScratchHome home;
  const TitledProject made{"Harbour Lights", makeLibraryWithProject(home.path(), "Harbour Lights")};
  const TitledProject also{"Salt Roads", makeLibraryWithProject(home.path(), "Salt Roads")};
  // Two outlined scenes with no text yet, for the workflow to draft.
  const std::vector<std::string> scenes = fillDraft(made.library, 1, 2, "novel", 0, SceneRows::outlined);
  std::filesystem::copy_file(made.library.projectFolder + "/structure.json",
                             also.library.projectFolder + "/structure.json",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(also.library.projectFolder + "/text");
  std::filesystem::copy(made.library.projectFolder + "/text", also.library.projectFolder + "/text");
  for (const TitledProject* project : {&made, &also}) resumeAt(project->library, scenes.front());
  writeAiPreferences(made.library, home.path());
  StartOptions options(home.path());
  options.keyring = Keyring::unlocked;
  Program program(options);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  const auto [first, second] = openedFirst(program, made, also);
  addOwnServer(program, provider.url());

  input::press("alt+2");
  program.click(Query::byId("plan.workflows"));
  const Element run = program.waitFor(Query::byId("workflows.draftScenes.run"));
  program.waitUntil([&] { return run.sensitive(); }, "Draft's Run on");
  program.click(Query::byId("workflows.draftScenes.run"));
  program.click(Query::byId("workflows.confirm.run"));
  program.waitUntil(
      [&] {
        for (const auto& request : provider.requests()) {
          if (request.path.find("chat/completions") != std::string::npos) return true;
        }
        return false;
      },
      "the first scene asked of the author's own provider");
  input::press("Escape");
  program.waitUntilGone(Query::byId("workflows.screen"));

  openProject(program, second);
  *held.letGo = true;
  program.waitUntil([&] { return held.answered->load(); }, "the server's reply sent");
  openProject(program, first);
  for (const TitledProject* project : {&first, &second}) {
    EXPECT_EQ(scenesOnDisk(*project).find("The tide"), std::string::npos)
        << project->title << " drafted by a workflow of the project left";
  }
  EXPECT_EQ(program.close(), 0);
}

// A character whose name is 39,000 letters long stops no request: the
// suggestion asked for in Write is sent with the codex entry of the
// character the sentence names, and its answer shown, where every request
// read "Couldn\u2019t read that paragraph" and sent nothing.
TEST(LongNameJourney, AParagraphRequestGoesOutBesideACharacterOf39000Letters) {
  tavro::ai::testing::FakeServer provider;
  serveHarbourModel(provider);
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::string longName = "Tobias";
  while (longName.size() < 39000) longName += "tobias";
  addCharacter(library, "c0tobias", longName, "A boatman.");
  addCharacter(library, "c0dawn00", "Dawn", "A boatwoman who rows at first light.");
  writeAiPreferences(library, home.path());
  Program program(StartOptions(home.path()));
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  addOwnServer(program, provider.url());
  typeASentence(program);
  sendASuggestionRequest(program);
  const Element suggestion = program.waitFor(Query::byId("ai.proposal.text"));
  program.waitUntil([&] { return suggestion.name() == "The ferry left."; }, "the server's suggestion shown");
  const std::string sent = provider.lastRequest().body;
  EXPECT_NE(sent.find("A boatwoman who rows at first light."), std::string::npos) << "Dawn's entry went with it";
  EXPECT_EQ(sent.find("A boatman."), std::string::npos) << "the character the sentence does not name went too";
  input::press("Escape");
  program.waitUntilGone(Query::byId("ai.sheet"));
  EXPECT_EQ(program.close(), 0);
}

// The author's own server, which describes a character's voice and gives
// a line for it to speak.
void serveAVoiceDescription(tavro::ai::testing::FakeServer& provider) {
  provider.reply("/v1/models", 200, R"({"object":"list","data":[{"id":"harbour-7b","object":"model"}]})");
  provider.reply("/v1/chat/completions", 200,
                 R"({"id":"c1","object":"chat.completion","model":"harbour-7b","choices":[{"index":0,)"
                 R"("message":{"role":"assistant","content":"{\"description\": \"A low, warm voice.\", )"
                 R"(\"line\": \"The tide is in.\"}"},"finish_reason":"stop"}]})");
}

// Plan > AI workflows, on Placeholder voices' Run.
Element openWorkflows(Program& program) {
  input::press("alt+2");
  program.click(Query::byId("plan.workflows"));
  return program.waitFor(Query::byId("workflows.voices.run"));
}

// Placeholder voices run and confirmed, once its Run is on.
void runPlaceholderVoices(Program& program) {
  const Element run = openWorkflows(program);
  program.waitUntil([&] { return run.sensitive(); }, "Placeholder voices' Run on");
  program.click(Query::byId("workflows.voices.run"));
  program.click(Query::byId("workflows.confirm.run"));
}

// Placeholder voices as an author meets them: with the voice designer's pack
// downloaded but no talker library beside the program, Plan > AI workflows
// says what the workflow needs and Run stays off; started again as a
// program whose library folder holds the stand-in talker, the workflow runs:
// the author's own server describes the character's voice, the designer
// makes it from that description, and it is kept in the project's voices
// and named on the character's codex entry.
TEST(PlaceholderVoicesJourney, TheWorkflowMakesACharactersVoiceWithTheDesignersPack) {
  tavro::ai::testing::FakeServer provider;
  serveAVoiceDescription(provider);
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string nell = addCharacter(library, "c0nell00", "Nell", "A ferryman's daughter who sings.");
  installVoiceDesignPack(home.path());
  writeAiPreferences(library, home.path());
  {
    Program built(StartOptions(home.path()));
    built.activate();
    built.waitFor(Query::byIdPrefix("doc-"));
    addOwnServer(built, provider.url());
    const Element run = openWorkflows(built);
    const Element why = built.waitFor(Query::byId("workflows.voices.why"));
    built.waitUntil(
        [&] {
          return why.name() == "Needs the voice designer: download it in Settings \u25b8 Speech \u25b8 Voice engines.";
        },
        "the workflow saying what it needs");
    EXPECT_FALSE(run.sensitive());
    EXPECT_EQ(built.close(), 0);
  }

  StartOptions talking(home.path());
  talking.program = programWithStandInTalker(home.path() + "/program", TAVRO_FAKE_QWEN_DIR);
  Program program(talking);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  runPlaceholderVoices(program);
  EXPECT_FALSE(program.application().find(Query::byId("workflows.voices.why")));

  const std::string index = library.projectFolder + "/voices/voices.json";
  std::string voiceId;
  program.waitUntil(
      [&] {
        const nlohmann::json voices = nlohmann::json::parse(readFile(index).value_or(""), nullptr, false);
        if (!voices.is_object() || !voices.contains("voices")) return false;
        for (const auto& voice : voices["voices"]) {
          if (voice.value("name", "") == "Nell") voiceId = voice.value("id", "");
        }
        return !voiceId.empty() &&
               readFile(library.projectFolder + "/codex/" + nell + ".md").value_or("").find(voiceId) !=
                   std::string::npos;
      },
      "Nell's voice kept in the project and named on her entry");
  const nlohmann::json voices = nlohmann::json::parse(readFile(index).value_or(""), nullptr, false);
  for (const auto& voice : voices["voices"]) {
    if (voice.value("id", "") != voiceId) continue;
    EXPECT_EQ(voice.value("description", ""), "A low, warm voice.");
    EXPECT_EQ(voice.value("transcript", ""), "The tide is in.");
  }
  EXPECT_TRUE(std::filesystem::exists(library.projectFolder + "/voices/" + voiceId + ".wav"));
  // The designer was given the description and the line to speak.
  std::string designed;
  for (const std::string& log : filesBelow(supportFolderOf(home.path()), ".log")) {
    designed += readFile(log).value_or("");
  }
  EXPECT_NE(designed.find("synth text=The tide is in."), std::string::npos) << designed;
  EXPECT_NE(designed.find("instruction=A low, warm voice."), std::string::npos) << designed;
  EXPECT_FALSE(program.application().find(Query::byId("workflows.error")));
  EXPECT_EQ(program.close(), 0);
}

// A character named with 4,000 letters is given a voice by Placeholder
// voices beside another character, and every voice of the project is still
// named on Plan after a restart: the long one did not hide the others.
TEST(PlaceholderVoicesJourney, AVoiceForACharacterOf4000LettersHidesNoOtherVoice) {
  tavro::ai::testing::FakeServer provider;
  serveAVoiceDescription(provider);
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string nell = addCharacter(library, "c0nell00", "Nell", "A ferryman's daughter who sings.");
  const std::string corvin = addCharacter(library, "c0corvin", "Corvin" + std::string(3994, 'o'), "A boatman.");
  installVoiceDesignPack(home.path());
  writeAiPreferences(library, home.path());
  StartOptions talking(home.path());
  talking.program = programWithStandInTalker(home.path() + "/program", TAVRO_FAKE_QWEN_DIR);
  {
    Program program(talking);
    program.activate();
    program.waitFor(Query::byIdPrefix("doc-"));
    addOwnServer(program, provider.url());
    runPlaceholderVoices(program);
    program.waitUntil(
        [&] {
          const auto names = [&](const std::string& id) {
            return readFile(library.projectFolder + "/codex/" + id + ".md").value_or("").find("voice:") !=
                   std::string::npos;
          };
          return names(nell) && names(corvin);
        },
        "both characters' entries naming their voices");
    EXPECT_EQ(program.close(), 0);
  }
  Program program(talking);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+2");
  program.waitFor(Query::byName("Voice: Nell"));
  // The long name is cut where it is shown; its voice is named all the same.
  program.waitUntil(
      [&] {
        for (const Element& shown : program.application().findAll(Query::byRole("label"))) {
          if (shown.name().starts_with("Voice: Corvinooo")) return true;
        }
        return false;
      },
      "Corvin's voice named on Plan");
  EXPECT_EQ(program.close(), 0);
}

// The ids every list of a project's saved voices names: the list and each
// one kept aside from it, read as text, whether or not the program could
// read it.
std::vector<std::string> voiceIdsListed(const std::string& voicesFolder) {
  std::vector<std::string> ids;
  for (const auto& entry : std::filesystem::directory_iterator(voicesFolder)) {
    const std::string name = entry.path().filename().string();
    if (name != "voices.json" && !name.starts_with("voices.json.bad-")) continue;
    const nlohmann::json list = nlohmann::json::parse(readFile(entry.path().string()).value_or(""), nullptr, false);
    if (!list.is_object() || !list.contains("voices")) continue;
    for (const auto& voice : list["voices"]) {
      if (voice.is_object() && voice.contains("id")) ids.push_back(voice["id"].get<std::string>());
    }
  }
  return ids;
}

// A project's list of saved voices holding an entry the program cannot read
// (a time that is no time), the voice a character speaks in: Placeholder
// voices gives that character a new voice and keeps the list aside, and
// every clip any list names is still there, the author's own recording
// byte for byte.
TEST(PlaceholderVoicesJourney, AVoiceOfAListKeptAsideKeepsItsClip) {
  tavro::ai::testing::FakeServer provider;
  serveAVoiceDescription(provider);
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string nell =
      addCharacter(library, "c0nell00", "Nell", "A ferryman's daughter who sings.", "nellvoice0");
  const std::string voices = library.projectFolder + "/voices";
  std::filesystem::create_directories(voices);
  std::ofstream(voices + "/voices.json") << R"({"voices": [
    {"id": "nellvoice0", "name": "Nell's voice", "transcript": "t", "createdAt": "yesterday"}]})";
  const std::string recording = "Nell's voice as the author recorded it";
  std::ofstream(voices + "/nellvoice0.wav") << recording;
  installVoiceDesignPack(home.path());
  writeAiPreferences(library, home.path());
  StartOptions talking(home.path());
  talking.program = programWithStandInTalker(home.path() + "/program", TAVRO_FAKE_QWEN_DIR);
  Program program(talking);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  addOwnServer(program, provider.url());
  runPlaceholderVoices(program);
  const std::string entry = library.projectFolder + "/codex/" + nell + ".md";
  program.waitUntil(
      [&] {
        const std::string text = readFile(entry).value_or("");
        return text.find("voice:") != std::string::npos && text.find("nellvoice0") == std::string::npos;
      },
      "Nell's entry naming her new voice");
  // Done: the old voice is let go once the new one is named.
  program.waitFor(Query::byId("workflows.dismiss"));
  EXPECT_FALSE(program.application().find(Query::byId("workflows.error")));
  input::press("Escape");
  program.waitUntilGone(Query::byId("workflows.screen"));
  program.waitFor(Query::byName("Voice: Nell"));
  const std::vector<std::string> listed = voiceIdsListed(voices);
  EXPECT_NE(std::find(listed.begin(), listed.end(), "nellvoice0"), listed.end()) << "the kept list names it";
  EXPECT_GE(listed.size(), 2u);
  for (const std::string& id : listed) {
    EXPECT_TRUE(std::filesystem::exists(voices + "/" + id + ".wav")) << id << "'s clip is gone";
  }
  EXPECT_EQ(readFile(voices + "/nellvoice0.wav"), recording);
  EXPECT_EQ(program.close(), 0);
}

// Check and save with a model typed for the author's own server saves it
// whatever the check found; where the check found the model will not
// answer, the server's row says so in place of its tick, in the words a
// request there brings: nothing listening at the address, nothing at its
// model list's path, or a list without that model.
TEST(OwnServerCheckJourney, TheRowSaysWhatTheCheckFoundOfATypedModel) {
  tavro::ai::testing::FakeServer listing;
  listing.reply("/v1/models", 200, R"({"object":"list","data":[{"id":"harbour-7b","object":"model"}]})");
  tavro::ai::testing::FakeServer unlisting;  // a 404 at every path
  const std::string closed = "http://127.0.0.1:1";
  const std::string unlisted = unlisting.authority();
  struct Case {
    const char* name;
    std::string address;
    const char* model;
    std::string row;
  };
  const Case cases[] = {
      {"a list without the model", listing.url(), "harbour-9b",
       listing.authority() + ": 2 models. " + listing.authority() +
           " does not offer that model to your key. Pick another in Settings \u25b8 AI \u25b8 Model."},
      {"a 404 at the model list", unlisting.url(), "harbour-9b",
       unlisted + ": 1 model. " + unlisted +
           " has nothing at the server\u2019s address. Check it in Settings \u25b8 AI \u25b8 Your own API keys: it "
           "is the address the server gives, with or without \u201C/v1\u201D at its end."},
      {"nothing listening", closed, "harbour-9b",
       "127.0.0.1:1: 1 model. Could not reach 127.0.0.1:1. Is the server running?"},
      {"a list with the model", listing.url(), "harbour-7b", listing.authority() + ": 1 model"},
  };
  ScratchHome home;
  writeAiPreferences(makeLibraryWithProject(home.path(), "Harbour Lights"), home.path());
  const std::unique_ptr<Program> started = startOnTheKeysScreen(home, Keyring::unlocked);
  Program& program = *started;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.clickInView(Query::byId("apiKeys.custom"), "apiKeys.screen");
    program.waitFor(Query::byId("apiKeys.sheet"));
    typeInto(program, "apiKeys.base", c.address);
    typeInto(program, "apiKeys.model", c.model);
    program.click(Query::byId("apiKeys.save"));
    program.waitUntilGone(Query::byId("apiKeys.sheet"));
    program.waitUntil(
        [&] {
          const std::optional<Element> row = program.application().find(Query::byId("apiKeys.custom"));
          return row && row->name() == c.row;
        },
        "the own server's row to read \"" + c.row + "\"");
  }
  EXPECT_EQ(program.close(), 0);
}

}  // namespace

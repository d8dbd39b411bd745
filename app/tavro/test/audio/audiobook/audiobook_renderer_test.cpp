/*
 * Renders a small planned book into a temporary folder and checks the outcome from outside: audio
 * tools read the files, while the fixture records progress, voice lookups and engine calls. SetUp
 * makes the plan anew for each test, a request copies it, and render() awaits the task to its end.
 * ToneEngine's speech length follows from the text's size, so the expected sample counts can be
 * worked out from the plan. The records grow over a whole test, even across several renderers, so
 * the expected counts depend on what was rendered before.
 */
#include <tavro/audio/audiobook/audiobook_renderer.hpp>

#include "../audio_test_support.hpp"
#include "audiobook_book.hpp"
#include "audiobook_doubles.hpp"

#include <tavro/audio/audiobook/audiobook_plan.hpp>
#include <tavro/bloc/audio/prerendered_audio.hpp>
#include "sound_tools.hpp"

#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_testing/required_tool.hpp>
#include <tavro_voices/audio_tags.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

namespace tavro::audio {
namespace {

namespace fs = std::filesystem;
using testing::await;
using testing::ToneEngine;
using voices::testing::quoted;
using voices::testing::run;

// ToneEngine answers at 24000 Hz. The expected lengths hold while this rate and the engine's
// agree.
constexpr int kRate = 24000;

// size() counts bytes, as toneFor does, so a style marker in front of a line lengthens its speech
// too. A text of 10 bytes gives 10 * 600 = 6000 samples, a quarter of a second.
std::int64_t speechSamples(const AudiobookLine& line) {
  return static_cast<std::int64_t>(line.text.size() * testing::kToneSamplesPerCharacter);
}
// The pause is divided by the speed and rounded to a whole sample: 1.2 s gives 28800 samples at
// speed 1, 19200 at 1.5 and 57600 at 0.5.
std::int64_t pauseSamples(const AudiobookLine& line, double speed) { return std::llround(line.pause * kRate / speed); }
// The length at normal speed. The last line's pause counts as well, so sections follow one another
// with no further gap.
std::int64_t sectionSamples(const AudiobookSection& section) {
  std::int64_t total = 0;
  for (const auto& line : section.lines) total += speechSamples(line) + pauseSamples(line, 1.0);
  return total;
}
// Multiplies before dividing to keep fractions of a second; what is left below a microsecond is
// cut off, so one sample gives 41. Tests add up samples first and convert once, or these cuts
// would pile up.
std::chrono::microseconds durationOf(std::int64_t samples) {
  return std::chrono::microseconds(samples * 1'000'000 / kRate);
}

// The command fails if one of the names is not found, so a test that asks here needs the whole
// list, even tools it does not call itself.
bool haveRenderingTools() { return run("which flac ffprobe opusinfo opusdec sox soxi mid3v2").status == 0; }

// Throws with the command and its output when the command fails, so that a test stops there
// instead of parsing an error message as a number.
std::string output(const std::string& command) {
  const auto result = run(command);
  if (result.status != 0) throw std::runtime_error(command + "\n" + result.output);
  return result.output;
}
// The csv=p=0 form prints the bare number without a section name, which is what stod needs.
double renderedSeconds(const std::string& path) {
  return std::stod(output("ffprobe -v error -show_entries format=duration -of csv=p=0 " + quoted(path)));
}
// A newline at the end adds no empty last entry, so the size equals the number of lines printed.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}
// Names only, without descending into sub-folders. A set makes the comparison independent of the
// order in which the directory is read; a missing folder throws.
std::set<std::string> filesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The arguments of one progress call. The comparison lets whole calls be checked with EXPECT_EQ.
struct Progress {
  int done;
  int total;
  std::string section;
  bool operator==(const Progress&) const = default;
};

class AudiobookRendering : public ::testing::Test {
 protected:
  void SetUp() override { plan = await(planAudiobook(fixtureBook.session, fixtureBook.cast())); }

  // Without takes each line goes to the engine. The renderers of one test share that engine, so
  // its calls add up, and their lookup points back into the fixture, which has to outlive them.
  AudiobookRenderer renderer(std::shared_ptr<AudiobookTakes> takes = nullptr) {
    return AudiobookRenderer(engine, std::move(takes), lookup(), voices::LibraryFolder{});
  }
  // Mara's and Tom's voices and the narrator's have references; any other
  // voice id has none.
  AudiobookVoiceLookup lookup() {
    return [this](std::optional<std::string> voice) -> platform::Task<std::optional<voices::VoiceReference>> {
      // Recorded before the answer is known, so voices without a reference show up in the list
      // too.
      lookups.push_back(voice.value_or("(narrator)"));
      voices::VoiceReference reference;
      if (!voice && narratorHasVoice) reference.id = "narrator";
      if (voice == fixtureBook.maraVoice || voice == fixtureBook.tomVoice) reference.id = *voice;
      // An id still empty means that neither test above matched. An absent voice compares unequal
      // to both names, so it is not dereferenced.
      if (reference.id.empty()) co_return std::nullopt;
      co_return reference;
    };
  }
  // The plan is copied into the request, so a test may replace the sections without changing what
  // it compares against. A different sub keeps the files of two renders in one test apart.
  AudiobookRequest request(AudiobookFormat format, AudiobookLayout layout, std::string sub = "book") {
    return {plan, "Ann Lee", "The Lantern", (folder.path() / sub).string(), 1.0, format, layout};
  }
  // Waits for the render to finish and lets its exceptions through. Tests that cancel from inside
  // the progress callback call the renderer directly, since this callback just records.
  AudiobookResult render(AudiobookRenderer& with, AudiobookRequest asked, ai::CancelToken cancel = {}) {
    return await(with.render(std::move(asked), std::move(cancel), [this](int done, int total, const std::string& s) {
      progress.push_back({done, total, s});
    }));
  }

  testing::AudiobookBook fixtureBook;
  std::vector<AudiobookSection> plan;
  platform::testing::TempFolder folder;
  std::shared_ptr<ToneEngine> engine = std::make_shared<ToneEngine>();
  std::vector<std::string> lookups;
  std::vector<Progress> progress;
  // Read when a lookup runs, not when the renderer is made, so a test can switch it off between
  // two renders.
  bool narratorHasVoice = true;
};

TEST_F(AudiobookRendering, WritesAFlacFilePerChapterWhoseLengthsAddUp) {
  TAVRO_REQUIRE_TOOL(haveRenderingTools(), "flac and ffprobe check the chapter files");
  auto book = renderer();
  const auto result = render(book, request(AudiobookFormat::flac, AudiobookLayout::perChapter));

  const std::string out = (folder.path() / "book").string();
  EXPECT_EQ(result.folder, out);
  // The number in front counts from 00 and keeps files with the same title apart, as three
  // sections here are called The Lantern. The colon of "Chapter 1: Aelith" is left out of the file
  // name but stays in the title tag checked below.
  EXPECT_EQ(result.files, (std::vector<std::string>{out + "/00 The Lantern.flac", out + "/01 Dedication.flac",
                                                    out + "/02 The Lantern.flac", out + "/03 Chapter 1 Aelith.flac",
                                                    out + "/04 Chapter 2.flac", out + "/05 Chapter 3.flac",
                                                    out + "/06 The Lantern.flac"}));
  // Counts what is in the folder, so a leftover temporary file would show.
  EXPECT_EQ(filesIn(out).size(), 7u);
  std::int64_t expected = 0;
  double probed = 0;
  const auto sections = plan;
  for (std::size_t i = 0; i < result.files.size(); ++i) {
    const auto& file = result.files[i];
    EXPECT_EQ(run("flac -t -s " + quoted(file)).status, 0) << file;
    // FLAC keeps every sample, so each file holds exactly its section.
    EXPECT_EQ(std::stoll(output("soxi -s " + quoted(file))), sectionSamples(sections[i])) << file;
    expected += sectionSamples(sections[i]);
    probed += renderedSeconds(file);
  }
  EXPECT_EQ(result.duration, durationOf(expected));
  // ffprobe prints rounded seconds, so a millisecond is allowed per file, 0.007 s for seven.
  EXPECT_NEAR(probed, static_cast<double>(result.duration.count()) / 1e6, 0.001 * result.files.size());

  auto tags = output(
      "ffprobe -v error -show_entries format_tags=title,album,artist,track,genre -of "
      "default=nw=1:nk=0 " +
      quoted(result.files[3]));
  // Vorbis comment names are read in whatever case they were written.
  for (auto& c : tags) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The expected values are lower case because the loop above lowers the whole output, values as
  // well as names.
  for (const char* tag :
       {"tag:title=chapter 1: aelith", "tag:album=the lantern", "tag:artist=ann lee", "tag:genre=audiobook"}) {
    EXPECT_NE(tags.find(tag), std::string::npos) << tags;
  }
  // Tracks count from 1 while file names count from 0: files[3] begins with 03 and is track 4.
  EXPECT_NE(tags.find("tag:track=4"), std::string::npos) << tags;

  // Before every line, then once at the end.
  ASSERT_EQ(progress.size(), 19u);
  EXPECT_EQ(progress.front(), (Progress{0, 18, "The Lantern"}));
  // The count runs over the lines of the whole book, not of a section. The opening section has two
  // lines, so the Dedication starts at 2.
  EXPECT_EQ(progress[2], (Progress{2, 18, "Dedication"}));
  EXPECT_EQ(progress.back(), (Progress{18, 18, ""}));
  // Each voice is looked up once per render, the narrator's (for the
  // chapter narrated from outside) included.
  EXPECT_EQ(lookups, (std::vector<std::string>{fixtureBook.maraVoice, fixtureBook.tomVoice, "(narrator)"}));
  ASSERT_EQ(engine->calls.size(), 18u);
  EXPECT_EQ(engine->calls[16].voice, fixtureBook.tomVoice);
  // The style marker reaches the engine with the text; the renderer does not strip it.
  EXPECT_EQ(engine->calls[16].text, std::string(testing::kZezuzMarker) + "He opened the door and smiled.");
  // A line planned without a voice is spoken with the reference that the lookup gives for no
  // voice.
  EXPECT_EQ(engine->calls[12].voice, "narrator");
  // Seeds stay below 2^30 = 1073741824.
  for (const auto& call : engine->calls) EXPECT_TRUE(call.seed >= 0 && call.seed < (1 << 30));
}

TEST_F(AudiobookRendering, WritesOneMp3WhoseChaptersSpanTheFile) {
  TAVRO_REQUIRE_TOOL(haveRenderingTools(), "ffprobe, mid3v2 and sox read the MP3 file");
  auto book = renderer();
  const auto result = render(book, request(AudiobookFormat::mp3, AudiobookLayout::single));
  ASSERT_EQ(result.files, (std::vector<std::string>{(folder.path() / "book" / "The Lantern.mp3").string()}));
  const std::string file = result.files[0];

  const auto chapters =
      lines(output("ffprobe -v error -show_entries chapter=start_time,end_time:chapter_tags=title "
                   "-of csv=p=0 " +
                   quoted(file)));
  const auto sections = plan;
  ASSERT_EQ(chapters.size(), sections.size()) << output("ffprobe -v error -show_chapters " + quoted(file));
  // A decoder gives each sample LAME's 576 samples and its own 529 later:
  // the chapters after the first start, and the last ends, that much later.
  const double heardLater = (576.0 + 529.0) / kRate;
  std::int64_t before = 0;
  double lastEnd = 0;
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    double start = 0;
    double end = 0;
    char title[64] = {};
    // The title is read up to the end of the line, so commas in it survive. The width 63 leaves
    // room for the closing zero in the 64 bytes, and a result other than 3 means that a field was
    // missing.
    ASSERT_EQ(std::sscanf(chapters[i].c_str(), "%lf,%lf,%63[^\n]", &start, &end, title), 3) << chapters[i];
    // Until it is increased below, before holds the length of the sections already passed, which
    // is where this chapter starts. The shift is 1105 / 24000, about 0.046 s, far more than the
    // tolerance, so a missing shift would be noticed.
    EXPECT_NEAR(start, i == 0 ? 0.0 : static_cast<double>(before) / kRate + heardLater, 0.001) << chapters[i];
    EXPECT_EQ(std::string(title), sections[i].title);
    before += sectionSamples(sections[i]);
    lastEnd = end;
  }
  EXPECT_NEAR(lastEnd, static_cast<double>(result.duration.count()) / 1e6 + heardLater, 0.001);
  // The reported duration is that of the planned samples, without the encoder's and decoder's
  // delay.
  EXPECT_EQ(result.duration, durationOf(before));

  const auto tags = output("mid3v2 -l " + quoted(file));
  for (const char* tag : {"TIT2=The Lantern", "TALB=The Lantern", "TPE1=Ann Lee", "TCON=Audiobook"}) {
    EXPECT_NE(tags.find(tag), std::string::npos) << tags;
  }
  const std::string decoded = (folder.path() / "decoded.wav").string();
  output("sox " + quoted(file) + " " + quoted(decoded));
  // MP3 is coded in whole frames, so the decoded length may differ a little from the samples put
  // in; a tenth of a second covers that.
  EXPECT_NEAR(std::stod(output("soxi -D " + quoted(decoded))), static_cast<double>(result.duration.count()) / 1e6, 0.1);
}

TEST_F(AudiobookRendering, WritesOneOggOpusWithNumberedChapters) {
  TAVRO_REQUIRE_TOOL(haveRenderingTools(), "opusinfo and opusdec read the Opus file");
  auto book = renderer();
  const auto result = render(book, request(AudiobookFormat::opus, AudiobookLayout::single));
  ASSERT_EQ(result.files.size(), 1u);
  const std::string file = result.files[0];
  EXPECT_EQ(file, (folder.path() / "book" / "The Lantern.opus").string());

  const auto info = output("opusinfo " + quoted(file));
  const auto sections = plan;
  std::int64_t before = 0;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    // Chapter numbers have three digits and count from 1. The fixed two zeros fit up to nine
    // sections, and this book has seven.
    const std::string number = "CHAPTER00" + std::to_string(i + 1);
    // Here the start is the plain sum of the sections before, without the shift that the MP3
    // chapters have.
    EXPECT_NE(info.find(number + "=" + voices::AudioTags::clock(static_cast<double>(before) / kRate)),
              std::string::npos)
        << info;
    EXPECT_NE(info.find(number + "NAME=" + sections[i].title), std::string::npos) << info;
    before += sectionSamples(sections[i]);
  }
  // With seven sections, an eighth entry would be one too many.
  EXPECT_EQ(info.find("CHAPTER008"), std::string::npos);

  const std::string decoded = (folder.path() / "decoded.wav").string();
  output("opusdec --quiet " + quoted(file) + " " + quoted(decoded));
  // Compared in seconds, so the sample rate the decoder writes does not matter.
  EXPECT_NEAR(std::stod(output("soxi -D " + quoted(decoded))), static_cast<double>(result.duration.count()) / 1e6, 0.1);
}

TEST_F(AudiobookRendering, TheSpeedShortensSpeechAndScalesPauses) {
  TAVRO_REQUIRE_TOOL(haveRenderingTools(), "soxi counts the samples written");
  std::int64_t speech = 0;
  std::int64_t pauses = 0;
  for (const auto& section : plan) {
    for (const auto& line : section.lines) speech += speechSamples(line);
  }
  struct Case {
    double speed;
    double speechFactor;  // how much of the speech stays
  };
  // Above 1 the speech is shortened: 6000 samples at 1.5 become about 4000. Below 1 it keeps its
  // length and just the pauses grow, twice as long at 0.5, which is why the factor there is 1.0 as
  // well.
  for (const auto [speed, speechFactor] : {Case{1.0, 1.0}, Case{1.5, 2.0 / 3.0}, Case{0.5, 1.0}}) {
    pauses = 0;
    for (const auto& section : plan) {
      // Each pause is rounded on its own before adding, because rounding the sum could differ by
      // some samples.
      for (const auto& line : section.lines) pauses += pauseSamples(line, speed);
    }
    auto book = renderer();
    auto asked = request(AudiobookFormat::flac, AudiobookLayout::single, "speed" + std::to_string(speed));
    asked.speed = speed;
    const auto result = render(book, asked);
    const auto written = std::stoll(output("soxi -s " + quoted(result.files[0])));
    // Each line is stretched on its own; its length rounds by a sample or so.
    EXPECT_NEAR(static_cast<double>(written), static_cast<double>(pauses) + speechFactor * static_cast<double>(speech),
                speed == 1.5 ? 20.0 : 0.0)
        << speed;
    // The result has to report what was really written, including the rounding of stretched lines.
    EXPECT_EQ(result.duration, durationOf(written)) << speed;
  }
}

TEST_F(AudiobookRendering, CancellingKeepsFinishedChaptersAndLeavesNoPartFile) {
  ai::CancelToken cancel;
  auto book = renderer();
  const auto asked = request(AudiobookFormat::flac, AudiobookLayout::perChapter);
  // The callback runs before a line is spoken, so the token turns at the heading of Chapter 2,
  // after four chapters are complete. It holds references to locals, so the task is awaited while
  // they still exist.
  auto rendering = book.render(asked, cancel, [&](int, int, const std::string& section) {
    if (section == "Chapter 2") cancel.cancel();
  });
  EXPECT_THROW(await(std::move(rendering)), AudiobookCancelled);
  // The exact set also rules out a partial file of Chapter 2 under another name.
  EXPECT_EQ(filesIn(asked.folder), (std::set<std::string>{"00 The Lantern.flac", "01 Dedication.flac",
                                                          "02 The Lantern.flac", "03 Chapter 1 Aelith.flac"}));
  // The line being spoken when the token turned finishes; no other starts.
  EXPECT_EQ(engine->calls.back().text, "Chapter 2");
}

TEST_F(AudiobookRendering, AFailureLeavesNoUnfinishedFile) {
  engine->script = [](const ToneEngine::Call& call) {
    // The text carries a style marker in front, so comparing it whole would not match and the
    // engine would not fail.
    if (call.text.ends_with("He opened the door and smiled."))
      throw voices::VoiceEngineException("The engine ran out of memory.");
  };
  for (const auto layout : {AudiobookLayout::perChapter, AudiobookLayout::single}) {
    auto book = renderer();
    const auto asked =
        request(AudiobookFormat::opus, layout, layout == AudiobookLayout::single ? "single" : "chapters");
    try {
      render(book, asked);
      ADD_FAILURE() << "the engine's failure was not passed on";
    } catch (const voices::VoiceEngineException& error) {
      // The engine's own exception arrives with its message, not wrapped in an AudiobookException.
      EXPECT_EQ(error.message(), "The engine ran out of memory.");
    }
    if (layout == AudiobookLayout::single) {
      // With a single file nothing was complete when the engine failed, so the folder made for the
      // book goes too.
      EXPECT_FALSE(fs::exists(asked.folder)) << "the book's empty folder was left";
    } else {
      // The failing line belongs to the sixth section, so the five files finished before it stay.
      EXPECT_EQ(filesIn(asked.folder),
                (std::set<std::string>{"00 The Lantern.opus", "01 Dedication.opus", "02 The Lantern.opus",
                                       "03 Chapter 1 Aelith.opus", "04 Chapter 2.opus"}));
    }
  }
}

// A book stopped before any file of it was kept leaves no folder of its
// own behind; a folder that stood there before it stays.
TEST_F(AudiobookRendering, ABookStoppedBeforeAnyFileLeavesNoFolderOfItsOwn) {
  for (const bool stoodThere : {false, true}) {
    SCOPED_TRACE(stoodThere ? "a folder there before" : "a folder made for the book");
    ai::CancelToken cancel;
    auto book = renderer();
    const auto asked = request(AudiobookFormat::flac, AudiobookLayout::perChapter, stoodThere ? "there" : "new");
    // Made before the render starts, so that the renderer finds it there and must not count it as
    // its own.
    if (stoodThere) fs::create_directories(asked.folder);
    // Cancels at the first line. The opening section has a second one, so no file can be complete
    // yet.
    auto rendering = book.render(asked, cancel, [&](int, int, const std::string&) { cancel.cancel(); });
    EXPECT_THROW(await(std::move(rendering)), AudiobookCancelled);
    EXPECT_EQ(fs::exists(asked.folder), stoodThere);
  }
}

TEST_F(AudiobookRendering, AVoiceWithoutReferenceFallsBackToTheNarratorAndNeedsOne) {
  auto book = renderer();
  auto asked = request(AudiobookFormat::flac, AudiobookLayout::single);
  // The lookup knows no "ghost". Two lines share that voice to show that neither it nor the
  // narrator's is looked up twice.
  asked.sections = {{"Ghosts", {{"Boo.", "ghost", 0.2}, {"Boo again.", "ghost", 0.2}}}};
  render(book, asked);
  ASSERT_EQ(engine->calls.size(), 2u);
  EXPECT_EQ(engine->calls[0].voice, "narrator");
  EXPECT_EQ(lookups, (std::vector<std::string>{"ghost", "(narrator)"}));

  narratorHasVoice = false;
  auto without = renderer();
  // The first render left its files in the old folder, so the check that no folder remains needs a
  // new one.
  asked.folder = (folder.path() / "silent").string();
  try {
    render(without, asked);
    ADD_FAILURE() << "a line was spoken without a voice";
  } catch (const AudiobookException& error) {
    EXPECT_STREQ(error.what(), "Choose the narrator’s voice first.");
  }
  EXPECT_FALSE(fs::exists(asked.folder)) << "the book's empty folder was left";
}

TEST_F(AudiobookRendering, RefusesWhatCannotBeWrittenBeforeTouchingAnything) {
  // An MP3 table of contents counts at most 255 chapters.
  auto book = renderer();
  auto many = request(AudiobookFormat::mp3, AudiobookLayout::single, "many");
  // One chapter over the limit. The refusal depends on the number of sections, so identical short
  // ones will do.
  many.sections.assign(256, AudiobookSection{"Short", {{"Hm.", std::nullopt, 0.1}}});
  try {
    render(book, many);
    ADD_FAILURE() << "256 chapters were accepted";
  } catch (const AudiobookException& error) {
    EXPECT_STREQ(error.what(),
                 "An MP3 file can hold at most 255 chapters, and this book has 256. Choose “One file per chapter” "
                 "or another format.");
  }
  EXPECT_FALSE(fs::exists(many.folder));

  // An output folder under a file cannot be made (a permission check would
  // not hold for root).
  const fs::path plain = folder.path() / "plain";
  { std::ofstream(plain) << "kept"; }
  auto asked = request(AudiobookFormat::flac, AudiobookLayout::perChapter);
  asked.folder = (plain / "book").string();
  try {
    render(book, asked);
    ADD_FAILURE() << "the folder was reported made";
  } catch (const AudiobookException& error) {
    EXPECT_EQ(std::string(error.what()),
              "The audiobook folder “" + asked.folder + "” could not be created (Not a directory).");
  }
  EXPECT_EQ(output("cat " + quoted(plain.string())), "kept");
  // Neither refused request left a folder or file beside the plain one.
  EXPECT_EQ(filesIn(folder.path()), std::set<std::string>{"plain"});
  // Both refusals came before the first line: nothing was spoken and no progress was reported.
  EXPECT_TRUE(engine->calls.empty());
  EXPECT_TRUE(progress.empty());
}

TEST_F(AudiobookRendering, ASecondRenderTakesEveryLineFromTheStore) {
  TAVRO_REQUIRE_TOOL(haveRenderingTools(), "flac checks the file made from stored takes");
  // The background renderer's store, its voices resolved as for reading
  // aloud; the lines nobody narrates are read in the project's narrator voice.
  await(fixtureBook.session.updateMeta(
      [&](const format::ProjectMeta& meta) {
        format::ProjectMeta changed = meta;
        changed.narratorVoice = fixtureBook.maraVoice;
        return changed;
      },
      "test"));
  bloc::PrerenderStudio studio;
  studio.libDir = [] { return std::optional<std::string>(""); };
  // The store gets the same engine as the renderer, so speech made by either would raise the one
  // count checked below.
  studio.engine = [this]() -> std::shared_ptr<voices::VoiceEngine> { return engine; };
  bloc::AudioPrerenderer prerenderer(
      fixtureBook.libraries, fixtureBook.session, [] { return bloc::PrerenderSettings{}; }, studio,
      platform::systemClock(), [] { return std::optional<std::string>(); });
  auto forBook = std::make_shared<bloc::PrerenderedForAudiobook>(prerenderer);
  auto book = renderer(forBook);

  const auto first = render(book, request(AudiobookFormat::flac, AudiobookLayout::single, "first"));
  ASSERT_EQ(engine->calls.size(), 18u);
  // Text and voice together identify a take, so a line that occurs twice with the same voice
  // counts once.
  std::set<std::pair<std::string, std::optional<std::string>>> lines;
  for (const auto& section : plan) {
    for (const auto& line : section.lines) lines.emplace(line.text, line.voice);
  }
  // Zero missing means that the first render kept a take for every pair in the plan.
  EXPECT_EQ(await(forBook->missing(lines)), 0);

  const auto second = render(book, request(AudiobookFormat::flac, AudiobookLayout::single, "second"));
  // Still the 18 calls of the first render, so the second spoke nothing.
  EXPECT_EQ(engine->calls.size(), 18u);
  EXPECT_EQ(second.duration, first.duration);
  EXPECT_EQ(run("flac -t -s " + quoted(second.files[0])).status, 0);
  // Closed while the session, the libraries and the engine it works with still exist.
  await(prerenderer.close());
}

}  // namespace
}  // namespace tavro::audio

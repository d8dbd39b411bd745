/*
 * Checks the path a steering bundle takes from a GGUF file to the values added at one frame. The
 * tests write generated bundles, some damaged on purpose, and load them against a small backbone
 * description. They then compare the loaded fields, the error texts and the JSON description with
 * exact expected values. Later tests turn a request's controls, text spans and release settings
 * into a SteeringPlan, and the last one reads such a plan frame by frame. The tests that load a
 * bundle write their own file first, and the expected numbers rest on the fixed values the
 * generator puts into it.
 */
#include "backbone_scratch.h"
#include "steer/request_controls.h"
#include "steer/steering_bundle.h"
#include "steer/steering_plan.h"
#include "steering_bundle_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace tavro::zezuz {
namespace {

using testing::BackboneFile;
using testing::GeneratedTensor;

// The fields the loader checks a bundle against: eight blocks, 32 wide.
Zezuz3Model backbone_fields() {
  Zezuz3Model m;
  // Eight blocks give the accepted source range 0..16. The generated bundle uses bank 16, the top
  // of that range, so a smaller count here could make the intact bundle fail to load.
  m.block_count = 8;
  // Both lengths must equal the 32 values of the generated directions. The hidden and the speaker
  // size are compared separately, each with its own message.
  m.embedding_length = 32;
  m.speaker_embedding_length = 32;
  return m;
}

// Returns the path as well as writing the file, because the loader's messages quote the path and
// the expected texts have to be built from the same string. The mutation reaches the bundle
// through the generator, so a case describes just its difference from the intact bundle.
std::string write_bundle(const std::string& name, const std::function<void(BackboneFile&)>& mutate = {}) {
  const std::string path = testing::backbone_scratch(name);
  // EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in a
  // function that returns a string.
  EXPECT_TRUE(testing::write_steering_bundle(path, mutate));
  return path;
}

// Gives the caller its own intact bundle by value, so a test may edit the timing or the release of
// its copy without touching other tests. A load failure is reported here but does not stop the
// caller.
SteeringBundle loaded_bundle() {
  SteeringBundle b;
  std::string error;
  EXPECT_TRUE(zezuz3_steer_load(b, write_bundle("bundle.gguf"), backbone_fields(), error)) << error;
  return b;
}

TEST(SteeringBundleFile, AGeneratedBundleLoadsWithEverythingItCarries) {
  const SteeringBundle b = loaded_bundle();
  EXPECT_EQ(b.name, "test-bundle");
  // The size is asserted before the elements are indexed; with a plain EXPECT a short vector would
  // be read past its end.
  ASSERT_EQ(b.sets.size(), 3u);
  EXPECT_TRUE(b.sets[0].hidden);
  EXPECT_EQ(b.sets[0].source, 3);
  EXPECT_EQ(b.sets[1].source, 16);
  EXPECT_FALSE(b.sets[1].calibration.has_value());
  EXPECT_FALSE(b.sets[2].hidden);
  // A speaker set has no bank, which shows as source -1. It therefore adds nothing to the list of
  // sources checked below, which holds just 3 and 16.
  EXPECT_EQ(b.sets[2].source, -1);
  ASSERT_EQ(b.directions.size(), 5u);
  // An id is split at its first dot: "style.dark.deep" gives the set "style" and the name
  // "dark.deep", so names may contain dots while set names may not.
  EXPECT_EQ(b.directions[1].set, "style");
  EXPECT_EQ(b.directions[1].name, "dark.deep");
  EXPECT_FALSE(b.directions[1].axis);
  EXPECT_EQ(b.directions[2].source, 16);
  // Value j of direction i is (i + 1) * (j + 1) / 64, so the last value of direction 2 is 3 * 32 /
  // 64 = 1.5.
  EXPECT_FLOAT_EQ(b.directions[2].values[31], 3.0f * 32 / 64);
  EXPECT_EQ(b.index.at("voice.bright"), 3u);
  EXPECT_EQ(b.sources, (std::vector<int32_t>{3, 16}));
  // The loaded table is ordered by control value, -1 before 1, although the JSON in the file lists
  // 1 first. The description test below expects the file's order instead, so the two forms must
  // not be mixed up.
  EXPECT_EQ(b.timing.at("style.warm"), (std::vector<std::pair<double, double>>{{-1, 0.5}, {1, 1.5}}));
  ASSERT_TRUE(b.rate_extension.has_value());
  EXPECT_EQ(b.rate_extension->direction, "pace.fast");
  EXPECT_EQ(b.rate_extension->languages.at("en"), (std::map<int32_t, double>{{12, 0.5}, {-3, 1.5}}));
  EXPECT_EQ(b.rate_extension->reference_sides, (std::vector<std::string>{"slower", "faster"}));
  ASSERT_TRUE(b.steer_release.has_value());
  EXPECT_EQ(b.steer_release->hold, 0.25);
  EXPECT_EQ(b.steer_release->exempt, (std::vector<std::string>{"pace.fast"}));
}

// One row of the damage table: a change to the intact bundle and the outcome it must have. The
// defaults suit the common row, a wrapped and complete message with no further check, so most rows
// give just the first three members.
struct LoadCase {
  const char* name;
  std::function<void(BackboneFile&)> mutate;
  std::string reason;   // wrapped in the file message; empty: loads
  bool prefix = false;  // the reason only starts so (the JSON reader's own words follow)
  bool wrapped = true;  // false: a backbone mismatch, stored as it is
  // Runs only for rows that load, to look at what the loader made of an unusual but accepted
  // value.
  std::function<void(const SteeringBundle&)> check = {};
};

// The value is written as raw text without being parsed, which lets the rows store broken or oddly
// shaped JSON under a string key.
void set_string(BackboneFile& f, const std::string& key, const std::string& value) {
  f.set(testing::key_string(key, value));
}

// Applies one change at a time and compares the whole message, so both the wording and the order
// of the loader's checks are pinned. Rows with an empty reason mark what must still load.
TEST(SteeringBundleFile, EveryDamageFailsWithItsOwnMessage) {
  using testing::key_int32s;
  using testing::key_strings;
  using testing::key_u32;
  // The reference return type is spelled out because a lambda would otherwise return a copy, and
  // the edits would never reach the file. The rows capture this helper by reference, which works
  // because they run within the same test.
  const auto tensor = [](BackboneFile& f, int i) -> GeneratedTensor& {
    return f.tensor("steer.dir." + std::to_string(i));
  };
  // Where a row holds two faults, the expected text shows which one wins. In the byte order row,
  // "pace.fast" sorts before "style.warm", so its short pair is reported rather than the empty
  // table, although "style.warm" comes first in the text.
  const std::vector<LoadCase> cases = {
      {"no architecture", [](BackboneFile& f) { f.erase_key("general.architecture"); },
       "general.architecture is not zezuz3_steer"},
      {"another architecture", [](BackboneFile& f) { set_string(f, "general.architecture", "zezuz3"); },
       "general.architecture is not zezuz3_steer"},
      {"no sources", [](BackboneFile& f) { f.erase_key("zezuz3_steer.set.sources"); },
       "missing zezuz3_steer.set.sources"},
      {"sources of strings",
       [](BackboneFile& f) {
         f.set(key_strings("zezuz3_steer.set.sources", {"3", "16", "0"}));
       },
       "missing zezuz3_steer.set.sources"},
      {"no name", [](BackboneFile& f) { f.erase_key("zezuz3_steer.name"); },
       "missing or mistyped zezuz3_steer.* metadata"},
      {"a float hidden size", [](BackboneFile& f) { f.set(testing::key_f32("zezuz3_steer.hidden_size", 32)); },
       "missing or mistyped zezuz3_steer.* metadata"},
      {"no UI document", [](BackboneFile& f) { f.erase_key("zezuz3_steer.ui"); },
       "missing or mistyped zezuz3_steer.* metadata"},
      {"two set names for three sets",
       [](BackboneFile& f) {
         f.set(key_strings("zezuz3_steer.set.names", {"a", "b"}));
       },
       "inconsistent metadata array sizes"},
      {"a tensor more than directions",
       [](BackboneFile& f) {
         // The added tensor is itself well formed, with 32 F32 values, so the count of six tensors
         // against five direction ids is the only thing wrong.
         f.tensors.push_back({"steer.dir.5", GGML_TYPE_F32, {32}, std::vector<float>(32)});
       },
       "inconsistent metadata array sizes"},
      {"a dot in a set name",
       [](BackboneFile& f) {
         // A dot would make the set name ambiguous, since ids are cut at their first dot:
         // "st.yle.warm" would look for a set named "st".
         f.set(key_strings("zezuz3_steer.set.names", {"st.yle", "pace", "voice"}));
       },
       "bad set name 'st.yle'"},
      {"two sets of one name",
       [](BackboneFile& f) {
         f.set(key_strings("zezuz3_steer.set.names", {"style", "style", "voice"}));
       },
       "bad set name 'style'"},
      {"a negative hidden source",
       [](BackboneFile& f) {
         // Only the first entry is damaged, and it belongs to a hidden set. A negative number in
         // the third entry, the speaker set's, is accepted, as a later row shows with -100.
         f.set(key_int32s("zezuz3_steer.set.sources", {-1, 16, 0}));
       },
       "set 'style' has a negative source"},
      {"an unknown space",
       [](BackboneFile& f) {
         f.set(key_strings("zezuz3_steer.set.spaces", {"attnres_source", "latent", "raw"}));
       },
       "set 'pace' has unknown space 'latent'"},
      {"a broken calibration",
       [](BackboneFile& f) {
         // An empty string means the set has no calibration and is not parsed, so the lone brace
         // of the first set is the one failure. The JSON reader's own words follow the reason,
         // hence the prefix flag.
         f.set(key_strings("zezuz3_steer.set.calibrations", {"{", "", ""}));
       },
       "set 'style': invalid calibration: ", true},
      {"speaker sets without a speaker size", [](BackboneFile& f) { f.set(key_u32("zezuz3_steer.speaker_dim", 0)); },
       "a set space has no dimension"},
      {"an id without a dot",
       [](BackboneFile& f) {
         f.set(key_strings("zezuz3_steer.direction.ids",
                           {"stylewarm", "style.dark.deep", "pace.fast", "voice.bright", "voice.dim"}));
       },
       "bad direction id 'stylewarm'"},
      {"an id ending in its dot",
       [](BackboneFile& f) {
         // A dot with nothing after it leaves an empty name, which is refused as a bad id. An
         // empty part before the dot gets a different message: it is looked up as a set and not
         // found.
         f.set(key_strings("zezuz3_steer.direction.ids",
                           {"style.", "style.dark.deep", "pace.fast", "voice.bright", "voice.dim"}));
       },
       "bad direction id 'style.'"},
      {"an id beginning with a dot",
       [](BackboneFile& f) {
         f.set(key_strings("zezuz3_steer.direction.ids",
                           {".warm", "style.dark.deep", "pace.fast", "voice.bright", "voice.dim"}));
       },
       "direction '.warm' names an unknown set"},
      {"an unknown kind",
       [](BackboneFile& f) {
         f.set(key_strings("zezuz3_steer.direction.kinds", {"axis", "slider", "axis", "axis", "named"}));
       },
       "direction 'style.dark.deep' has unknown kind"},
      {"an F16 tensor", [&](BackboneFile& f) { tensor(f, 1).type = GGML_TYPE_F16; },
       "tensor steer.dir.1 is missing or is not F32 [32]"},
      {"a matrix",
       [&](BackboneFile& f) {
         // 16 by 2 still makes 32 values, so this row shows that the shape is compared and not
         // just the number of elements.
         tensor(f, 1).ne = {16, 2};
       },
       "tensor steer.dir.1 is missing or is not F32 [32]"},
      {"a renamed tensor", [&](BackboneFile& f) { tensor(f, 2).name = "steer.dir.9"; },
       "tensor steer.dir.2 is missing or is not F32 [32]"},
      {"a short tensor",
       [&](BackboneFile& f) {
         // Shape and data are shortened together to keep the written file consistent; the tensor
         // is refused for its length of 31 alone.
         tensor(f, 3).ne = {31};
         tensor(f, 3).values.resize(31);
       },
       "tensor steer.dir.3 is missing or is not F32 [32]"},
      {"an oversized tensor", [&](BackboneFile& f) { tensor(f, 4).ne = {int64_t{1} << 40}; },
       "tensor steer.dir.4 is missing or is not F32 [32]"},
      {"a non-finite value", [&](BackboneFile& f) { tensor(f, 2).values[7] = INFINITY; },
       "tensor steer.dir.2 has non-finite values"},
      {"two directions of one id",
       [](BackboneFile& f) {
         f.set(key_strings("zezuz3_steer.direction.ids",
                           {"style.warm", "style.warm", "pace.fast", "voice.bright", "voice.dim"}));
       },
       "duplicate direction ids"},
      {"timing that is no object", [](BackboneFile& f) { set_string(f, "zezuz3_steer.timing", "[]"); },
       "bad timing/ui JSON: timing is not an object"},
      {"timing that is no JSON", [](BackboneFile& f) { set_string(f, "zezuz3_steer.timing", "{,}"); },
       "bad timing/ui JSON: ", true},
      {"an empty timing object", [](BackboneFile& f) { set_string(f, "zezuz3_steer.timing", "{}"); }, "", false, true,
       [](const SteeringBundle& b) { EXPECT_TRUE(b.timing.empty()); }},
      {"timing of an unknown direction",
       [](BackboneFile& f) { set_string(f, "zezuz3_steer.timing", R"({"no.pe":[[0,1]]})"); },
       "timing for unknown direction 'no.pe'"},
      {"an empty timing table", [](BackboneFile& f) { set_string(f, "zezuz3_steer.timing", R"({"pace.fast":[]})"); },
       "bad timing/ui JSON: empty timing table"},
      {"a timing table that is no array",
       [](BackboneFile& f) { set_string(f, "zezuz3_steer.timing", R"({"pace.fast":3})"); },
       "bad timing/ui JSON: empty timing table"},
      {"a pair of three", [](BackboneFile& f) { set_string(f, "zezuz3_steer.timing", R"({"pace.fast":[[0,1,2]]})"); },
       "bad timing/ui JSON: bad timing pair"},
      {"a pair with a boolean",
       [](BackboneFile& f) { set_string(f, "zezuz3_steer.timing", R"({"pace.fast":[[true,1]]})"); },
       "bad timing/ui JSON: bad timing pair"},
      {"the first key in byte order decides",
       [](BackboneFile& f) { set_string(f, "zezuz3_steer.timing", R"({"style.warm":[],"pace.fast":[[1]]})"); },
       "bad timing/ui JSON: bad timing pair"},
      {"a UI array", [](BackboneFile& f) { set_string(f, "zezuz3_steer.ui", "[]"); },
       "bad timing/ui JSON: ui is not an object"},
      {"an empty UI object", [](BackboneFile& f) { set_string(f, "zezuz3_steer.ui", "{}"); }, ""},
      {"a rate extension that is an array", [](BackboneFile& f) { set_string(f, "zezuz3_steer.rate_extension", "[]"); },
       "", false, true, [](const SteeringBundle& b) { EXPECT_FALSE(b.rate_extension.has_value()); }},
      {"an empty rate extension", [](BackboneFile& f) { set_string(f, "zezuz3_steer.rate_extension", "{}"); }, "",
       false, true, [](const SteeringBundle& b) { EXPECT_FALSE(b.rate_extension.has_value()); }},
      {"a rate extension on a speaker direction",
       [](BackboneFile& f) { set_string(f, "zezuz3_steer.rate_extension", R"({"direction":"voice.bright"})"); },
       "rate_extension direction 'voice.bright' is not a hidden direction of the bundle"},
      {"a rate extension without row edges",
       [](BackboneFile& f) { set_string(f, "zezuz3_steer.rate_extension", R"({"direction":"pace.fast"})"); },
       "bad rate_extension JSON: ", true},
      {"a language key without a number",
       [](BackboneFile& f) {
         // The other members of the extension are present, so parsing gets as far as the language
         // keys. "stoi" is the whole text of the exception libstdc++ throws when std::stoi finds
         // no number in "x1"; other standard libraries word it differently.
         set_string(f, "zezuz3_steer.rate_extension",
                    R"({"direction":"pace.fast","row_edges":[],"below":[],"above":[],"languages":{"en":{"x1":1}}})");
       },
       "bad rate_extension JSON: stoi"},
      {"a release with another member",
       [](BackboneFile& f) {
         // The release object accepts no members beyond the four named in the message. Of those
         // only "exempt" may be left out, as the row with hold 0 does.
         set_string(f, "zezuz3_steer.steer_release", R"({"onset_seconds":0,"ramp_seconds":0,"hold":1,"extra":1})");
       },
       "bad steer_release JSON: expected {onset_seconds, ramp_seconds, hold, exempt?}"},
      {"a hold above 1",
       [](BackboneFile& f) {
         set_string(f, "zezuz3_steer.steer_release", R"({"onset_seconds":0,"ramp_seconds":0,"hold":1.5})");
       },
       "bad steer_release JSON: steer_hold must be in [0, 1]"},
      {"a negative onset",
       [](BackboneFile& f) {
         set_string(f, "zezuz3_steer.steer_release", R"({"onset_seconds":-1,"ramp_seconds":0,"hold":1})");
       },
       "bad steer_release JSON: steer_onset_seconds must be finite and >= 0"},
      {"a release exempting a speaker direction",
       [](BackboneFile& f) {
         set_string(f, "zezuz3_steer.steer_release",
                    R"({"onset_seconds":0,"ramp_seconds":0,"hold":0.5,"exempt":["voice.dim"]})");
       },
       "steer_release exempts 'voice.dim', which is not a hidden direction of the bundle"},
      {"a release of nothing",
       [](BackboneFile& f) {
         // Zero is the inclusive lower end of the hold range, so a release that fades the controls
         // out completely is valid and must not be taken for a missing one.
         set_string(f, "zezuz3_steer.steer_release", R"({"onset_seconds":0,"ramp_seconds":0,"hold":0})");
       },
       "", false, true, [](const SteeringBundle& b) { EXPECT_EQ(b.steer_release->hold, 0.0); }},
      {"a release that is no string", [](BackboneFile& f) { f.set(key_u32("zezuz3_steer.steer_release", 1)); }, "",
       false, true, [](const SteeringBundle& b) { EXPECT_FALSE(b.steer_release.has_value()); }},
      {"a speaker source of any value",
       [](BackboneFile& f) {
         f.set(key_int32s("zezuz3_steer.set.sources", {3, 16, -100}));
       },
       ""},
      {"the last bank",
       [](BackboneFile& f) {
         f.set(key_int32s("zezuz3_steer.set.sources", {3, 16, 0}));
       },
       ""},
      {"a bank past the last",
       [](BackboneFile& f) {
         // With eight blocks 16 is the last accepted bank and 17 the first refused. This is a
         // mismatch with the backbone rather than a damaged file, so the message comes without the
         // file wrapper.
         f.set(key_int32s("zezuz3_steer.set.sources", {3, 17, 0}));
       },
       "steering source 17 is outside the backbone's Full AttnRes bank (0..16)", false, false},
      {"another hidden size",
       [&](BackboneFile& f) {
         // The metadata and the three hidden tensors shrink together. If only the size changed,
         // the tensor shape check would fail first and the comparison with the backbone would not
         // be reached.
         f.set(key_u32("zezuz3_steer.hidden_size", 16));
         for (int i = 0; i < 3; ++i) tensor(f, i).ne = {16}, tensor(f, i).values.resize(16);
       },
       "steering hidden directions have 16 values; the backbone hidden size is 32", false, false},
      {"another speaker size",
       [&](BackboneFile& f) {
         // The same for the speaker side: directions 3 and 4 are the two of the "voice" set, so
         // they must follow the new speaker size.
         f.set(key_u32("zezuz3_steer.speaker_dim", 12));
         for (int i = 3; i < 5; ++i) tensor(f, i).ne = {12}, tensor(f, i).values.resize(12);
       },
       "steering speaker directions have 12 values; the backbone speaker embedding has 32", false, false},
  };
  for (const LoadCase& c : cases) {
    const std::string path = write_bundle("damaged.gguf", c.mutate);
    // A fresh bundle for each row keeps fields of an earlier load from satisfying a later check.
    SteeringBundle b;
    std::string error;
    const bool loaded = zezuz3_steer_load(b, path, backbone_fields(), error);
    EXPECT_EQ(loaded, c.reason.empty()) << c.name << ": " << error;
    if (c.reason.empty()) {
      if (c.check) c.check(b);
      continue;
    }
    // Built from the path just written, since the wrapped message contains it. A backbone mismatch
    // is compared as it stands.
    const std::string expected = c.wrapped ? zezuz3_steer_file_error(path, c.reason) : c.reason;
    if (c.prefix) {
      // The wrapper is spelled out up to the reason because the reader's words stand between the
      // reason and the wrapper's closing text, so the complete expected string is no prefix of the
      // error.
      const std::string start = "'" + path + "' is not a valid zezuz3 steering GGUF (" + c.reason;
      EXPECT_EQ(error.substr(0, start.size()), start) << c.name;
      // The expected string holds the reason and the closing text but no reader's words, so an
      // error of the same length would mean that nothing was added.
      EXPECT_GT(error.size(), expected.size()) << c.name << ": the reader's own words are missing";
    } else {
      EXPECT_EQ(error, expected) << c.name;
    }
  }
}

TEST(SteeringBundleFile, ATruncatedFileFailsBeforeItsDataIsRead) {
  const std::string path = write_bundle("truncated.gguf");
  const auto size = std::filesystem::file_size(path);
  struct Case {
    uintmax_t keep;
    std::string reason;
  };
  // Losing 100 bytes reaches into the last tensor, whose 32 floats take 128 bytes, while the
  // metadata stays readable. 40 bytes end soon after the 24-byte GGUF header. The sizes must go
  // down, because resize_file would fill a growing file with zeros.
  for (const Case& c : {Case{size - 100, "tensor steer.dir.4 is missing or is not F32 [32]"},
                        Case{40, "cannot read the file"}, Case{0, "cannot read the file"}}) {
    std::filesystem::resize_file(path, c.keep);
    SteeringBundle b;
    std::string error;
    EXPECT_FALSE(zezuz3_steer_load(b, path, backbone_fields(), error));
    EXPECT_EQ(error, zezuz3_steer_file_error(path, c.reason)) << c.keep;
  }
  SteeringBundle b;
  std::string error;
  // A path that does not exist gives the same reason as a file too short to parse, so callers
  // cannot tell the two apart by the message.
  EXPECT_FALSE(zezuz3_steer_load(b, path + ".none", backbone_fields(), error));
  EXPECT_EQ(error, zezuz3_steer_file_error(path + ".none", "cannot read the file"));
}

TEST(SteeringCalibration, ParsesNormalisesAndDisables) {
  struct ParseCase {
    std::string text;
    std::string normalized;  // empty: refused
  };
  // The normal form of a document without entries. A root that is valid JSON but no object, such
  // as [1,2] or 3, ends up here as well instead of being refused.
  const std::string empty = R"({"default":{},"by_speaker":{},"global_default":1.0})";
  // Normalising writes numbers as floating point, so 1 becomes 1.0, and puts the three members in
  // a fixed order, with global_default last even when the input has it first. Names inside
  // "default" keep their input order, "n" before "a".
  for (const ParseCase& c :
       {ParseCase{"{}", empty}, ParseCase{"[1,2]", empty}, ParseCase{"3", empty},
        ParseCase{R"({"global_default":0,"default":{"n":1,"a":0.5},"by_speaker":{"B":{"z":2}}})",
                  R"({"default":{"n":1.0,"a":0.5},"by_speaker":{"B":{"z":2.0}},"global_default":0.0})"},
        ParseCase{"{", ""}, ParseCase{R"({"default":{"n":"no"}})", ""}}) {
    SteeringCalibration calibration;
    std::string error;
    const bool parsed = zezuz3_steer_parse_calibration(c.text, calibration, error);
    EXPECT_EQ(parsed, !c.normalized.empty()) << c.text;
    if (parsed) {
      EXPECT_EQ(calibration.normalized_text, c.normalized) << c.text;
    } else {
      EXPECT_EQ(error.rfind("invalid calibration: ", 0), 0u) << error;
      // 21 is the length of "invalid calibration: ", so the message must carry some detail after
      // it.
      EXPECT_GT(error.size(), 21u) << c.text;
    }
  }

  struct DisableCase {
    std::string text;
    std::string speaker;
    std::vector<std::string> names, disabled;
  };
  const std::string per_speaker = R"({"default":{"n":0},"by_speaker":{"A":{"n":0.5}}})";
  // A name is disabled when its value comes out as 0. Speaker "A" has 0.5 for "n" and keeps it,
  // while "B" and the empty speaker fall back to the default 0. "n-" is an entry of its own and is
  // listed alone when only it is 0; when both are 0, only "n" is listed.
  for (const DisableCase& c : {
           DisableCase{per_speaker, "A", {"n"}, {}},
           DisableCase{per_speaker, "B", {"n"}, {"n"}},
           DisableCase{per_speaker, "", {"n"}, {"n"}},
           DisableCase{R"({"global_default":0})", "A", {"x"}, {"x"}},
           DisableCase{R"({"default":{"n":1,"n-":0}})", "A", {"n", "m"}, {"n-"}},
           DisableCase{R"({"default":{"n":0,"n-":0}})", "A", {"n"}, {"n"}},
       }) {
    SteeringCalibration calibration;
    std::string error;
    ASSERT_TRUE(zezuz3_steer_parse_calibration(c.text, calibration, error)) << error;
    EXPECT_EQ(zezuz3_steer_disabled_names(calibration, c.speaker, c.names), c.disabled) << c.text << " " << c.speaker;
  }
  SteeringCalibration calibration;
  std::string error;
  ASSERT_TRUE(zezuz3_steer_parse_calibration(per_speaker, calibration, error));
  // The value is searched in three steps: the speaker's table, the default table, then
  // global_default. "A" finds 0.5 in the first, "B" finds 0 in the second, and "other" ends at the
  // global value, which is 1.0 when the document gives none.
  EXPECT_EQ(zezuz3_steer_calibration_value(calibration, "A", "n"), 0.5);
  EXPECT_EQ(zezuz3_steer_calibration_value(calibration, "B", "n"), 0.0);
  EXPECT_EQ(zezuz3_steer_calibration_value(calibration, "B", "other"), 1.0);
  double value = 7;
  // The lookup alone does not fall back to global_default. It reports a miss and leaves the output
  // untouched, so the caller's 7 survives.
  EXPECT_FALSE(zezuz3_steer_calibration_lookup(calibration, "A", "other", value));
  EXPECT_EQ(value, 7);
}

TEST(SteeringDescription, DescribesTheBundleAndItsReleaseDefaults) {
  SteeringBundle b;
  std::string error;
  const std::string path = write_bundle("described.gguf", [](BackboneFile& f) {
    // Everything is cleared first, so each norm depends only on the few values set next and prints
    // as a short exact number.
    for (int i = 0; i < 5; ++i)
      std::fill(f.tensor("steer.dir." + std::to_string(i)).values.begin(),
                f.tensor("steer.dir." + std::to_string(i)).values.end(), 0.0f);
    // The norms follow by hand: 3 and 4 give 5.0, a single 2 gives 2.0, and 0.75 and 1 give
    // sqrt(0.5625 + 1) = 1.25.
    f.tensor("steer.dir.0").values[0] = 3;
    f.tensor("steer.dir.0").values[1] = 4;
    f.tensor("steer.dir.1").values[31] = 2;
    f.tensor("steer.dir.3").values[0] = 0.75f;
    f.tensor("steer.dir.3").values[1] = 1;
  });
  ASSERT_TRUE(zezuz3_steer_load(b, path, backbone_fields(), error)) << error;
  std::string zeros;
  // Thirty zeros follow the two values set in "voice.bright", making 32. The other string is for
  // "voice.dim", with one leading zero and 31 more.
  for (int i = 0; i < 30; ++i) zeros += ",0.0";
  std::string all_zeros = "0.0";
  for (int i = 1; i < 32; ++i) all_zeros += ",0.0";
  // The comparison is on exact text, so member order and number format count. Only speaker
  // directions carry their vector, only hidden sets a source_index, and a set without calibration
  // omits that member. Timing pairs appear in the file's order.
  const std::string expected =
      R"({"bundle":"test-bundle","embedding_dim":32,"sets":{)"
      R"("style":{"space":"attnres_source","modes":["embedding","reference"],"source_index":3,)"
      R"("calibration":{"default":{"warm":0.0,"dark.deep-":0.0},"by_speaker":{"A":{"warm":0.5}},"global_default":1.0}},)"
      R"("pace":{"space":"attnres_source","modes":["embedding","reference"],"source_index":16},)"
      R"("voice":{"space":"raw","modes":["embedding"],"calibration":{"default":{},"by_speaker":{},"global_default":1.0}}},)"
      R"("directions":{"style.warm":{"set":"style","space":"attnres_source","kind":"axis","norm":5.0},)"
      R"("style.dark.deep":{"set":"style","space":"attnres_source","kind":"named","norm":2.0},)"
      R"("pace.fast":{"set":"pace","space":"attnres_source","kind":"axis","norm":0.0},)"
      R"("voice.bright":{"set":"voice","space":"raw","kind":"axis","norm":1.25,"vector":[0.75,1.0)" +
      zeros +
      R"(]},)"
      R"("voice.dim":{"set":"voice","space":"raw","kind":"named","norm":0.0,"vector":[)" +
      all_zeros +
      R"(]}},)"
      R"("timing":{"style.warm":[[1,1.5],[-1,0.5]],"pace.fast":[[1,2],[0,1]]},"ui":{"order":["style","pace"]},)"
      R"("steer_release":{"onset_seconds":0.5,"ramp_seconds":1.0,"hold":0.25,"exempt":["pace.fast"]}})";
  EXPECT_EQ(zezuz3_steer_describe(b, 32), expected);
  EXPECT_EQ(zezuz3_steer_release_json(&b),
            R"({"onset_seconds":0.5,"ramp_seconds":1.0,"hold":0.25,"exempt":["pace.fast"]})");
  EXPECT_EQ(zezuz3_steer_release_json(nullptr), "null");
  b.steer_release.reset();
  const std::string described = zezuz3_steer_describe(b, 32);
  // The last 22 characters are exactly this member and the closing brace. A missing release is
  // written as null, not left out, and stays the final member.
  EXPECT_EQ(described.substr(described.size() - 22), R"(,"steer_release":null})");
  // Without a speaker the defaults apply, and both zeros disable their control. "A" overrides
  // "warm" with 0.5, so only the entry with the trailing minus remains.
  EXPECT_EQ(zezuz3_steer_disabled_controls(b, ""), (std::vector<std::string>{"style.warm", "style.dark.deep-"}));
  EXPECT_EQ(zezuz3_steer_disabled_controls(b, "A"), (std::vector<std::string>{"style.dark.deep-"}));
}

// Direction i's value j in the generated bundle.
float direction_value(int i, int j) { return static_cast<float>((i + 1) * (j + 1)) / 64.0f; }

TEST(SteeringPlan, ControlsBecomeDeltasPerBankAndRewriteTheSpeaker) {
  const SteeringBundle b = loaded_bundle();
  SteeringPlan plan;
  std::string error;
  // A request control of 0 is dropped before its name is looked up, so the unknown "no.pe" does no
  // harm here. Inside a span the same entry is refused, as the next test shows.
  ASSERT_TRUE(zezuz3_steer_plan(b, {{"style.warm", 2.0}, {"style.dark.deep", 1.0}, {"pace.fast", -1.0}, {"no.pe", 0.0}},
                                {}, 0, nullptr, plan, 0, error, nullptr))
      << error;
  EXPECT_EQ(plan.sources, (std::vector<int32_t>{3, 16}));
  // Two banks of 32 values lie one after the other in the order of plan.sources: values 0..31
  // belong to source 3 and 32..63 to source 16.
  ASSERT_EQ(plan.base_delta.size(), 64u);
  for (int j = 0; j < 32; ++j) {
    // Both style controls move the same bank, so they add up. At j = 0 this is 2 * 1/64 + 2/64 =
    // 0.0625.
    EXPECT_FLOAT_EQ(plan.base_delta[j], 2 * direction_value(0, j) + direction_value(1, j)) << j;
    EXPECT_FLOAT_EQ(plan.base_delta[32 + j], -direction_value(2, j)) << j;
  }
  EXPECT_TRUE(plan.release_delta.empty());

  // The plan still holds the 64 values of the call before, so an empty base delta also shows that
  // planning clears what it is given.
  ASSERT_TRUE(zezuz3_steer_plan(b, {{"no.pe", 0.0}, {"style.warm", 0.0}}, {}, 0, nullptr, plan, 0, error, nullptr));
  EXPECT_TRUE(plan.base_delta.empty());
  EXPECT_FALSE(steering_plan_active(plan));

  // The speaker embedding turns toward the controls and keeps its length.
  std::vector<float> embedding(32, 0.0f);
  // 3 and -4 give a length of 5, which the rewritten embedding must keep.
  embedding[0] = 3;
  embedding[5] = -4;
  ASSERT_TRUE(zezuz3_steer_plan(b, {{"voice.bright", 0.5}}, {}, 0, &embedding, plan, 0, error, nullptr)) << error;
  EXPECT_TRUE(plan.base_delta.empty());
  double length = 0, along = 0, sum_length = 0;
  std::vector<double> sum(32);
  for (int j = 0; j < 32; ++j) {
    // The original 3 and -4 are repeated as constants because the call has already overwritten the
    // embedding in place.
    sum[j] = (j == 0 ? 3 : j == 5 ? -4 : 0) + 0.5 * direction_value(3, j);
    sum_length += sum[j] * sum[j];
    length += double{embedding[j]} * embedding[j];
  }
  for (int j = 0; j < 32; ++j) along += embedding[j] * sum[j];
  EXPECT_NEAR(std::sqrt(length), 5.0, 1e-5);
  // This is the cosine between the result and the plain sum; both lengths are still squared, hence
  // the one root. A value of 1 means the sum was only scaled, not turned.
  EXPECT_NEAR(along / std::sqrt(length * sum_length), 1.0, 1e-6);

  // Controls that exactly cancel the embedding leave zeros.
  for (int j = 0; j < 32; ++j) embedding[j] = -direction_value(4, j);
  // The sum is exactly zero here and has no direction to rescale to the old length, so the result
  // must be plain zeros and not the NaN that dividing by its length would give.
  ASSERT_TRUE(zezuz3_steer_plan(b, {{"voice.dim", 1.0}}, {}, 0, &embedding, plan, 0, error, nullptr)) << error;
  EXPECT_EQ(embedding, std::vector<float>(32, 0.0f));
}

TEST(SteeringPlan, RefusesRequestsWithTheirMessages) {
  const SteeringBundle b = loaded_bundle();
  struct Case {
    const char* name;
    Controls controls;
    std::vector<ControlSpan> spans;
    size_t embedding;  // values; 0 for none
    std::string error;
  };
  // Spans are half-open and checked against a text of 10 positions. The overlap row gives its
  // spans in reverse and expects the earlier one first in the message. The row with a speaker
  // control in a span supplies a full embedding, so that a missing one cannot be the reason.
  const std::vector<Case> cases = {
      {"an unknown control",
       {{"style.warm", 1}, {"b.unknown", 1}, {"z.unknown", 1}},
       {},
       0,
       "Unknown control 'b.unknown'; see /v2/controls."},
      {"an unknown control of 0 in a span",
       {},
       {{0, 2, {{"no.pe", 0.0}}}},
       0,
       "Unknown control 'no.pe'; see /v2/controls."},
      {"a NaN control", {{"style.warm", NAN}}, {}, 0, "Control 'style.warm' must be finite."},
      {"speaker controls without an embedding",
       {{"voice.bright", 1}, {"voice.dim", 2}, {"style.warm", 1}},
       {},
       0,
       "Controls voice.bright, voice.dim move the speaker embedding and need speaker_mode=embedding."},
      {"an embedding of another size",
       {{"voice.bright", 1}},
       {},
       16,
       "Control 'voice.bright' has dim 32, the speaker embedding has 16."},
      {"an empty span", {}, {{3, 3, {{"style.warm", 1}}}}, 0, "control span [3, 3) is outside the text (0..10)."},
      {"a span past the text",
       {},
       {{8, 11, {{"style.warm", 1}}}},
       0,
       "control span [8, 11) is outside the text (0..10)."},
      {"overlapping spans",
       {},
       {{4, 9, {{"style.warm", 1}}}, {0, 5, {{"pace.fast", 1}}}},
       0,
       "control spans [0, 5) and [4, ...) overlap."},
      {"a speaker control in a span",
       {},
       {{0, 5, {{"voice.dim", 1}}}},
       32,
       "Control 'voice.dim' moves the speaker embedding and cannot vary inside a request; only hidden-space controls "
       "take spans."},
      {"an infinite control in a span",
       {},
       {{0, 5, {{"pace.fast", INFINITY}}}},
       0,
       "Control 'pace.fast' must be finite."},
  };
  for (const Case& c : cases) {
    std::vector<float> embedding(c.embedding, 0.5f);
    SteeringPlan plan;
    std::string error;
    EXPECT_FALSE(
        zezuz3_steer_plan(b, c.controls, c.spans, 10, c.embedding ? &embedding : nullptr, plan, 1.0, error, nullptr))
        << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(SteeringPlan, SpansBecomeFramesThroughTheSpeakingRate) {
  SteeringBundle b = loaded_bundle();
  struct Case {
    const char* name;
    Controls controls;
    std::vector<ControlSpan> spans;
    double rate;
    std::vector<std::array<int32_t, 2>> frames;  // start and end frame of each plan span
  };
  // Frame edges are position times rate, rounded with halves to even: at 0.5, positions 5 and 7
  // give 2.5 and 3.5, hence 2 and 4. In the timing row, 2 positions * 2.0 * 1.5 make 6 frames, and
  // the second span disappears because its only control is 0.
  const std::vector<Case> cases = {
      {"a span at 2.5 frames a position", {}, {{2, 4, {{"style.dark.deep", 1}}}}, 2.5, {{5, 10}}},
      {"halves round to the even frame", {}, {{5, 7, {{"style.dark.deep", 1}}}}, 0.5, {{2, 4}}},
      {"a rate of 0 counts as 1", {}, {{5, 7, {{"style.dark.deep", 1}}}}, 0.0, {{5, 7}}},
      {"neighbours touch and come out in text order",
       {},
       {{5, 9, {{"style.dark.deep", 1}}}, {0, 5, {{"style.dark.deep", 1}}}},
       1.0,
       {{0, 5}, {5, 9}}},
      // pace.fast at 0.5 speaks 1.5 times as many frames per position inside the span.
      {"a timing table stretches its span",
       {},
       {{0, 2, {{"pace.fast", 0.5}}}, {2, 4, {{"style.warm", 0.0}}}},
       2.0,
       {{0, 6}}},
      // A request control's table sets the rate everywhere.
      {"a request control's table sets the base rate",
       {{"pace.fast", 1.0}},
       {{1, 2, {{"style.dark.deep", 1}}}},
       1.0,
       {{2, 4}}},
  };
  for (const Case& c : cases) {
    SteeringPlan plan;
    std::string error;
    // The text length and the release stay the same for all rows; only the controls, the spans and
    // the rate vary.
    ASSERT_TRUE(zezuz3_steer_plan(b, c.controls, c.spans, 10, nullptr, plan, c.rate, error, nullptr))
        << c.name << error;
    // Asserted before the loop, since a plan may hold fewer spans than the request and the loop
    // indexes by the expected count.
    ASSERT_EQ(plan.spans.size(), c.frames.size()) << c.name;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      EXPECT_EQ(plan.spans[i].start_frame, c.frames[i][0]) << c.name;
      EXPECT_EQ(plan.spans[i].end_frame, c.frames[i][1]) << c.name;
      EXPECT_EQ(plan.spans[i].ramp_frames, 3) << c.name;
      // A span's delta covers both banks even if its control moves one of them, so it can be added
      // to the base delta value by value.
      EXPECT_EQ(plan.spans[i].delta.size(), 64u) << c.name;
    }
  }
  // The factors of several controls multiply. "pace.fast" at 0.5 lies halfway between 1 and 2,
  // giving 1.5; "style.warm" at -2 is outside its table and takes the value of the nearest end,
  // 0.5 at -1.
  EXPECT_DOUBLE_EQ(zezuz3_steer_timing_factor(b, {{"pace.fast", 0.5}, {"style.warm", -2.0}}), 1.5 * 0.5);
  EXPECT_DOUBLE_EQ(zezuz3_steer_timing_factor(b, {{"pace.fast", 0.0}}), 1.0);
  // A table that gives 0 refuses requests with spans only.
  b.timing["style.warm"] = {{0, 0}, {1, 0}};
  SteeringPlan plan;
  std::string error;
  EXPECT_TRUE(zezuz3_steer_plan(b, {{"style.warm", 1}}, {}, 10, nullptr, plan, 1.0, error, nullptr));
  EXPECT_FALSE(
      zezuz3_steer_plan(b, {{"style.warm", 1}}, {{0, 2, {{"pace.fast", 1}}}}, 10, nullptr, plan, 1.0, error, nullptr));
  EXPECT_EQ(error, "control_span_rate must be positive.");
}

// Controls are split in two: those exempt from the release stay in base_delta, the others go to
// release_delta, which later fades. The bundle exempts only "pace.fast".
TEST(SteeringPlan, AReleaseFadesAllButTheExemptControls) {
  const SteeringBundle b = loaded_bundle();
  const ReleaseTiming release{8, 15, 0.25, true};
  SteeringPlan plan;
  std::string error;
  ASSERT_TRUE(
      zezuz3_steer_plan(b, {{"style.warm", 1.0}, {"pace.fast", 1.0}}, {}, 0, nullptr, plan, 1.0, error, &release));
  ASSERT_EQ(plan.base_delta.size(), 64u);
  ASSERT_EQ(plan.release_delta.size(), 64u);
  // Index 0 is in the bank of "style.warm" and index 32 in that of "pace.fast". Each control must
  // show up in one of the two deltas and leave zeros in the other.
  EXPECT_EQ(plan.base_delta[0], 0.0f);
  EXPECT_FLOAT_EQ(plan.base_delta[32], direction_value(2, 0));
  EXPECT_FLOAT_EQ(plan.release_delta[0], direction_value(0, 0));
  EXPECT_EQ(plan.release_delta[32], 0.0f);
  EXPECT_EQ(plan.onset_frames, 8);
  EXPECT_EQ(plan.ramp_frames, 15);
  EXPECT_EQ(plan.hold, 0.25);

  // With only an exempt control nothing is left to fade. The release fields return to neutral
  // values, although the reused plan still held 8, 15 and 0.25 from the call before.
  ASSERT_TRUE(zezuz3_steer_plan(b, {{"pace.fast", 1.0}}, {}, 0, nullptr, plan, 1.0, error, &release));
  EXPECT_TRUE(plan.release_delta.empty());
  EXPECT_EQ(plan.onset_frames, 0);
  EXPECT_EQ(plan.ramp_frames, 0);
  EXPECT_EQ(plan.hold, 1.0);
}

// Request values take precedence over the bundle's defaults, and seconds become frames through
// fps. A hold of 1 fades nothing and resolves to an inactive release, which is also why it needs
// no bundle.
TEST(SteeringPlan, ResolvesTheReleaseAgainstTheBundle) {
  const SteeringBundle with = loaded_bundle();
  SteeringBundle without = with, held = with;
  without.steer_release.reset();
  held.steer_release->hold = 1.0;
  struct Case {
    const char* name;
    const SteeringBundle* bundle;
    double hold, onset, ramp, fps;
    std::string error;  // empty: resolved
    ReleaseTiming out;
  };
  // NaN marks a value the request did not give, so the default applies. It has to differ from 0,
  // which is a valid setting for all three.
  const double none = NAN;
  // At 15 frames a second the default onset of 0.5 s is 7.5 frames and rounds to 8; at 5 it is 2.5
  // and rounds to 2, both to the even side. An infinite value prints as null in the message
  // because JSON has no infinity.
  const std::vector<Case> cases = {
      {"no bundle, nothing asked", nullptr, none, none, none, 15, "", {0, 0, 1.0, false}},
      {"no bundle, hold 1", nullptr, 1.0, none, none, 15, "", {0, 0, 1.0, false}},
      {"no bundle, hold 0.5",
       nullptr,
       0.5,
       none,
       none,
       15,
       "steer_hold below 1 needs a steering bundle with steer_release.",
       {}},
      {"no bundle, hold 1.5",
       nullptr,
       1.5,
       none,
       none,
       15,
       "steer_hold below 1 needs a steering bundle with steer_release.",
       {}},
      {"a bundle without defaults",
       &without,
       0.5,
       none,
       none,
       15,
       "steer_hold below 1 needs a steering bundle with steer_release; this server's bundle has none.",
       {}},
      {"the bundle's defaults", &with, none, none, none, 15, "", {8, 15, 0.25, true}},
      {"a half frame rounds to even", &with, none, 0.5, none, 5, "", {2, 5, 0.25, true}},
      {"a default hold of 1", &held, none, none, none, 15, "", {0, 0, 1.0, false}},
      {"hold 2", &with, 2.0, none, none, 15, "steer_hold must be in [0, 1], got 2.0.", {}},
      {"an infinite onset",
       &with,
       none,
       INFINITY,
       none,
       15,
       "steer_onset_seconds must be finite and >= 0, got null.",
       {}},
      {"a negative ramp", &with, none, none, -1.5, 15, "steer_ramp_seconds must be finite and >= 0, got -1.5.", {}},
  };
  for (const Case& c : cases) {
    // Filled with wrong values and marked active, so a call that leaves the output alone would be
    // noticed.
    ReleaseTiming out{99, 99, 9.0, true};
    std::string error;
    const bool resolved = zezuz3_steer_resolve_release(c.bundle, out, error, c.hold, c.onset, c.ramp, c.fps);
    EXPECT_EQ(resolved, c.error.empty()) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    // A refused release must come back inactive, so a caller that goes on with it does not fade
    // anything.
    EXPECT_FALSE(!resolved && out.active) << c.name;
    // The frame counts and the hold are compared only for an active release; in an inactive one
    // they carry no meaning.
    if (resolved && c.out.active) {
      EXPECT_EQ(out.onset_frames, c.out.onset_frames) << c.name;
      EXPECT_EQ(out.ramp_frames, c.out.ramp_frames) << c.name;
      EXPECT_EQ(out.hold, c.out.hold) << c.name;
    }
    if (resolved) {
      EXPECT_EQ(out.active, c.out.active) << c.name;
    }
  }
}

TEST(SteeringDeltas, EachFrameGetsTheBaseTheFadedReleaseAndTheSpansItFallsIn) {
  SteeringPlan plan;
  plan.sources = {3};
  plan.hidden_size = 2;
  // The old content must be cleared: a plan without any delta gives an empty vector, not zeros and
  // not what was there before.
  std::vector<float> out = {9.0f};
  steering_delta_at(plan, 4, out);
  EXPECT_TRUE(out.empty());

  plan.base_delta = {1.0f, -2.0f};
  for (int32_t frame : {0, 7, 1000}) {
    steering_delta_at(plan, frame, out);
    EXPECT_EQ(out, plan.base_delta) << frame;
  }

  // The factor is 1 up to frame 10, falls in a straight line over 5 frames to the hold of 0.5 and
  // stays there. At frame 12 it is 1 - 0.5 * 2/5 = 0.8, so the output is 1 + 10 * 0.8 = 9 and -2 +
  // 20 * 0.8 = 14.
  plan.release_delta = {10.0f, 20.0f};
  plan.onset_frames = 10;
  plan.ramp_frames = 5;
  plan.hold = 0.5;
  struct ReleaseCase {
    int32_t frame;
    float factor;
  };
  for (const ReleaseCase& c :
       {ReleaseCase{0, 1.0f}, ReleaseCase{9, 1.0f}, ReleaseCase{10, 1.0f}, ReleaseCase{11, 0.9f}, ReleaseCase{12, 0.8f},
        ReleaseCase{13, 0.7f}, ReleaseCase{14, 0.6f}, ReleaseCase{15, 0.5f}, ReleaseCase{90, 0.5f}}) {
    steering_delta_at(plan, c.frame, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0], 1.0f + 10.0f * c.factor, 1e-5) << c.frame;
    EXPECT_NEAR(out[1], -2.0f + 20.0f * c.factor, 1e-5) << c.frame;
  }

  SteeringPlan spans;
  spans.sources = {3};
  spans.hidden_size = 2;
  // Ramps lie outside the span: the first rises over the 3 frames before 20 and falls over the 3
  // after 30. The gap up to 33 is just as long, so one fades out while the other fades in and
  // their weights add up to 1.
  spans.spans = {{20, 30, 3, {3.0f, 6.0f}, 0, 0}, {33, 40, 3, {30.0f, 60.0f}, 0, 0}};
  struct SpanCase {
    int32_t frame;
    float weight_a, weight_b;  // -1, -1: no delta at all
  };
  // At frame 31 the weights 2/3 and 1/3 give 3 * 2/3 + 30 * 1/3 = 12. At 17 and 43 the ramps have
  // reached 0, and frame 42 follows the empty result of 43, so the vector must be filled again.
  for (const SpanCase& c : {SpanCase{17, -1, -1}, SpanCase{18, 1.0f / 3, 0}, SpanCase{20, 1, 0}, SpanCase{30, 1, 0},
                            SpanCase{31, 2.0f / 3, 1.0f / 3}, SpanCase{32, 1.0f / 3, 2.0f / 3}, SpanCase{33, 0, 1},
                            SpanCase{43, -1, -1}, SpanCase{42, 0, 1.0f / 3}}) {
    steering_delta_at(spans, c.frame, out);
    // Where no span has any weight, the result is an empty vector rather than two zeros, which
    // lets a caller skip the frame altogether.
    if (c.weight_a < 0) {
      EXPECT_TRUE(out.empty()) << c.frame;
      continue;
    }
    ASSERT_EQ(out.size(), 2u) << c.frame;
    EXPECT_NEAR(out[0], 3.0f * c.weight_a + 30.0f * c.weight_b, 1e-5) << c.frame;
    EXPECT_NEAR(out[1], 6.0f * c.weight_a + 60.0f * c.weight_b, 1e-5) << c.frame;
  }
}

}  // namespace
}  // namespace tavro::zezuz

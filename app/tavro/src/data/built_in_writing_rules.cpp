/*
 * Supplies the default writing rules as one JSON text with a version, common rules, banned phrases
 * and rules per model family. The text is handed out unparsed, so a mistake in its syntax shows up
 * only when a reader parses it, not when this code is built.
 */
#include "tavro/data/writing_rules_repository.hpp"

// The writing rules the application ships with. The author's own version
// replaces them whole; "Use defaults" on the writing rules screen brings
// these back.
namespace tavro::data {

const std::string& builtInWritingRulesJson() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The raw literal ends only at a parenthesis followed by json and a quote, which lets the rules
  // contain plain quotes and apostrophes without escapes.
  static const std::string text = R"json({
  "version": 1,
  "common": [
    "Write in the author's voice and tense, matching the surrounding text.",
    "Prefer concrete detail and plain words to abstractions and ornament.",
    "Use dashes sparingly; prefer commas, full stops and semicolons.",
    "Do not frame a point as not this but that; say what is.",
    "Vary sentence length; avoid runs of three parallel adjectives or clauses.",
    "Show feelings through action, speech and detail rather than naming them.",
    "Do not end a paragraph on a summary or a moral.",
    "Keep every name, fact and detail consistent with the project."
  ],
  "banned": [
    "a testament to",
    "tapestry",
    "delve into",
    "in the realm of",
    "a symphony of",
    "it's worth noting",
    "little did they know",
    "sent shivers down",
    "palpable tension",
    "hung heavy in the air",
    "let out a breath they didn't know they were holding",
    "in that moment",
    "navigate the complexities"
  ],
  "families": {
    "claude": [
      "Keep replies to the length asked for; do not add closing remarks."
    ],
    "gpt": [
      "Avoid stock openings and flourishes; start with the substance."
    ],
    "other": [
      "Follow the requested format exactly."
    ]
  },
  "fuzzing": "Capitalize the text"
})json";
  return text;
}

}  // namespace tavro::data

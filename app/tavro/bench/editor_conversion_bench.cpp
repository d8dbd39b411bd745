// What the editor's state holder does after every keystroke in a long
// document: convert the editor's document back to the project's text, compare
// it with the saved text, count the words and collect the speaker and spoken
// marks to see whether they changed. 20,000 words in 2,000 paragraphs, one
// quotation with a speaker and a spoken mark in every tenth paragraph.
#include <tavro/editor/document_mapping.hpp>
#include <tavro/editor/editor_ops.hpp>
#include <tavro/editor/speaker_marks.hpp>
#include <tavro/editor/spoken_marks.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavro;
namespace kit = editor_kit;

struct LongDocument {
  format::DocumentText text;
  std::vector<editor::SpeakerSpan> speakers;
  std::vector<editor::SpokenSpan> spoken;
};

LongDocument longDocument() {
  LongDocument document;
  std::vector<format::Paragraph> paragraphs;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = "p" + std::to_string(100000 + i);
    std::u16string line = u"\u201CSeven words of talk here now,\u201D she said.";
    if (i % 10 != 0) line = u"Ten plain words of narration make up this one paragraph.";
    paragraphs.emplace_back(id, std::vector<format::Run>{{line}});
    if (i % 10 == 0) {
      document.speakers.push_back({id, 0, 31, "c0000001"});
      document.spoken.push_back({id, 1, 6, u"Seven", std::nullopt, std::nullopt});
    }
  }
  document.text = format::DocumentText(std::move(paragraphs));
  return document;
}

class EveryEdit : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    const LongDocument document = longDocument();
    saved = document.text;
    mapping = std::make_unique<editor::DocumentMapping>(u"\u2042");
    kit::Document shown = editor::withSpoken(
        editor::withSpeakers(mapping->toEditor(document.text), document.speakers, *mapping, {{"c0000001", 0xFF336699}}),
        document.spoken, *mapping);
    ops = std::make_unique<editor::EditorOps>(editor::EditorOps::createEditor(std::move(shown)), u"\u2042");
    savedSpeakers = document.speakers;
    savedSpoken = document.spoken;
  }
  void TearDown(const benchmark::State&) override {
    ops.reset();
    mapping.reset();
  }

  format::DocumentText saved;
  std::vector<editor::SpeakerSpan> savedSpeakers;
  std::vector<editor::SpokenSpan> savedSpoken;
  std::unique_ptr<editor::DocumentMapping> mapping;
  std::unique_ptr<editor::EditorOps> ops;
};

BENCHMARK_DEFINE_F(EveryEdit, DocumentFromEditor)(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(mapping->fromEditor(ops->document()));
}
BENCHMARK_REGISTER_F(EveryEdit, DocumentFromEditor)->Unit(benchmark::kMillisecond);

// The whole check: conversion, comparison, word count and both mark lists.
BENCHMARK_DEFINE_F(EveryEdit, ChangeCheck)(benchmark::State& state) {
  auto check = [&] {
    const format::DocumentText text = mapping->fromEditor(ops->document());
    return text != saved || editor::SpeakerOps(*ops).collectSpeakers(*mapping) != savedSpeakers ||
           editor::SpokenOps(*ops).collectSpoken(*mapping) != savedSpoken;
  };
  // An unchanged document must read as unchanged, or the figures measure
  // something else.
  if (check()) state.SkipWithError("the unchanged document reads as changed");
  for (auto _ : state) {
    benchmark::DoNotOptimize(check());
    benchmark::DoNotOptimize(ops->wordCount());
  }
}
BENCHMARK_REGISTER_F(EveryEdit, ChangeCheck)->Unit(benchmark::kMillisecond);

}  // namespace

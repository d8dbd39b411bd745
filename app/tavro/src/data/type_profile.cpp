/*
 * Holds one constant profile per project type and hands out references to them, so asking twice
 * for a type gives the same object.
 */
#include "tavro/data/type_profile.hpp"

namespace tavro::data {

namespace {

// The fiction and script profiles share the keys "character" and "place"; just the title beside
// "place" differs: Places, Locations or Settings.
const TypeProfile novel{{"Part", "Chapter"}, "Scene", {{"character", "Characters"}, {"place", "Places"}}};
const TypeProfile shortStory{{"Section"}, "Scene", {{"character", "Characters"}, {"place", "Places"}}};
const TypeProfile nonfiction{{"Part", "Chapter"}, "Section", {{"source", "Sources"}, {"topic", "Topics"}}};
const TypeProfile screenplay{{"Act", "Sequence"}, "Scene", {{"character", "Characters"}, {"place", "Locations"}}};
const TypeProfile stagePlay{{"Act"}, "Scene", {{"character", "Characters"}, {"place", "Settings"}}};

}  // namespace

const TypeProfile& TypeProfile::of(format::ProjectType type) {
  switch (type) {
    case format::ProjectType::novel: return novel;
    case format::ProjectType::shortStory: return shortStory;
    case format::ProjectType::nonfiction: return nonfiction;
    case format::ProjectType::screenplay: return screenplay;
    case format::ProjectType::stagePlay: return stagePlay;
  }
  // A value that matches no case gets the novel profile.
  return novel;
}

}  // namespace tavro::data

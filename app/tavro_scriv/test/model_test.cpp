#include "tavro_scriv/model.hpp"
#include "tavro_scriv/scrivx_reader.hpp"

#include "package_fixture.hpp"

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

using test::item;

ScrivProject parsedProject(const std::string& xml) {
  return ScrivxParser::parse(ScrivxParser::parseDocument(xml), "Novel.scrivx", ScrivLayout::data, std::nullopt,
                             std::nullopt);
}

TEST(ScrivModel, IdsAndLookupIgnoringCase) {
  const ScrivProject project = parsedProject(test::binderXml(
      "<BinderItem UUID=\"a1b2\" ID=\"7\" Type=\"Text\"/><BinderItem ID=\"7\" Type=\"Text\"/>"
      "<BinderItem Type=\"Text\"/><BinderItem UUID=\"ABC\" Type=\"Folder\"/><BinderItem UUID=\"abc\" Type=\"Text\"/>"));
  const auto items = project.allItems();
  EXPECT_EQ(items[0]->id(), "a1b2");
  EXPECT_EQ(items[1]->id(), "ID:7");
  EXPECT_EQ(items[2]->id(), "ID:null");
  EXPECT_EQ(project.itemById("A1B2"), items[0]);
  EXPECT_EQ(project.itemById("id:7"), items[1]);
  EXPECT_EQ(project.itemById("abc"), items[3]);  // the first of repeated ids
  EXPECT_EQ(project.itemById("nope"), nullptr);
}

TEST(ScrivModel, FlattenedIsDepthFirstAndRootFoldersAreTopLevel) {
  const ScrivProject project = parsedProject(
      test::binderXml(item("DraftFolder", "D1", "Draft",
                           "<Children>" + item("Text", "A", "a") + item("TrashFolder", "X", "x") + "</Children>") +
                      item("ResearchFolder", "R", "Research") + item("DraftFolder", "D2", "Second")));
  std::vector<std::string> ids;
  for (const ScrivItemPtr& it : project.allItems()) ids.push_back(it->id());
  EXPECT_EQ(ids, (std::vector<std::string>{"D1", "A", "X", "R", "D2"}));
  EXPECT_EQ(project.draftFolder()->id(), "D1");
  EXPECT_EQ(project.researchFolder()->id(), "R");
  EXPECT_EQ(project.trashFolder(), nullptr);
}

TEST(ScrivModel, GenerationFromVersion) {
  const struct {
    const char* attributes;
    int generation;
  } cases[] = {{"Version=\"1.0\"", 2}, {"Version=\"1.5\"", 2}, {"Version=\"2.0\"", 3}, {"", 3}};
  for (const auto& c : cases)
    EXPECT_EQ(parsedProject(test::binderXml("", c.attributes)).scrivenerGeneration(), c.generation);
}

TEST(ScrivModel, ColourParsing) {
  EXPECT_EQ(ScrivColor::parse("0.5 0.25 1.0"), (ScrivColor{0.5, 0.25, 1.0}));
  EXPECT_EQ(ScrivColor::parse("  1e-1\t0 1 9  "), (ScrivColor{0.1, 0, 1}));
  EXPECT_EQ(ScrivColor::parse("0.5 0.25"), std::nullopt);
  EXPECT_EQ(ScrivColor::parse("red green blue"), std::nullopt);
  EXPECT_EQ(ScrivColor::parse("nan 1 1"), std::nullopt);
  EXPECT_EQ(ScrivColor::parse(std::nullopt), std::nullopt);
}

TEST(ScrivModel, KeywordTitles) {
  const ScrivProject project = parsedProject(test::binderXml(
      "<BinderItem UUID=\"A\" Type=\"Text\"><Keywords><KeywordID>3</KeywordID><KeywordID>9</KeywordID>"
      "<KeywordID>4</KeywordID></Keywords></BinderItem>",
      "Version=\"2.0\"",
      "<Keywords><Keyword ID=\"3\"><Title>Love</Title><Children><Keyword ID=\"4\"/></Children></Keyword></Keywords>"));
  EXPECT_EQ(project.keywordTitlesOf(*project.binder()[0]), (std::vector<std::string>{"Love", "9", ""}));
}

TEST(ScrivModel, UnknownNamesAreListed) {
  const ScrivProject project = parsedProject(test::binderXml(
      "<BinderItem UUID=\"A\" Type=\"Odd\"><Title>t</Title><Sparkle/><MetaData><LabelID>1</LabelID><Glow/></MetaData>"
      "</BinderItem>",
      "Version=\"2.0\" Colour=\"x\" Author=\"me\"", "<Mystery/><Keywords/>"));
  const ScrivItem& odd = *project.binder()[0];
  EXPECT_FALSE(odd.type.isKnown());
  ASSERT_EQ(odd.unknownElements().size(), 1u);
  EXPECT_EQ(odd.unknownElements()[0]->name(), "Sparkle");
  ASSERT_EQ(odd.unknownMetaData().size(), 1u);
  EXPECT_EQ(odd.unknownMetaData()[0]->name(), "Glow");
  ASSERT_EQ(project.unknownElements().size(), 1u);
  EXPECT_EQ(project.unknownElements()[0]->name(), "Mystery");
  ASSERT_EQ(project.unknownAttributes().size(), 1u);
  EXPECT_EQ(project.unknownAttributes()[0].name, "Colour");
}

TEST(ScrivModel, TypesAndTemplates) {
  EXPECT_TRUE((ScrivItemType{"PDF"}.isAttachment()));
  EXPECT_TRUE((ScrivItemType{"PDF"}.isKnown()));
  EXPECT_FALSE((ScrivItemType{"pdf"}.isKnown()));
  EXPECT_FALSE((ScrivItemType{"Text"}.isAttachment()));
  const ScrivProject project = parsedProject(test::binderXml(
      "<BinderItem UUID=\"A\" Type=\"Folder\"><DefaultChildTemplateUUID> </DefaultChildTemplateUUID>"
      "<DefaultChildTemplateID> 12 </DefaultChildTemplateID></BinderItem>"
      "<BinderItem UUID=\"B\" Type=\"Folder\"><DefaultChildTemplateUUID>U</DefaultChildTemplateUUID></BinderItem>"));
  EXPECT_EQ(project.binder()[0]->defaultChildTemplateId(), "ID:12");
  EXPECT_EQ(project.binder()[1]->defaultChildTemplateId(), "U");
  EXPECT_EQ(project.binder()[1]->toString(), "ScrivItem(B, Folder, \"\", 0 children)");
  EXPECT_EQ((ScrivFileRef{"a/b", false}.toString()), "a/b (missing)");
}

}  // namespace
}  // namespace tavro::scriv

/*
 * Feeds small XML texts through ScrivxParser and checks the ScrivProject that comes out, or the
 * ScrivxException that stops it. Most texts are built by test::binderXml, which takes binder
 * items, root attributes and extra sections. The data is deliberately uneven, with padded,
 * repeated, missing and unparsable values, so the expectations show which of them are trimmed,
 * dropped, replaced or kept as written.
 */
#include "tavro_scriv/scrivx_reader.hpp"

#include "package_fixture.hpp"

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

// Runs both parser steps, text to document and document to project, with the other arguments fixed
// so that a test varies only the XML. Exceptions from either step reach the caller.
ScrivProject readScrivx(const std::string& xml) {
  return ScrivxParser::parse(ScrivxParser::parseDocument(xml), "Novel.scrivx", ScrivLayout::data, std::nullopt,
                             std::nullopt);
}

TEST(ScrivxReader, ReadsItemsAndTheirMetadata) {
  const std::string items = R"(<BinderItem UUID="U1" ID="7" Type="Text" Created="2020" Modified="2021">
    <Title> Opening </Title>
    <MetaData><IncludeInCompile>Yes</IncludeInCompile><LabelID> 3 </LabelID><StatusID>word</StatusID>
      <IconFileName> Star </IconFileName><FileExtension>pdf</FileExtension><SectionType>S</SectionType>
      <CustomMetaData><MetaDataItem><FieldID> pov </FieldID><Value>Ann</Value></MetaDataItem>
        <MetaDataItem><Value>orphan</Value></MetaDataItem>
        <MetaDataItem><FieldID>pov</FieldID><Value>Bob</Value></MetaDataItem>
        <MetaDataItem><FieldID>mood</FieldID></MetaDataItem></CustomMetaData></MetaData>
    <Keywords><KeywordID> 3 </KeywordID><Keyword>9</Keyword><Other>x</Other></Keywords>
    <TextSettings><Target Type="Words">0x10</Target><TextMode> Script </TextMode></TextSettings>
    <Children><BinderItem ID="8" Type="Folder"><MetaData><IncludeInCompile>yes</IncludeInCompile></MetaData></BinderItem></Children>
  </BinderItem>)";
  const ScrivProject project = readScrivx(test::binderXml(items));
  ASSERT_EQ(project.binder().size(), 1u);
  const ScrivItem& item = *project.binder()[0];
  // The UUID wins over the numeric ID, which is kept separately. The child below has no UUID, so
  // its id is built from the number as "ID:8".
  EXPECT_EQ(item.id(), "U1");
  EXPECT_EQ(item.numericId, "7");
  // Titles keep their surrounding spaces, whereas label ids, icon names, keyword ids and the text
  // mode are trimmed.
  EXPECT_EQ(item.title, " Opening ");
  EXPECT_EQ(item.created, "2020");
  EXPECT_EQ(item.includeInCompile, true);
  EXPECT_EQ(item.labelId, 3);
  // "word" is not a number, so the status is left absent and the item is still read.
  EXPECT_EQ(item.statusId, std::nullopt);
  EXPECT_EQ(item.icon, "Star");
  EXPECT_EQ(item.fileExtension, "pdf");
  // Both KeywordID and Keyword elements supply ids, in document order; the Other element is passed
  // over.
  EXPECT_EQ(item.keywordIds, (std::vector<std::string>{"3", "9"}));
  // The entry without a FieldID is dropped, the second "pov" replaces Ann with Bob, and a field
  // without a Value maps to empty text.
  EXPECT_EQ(item.customMetadata, (OrderedTextMap{{"pov", "Bob"}, {"mood", ""}}));
  ASSERT_TRUE(item.target.has_value());
  // Target numbers may be hexadecimal: 0x10 is read as 16.
  EXPECT_EQ(item.target->value, 16);
  EXPECT_EQ(item.target->type, "Words");
  EXPECT_TRUE(item.isScript());
  ASSERT_EQ(item.children.size(), 1u);
  EXPECT_EQ(item.children[0]->id(), "ID:8");
  EXPECT_EQ(item.children[0]->includeInCompile, std::nullopt);  // "yes" is not "Yes"
  EXPECT_FALSE(item.children[0]->isScript());
}

TEST(ScrivxReader, ReadsProjectSettings) {
  const std::string extra = R"(
    <LabelSettings><Title>Label</Title><DefaultLabelID>-1</DefaultLabelID><Labels>
      <Label ID="-1">No Label</Label><Label ID="x">Bad</Label><Label ID="2" Color="0.5 0.25 1.0">Red</Label></Labels></LabelSettings>
    <StatusSettings><StatusItems><Status ID="1">Draft</Status></StatusItems></StatusSettings>
    <Keywords><Keyword ID="3"><Title>Love</Title><Color>1 0 0</Color><Children><Keyword><Title>Loss</Title></Keyword></Children></Keyword></Keywords>
    <CustomMetaDataSettings><MetaDataField ID="pov"><Title>POV</Title></MetaDataField><MetaDataField/></CustomMetaDataSettings>
    <ProjectTargets><DraftTarget Type="Words" Notify="Yes">80000</DraftTarget></ProjectTargets>
    <ProjectProperties><ProjectTitle>Book</ProjectTitle><FullName> A </FullName><ProjectTitle>Book 2</ProjectTitle></ProjectProperties>
    <TemplateFolderUUID>  T1 </TemplateFolderUUID>)";
  const ScrivProject project = readScrivx(test::binderXml("", "Version=\"2.0\" Identifier=\"I\"", extra));
  EXPECT_EQ(project.labelSettings().title, "Label");
  EXPECT_EQ(project.labelSettings().defaultId, -1);
  // Three labels go in and two come out: the one with ID "x" is dropped because its id is not an
  // integer, while -1 is a valid id. Red therefore sits at index 1.
  ASSERT_EQ(project.labelSettings().labels.size(), 2u);
  EXPECT_EQ(project.labelSettings().labels[1].title, "Red");
  EXPECT_EQ(project.labelSettings().labels[1].color, (ScrivColor{0.5, 0.25, 1.0}));
  EXPECT_EQ(project.statusSettings().labels.at(0).title, "Draft");
  EXPECT_FALSE(project.statusSettings().title.has_value());
  ASSERT_EQ(project.keywords().size(), 1u);
  // A keyword without an ID falls back to its title as id.
  EXPECT_EQ(project.keywords()[0].children.at(0).id, "Loss");
  EXPECT_EQ(project.metaDataFields().size(), 2u);
  // Unlike a label with a bad id, a metadata field with no ID is kept, with an empty id.
  EXPECT_EQ(project.metaDataFields()[1].id, "");
  EXPECT_EQ(project.targets()->draft->value, 80000);
  // Draft and session targets are independent, so one may be present without the other.
  EXPECT_FALSE(project.targets()->session.has_value());
  // A repeated property takes its last value, and spaces are kept here, though the template
  // folder's UUID is trimmed.
  EXPECT_EQ(project.properties(), (OrderedTextMap{{"ProjectTitle", "Book 2"}, {"FullName", " A "}}));
  EXPECT_EQ(project.templateFolderUuid(), "T1");
  EXPECT_EQ(project.identifier(), "I");
}

// Absent sections are not errors: lists come back empty and single values come back unset, even
// though the binder has no items.
TEST(ScrivxReader, MissingSectionsGiveEmptyValues) {
  const ScrivProject project = readScrivx(test::binderXml(""));
  EXPECT_TRUE(project.labelSettings().labels.empty());
  EXPECT_TRUE(project.keywords().empty());
  EXPECT_FALSE(project.targets().has_value());
  EXPECT_FALSE(project.templateFolderUuid().has_value());
}

TEST(ScrivxReader, Failures) {
  try {
    readScrivx("<plist/>");
    // Fails the test if the call returns normally; without it, a missing exception would skip the
    // catch block and pass unnoticed.
    FAIL();
  } catch (const ScrivxException& error) {
    EXPECT_EQ(error.problem(), ScrivxProblem::notAScrivenerProject);
    EXPECT_EQ(error.message(), "Root element is <plist>, not <ScrivenerProject>");
  }
  try {
    // The root is right this time, so parsing gets past the root check and stops at the missing
    // binder.
    readScrivx("<ScrivenerProject Version=\"2.0\"/>");
    FAIL();
  } catch (const ScrivxException& error) {
    EXPECT_EQ(error.problem(), ScrivxProblem::noBinder);
    // what() puts the problem's name in front of the text that message() returns alone.
    EXPECT_STREQ(error.what(), "ScrivxException(noBinder): No <Binder> element");
  }
  try {
    ScrivxParser::parseDocument("<a>");
    FAIL();
  } catch (const ScrivxException& error) {
    EXPECT_EQ(error.problem(), ScrivxProblem::malformedXml);
    // The offset is where the input ran out: "<a>" fills bytes 0 to 2, so the closing tag is
    // missed at byte 3.
    EXPECT_EQ(error.message(), "missing closing tag </a>, at byte 3");
  }
}

// The attribute must read exactly "Yes". The check works on a parsed document and needs no binder,
// so it can be asked without building a project.
TEST(ScrivxReader, MobileStub) {
  EXPECT_TRUE(ScrivxParser::isMobileStub(SpanDocument::parse("<ScrivenerProject MobileStub=\"Yes\"/>")));
  EXPECT_FALSE(ScrivxParser::isMobileStub(SpanDocument::parse("<ScrivenerProject MobileStub=\"yes\"/>")));
}

}  // namespace
}  // namespace tavro::scriv

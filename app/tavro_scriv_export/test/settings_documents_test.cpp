/*
 * Checks the two settings documents, the styles and the stage play's script format, in the same
 * way: the exact start and end, a few excerpts written in full, and then xmllint over the whole
 * text. The excerpts fix wording, order and indentation, so a changed space fails them, while
 * xmllint covers the structure of what lies between them.
 */
#include "tavro_scriv_export/settings_documents.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tavro::scriv_export {
namespace {

// Whether xmllint accepts the text as well-formed XML.
bool wellFormed(const std::string& xml) {
  // The process id in the name keeps test processes that run side by side from writing to the same
  // file. Calls within one process reuse the name, one after the other.
  auto path = std::filesystem::temp_directory_path() / ("scriv-settings-" + std::to_string(::getpid()) + ".xml");
  // The stream is a temporary, closed by the end of this line, so xmllint reads the whole text.
  std::ofstream(path, std::ios::binary) << xml;
  std::string command = "xmllint --noout '" + path.string() + "' 2>/dev/null";
  int status = std::system(command.c_str());
  std::filesystem::remove(path);
  // The status was kept so that the file could be removed first. It is also non-zero when xmllint
  // is not installed, so the answer is then false.
  return status == 0;
}

TEST(SettingsDocumentsTest, StylesNameTheHeadingMarkersOfTheProse) {
  const std::string& styles = stylesDocument();
  EXPECT_TRUE(styles.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Styles>\n"));
  EXPECT_TRUE(styles.ends_with("    </Style>\n</Styles>\n"));
  // Written out by hand from the style table.
  const std::string heading1 =
      "    <Style ID=\"D2B32704-DF57-4FB2-BD2B-F034F91EC1ED\" Name=\"Heading 1\" Shortcut=\"4\" Type=\"Para+Char\" "
      "FontChange=\"Size\">\n"
      "        <Format><![CDATA[{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n"
      "{\\fonttbl{\\f0\\fnil\\fcharset0\\fprq2 Calibri-Bold;}}\n"
      "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red128\\green128\\blue128;}\n"
      "\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\deftab1200\\f0\\fs36\\cf0\n"
      "\\pard\\plain \\tx560\\tx1120\\tx1680\\tx2240\\tx2800\\tx3360\\tx3920\\tx4480\\tx5040\\tx5600\\tx6160\\tx6720"
      "\\sb260\\sl262\\slmult1\\ltrch\\loch {\\f0\\fs36\\b1\\i0 <$Scr_H::1>Attributes<!$Scr_H::1>}}]]></Format>\n"
      "    </Style>\n";
  // The sample text carries <$Scr_H::1>, the mark that the prose writer puts around a heading1, at
  // the same size \fs36. The mark is not valid XML, which is why the RTF has to stand in a CDATA
  // section.
  EXPECT_NE(styles.find(heading1), std::string::npos);
  // The style names its own ID as Next.
  const std::string codeBlockStart =
      "    <Style ID=\"2F3B9A69-C81B-45EF-BAD9-DD64E36C9A43\" Name=\"Code Block\" "
      "Next=\"2F3B9A69-C81B-45EF-BAD9-DD64E36C9A43\" Type=\"Para+Char\" FontChange=\"Face+Size\">\n";
  EXPECT_NE(styles.find(codeBlockStart), std::string::npos);
  const std::string emphasisEnd =
      "\\pard\\plain \\tx0\\tx360\\tx720\\tx1080\\tx1440\\tx1800\\tx2160\\tx2880\\tx3600\\tx4320\\fi720\\ltrch\\loch "
      "{\\f0\\fs24\\b0\\i1 Attributes}}]]></Format>\n    </Style>\n</Styles>\n";
  // Comparing with the end of the document also fixes this style as the last one. Its sample is
  // italic and has no heading mark.
  EXPECT_TRUE(styles.ends_with(emphasisEnd));
  EXPECT_TRUE(wellFormed(styles));
}

TEST(SettingsDocumentsTest, StagePlayFormatListsItsElements) {
  const std::string& format = stagePlayScriptFormatDocument();
  EXPECT_TRUE(
      format.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScrivenerScriptFormat Version=\"1.0\">\n"
                         "    <Name>Stage Play (US)</Name>\n    <Units>Inches</Units>\n    <ScriptElements>\n"));
  // Written out by hand from the element table.
  const std::string character =
      "        <Element>\n"
      "            <Title>Character</Title>\n"
      "            <KeyEquivalent>c</KeyEquivalent>\n"
      "            <CharacterFormat>\n"
      "                <Font Name=\"CourierPrime\" Size=\"12\"/>\n"
      "                <UnderlineStyle>None</UnderlineStyle>\n"
      "                <AllCaps>Yes</AllCaps>\n"
      "                <StyleDelimiter>(()</StyleDelimiter>\n"
      "            </CharacterFormat>\n"
      "            <ParagraphFormat>\n"
      "                <KeepWithNext>Yes</KeepWithNext>\n"
      "                <Alignment>Left</Alignment>\n"
      "                <SpaceBefore>1</SpaceBefore>\n"
      "                <FirstLineIndent>3</FirstLineIndent>\n"
      "                <Indent>3</Indent>\n"
      "                <TailIndent>6</TailIndent>\n"
      "                <FirstTab>0</FirstTab>\n"
      "                <DefaultTabInterval>0</DefaultTabInterval>\n"
      "                <MinTabs>0</MinTabs>\n"
      "                <FixedLineHeight>0</FixedLineHeight>\n"
      "            </ParagraphFormat>\n"
      "            <NextElement>Dialogue</NextElement>\n"
      "            <NextElementOnEmptyLineTab>Scene Action</NextElementOnEmptyLineTab>\n"
      "            <NextElementOnTabAfterTyping>Stage Direction</NextElementOnTabAfterTyping>\n"
      "            <AutoCompleteList>\n"
      "                <Completions>\n"
      "                    <Completion NewLineAfter=\"Yes\">(Continued)</Completion>\n"
      "                </Completions>\n"
      "                <AppendProjectAutoCompleteList>Yes</AppendProjectAutoCompleteList>\n"
      "                <ProjectListAutoCompleteBehavior>GoToNextLine</ProjectListAutoCompleteBehavior>\n"
      "                <AutomaticallyAddPhrasesToProjectList>Yes</AutomaticallyAddPhrasesToProjectList>\n"
      "                <PhraseEndDelimiter>(()</PhraseEndDelimiter>\n"
      "            </AutoCompleteList>\n"
      "        </Element>\n";
  // The elements refer to each other by title: Dialogue, Scene Action and Stage Direction here are
  // also the names that elementFor gives for the stage play, so a renamed title has to change in
  // both.
  EXPECT_NE(format.find(character), std::string::npos);
  // AllowTabs directly after NextElement shows that an element leaves out the lines it has no
  // value for: Character above has two more NextElement lines at this place and no AllowTabs.
  const std::string characterList =
      "            <NextElement>Character List</NextElement>\n"
      "            <AllowTabs>Yes</AllowTabs>\n";
  EXPECT_NE(format.find(characterList), std::string::npos);
  // The delimiter stands between a pair of brackets, so this one is a real tab character, and the
  // "(()" of Character is an opening bracket.
  EXPECT_NE(format.find("<StyleDelimiter>(\t)</StyleDelimiter>"), std::string::npos);
  EXPECT_TRUE(format.ends_with("    </ScriptElements>\n</ScrivenerScriptFormat>\n"));
  // The excerpts cover only parts of the document; this also catches an unclosed tag or an
  // unescaped character in the other elements.
  EXPECT_TRUE(wellFormed(format));
}

}  // namespace
}  // namespace tavro::scriv_export

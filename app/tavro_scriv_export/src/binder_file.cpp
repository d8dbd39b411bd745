/*
 * Builds the XML text of a package's binder file from entries and project settings already
 * gathered. The repeated parts, such as binder items, labels, statuses and keywords, are first
 * written as separate blocks, and these then replace the markers in a fixed blank project. Labels,
 * statuses and keywords are numbered by their position in their lists, and the binder items refer
 * to them by those numbers. The blocks must be handed over in the order in which their markers
 * stand in the blank.
 */
#include "binder_file.hpp"

#include "tavro_scriv_export/exporter.hpp"

#include <cstdio>
#include <utility>

namespace tavro::scriv_export {

namespace {

// Four spaces for each level, to match the blank project.
std::string indent(int depth) { return std::string(depth * 4, ' '); }

// Appends one item and, by recursion, everything below it. The single time serves as both creation
// and modification date of each item.
void writeEntry(std::string& out, const BinderEntry& entry, int depth, const std::string& time) {
  // The first argument counts levels below this item, not from the start of the document.
  auto line = [&](int deeper, const std::string& text) { out += indent(depth + deeper) + text + "\n"; };
  // The UUID, type and time go in unescaped, so they must hold no markup characters. The title is
  // free text and is escaped on the next line.
  line(0, "<BinderItem UUID=\"" + entry.uuid + "\" Type=\"" + entry.type + "\" Created=\"" + time + "\" Modified=\"" +
              time + "\">");
  line(1, "<Title>" + scrivXmlText(entry.title) + "</Title>");
  line(1, "<MetaData>");
  // The test is for presence, not for a nonzero value: 0 is the first label and has to be written.
  // The same holds for the status.
  if (entry.labelId) line(2, "<LabelID>" + std::to_string(*entry.labelId) + "</LabelID>");
  if (entry.statusId) line(2, "<StatusID>" + std::to_string(*entry.statusId) + "</StatusID>");
  // Written when true; otherwise the element is left out, and no "No" is written.
  if (entry.includeInCompile) line(2, "<IncludeInCompile>Yes</IncludeInCompile>");
  line(1, "</MetaData>");
  line(1, "<TextSettings>");
  line(2, "<TextSelection>0,0</TextSelection>");
  if (entry.scriptMode) line(2, "<TextMode>Script</TextMode>");
  line(1, "</TextSettings>");
  // Without keywords the whole element is omitted, not written empty; the same goes for the
  // children below.
  if (!entry.keywordIds.empty()) {
    line(1, "<Keywords>");
    for (int id : entry.keywordIds) line(2, "<KeywordID>" + std::to_string(id) + "</KeywordID>");
    line(1, "</Keywords>");
  }
  if (!entry.children.empty()) {
    line(1, "<Children>");
    // Two levels deeper, because the Children element itself takes the level between.
    for (const auto& child : entry.children) writeEntry(out, *child, depth + 2, time);
    line(1, "</Children>");
  }
  if (entry.defaultChildTemplate) {
    line(1, "<DefaultChildTemplateUUID>" + *entry.defaultChildTemplate + "</DefaultChildTemplateUUID>");
  }
  line(0, "</BinderItem>");
}

// Turns the red, green and blue bytes into fractions of 1 and drops the alpha byte. For example,
// 0xFFFF8000 gives "1.000000 0.501961 0.000000".
std::string colour(format::Argb argb) {
  // Three numbers of eight characters with two spaces and the final zero need 27 bytes, so nothing
  // is cut off.
  char text[64];
  std::snprintf(text, sizeof text, "%.6f %.6f %.6f", ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                (argb & 0xFF) / 255.0);
  return text;
}

// A blank Scrivener 3 project; the markers are replaced by the export.
constexpr const char* kBlankProject = R"(<?xml version="1.0" encoding="UTF-8"?>
<ScrivenerProject Template="No" Version="2.0" Identifier="@IDENTIFIER@" Creator="SCRWIN-3.1.6.0" Device="Tavro" Modified="@MODIFIED@" ModID="@MODID@">
    <Binder>
@BINDER@    </Binder>
    <Collections>
        <Collection Type="Binder" ID="4B6DDC54-4CE8-4937-9B17-B9D20351EFD0" Color="0.941176 0.937255 0.956863">
            <Title>Binder</Title>
        </Collection>
        <Collection Type="RecentSearch" ID="C35D8E32-3568-4E0B-A4C8-E771428685E9" Color="0.901961 0.901961 0.980392">
            <Title>Search Results</Title>
            <SearchSettings Operator="Any" Type="All" Scope="All" CompileSetting="All" CaseSensitive="No" IgnoreDiacritics="No"></SearchSettings>
        </Collection>
    </Collections>
    <SectionTypes>
        <TypeDefinitions>
            <Type ID="1DC4A69F-F690-43BE-92B0-66FD454065A7">Heading</Type>
            <Type ID="B2F39B89-DBA1-4101-A106-4C13CFDC59ED">Sub-Heading</Type>
            <Type ID="65240BB7-1B6A-4F2A-B5A8-8BECDECD19DD">Section</Type>
        </TypeDefinitions>
        <LevelTypes>
            <Folders>
                <Type>1DC4A69F-F690-43BE-92B0-66FD454065A7</Type>
            </Folders>
            <Containers>
                <Type>65240BB7-1B6A-4F2A-B5A8-8BECDECD19DD</Type>
            </Containers>
            <Files>
                <Type>65240BB7-1B6A-4F2A-B5A8-8BECDECD19DD</Type>
            </Files>
        </LevelTypes>
    </SectionTypes>
    <LabelSettings>
        <Title>Label</Title>
        <DefaultLabelID>-1</DefaultLabelID>
        <Labels>
            <Label ID="-1">No Label</Label>
@LABELS@        </Labels>
    </LabelSettings>
    <StatusSettings>
        <Title>Status</Title>
        <DefaultStatusID>-1</DefaultStatusID>
        <StatusItems>
            <Status ID="-1">No Status</Status>
@STATUSES@        </StatusItems>
    </StatusSettings>
@BEFORE_TARGETS@    <ProjectTargets Notify="No">
        <DraftTarget Type="Words" CountIncludedOnly="Yes" CurrentCompileGroupOnly="No" Deadline="2026-10-29 13:37:13 +0800" IgnoreDeadline="Yes">@DRAFT_TARGET@</DraftTarget>
        <SessionTarget Type="Words" CountDraftOnly="No" AllowNegatives="Yes" ResetType="Time" ResetTime="01:00" DeterminedFromDeadline="No" CanWriteOnDeadlineDate="Yes" WritingDays="">@SESSION_TARGET@</SessionTarget>
        <PreviousSession Words="0" Characters="0" Date="2026-10-29 13:37:13 +0800"/>
    </ProjectTargets>
    <RecentWritingHistory Date="2026-10-29 00:00:00 +0800">
        <DraftWordCount>0</DraftWordCount>
        <DraftCharCount>0</DraftCharCount>
        <OtherWordCount>0</OtherWordCount>
        <OtherCharCount>0</OtherCharCount>
    </RecentWritingHistory>
    <PrintSettings PaperSize="612.0,792.0" LeftMargin="72.0" RightMargin="72.0" TopMargin="72.0" BottomMargin="72.0" PaperType="na-letter" Orientation="Portrait" ScaleFactor="1.0" HorizontallyCentered="Yes" VerticallyCentered="Yes" Collates="No" PagesAcross="1" PagesDown="1"/>
</ScrivenerProject>
)";

// Fills the markers in the order they stand in the blank, each searched only
// after the text put in before it, so that a title can never be taken for one.
std::string fillBlank(const std::vector<std::pair<std::string, std::string>>& values) {
  std::string document = kBlankProject;
  std::size_t from = 0;
  for (const auto& [marker, value] : values) {
    // Because the search begins after the previous value, a marker passed out of order is not
    // found and ends in the exception below, even though the blank contains it.
    auto at = document.find(marker, from);
    if (at == std::string::npos) throw ScrivExportException("The blank Scrivener project is missing " + marker);
    document.replace(at, marker.size(), value);
    // Moves past the inserted text. A document titled "@LABELS@" thus stays in the binder as it
    // is, and the labels go to the real marker further on.
    from = at + value.size();
  }
  return document;
}

}  // namespace

// The binder and meta pointers are dereferenced without a check, so both must be set.
std::string writeBinderFile(const BinderFile& file) {
  std::string binder;
  // Depth 2, since the items stand inside Binder, which is itself inside the root element.
  for (const auto& entry : *file.binder) writeEntry(binder, *entry, 2, file.time);

  std::string labels;
  // The position becomes the ID, so the first label is 0; -1 is already taken by "No Label" in the
  // blank. Reordering this list without renumbering the entries would give items the wrong label.
  for (std::size_t i = 0; i < file.meta->labels.size(); ++i) {
    const auto& label = file.meta->labels[i];
    labels += indent(3) + "<Label ID=\"" + std::to_string(i) + "\" Color=\"" + colour(label.color) + "\">" +
              scrivXmlText(label.name) + "</Label>\n";
  }
  // Like the other blocks, this one is either empty or ends in a newline. Its marker shares a line
  // with the indented closing tag, which therefore comes out on a line of its own in both cases.
  std::string statuses;
  for (std::size_t i = 0; i < file.meta->statuses.size(); ++i) {
    statuses += indent(3) + "<Status ID=\"" + std::to_string(i) + "\">" + scrivXmlText(file.meta->statuses[i].name) +
                "</Status>\n";
  }
  // Holds two optional elements that belong between the status settings and the targets: the
  // keywords first, then the template folder. With neither, the marker simply vanishes.
  std::string beforeTargets;
  if (!file.keywords.empty()) {
    beforeTargets += indent(1) + "<Keywords>\n";
    // These IDs are what the KeywordID elements of the binder items point to.
    for (std::size_t i = 0; i < file.keywords.size(); ++i) {
      beforeTargets += indent(2) + "<Keyword ID=\"" + std::to_string(i) + "\">\n";
      beforeTargets += indent(3) + "<Title>" + scrivXmlText(file.keywords[i]) + "</Title>\n";
      // Keywords arrive as bare names, so they all get the same light grey.
      beforeTargets += indent(3) + "<Color>0.800000 0.800000 0.800000</Color>\n";
      beforeTargets += indent(2) + "</Keyword>\n";
    }
    beforeTargets += indent(1) + "</Keywords>\n";
  }
  if (file.templateFolder) {
    beforeTargets += indent(1) + "<TemplateFolderUUID>" + *file.templateFolder + "</TemplateFolderUUID>\n";
  }

  // This order follows the markers in the blank from top to bottom, and a marker added there needs
  // its value at the matching place here. A target that is not set is written as 0.
  return fillBlank({
      {"@IDENTIFIER@", file.identifier},
      {"@MODIFIED@", file.time},
      {"@MODID@", file.modId},
      {"@BINDER@", binder},
      {"@LABELS@", labels},
      {"@STATUSES@", statuses},
      {"@BEFORE_TARGETS@", beforeTargets},
      {"@DRAFT_TARGET@", std::to_string(file.meta->projectTarget.value_or(0))},
      {"@SESSION_TARGET@", std::to_string(file.meta->sessionTarget.value_or(0))},
  });
}

}  // namespace tavro::scriv_export

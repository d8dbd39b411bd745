/*
 * Builds the starting content of a new project of a given type: a tree of five roots, one text
 * node with a default document, and that node's id. The text's id is drawn first because its file
 * path derives from it; the same path then serves as the node's file and as the key of its
 * document, so the two must stay equal.
 */
#include "tavro_format/ids.hpp"
#include "tavro_format/project_meta.hpp"

namespace tavro::format {
namespace {

BinderNode newNode(NodeKind kind, std::string title, std::vector<BinderNode> children = {}) {
  BinderNode node = BinderNode::make(newId(8), kind, std::move(title));
  node.children = std::move(children);
  return node;
}

bool isScript(ProjectType type) { return type == ProjectType::screenplay || type == ProjectType::stagePlay; }

}  // namespace

std::string ProjectTemplate::textPath(const std::string& id, ProjectType type) {
  return "text/" + id + "." + std::string(textExtension(type));
}

ProjectTemplate ProjectTemplate::build(ProjectType type) {
  std::string textId = newId(8);
  std::string path = textPath(textId, type);
  BinderNode text = BinderNode::make(textId, NodeKind::text, type == ProjectType::nonfiction ? "Section 1" : "Scene 1");
  text.file = path;
  text.status = "todo";

  std::vector<BinderNode> draftChildren;
  // A short story holds its scene directly under the draft root. The other types get one folder
  // between, so a screenplay nests as Script, Act One, Scene 1.
  if (type == ProjectType::shortStory) {
    draftChildren.push_back(std::move(text));
  } else {
    draftChildren.push_back(newNode(NodeKind::folder, isScript(type) ? "Act One" : "Chapter 1", {std::move(text)}));
  }
  std::vector<BinderNode> researchChildren;
  if (type == ProjectType::nonfiction) {
    BinderNode sources = newNode(NodeKind::folder, "Sources");
    sources.role = "sources";
    researchChildren.push_back(std::move(sources));
  }

  std::vector<BinderNode> roots;
  roots.push_back(newNode(NodeKind::frontMatterRoot, "Front matter"));
  roots.push_back(newNode(NodeKind::draftRoot, isScript(type) ? "Script" : "Draft", std::move(draftChildren)));
  roots.push_back(newNode(NodeKind::backMatterRoot, "Back matter"));
  roots.push_back(newNode(NodeKind::researchRoot, "Research", std::move(researchChildren)));
  roots.push_back(newNode(NodeKind::trashRoot, "Trash"));
  return ProjectTemplate{Structure(std::move(roots)), {{path, DocumentText()}}, textId};
}

}  // namespace tavro::format

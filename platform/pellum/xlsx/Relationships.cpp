#include "platform/pellum/xlsx/Relationships.h"

#include "platform/pellum/xlsx/PartXml.h"

namespace Vexaro::Xlsx {
namespace {

// target relative to the folder of part (or absolute from the package
// root), with "." and ".." steps resolved; steps above the root are dropped.
std::string resolveTarget(const std::string& part, const std::string& target) {
  std::string path =
      target.starts_with('/') ? target.substr(1) : part.substr(0, part.rfind('/') + 1) + target;
  std::vector<std::string> steps;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string step = path.substr(start, end - start);
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    start = end + 1;
  }
  std::string member;
  for (const std::string& step : steps) member += (member.empty() ? "" : "/") + step;
  return member;
}

}  // namespace

bool Relationship::isOfKind(const std::string& kind) const {
  return type.size() > kind.size() && type.ends_with(kind) &&
         type[type.size() - kind.size() - 1] == '/';
}

std::string relationshipsMember(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return part.substr(0, nameStart) + "_rels/" + part.substr(nameStart) + ".rels";
}

std::vector<Relationship> readRelationships(const ZipPackage& package, const std::string& part) {
  const std::string member = relationshipsMember(part);
  std::vector<Relationship> relationships;
  if (!package.has(member)) return relationships;
  const XmlDocument document = parsePart(package, member);
  for (const xmlNode* node = document.root()->children; node != nullptr; node = node->next) {
    if (!isElement(node, "Relationship")) continue;
    Relationship relationship;
    relationship.id = attribute(node, "Id").value_or("");
    relationship.type = attribute(node, "Type").value_or("");
    relationship.external = attribute(node, "TargetMode").value_or("") == "External";
    const std::string target = attribute(node, "Target").value_or("");
    relationship.target = relationship.external ? target : resolveTarget(part, target);
    relationships.push_back(std::move(relationship));
  }
  return relationships;
}

const Relationship* findRelationship(const std::vector<Relationship>& relationships,
                                     const std::string& id) {
  for (const Relationship& relationship : relationships)
    if (relationship.id == id) return &relationship;
  return nullptr;
}

}  // namespace Vexaro::Xlsx

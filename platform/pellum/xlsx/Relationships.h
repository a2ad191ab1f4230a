#pragma once
// The relationships of a package part (the member _rels/<name>.rels beside
// it): each id with its type and its target resolved to a member name.
// External targets are marked and never resolved or followed.

#include "platform/pellum/xlsx/ZipPackage.h"

#include <string>
#include <vector>

namespace Vexaro::Xlsx {

struct Relationship {
  std::string id;
  std::string type;    // the type URI
  std::string target;  // a member name, or the raw target when external
  bool external = false;
  // True when the type URI ends in /kind (e.g. "worksheet").
  bool isOfKind(const std::string& kind) const;
};

// The member that holds part's relationships.
std::string relationshipsMember(const std::string& part);
// The relationships of part; none when it has no relationships member.
std::vector<Relationship> readRelationships(const ZipPackage& package, const std::string& part);
// The relationship of that id, or null.
const Relationship* findRelationship(const std::vector<Relationship>& relationships,
                                     const std::string& id);

}  // namespace Vexaro::Xlsx

/*
 * Stores each qualified text once, in a balanced tree for lookup and in a vector that owns the
 * nodes. findOrInsert reuses its failed search as the place to attach the new node. Insertions do
 * not touch the id array, so rebuildIdArray has to run after them.
 */
#include "kelvomod/runtime/QualifiedNameIndex.h"

#include "kelvomod/runtime/IdArray.h"
#include "kelvomod/runtime/NameTree.h"

namespace kelvo {

QualifiedNameIndex::~QualifiedNameIndex() = default;

QualifiedNameIndex::Node* QualifiedNameIndex::find(const std::wstring& text) const {
  return nametree::search(root, text).match;
}

QualifiedNameIndex::Node* QualifiedNameIndex::findOrInsert(const std::wstring& text,
                                                           Symbol* symbol) {
  const nametree::Probe<Node> probe = nametree::search(root, text);
  if (probe.match) return probe.match;
  // Refusing here, before the node exists, leaves the tree and lastId unchanged.
  if (!idarray::canHandOutId(lastId, context)) return nullptr;
  auto node = std::make_unique<Node>();
  node->name = text;
  node->namePrefix = nametree::packedPrefix(text);
  node->id = ++lastId;
  node->symbol = symbol;
  Node* added = node.get();
  nodes_.push_back(std::move(node));
  nametree::attach(root, probe, added);
  nametree::rebalanceFrom(root, added);
  return added;
}

bool QualifiedNameIndex::rebuildIdArray() {
  return idarray::rebuild(root, lastId, ids, count, context);
}

}  // namespace kelvo

#pragma once
// Qualified reference texts (book, sheet and name) and the symbols they
// stand for, so that one qualified text always yields the same symbol. The
// workbook reference resolver fills it; the symbol table owns it.

#include "kelvomod/runtime/NameTree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class Context;
class Symbol;

class QualifiedNameIndex {
 public:
  struct Node {
    Node* left = nullptr;
    Node* right = nullptr;
    Node* parent = nullptr;
    std::uint8_t treeHeight = 1;
    std::wstring name;         // the qualified text
    nametree::PackedPrefix namePrefix;  // nametree::packedPrefix of the name
    std::int32_t id = 0;
    Symbol* symbol = nullptr;  // not owned
  };

  explicit QualifiedNameIndex(Context* context) : context(context) {}
  ~QualifiedNameIndex();
  QualifiedNameIndex(const QualifiedNameIndex&) = delete;
  QualifiedNameIndex& operator=(const QualifiedNameIndex&) = delete;

  // The node of exactly that text, or null.
  Node* find(const std::wstring& text) const;
  // The node of that text, or a new node for it (id = last id + 1) standing
  // for symbol; null, with error 22 recorded, when the ids are exhausted.
  Node* findOrInsert(const std::wstring& text, Symbol* symbol);
  // Rebuilds the 1-based id array; false, with error 2 recorded and no
  // array, when it cannot be allocated.
  bool rebuildIdArray();

  Node* root = nullptr;
  std::vector<Node*> ids;  // 1-based (element 0 is null); valid after rebuildIdArray
  std::int32_t count = 0;
  std::int32_t lastId = 0;
  Context* context;        // where errors are recorded

 private:
  std::vector<std::unique_ptr<Node>> nodes_;  // every node, in id order
};

}  // namespace kelvo

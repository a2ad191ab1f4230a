#pragma once
// A model reader over a model text, with a recording host and the context's
// symbol table made first, so that a test can define symbols before the
// reader reads the text.

#include "kelvomod/model/CModelReader.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kelvo::test {

class ModelReaderFixture : public ::testing::Test {
 protected:
  ModelReaderFixture() { context.symbolTable = std::make_unique<SymbolTable>(&context); }

  CModelReader& readerOf(const std::wstring& text) {
    text_ = text;
    reader = std::make_unique<CModelReader>(&context, &host, nullptr, text_.c_str());
    return *reader;
  }

  // Reads the properties of one entry written as a braced object; true when
  // every property read and the closing brace was reached.
  bool readEntry(const std::wstring& object, SectionState state, EntryRecord& entry) {
    CModelReader& r = readerOf(object);
    if (!r.startPass() || r.token().kind != JsonTokenKind::BeginObject) return false;
    bool first = true;
    do {
      if (r.nextToken() == JsonTokenKind::EndObject && first) return true;
      if (!r.readEntryProperty(state, entry)) return false;
      first = false;
    } while (r.token().kind == JsonTokenKind::Comma);
    return r.token().kind == JsonTokenKind::EndObject;
  }

  Symbol& define(const wchar_t* name) { return *context.symbolTable->findOrInsert(name); }

  Context context;
  RecordingHost host;
  std::unique_ptr<CModelReader> reader;

 private:
  std::wstring text_;
};

}  // namespace kelvo::test

/*
 * Checks the containers that hold a model's data and names at run time. Values are turned into
 * rows of typed cells, table cells are found by row and column name, and objects are registered
 * under unique names. Section properties are read through a lower-case key, and a document can be
 * emptied in place. Several tests pin down what happens on a miss, a duplicate or an oversized
 * text.
 */
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/InputSourceEntry.h"
#include "kelvomod/runtime/ModelDocument.h"
#include "kelvomod/runtime/NamedColumnTable.h"
#include "kelvomod/runtime/NamedObjectRegistry.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/runtime/VariantCell.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvo;

TEST(CellTable, AnArrayGivesItsRowsOfCells) {
  Context ctx;
  Value v(&ctx);
  ASSERT_TRUE(v.makeArray(2, 2));
  v.array->at(0, 0).setNumber(1);
  v.array->at(0, 1).setString(L"a");
  v.array->at(1, 0).setBoolean(1);
  v.array->at(1, 1).setError(errorvalue::na);
  CellTable table;
  ASSERT_TRUE(Value::toCellTable(v, table));
  ASSERT_EQ(table.size(), 2u);
  ASSERT_EQ(table[0].size(), 2u);
  EXPECT_EQ(table[0][0].type, VariantCell::Type::number);
  EXPECT_EQ(table[0][0].number, 1);
  EXPECT_EQ(table[0][1].type, VariantCell::Type::text);
  // The cell points at the array's own string and holds no copy, so the array must outlive the
  // table and keep that string in place.
  EXPECT_EQ(table[0][1].text, &v.array->at(0, 1).text);
  EXPECT_EQ(table[1][0].type, VariantCell::Type::boolean);
  EXPECT_EQ(table[1][0].number, 1);
  // The error value stored at 1, 1 comes out as an empty cell.
  EXPECT_EQ(table[1][1].type, VariantCell::Type::empty);
}

TEST(CellTable, AnyOtherValueGivesOneCell) {
  // The cell's number can differ from the value's: a boolean of 5 becomes 1, and an integer beyond
  // 32 bits becomes 0. A missing value gives an empty cell.
  const struct {
    ValueKind kind;
    double number;
    VariantCell::Type type;
    double cellNumber;
  } cases[] = {
      {kind::integer, -7.9, VariantCell::Type::integer, -7},  // truncated to 32 bits
      {kind::integer, 1e12, VariantCell::Type::integer, 0},   // beyond 32 bits
      {kind::boolean, 5, VariantCell::Type::boolean, 1},
      {kind::number, 2.5, VariantCell::Type::number, 2.5},
      {kind::empty, 0, VariantCell::Type::empty, 0},
      {kind::missing, 0, VariantCell::Type::empty, 0},
  };
  for (const auto& c : cases) {
    Value v;
    v.setKind(c.kind);
    v.number = c.number;
    CellTable table{{VariantCell{}}, {VariantCell{}}};  // replaced, not appended to
    ASSERT_TRUE(Value::toCellTable(v, table));
    ASSERT_EQ(table.size(), 1u);
    ASSERT_EQ(table[0].size(), 1u);
    EXPECT_EQ(table[0][0].type, c.type) << c.kind;
    EXPECT_EQ(table[0][0].number, c.cellNumber) << c.kind;
  }
}

TEST(NamedColumnTable, LookupRules) {
  NamedColumnTable t;
  t.rowCount = 2;
  t.columnNames = {L"price", L"qty", L"price"};
  for (int r = 0; r < 2; ++r) {
    auto& row = t.rows.emplace_back();
    for (int c = 0; c < 3; ++c) {
      row.push_back(std::make_unique<Value>());
      // Each cell tells its place: row 2, third column holds 10 * 2 + 2 = 22, and row 1, second
      // column holds 11.
      row.back()->setInteger(10 * (r + 1) + c);
    }
  }
  Value* out = nullptr;
  ASSERT_TRUE(t.lookup(2, 0, L"price", out));
  EXPECT_EQ(out->number, 22);  // the last column of that name
  ASSERT_TRUE(t.lookup(3, 3, L"qty", out));
  EXPECT_EQ(out->number, 11);  // beyond the rows, the only row asked for reads row 1
  // In order: a row past the end, row 0, a row other than the only one asked for, a name in the
  // wrong case and an unknown name.
  const struct {
    std::int32_t row, onlyRow;
    const wchar_t* name;
  } misses[] = {{3, 0, L"qty"}, {0, 0, L"qty"}, {1, 2, L"qty"}, {1, 0, L"Qty"}, {1, 0, L"none"}};
  for (const auto& m : misses) {
    // Any non-null address will do here, since it is only compared and never followed. It shows
    // that a miss sets the output to null.
    out = reinterpret_cast<Value*>(&t);
    EXPECT_FALSE(t.lookup(m.row, m.onlyRow, m.name, out)) << m.row << " " << m.onlyRow;
    EXPECT_EQ(out, nullptr);
  }
  // A row count above the rows held is a miss, not a read past them.
  t.rowCount = 5;
  // Row 4 is within the row count of 5, but only two rows are held.
  EXPECT_FALSE(t.lookup(4, 0, L"qty", out));
  t.clear();
  EXPECT_FALSE(t.lookup(1, 0, L"qty", out));
  EXPECT_TRUE(t.rows.empty());
}

TEST(NamedColumnTable, AFreshContextHasAnEmptyOne) {
  Context ctx;
  // This has to be asked before the lookup below, because the first use through the arrow makes
  // the table.
  EXPECT_FALSE(ctx.columnTable.made());
  Value* out = nullptr;
  EXPECT_FALSE(ctx.columnTable->lookup(1, 0, L"x", out));
}

TEST(NamedObjectRegistry, NamesAreRegisteredOnce) {
  NamedObjectRegistry<InputSourceEntry> registry;
  InputSourceEntry* first = registry.add(L"sales");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, L"sales");
  EXPECT_EQ(registry.add(L"sales"), nullptr);
  InputSourceEntry* other = registry.add(L"Sales");  // names compare exactly
  ASSERT_NE(other, nullptr);
  // Positions are zero-based indexes into entries. The refused second sales took none, so Sales
  // gets 1.
  EXPECT_EQ(registry.positions.at(L"Sales"), 1u);
  EXPECT_EQ(registry.entries[0].get(), first);

  // An entry keeps the value its cell texts point into.
  other->value = std::make_unique<Value>();
  other->value->setString(L"inline");
  Value::toCellTable(*other->value, other->cells);
  EXPECT_EQ(*other->cells[0][0].text, L"inline");
}

TEST(ModelSection, PropertiesAreLookedUpInLowerCase) {
  ModelSection section;
  section.textProperties[L"datasetname"] = L"Sales Data";
  // The name asked for is lowered before the search, so stored keys must already be in lower case.
  // The second argument lowers the returned value, not the key.
  EXPECT_EQ(section.property(L"DatasetName", false), L"Sales Data");
  EXPECT_EQ(section.property(L"datasetname", true), L"sales data");
  EXPECT_EQ(section.property(L"missing", false), L"");
  // Keys and values pass through buffers of 256 characters.
  const std::wstring longKey(300, L'k');
  section.textProperties[longKey] = L"x";
  // An overlong key finds nothing even though it is stored under exactly that name.
  EXPECT_EQ(section.property(longKey, false), L"");
  section.textProperties[L"long"] = std::wstring(300, L'V');
  // An overlong value is cut instead: 255 characters remain, leaving one place in the buffer for
  // the terminating null.
  EXPECT_EQ(section.property(L"long", true), std::wstring(255, L'v'));
}

TEST(ModelDocument, DestroyEmptiesTheDocument) {
  Context ctx;
  ModelDocument doc(&ctx);
  // A fresh document starts with a precision of -1, not 0.
  EXPECT_EQ(doc.displayPrecision, -1);
  doc.modelName = L"churn";
  doc.outerName = L"outer";
  doc.parentStages = {L"prepare"};
  doc.datasets.push_back(std::make_unique<ModelSection>());
  doc.actions.push_back(std::make_unique<ModelSection>());
  // The members are read again below, so destroy empties the document but does not end the
  // object's lifetime.
  doc.destroy();
  EXPECT_TRUE(doc.modelName.empty());
  EXPECT_TRUE(doc.outerName.empty());
  EXPECT_TRUE(doc.parentStages.empty());
  EXPECT_TRUE(doc.datasets.empty());
  EXPECT_TRUE(doc.actions.empty());
}

/*
 * Exercises the database registry against real SQLite files: opening by name or connection text,
 * reading through queries, and writing through UpdateTable. Each test gets a fresh data root
 * holding shop.db, which Create finds through the environment; the registry hands out databases,
 * and these hand out query ids that the registry resolves. Results of writes are checked through
 * the fixture's own reads of the file, not through the object under test. Limits also come from
 * environment variables, so tests set and unset them around the calls they concern.
 */
#include "platform/falwick/ASDatabases.h"

#include "platform/pellum/Utf8.h"
#include "support/SqliteFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

using namespace Falwick;

namespace {

// The registry comes from a static accessor while the data root is made anew for each test.
// Several tests leave their databases registered, so a test should compare ids with each other and
// not with fixed numbers.
class FalwickRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The NULL stock in the second row lets the column tests check that an empty cell does not
    // change a column's type.
    root.create("shop.db",
                "CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, price REAL, stock INTEGER);"
                "INSERT INTO items VALUES (1, 'pen', 1.5, 10), (2, 'ink', 2, NULL);");
  }
  ASDatabases& registry = ASDatabases::Databases();
  kelvo::test::SqliteDataRoot root;
};

}  // namespace

TEST_F(FalwickRegistry, OpensOnlyExistingFilesInsideTheDataRoot) {
  // The hidden file really exists, so its refusal below comes from its name and not from a missing
  // file.
  root.create(".hidden.db", "CREATE TABLE x(a);");
  EXPECT_NE(registry.Create(L"shop.db"), nullptr);
  // The data source is picked out of a longer connection text, with the spaces around its key and
  // value dropped.
  EXPECT_NE(registry.Create(L"Provider=x; Data Source = shop.db ;Password=p"), nullptr);
  for (const wchar_t* text :
       {L"nosuch.db", L"", L"../shop.db", L"./shop.db", L".hidden.db", L"sub/shop.db",
        L"Data Source=/etc/passwd", L"Data Source=..", L"Provider=x"})
    EXPECT_EQ(registry.Create(text), nullptr) << text;
  // Nothing was created for the names that were refused.
  EXPECT_FALSE(std::filesystem::exists(root.path("nosuch.db")));
}

TEST_F(FalwickRegistry, NothingExistsWithoutADataRoot) {
  // The root was already set up by the fixture, so this passes only if Create looks at the
  // variable at the time of the call.
  unsetenv("FALWICK_DATA_ROOT");
  EXPECT_EQ(registry.Create(L"shop.db"), nullptr);
}

TEST_F(FalwickRegistry, IdsCountPerKindAndRemovalForgetsThem) {
  ASDatabase* first = registry.Create(L"shop.db");
  ASDatabase* second = registry.Create(L"shop.db");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->ID(), first->ID() + 1);
  const int query = first->CreateQuery(L"items");
  EXPECT_EQ(registry.QueryFromID(query)->GetName(), L"items");
  // The id is copied first, so that `first` is not read again once the registry has dropped it.
  const int firstId = first->ID();
  EXPECT_TRUE(registry.DBRemoveFromID(firstId));
  EXPECT_FALSE(registry.DBRemoveFromID(firstId));
  EXPECT_EQ(registry.DBFromID(firstId), nullptr);
  EXPECT_TRUE(registry.DBRemoveFromID(second->ID()));
  // A query is a snapshot: it outlives its database.
  EXPECT_EQ(registry.QueryFromID(query)->RowsCount(), 2);
  EXPECT_TRUE(registry.QueryRemoveFromID(query));
  EXPECT_EQ(registry.QueryFromID(query), nullptr);
}

TEST_F(FalwickRegistry, ColumnsTakeTheirTypeFromTheirValues) {
  ASDatabase* db = registry.Create(L"shop.db");
  // A bare table name is matched without regard to case, and the query takes the name as the table
  // spells it: ITEMS gives "items".
  const ASQuery& query = *registry.QueryFromID(db->CreateQuery(L"ITEMS"));
  ASSERT_EQ(query.Columns().Count(), 4);
  EXPECT_EQ(query.GetName(), L"items");
  // std::monostate is the value of a NULL cell.
  struct Expected {
    const wchar_t* name;
    int type;
    Value row0;
    Value row1;
  } expected[] = {{L"id", IntegerType, std::int64_t(1), std::int64_t(2)},
                  {L"name", OtherType, std::wstring(L"pen"), std::wstring(L"ink")},
                  {L"price", RealType, 1.5, 2.0},
                  {L"stock", IntegerType, std::int64_t(10), std::monostate()}};
  for (int c = 0; c < 4; ++c) {
    const ASColumn& column = query.Columns()[c];
    EXPECT_EQ(column.GetName(), expected[c].name);
    EXPECT_EQ(column.GetDataType(), expected[c].type) << c;
    EXPECT_EQ(column.GetValue(0), expected[c].row0) << c;
    EXPECT_EQ(column.GetValue(1), expected[c].row1) << c;
  }
  // Valid indexes are 0 to 3 for the four columns and 0 to 1 for the two rows; the first one past
  // the end must throw.
  EXPECT_THROW(query.Columns()[4], std::out_of_range);
  EXPECT_THROW(query.Columns()[0].GetValue(2), std::out_of_range);
}

// A column whose cells differ in kind, the change coming at any row.
TEST_F(FalwickRegistry, MixedColumnsReadInTheFormOfTheirType) {
  // One real among integers makes the column real, and 1 reads as 1.0. One text makes it
  // OtherType, and even numbers in earlier rows read as text. NULLs do not count, and a column of
  // nothing else is OtherType. The smallest 64-bit integer must keep all its digits, which a
  // detour through double would lose.
  ASDatabase* db = registry.Create(L"shop.db");
  struct Case {
    const wchar_t* query;
    int type;
    std::vector<Value> values;
  } cases[] = {
      {L"values (1), (2.5), (null)", RealType, {1.0, 2.5, std::monostate()}},
      {L"values (null), (null), (7)",
       IntegerType,
       {std::monostate(), std::monostate(), std::int64_t(7)}},
      {L"values (1), ('a'), (2.5), (null)",
       OtherType,
       {std::wstring(L"1"), std::wstring(L"a"), std::wstring(L"2.5"), std::monostate()}},
      {L"values ('caf\u00e9'), (-9223372036854775808)",
       OtherType,
       {std::wstring(L"caf\u00e9"), std::wstring(L"-9223372036854775808")}},
      {L"values (null)", OtherType, {std::monostate()}},
  };
  for (const Case& c : cases) {
    const ASColumn& column = registry.QueryFromID(db->CreateQuery(c.query))->Columns()[0];
    EXPECT_EQ(column.GetDataType(), c.type) << c.query;
    for (std::size_t r = 0; r < c.values.size(); ++r)
      EXPECT_EQ(column.GetValue(static_cast<int>(r)), c.values[r]) << c.query << " row " << r;
  }
}

TEST_F(FalwickRegistry, AQueryIsOneStatementThatOnlyReads) {
  ASDatabase* db = registry.Create(L"shop.db");
  // A closing semicolon with spaces after it does not count as a second statement.
  const ASQuery& query =
      *registry.QueryFromID(db->CreateQuery(L"select name, price * 2 as twice from items;  "));
  // Only a query made from a table name has a name; one made from SQL text has an empty one.
  EXPECT_EQ(query.GetName(), L"");
  EXPECT_EQ(query.Columns()[1].GetName(), L"twice");
  for (const wchar_t* text :
       {L"select 1; delete from items", L"delete from items", L"drop table items", L"",
        L"-- nothing", L"attach database 'other.db' as o", L"select load_extension('x')",
        L"insert into items(id) values (9)"})
    EXPECT_ANY_THROW(db->CreateQuery(text)) << text;
  // Refusal has to come before any effect: no row is gone, and the attach has not created its
  // file.
  EXPECT_EQ(root.scalar("shop.db", "select count(*) from items"), "2");
  EXPECT_FALSE(std::filesystem::exists(root.path("other.db")));
}

TEST_F(FalwickRegistry, UpdateTableUpsertsByKeyInOneTransaction) {
  ASDatabase* db = registry.Create(L"shop.db");
  const std::vector<std::wstring> columns = {L"id", L"name", L"price"};
  // Cells are given row after row: (2, ink2, 3.25) and (3, pad, NULL). With id as the key, row 2
  // exists and is updated while row 3 is inserted, so two rows are written and the table grows
  // from 2 to 3.
  ObjectMatrix cells{2,
                     3,
                     {std::int32_t(2), std::wstring(L"ink2"), 3.25, std::int32_t(3),
                      std::wstring(L"pad"), std::monostate()}};
  EXPECT_EQ(db->UpdateTable(L"items", columns, cells, {L"id"}), 2);
  EXPECT_EQ(root.scalar("shop.db", "select name || '/' || price from items where id = 2"),
            "ink2/3.25");
  EXPECT_EQ(
      root.scalar("shop.db", "select name || '/' || ifnull(price, 'null') from items where id = 3"),
      "pad/null");
  EXPECT_EQ(root.scalar("shop.db", "select count(*) from items"), "3");
}

TEST_F(FalwickRegistry, UpdateTableQuotesNamesAndBindsValues) {
  // Creating shop.db a second time adds a table to the existing file; items keeps its two rows,
  // which the counts below rely on.
  root.create("shop.db", "CREATE TABLE \"odd \"\"name\"\"\"(\"a;b\" TEXT);");
  ASDatabase* db = registry.Create(L"shop.db");
  const std::wstring hostile = L"x'); DROP TABLE items; --";
  ObjectMatrix cells{1, 1, {hostile}};
  // Names are passed as they are, without SQL quoting, and an empty key list means plain inserts.
  EXPECT_EQ(db->UpdateTable(L"odd \"name\"", {L"a;b"}, cells, {}), 1);
  EXPECT_EQ(root.scalar("shop.db", "select \"a;b\" from \"odd \"\"name\"\"\""),
            "x'); DROP TABLE items; --");
  EXPECT_EQ(root.scalar("shop.db", "select count(*) from items"), "2");
  // The whole text is taken as one table name, and no such table exists.
  EXPECT_ANY_THROW(db->UpdateTable(L"items; DROP TABLE items", {L"id"},
                                   ObjectMatrix{1, 1, {std::int32_t(5)}}, {}));
  EXPECT_EQ(root.scalar("shop.db", "select count(*) from items"), "2");
}

TEST_F(FalwickRegistry, AFailingUpdateWritesNothing) {
  ASDatabase* db = registry.Create(L"shop.db");
  // The second row repeats the first row's new primary key.
  ObjectMatrix cells{
      2, 2, {std::int32_t(7), std::wstring(L"a"), std::int32_t(7), std::wstring(L"b")}};
  // Without a key column the repeated id is an error and not an update. The first row had already
  // gone in by then, so the count of 2 below shows that it was rolled back.
  EXPECT_ANY_THROW(db->UpdateTable(L"items", {L"id", L"name"}, cells, {}));
  // The key column has to be among the columns given; price is not.
  EXPECT_ANY_THROW(db->UpdateTable(L"items", {L"id", L"name"}, cells, {L"price"}));
  EXPECT_EQ(root.scalar("shop.db", "select count(*) from items"), "2");
}

// A query can neither change the database nor hold locks on it; the
// connection's own updates still run in their transaction.
TEST_F(FalwickRegistry, AQueryNeverWritesOrLocks) {
  ASDatabase* db = registry.Create(L"shop.db");
  for (const wchar_t* text :
       {L"PRAGMA writable_schema=ON", L"pragma WRITABLE_SCHEMA", L"PRAGMA locking_mode=EXCLUSIVE",
        L"PRAGMA user_version=5", L"PRAGMA journal_mode=OFF", L"BEGIN", L"BEGIN EXCLUSIVE",
        L"SAVEPOINT s", L"RELEASE s", L"COMMIT", L"ROLLBACK", L"REINDEX", L"ANALYZE", L"VACUUM"}) {
    try {
      db->CreateQuery(text);
      ADD_FAILURE() << "accepted: " << Vexaro::toUtf8(text);
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "A query may only read.") << Vexaro::toUtf8(text);
    }
  }
  EXPECT_EQ(registry.QueryFromID(db->CreateQuery(L"PRAGMA table_info(items)"))->RowsCount(), 4);
  EXPECT_EQ(registry.QueryFromID(db->CreateQuery(L"select name from pragma_table_info('items')"))
                ->RowsCount(),
            4);
  // SQLite's own tables are refused as targets, whatever the case of the name.
  for (const wchar_t* table : {L"sqlite_schema", L"SQLITE_MASTER", L"sqlite_sequence"})
    EXPECT_ANY_THROW(
        db->UpdateTable(table, {L"name"}, ObjectMatrix{1, 1, {std::wstring(L"x")}}, {}));

  // The file is whole and another connection can write at once.
  EXPECT_EQ(root.scalar("shop.db", "PRAGMA integrity_check"), "ok");
  // This connection sets no busy timeout, so a lock left behind by the queries above would make
  // its insert fail at once instead of waiting.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(root.path("shop.db").c_str(), &other), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other, "INSERT INTO items(id) VALUES (5)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  EXPECT_EQ(db->UpdateTable(L"items", {L"id"}, ObjectMatrix{1, 1, {std::int32_t(6)}}, {}), 1);
  // Two original rows, 5 from the other connection and 6 from this one.
  EXPECT_EQ(root.scalar("shop.db", "select count(*) from items"), "4");
}

TEST_F(FalwickRegistry, AQueryStopsAtItsRowAndTimeBudget) {
  ASDatabase* db = registry.Create(L"shop.db");
  // The settings change after the database was opened, so the budget has to be read for each
  // query. The first query yields the ten rows 0 to 9 against a limit of 3; the second counts
  // without end and can only be stopped by time.
  struct Case {
    const char* setting;
    const char* value;
    const wchar_t* query;
    const char* message;
  } cases[] = {
      {"FALWICK_QUERY_MAX_ROWS", "3",
       L"with recursive k(i) as (select 0 union all select i + 1 from k where i < 9) select i from "
       L"k",
       "The query returns more than 3 rows."},
      {"FALWICK_QUERY_SECONDS", "1",
       L"with recursive k(i) as (select 0 union all select i + 1 from k) select count(*) from k",
       "The query ran past its time limit of 1 s."},
  };
  for (const Case& c : cases) {
    setenv(c.setting, c.value, 1);
    try {
      db->CreateQuery(c.query);
      ADD_FAILURE() << "no budget: " << c.setting;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // Unset before the next query, so that neither it nor the next case runs under this limit.
    unsetenv(c.setting);
    // The connection goes on serving.
    EXPECT_EQ(registry.QueryFromID(db->CreateQuery(L"items"))->RowsCount(), 2);
  }
}

// SQLite notices an interrupt only between the steps of a statement: a
// query whose time goes into one call of a built-in function is answered at
// its time limit all the same, and the database serves again once that
// call has ended by itself.
TEST_F(FalwickRegistry, OneLongFunctionCallEndsAtTheTimeLimit) {
  ASDatabase* db = registry.Create(L"shop.db");
  setenv("FALWICK_QUERY_SECONDS", "1", 1);
  // Seconds of comparing a 40,001-character needle at four million places.
  const wchar_t* longCall = L"select instr(hex(zeroblob(2000000)), hex(zeroblob(20000)) || '1')";
  // The haystack is all zeros and only the needle's last character differs, so a comparison fails
  // only at its very end.
  const auto start = std::chrono::steady_clock::now();
  try {
    db->CreateQuery(longCall);
    ADD_FAILURE() << "no time limit";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "The query ran past its time limit of 1 s.");
  }
  // CreateQuery must return soon after the one-second limit, even though the function call itself
  // may go on running.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  unsetenv("FALWICK_QUERY_SECONDS");

  // While the call still runs no other query starts; then they do again.
  bool refused = false;
  int query = 0;
  // At most 1200 tries 100 ms apart, about two minutes, for the call to end. The loop stops at the
  // first query that gets an id.
  for (int tries = 0; tries < 1200 && query == 0; ++tries) {
    try {
      query = db->CreateQuery(L"items");
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(),
                   "A query that ran past its time limit is still being stopped; try again later.");
      refused = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  // At least one refusal shows that the long call was still running when CreateQuery gave up on
  // it.
  EXPECT_TRUE(refused);
  // Id 0 means that no try succeeded, and there would be no query to look at.
  ASSERT_NE(query, 0);
  EXPECT_EQ(registry.QueryFromID(query)->RowsCount(), 2);
}

// An update waits while another connection holds the file locked, and
// fails with nothing written once the wait passes $FALWICK_BUSY_SECONDS.
TEST_F(FalwickRegistry, AnUpdateWaitsForAnotherClientsLock) {
  struct Case {
    const char* what;
    const char* busySeconds;  // null: the default
    std::chrono::milliseconds held;
    int written;
    const char* items;
  } cases[] = {
      {"a lock released within the wait", nullptr, std::chrono::milliseconds(300), 1, "3"},
      {"a lock held past the wait", "1", std::chrono::milliseconds(2500), -1, "3"},
  };
  for (const Case& c : cases) {
    // The wait is set only around Create, so the database has to remember it from opening; the
    // update itself runs with the variable unset.
    if (c.busySeconds) setenv("FALWICK_BUSY_SECONDS", c.busySeconds, 1);
    ASDatabase* db = registry.Create(L"shop.db");
    unsetenv("FALWICK_BUSY_SECONDS");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(root.path("shop.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once. Row 90 is rolled back later and so never
    // appears in the counts.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO items(id) VALUES (90)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    std::thread holder([&] {
      std::this_thread::sleep_for(c.held);
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    int written = -1;
    // Failures are caught here so that the join below is reached: destroying a thread that is
    // still joinable ends the program.
    try {
      written = db->UpdateTable(L"items", {L"id"}, ObjectMatrix{1, 1, {std::int32_t(7)}}, {});
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("database is locked"), std::string::npos) << c.what;
    }
    // The holder still needs the connection for its ROLLBACK, so it has to finish before the
    // close.
    holder.join();
    sqlite3_close(other);
    EXPECT_EQ(written, c.written) << c.what;
    // The first case adds row 7 and makes three. The second waits 1 s for a lock held 2.5 s, gives
    // up, and the count stays at three.
    EXPECT_EQ(root.scalar("shop.db", "select count(*) from items"), c.items) << c.what;
    EXPECT_TRUE(registry.DBRemoveFromID(db->ID()));
  }
}

#pragma once
// A SQL query over data frames: each frame becomes a table named after the
// frame in a database in memory, and the query's rows become the result
// frame. A single frame without a name is the table "data"; the frames of a
// vector need distinct names. The query is outside input: it must
// be one read-only SELECT statement; ATTACH, PRAGMA and extensions are
// refused.

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/Configurable.h"

namespace Vexaro {

class SQLTransformer : public Configurable, public ModelNameIdentifiable {
 public:
  VEXARO_MODEL_NAMED_AS(SQLTransformer)

  const WString& getQuery() const { return query_; }
  SQLTransformer& setQuery(const WString& query) {
    query_ = query;
    return *this;
  }
  DataFrame transform(const DataFrame& frame) const;
  DataFrame transform(const DataFrameVector& frames) const;

  // Settings: "query".
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  WString query_;
};

}  // namespace Vexaro

#pragma once
// The data sources of a stage, in order.

#include "dagkelvo/engine/DataSource.h"
#include "dagkelvo/engine/RecordSequence.h"
#include "dagkelvo/engine/WorkflowExceptions.h"

namespace DAG::Kelvo {

class DataSourceCollection : public virtual Vexaro::StringExportable {
 public:
  int getCount() const;
  // A copy of the element at index (from 0); NoSuchDatasource outside.
  DataSource getItem(int index) const;
  void add(DataSource source);

  Vexaro::WString toString() const override;

 private:
  RecordSequence<DataSource, NoSuchDatasource> sources_;
};

}  // namespace DAG::Kelvo

/*
 * Leaves storage and index checks to the record sequence, and builds the collection's text by
 * joining that of each source in stored order.
 */
#include "dagkelvo/engine/DataSourceCollection.h"

#include <utility>

namespace DAG::Kelvo {

int DataSourceCollection::getCount() const { return sources_.count(); }

DataSource DataSourceCollection::getItem(int index) const { return sources_.at(index); }

void DataSourceCollection::add(DataSource source) { sources_.append(std::move(source)); }

Vexaro::WString DataSourceCollection::toString() const {
  Vexaro::WString text = L"Data Sources: [\n";
  for (const DataSource& source : sources_.view()) text += source.toString();
  // Without sources, an empty line stands between the brackets.
  text += L"\n]";
  return text;
}

}  // namespace DAG::Kelvo

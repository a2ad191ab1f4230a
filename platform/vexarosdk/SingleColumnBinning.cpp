/*
 * Bins one numeric column by handing a frame of just that column to the binning that works on
 * named columns. The estimator puts its settings into such a binning, fits it and returns the
 * fitted Model, which the single-column model keeps with its column name. Columns given later are
 * renamed to that name, so data may arrive under another one.
 */
#include "platform/vexarosdk/SingleColumnBinning.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/SdkErrors.h"

namespace Vexaro::Binning {

SingleColumnModel::SingleColumnModel(Model binning)
    : binning_(std::move(binning)), colName_(binning_.getColNames()[0]) {
  setName(binning_.getName());
}

DataFrame SingleColumnModel::columnFrame(const DataFrameColumn& column) const {
  // The rename is done on a copy, so the caller's column keeps its name.
  DataFrameColumn named = column;
  named.setColName(colName_);
  DataFrame frame;
  frame.append(named);
  return frame;
}

DataFrame SingleColumnModel::transform(const DataFrameColumn& column) const {
  return binning_.transform(columnFrame(column));
}

DataFrame SingleColumnModel::transform(const DataFrame& data) const {
  if (data.getNumCols() == 0) throwBadModelInput("The data to bin has no columns.");
  return transform(data(Util::all, std::size_t{0}));
}

DataFrame SingleColumnModel::count(const DataFrameColumn& column) const {
  return binning_.getFrequencyTable(columnFrame(column))[0];
}

DataFrame SingleColumnModel::count(const DataFrame& data) const {
  if (data.getNumCols() == 0) throwBadModelInput("The data to count has no columns.");
  return count(data(Util::all, std::size_t{0}));
}

DataFrame SingleColumnModel::toDataFrame() const {
  // Counting a column without values yields the table of bins and their bounds; its "count" column
  // is then left out.
  const DataFrame table = count(DataFrameColumn(colName_, Vector()));
  DataFrame frame;
  for (const wchar_t* name : {L"bin", L"lower", L"upper"}) frame.append(table(Util::all, name));
  return frame;
}

bool SingleColumnEstimator::isValid(const DataFrameColumn& column) const {
  // Runs a whole fit and drops the model, so the check costs as much as fitting.
  return succeeds([&] { binningOf(column); });
}

Model SingleColumnEstimator::binningOf(const DataFrameColumn& column) const {
  if (!isNumericColumn(column))
    throwBadModelInput("The column " + quoted(column.getColName()) + " to bin is not numeric.");
  Estimator binning;
  binning.setNumBins(column.getColName(), numBins_)
      .setMethod(column.getColName(), method_)
      .setInterval(column.getColName(), interval_);
  binning.setName(getName());
  DataFrame frame;
  frame.append(column);
  return binning.fit(frame);
}

const DataFrameColumn& SingleColumnEstimator::firstColumn(const DataFrame& X) const {
  if (X.getNumCols() == 0) throwBadModelInput("The training data has no columns.");
  return X(Util::all, std::size_t{0});
}

void SingleColumnEstimator::setBins(int numBins) {
  if (numBins < 1) throwBadModelInput("The number of bins must be at least 1.");
  numBins_ = numBins;
}

void SingleColumnEstimator::setIntervalType(IntervalType interval) {
  // fromKelvoString casts whatever integer it read to the enumeration, so the value can be neither
  // of the two.
  if (interval != LeftOpenInterval && interval != RightOpenInterval)
    throwBadModelInput("There is no binning interval " +
                       std::to_string(static_cast<int>(interval)) + ".");
  interval_ = interval;
}

WString SingleColumnEstimator::toKelvo() const {
  return L"{\"numBins\":" + std::to_wstring(numBins_) + L",\"interval\":" +
         std::to_wstring(static_cast<int>(interval_)) + L"}";
}

void SingleColumnEstimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  // Both settings go into locals first, and numBins_ is assigned after setIntervalType, which may
  // throw. Bad text therefore leaves both settings as they were.
  int numBins = numBins_;
  int interval = interval_;
  settings.readAtLeast(L"numBins", 1, numBins);
  settings.read(L"interval", interval);
  setIntervalType(static_cast<IntervalType>(interval));
  numBins_ = numBins;
}

namespace EqualInterval {

DataFrame Model::getMidValues() const {
  IntVector bins;
  std::vector<double> mids;
  // Neighbouring breaks enclose a bin, so the breaks 0, 10, 20 give bins 1 and 2 with the middles
  // 5 and 15. Starting at 1 keeps the index valid when there are no breaks.
  for (std::size_t bin = 1; bin < breaks().size(); ++bin) {
    bins.push_back(static_cast<std::int32_t>(bin));
    mids.push_back((breaks()[bin - 1] + breaks()[bin]) / 2);
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"bin", std::move(bins)));
  frame.append(DataFrameColumn(L"midValue", Vector(std::move(mids))));
  return frame;
}

}  // namespace EqualInterval

}  // namespace Vexaro::Binning

/*
 * Reduces the element values of a cube to fewer results, by aggregating them or by picking one
 * element. The public reductions pass their arguments on to reduceAlong, reduceWhole or
 * reduceRecords, with a null mapping for plain calls and index sets for the mapped ones. These
 * three decide which elements make up which output and drive a ResultBuilder: begin comes first,
 * then either startAggregate, take and finishAggregate or a single pick, and store last. The slot
 * selects values and reduced flags per thread, falling back to the shared ones.
 */
#include "kelvomod/model/dimensions/CubePart.h"

#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/ReductionAccumulator.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"

#include <deque>

namespace kelvo {

namespace {

// Combinations of the dimensions not fixed for slot -1, counted until they
// pass limit (a product that would overflow is above any limit).
bool freeCombinationsExceed(const DimensionList& list, std::int64_t limit) {
  // The product is tested after each factor, so every multiplication starts from at most limit. A
  // count of 0 makes the product 0, and the dimensions after it can no longer exceed the limit.
  std::int64_t product = 1;
  for (const Dimension* d : list.dimensions) {
    if (d->isFixed(-1)) continue;
    product *= std::max(d->countFor(-1), 0);
    if (product > limit) return true;
  }
  return false;
}

}  // namespace

// Builds the results of one reduction call one at a time: begin picks the
// output slot (and, when mapping, sizes the Hessian scratch for the
// output's variables), the element values are taken or one is picked, and
// store copies the result out. The scratch size found on entry is put back
// when the builder ends.
class CubePart::ResultBuilder {
 public:
  ResultBuilder(CubePart& part, const Mapping* mapping, ReductionKind kind, std::int32_t slot)
      : part_(part),
        mapping_(mapping),
        kind_(kind),
        slot_(slot),
        inputs_(part.inputValuesFor(slot)),
        outputs_(part.outputValuesFor(slot)),
        accumulator_(part.context),
        result_(part.context),
        entryScratchSize_(mapping && part.context ? part.context->hessianScratchSize(slot) : 0) {}
  ~ResultBuilder() {
    if (mapping_ && part_.context) part_.context->resizeHessianScratch(entryScratchSize_, slot_);
  }
  ResultBuilder(const ResultBuilder&) = delete;
  ResultBuilder& operator=(const ResultBuilder&) = delete;

  // False for an output slot the part does not have.
  bool begin(std::int32_t output) {
    if (!outputs_ || output < 0 || output >= part_.outputCount) return false;
    // The scratch must have the size of this output's variable set before any value is mapped to
    // it, and the sets can differ from output to output.
    if (mapping_) {
      if (static_cast<std::size_t>(output) >= mapping_->outSets.size()) return false;
      // A context without Hessian scratch has nothing to size; the mapping
      // itself reports what it cannot do.
      part_.context->resizeHessianScratch(
          mapping_->outSets[static_cast<std::size_t>(output)].count(), slot_);
    }
    output_ = output;
    return true;
  }
  void startAggregate() {
    // Drops the mapped values of the previous result, which finishAggregate has already turned
    // into result_.
    mapped_.clear();
    accumulator_.start(kind_);
  }
  // Aggregates element value i; false for an element the part does not
  // have, a failing mapping or a kind that does not aggregate.
  bool take(std::int32_t i) {
    if (!hasInput(i)) return false;
    if (!mapping_) return accumulator_.take(inputs_[i]);
    // A deque does not move its elements when it grows at the end, so the values handed to the
    // accumulator earlier stay in place while more are mapped.
    Value& mapped = mapped_.emplace_back(part_.context);
    return mapInto(i, mapped) && accumulator_.take(mapped);
  }
  void finishAggregate() { accumulator_.finish(result_); }
  // The result is element value i; a negative i (a table combination
  // without a record) gives the integer 0, as the table functions read it.
  bool pick(std::int32_t i) {
    if (i < 0) {
      result_.release();
      result_.setInteger(0);
      return true;
    }
    if (!hasInput(i)) return false;
    if (mapping_) return mapInto(i, result_);
    result_.assign(inputs_[i]);
    return true;
  }
  // Relies on a successful begin, which has checked outputs_ and the range of output_.
  void store() { outputs_[output_].assign(result_); }

 private:
  // With a mapping, an element also needs its own index set in inSets, because mapInto reads both
  // at the same index.
  bool hasInput(std::int32_t i) const {
    if (!inputs_ || i < 0 || i >= part_.inputCount) return false;
    return !mapping_ || static_cast<std::size_t>(i) < mapping_->inSets.size();
  }
  // Maps element i from its own variables to those of the output chosen by begin, so begin must
  // have run for this result.
  bool mapInto(std::int32_t i, Value& target) {
    return part_.context->mapAnalysisValue(
        mapping_->inSets[static_cast<std::size_t>(i)], inputs_[i],
        mapping_->outSets[static_cast<std::size_t>(output_)], target);
  }

  CubePart& part_;
  const Mapping* mapping_;
  ReductionKind kind_;
  std::int32_t slot_;
  Value* inputs_;
  Value* outputs_;
  ReductionAccumulator accumulator_;
  Value result_;
  std::deque<Value> mapped_;  // the mapped element values of one result
  std::int32_t output_ = 0;
  std::int32_t entryScratchSize_;
};

CubePart::CubePart(Context* c) : context(c) { resetDimensions(); }

// A negative slot, or one beyond the per-thread arrays, gets the shared values. The result can be
// null; ResultBuilder tests for that before it reads or writes.
Value* CubePart::inputValuesFor(std::int32_t slot) const {
  if (slot >= 0 && static_cast<std::size_t>(slot) < inputValuesPerThread.size())
    return inputValuesPerThread[static_cast<std::size_t>(slot)].get();
  return inputValues.get();
}

Value* CubePart::outputValuesFor(std::int32_t slot) const {
  if (slot >= 0 && static_cast<std::size_t>(slot) < outputValuesPerThread.size())
    return outputValuesPerThread[static_cast<std::size_t>(slot)].get();
  return outputValues.get();
}

bool CubePart::isReduced(std::int32_t slot) const {
  if (slot >= 0 && static_cast<std::size_t>(slot) < reducedPerThread.size())
    return reducedPerThread[static_cast<std::size_t>(slot)] != 0;
  return reduced != 0;
}

// Chooses the flag by the same test as isReduced, so that the flag set for a slot is the one read
// back for it.
void CubePart::setReduced(bool on, std::int32_t slot) {
  if (slot >= 0 && static_cast<std::size_t>(slot) < reducedPerThread.size())
    reducedPerThread[static_cast<std::size_t>(slot)] = on ? 1 : 0;
  else
    reduced = on ? 1 : 0;
}

bool CubePart::reductionRecorded() const {
  // During dependency analysis the recorded kind and element do not count, whatever they hold.
  if (context && context->dependencyAnalysis) return false;
  // Without a picked element only these four kinds count; a recorded element counts with every
  // kind.
  return recordedKind == reductionkind::sum || recordedKind == reductionkind::average ||
         recordedKind == reductionkind::maximum || recordedKind == reductionkind::minimum ||
         recordedElement >= 0;
}

void CubePart::resetDimensions() {
  cursor.destroy();
  elementDimensions.dimensions.clear();
  outputDimensions.dimensions.clear();
  cursor.init(elementDimensions, -1, -1);
}

// Both limits are tested before anything is assigned, so a refused list leaves the part with its
// former dimensions. A null outputs keeps the output dimensions as they are.
bool CubePart::setDimensions(const DimensionList& elements, const DimensionList* outputs) {
  const ErrorCode refusal =
      elements.dimensions.size() > kMaxDimensions      ? kErrorTooManyCubeDimensions
      : freeCombinationsExceed(elements, kMaxElements) ? kErrorTooManyCubeElements
                                                       : kNoError;
  if (refusal != kNoError) {
    const Symbol* current = context ? context->currentSymbol() : nullptr;
    if (context)
      context->setErrorAt(refusal, nullptr, current ? current->value.location.get() : nullptr);
    return false;
  }
  elementDimensions = elements;
  cursor.init(elementDimensions, -1, -1);
  if (outputs) outputDimensions = *outputs;
  return true;
}

// Compares ids, not addresses, so the dimension passed in may be another object than the one in
// the list; -1 when the id is not there.
std::int32_t CubePart::positionOf(const Dimension& dim) const {
  const std::vector<Dimension*>& dims = elementDimensions.dimensions;
  for (std::size_t p = 0; p < dims.size(); ++p)
    if (dims[p]->id == dim.id) return static_cast<std::int32_t>(p);
  return -1;
}

bool CubePart::reduce(Dimension* dim, ReductionKind kind, std::int32_t element, std::int32_t slot) {
  return reduceAlong(nullptr, dim, kind, element, slot);
}

bool CubePart::reduceAll(ReductionKind kind, std::int32_t element, std::int32_t slot) {
  return reduceWhole(nullptr, kind, element, slot);
}

bool CubePart::reduceTable(Dimension* dim, ReductionKind kind, std::int32_t element,
                           std::int32_t slot) {
  return reduceRecords(nullptr, dim, kind, element, slot);
}

bool CubePart::reduceMapped(std::vector<IndexSelection>& inSets,
                            std::vector<IndexSelection>& outSets, Dimension* dim,
                            ReductionKind kind, std::int32_t element, std::int32_t slot) {
  const Mapping sets{inSets, outSets};
  return reduceAlong(&sets, dim, kind, element, slot);
}

bool CubePart::reduceAllMapped(std::vector<IndexSelection>& inSets,
                               std::vector<IndexSelection>& outSets, ReductionKind kind,
                               std::int32_t element, std::int32_t slot) {
  const Mapping sets{inSets, outSets};
  return reduceWhole(&sets, kind, element, slot);
}

bool CubePart::reduceTableMapped(std::vector<IndexSelection>& inSets,
                                 std::vector<IndexSelection>& outSets, Dimension* dim,
                                 ReductionKind kind, std::int32_t element, std::int32_t slot) {
  const Mapping sets{inSets, outSets};
  return reduceRecords(&sets, dim, kind, element, slot);
}

// Reduces along one dimension: an outer walk over the other free dimensions gives the outputs, an
// inner walk over dim gives the elements of each. With free dimensions of 2 and 3 elements,
// reducing the second makes 2 results from 3 elements each. Without a dimension the whole part is
// reduced, and with an input table the records are.
bool CubePart::reduceAlong(const Mapping* mapping, Dimension* dim, ReductionKind kind,
                           std::int32_t element, std::int32_t slot) {
  // The flag says nothing about kind or element: once it is set, the stored results stand for
  // every later request on this slot.
  if (isReduced(slot)) return true;
  if (!dim) return reduceWhole(mapping, kind, element, mapping ? -1 : slot);
  if (inputTable) return reduceRecords(mapping, dim, kind, element, slot);
  const std::int32_t p = positionOf(*dim);
  if (p < 0 || dim->kind == dimensionkind::trialVector) return false;
  // The index must be set on the dimension object in the list, since walk and its linear index
  // work on that one.
  Dimension& reduced = *elementDimensions.dimensions[static_cast<std::size_t>(p)];
  DimIndexCursor walk;
  walk.init(elementDimensions, slot, p);
  // A negative element asks for the aggregate; one at or past the count fails before any result is
  // made.
  bool ok = element < reduced.steppingCount(slot);
  if (ok && element >= 0) reduced.putIndex(element, slot);
  ResultBuilder builder(*this, mapping, kind, slot);
  // One result per combination of the free dimensions, in cursor order.
  for (std::int32_t r = 0; ok; ++r) {
    // Outputs are numbered in the order of the walk; begin fails as soon as there are more
    // combinations than outputs.
    ok = builder.begin(r);
    if (ok && element < 0) {
      builder.startAggregate();
      // Each round of advanceOne goes through dim alone. The next result counts on dim standing at
      // its first element again when the round is over.
      do ok = builder.take(walk.linearIndex(slot));
      while (ok && walk.advanceOne(p, slot));
      if (ok) builder.finishAggregate();
    } else if (ok) {
      ok = builder.pick(walk.linearIndex(slot));
    }
    if (ok) builder.store();
    if (!walk.advance(slot)) break;
  }
  // Done after a failure too, so that neither the position of dim nor the indexes fixed by walk
  // remain for the next user of this slot.
  walk.resetOne(p, slot);
  walk.clearFixed(slot);
  setReduced(true, slot);
  return ok;
}

// Makes the single output 0 from all elements in storage order; no dimension index is read or
// changed.
bool CubePart::reduceWhole(const Mapping* mapping, ReductionKind kind, std::int32_t element,
                           std::int32_t slot) {
  if (isReduced(slot)) return true;
  ResultBuilder builder(*this, mapping, kind, slot);
  bool ok = builder.begin(0);
  if (ok && element < 0) {
    builder.startAggregate();
    for (std::int32_t i = 0; ok && i < inputCount; ++i) ok = builder.take(i);
    if (ok) builder.finishAggregate();
  } else if (ok) {
    // element is at least 0 in this branch, so the integer 0 that pick gives for a negative index
    // cannot arise here.
    ok = element < inputCount && builder.pick(element);
  }
  if (ok) builder.store();
  setReduced(true, slot);
  return ok;
}

// Makes one result for each record of the output table. The record's position gives the indexes of
// the output dimensions, dim supplies the remaining index, and the input table turns them into the
// row of an element value.
bool CubePart::reduceRecords(const Mapping* mapping, Dimension* dim, ReductionKind kind,
                             std::int32_t element, std::int32_t slot) {
  if (!dim || dim->kind == dimensionkind::trialVector || !outputTable || !inputTable) return false;
  // dim's own current index serves as the loop variable below, so it is kept here and put back at
  // the end, after a failure too.
  const std::int32_t remembered = dim->currentIndex(slot);
  DimensionList outputs;
  outputs.dimensions = outputTable->dimensions;
  DimIndexCursor walk;
  walk.init(outputs, slot, -1);
  const std::int32_t count = dim->countFor(slot);
  bool ok = element < count;
  // Set once for all records: the walk over them only sets the dimensions of the output table.
  if (ok && element >= 0) dim->putIndex(element, slot);
  ResultBuilder builder(*this, mapping, kind, slot);
  for (const auto& [position, output] : outputTable->records) {
    if (!ok) break;
    walk.setFromLinear(position, slot);
    ok = builder.begin(output);
    if (ok && element < 0) {
      builder.startAggregate();
      dim->putIndex(0, slot);
      for (std::int32_t k = 0; ok && k < count; ++k) {
        const std::int32_t row = inputTable->rowOf(slot);
        // Steps before the row is tested, so a missing record moves dim on as well. With rows 4,
        // -1 and 7 for three elements, the values 4 and 7 are taken.
        dim->stepCurrentIndex(slot);
        if (row >= 0) ok = builder.take(row);  // a missing record does not count
      }
      if (ok) builder.finishAggregate();
    } else if (ok) {
      // Unlike in the aggregate, a missing record is not skipped here: its negative row makes pick
      // store the integer 0.
      ok = builder.pick(inputTable->rowOf(slot));
    }
    if (ok) builder.store();
  }
  dim->putIndex(remembered, slot);
  setReduced(true, slot);
  return ok;
}

}  // namespace kelvo

#include "kelvomod/decision/structured/AggregationCode.h"
#include "kelvomod/decision/structured/IndexedTable.h"
#include "kelvomod/decision/structured/SelectClauseReader.h"
#include "kelvomod/decision/structured/StructuredCall.h"
#include "kelvomod/decision/structured/TableQueryFunctions.h"
#include "kelvomod/functions/database/DatabaseFunctions.h"
#include "kelvomod/functions/frame/ResultArray.h"
#include "kelvomod/model/dimensions/ReductionAccumulator.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace kelvo {
namespace {

constexpr double kSelectNaN = std::numeric_limits<double>::quiet_NaN();

// Applies the clause's items to the query's marks and the fields'
// positions; false for an empty or malformed clause, an unknown field or an
// unknown element.
bool applySelectClause(TableQuery& query, const std::wstring& clause) {
  SelectClauseReader reader(clause);
  if (!reader.fits()) return false;
  std::wstring name, token;
  do {
    if (!reader.readToken(name)) return false;
    TableField* field = query.find(name);
    switch (reader.readOperator()) {
      case SelectClauseReader::Operator::aggregate:
        if (!TableQuery::aggregate(field)) return false;
        break;
      case SelectClauseReader::Operator::equals: {
        if (!field || !reader.readToken(token)) return false;
        const std::int32_t position = field->elementNamed(token);
        if (position < 0) return false;
        field->setPosition(position, query.slot);
        if (!TableQuery::fix(field)) return false;
        break;
      }
      case SelectClauseReader::Operator::none:
        return false;
    }
  } while (reader.skipComma());
  return true;
}

// One group's aggregate. The reduction codes go through the reduction
// accumulator (whose variance sums squared deviations from the group's
// mean); count, product, first and last are kept here.
class SelectGroupAggregate {
 public:
  SelectGroupAggregate(Context* context, AggregationCode code)
      : code_(code), reduction_(context), acc_(context) {
    if (isReductionCode()) reduction_.start(code);
    acc_.setInteger(code == aggregationcode::product ? 1 : 0);
  }

  void take(Value& x) {
    ++n_;
    if (isReductionCode()) {
      reduction_.take(x);
    } else if (code_ == aggregationcode::product) {
      acc_.assign(multiply(acc_, x));
    } else if (code_ == aggregationcode::count) {
      acc_.setInteger(n_);
    } else if (code_ == aggregationcode::last || n_ == 1) {
      acc_.assign(x);
    }
  }

  // The aggregate's number; NaN when it is no scalar number, and for a
  // dispersion of fewer than two values.
  double number() {
    const bool dispersion =
        code_ == reductionkind::variance || code_ == reductionkind::standardDeviation;
    if (dispersion && n_ < 2) return kSelectNaN;
    if (isReductionCode()) reduction_.finish(acc_);
    return isScalarNumberKind(acc_.kind) ? acc_.number : kSelectNaN;
  }

 private:
  bool isReductionCode() const {
    return code_ != aggregationcode::count && code_ != aggregationcode::product &&
           code_ != aggregationcode::first && code_ != aggregationcode::last;
  }

  AggregationCode code_;
  std::int32_t n_ = 0;
  ReductionAccumulator reduction_;
  Value acc_;
};

// The records of one combination of the free fields, aggregated over every
// combination of the grouped fields.
double aggregateGroup(Value& table, const TableIndex& index, const FieldOdometer& grouped,
                      AggregationCode code, std::int32_t slot) {
  SelectGroupAggregate aggregate(table.context, code);
  grouped.reset();
  do {
    if (Value* v = recordValueAt(table, index, slot)) aggregate.take(*v);
  } while (grouped.advance());
  return aggregate.number();
}

Value* columnOfNumbers(StructuredCall& call, const std::vector<double>& numbers) {
  if (!makeResultArray(call, static_cast<std::int64_t>(numbers.size()), 1)) return call.result();
  for (std::size_t i = 0; i < numbers.size(); ++i)
    call.scratch.array->at(static_cast<std::int32_t>(i), 0).setNumber(numbers[i]);
  return call.result();
}

Value* columnOfCopies(StructuredCall& call, const std::vector<const Value*>& values) {
  if (!makeResultArray(call, static_cast<std::int64_t>(values.size()), 1)) return call.result();
  for (std::size_t i = 0; i < values.size(); ++i)
    call.scratch.array->at(static_cast<std::int32_t>(i), 0).assign(*values[i]);
  return call.result();
}

// The clause applied: the values of the records, or their aggregates.
Value* selectRecords(StructuredCall& call, Value& table, const TableIndex& index, TableQuery& query,
                     AggregationCode code, const Value* keyword) {
  const std::vector<TableField*> freeFields = query.freeFields();
  const std::vector<TableField*> groupedFields = query.groupedFields();
  // Either list's combinations must be countable in 32 bits.
  std::int32_t combinations = 0;
  if (!combinationCount(freeFields, combinations) || !combinationCount(groupedFields, combinations))
    return call.failAtLine(kErrorSelectArguments, errorvalue::value);
  const FieldOdometer free(freeFields, query.slot);
  const FieldOdometer grouped(groupedFields, query.slot);

  std::vector<double> aggregates;
  std::vector<const Value*> values;
  do {
    if (!groupedFields.empty())
      aggregates.push_back(aggregateGroup(table, index, grouped, code, query.slot));
    else if (const Value* v = recordValueAt(table, index, query.slot))
      values.push_back(v);
  } while (free.advance());

  if (!groupedFields.empty()) return columnOfNumbers(call, aggregates);
  if (values.empty()) return call.error(errorvalue::na);
  if (!keyword) return columnOfCopies(call, values);
  return call.copyOf(*aggregateByKeyword(values, keyword->text.c_str(), call.context));
}

}  // namespace

Value* SELECT(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  StructuredCall call(context);
  const Value* keyword = argumentAt(count, args, 2);
  if (count < 2 || args[1].kind != kind::text || (keyword && keyword->kind != kind::text))
    return call.failAtLine(kErrorSelectArguments, errorvalue::value);
  const AggregationCode code = keyword ? aggregationCodeByName(keyword->text) : reductionkind::sum;
  if (code == 0) return call.failAtLine(kErrorSelectArguments, errorvalue::value);
  // The structure analysis: the selection depends on whatever the table's
  // values depend on (gathered afresh, not onto the scratch's last result).
  if (call.evalMode() == kind::degreeMap) {
    call.scratch.setKind(kind::empty);
    if (analysisGather(args[0])) return call.result();
  }
  TableIndex* index = fieldIndexOf(args[0]);
  if (!index || !context) return call.failAtLine(kErrorInconsistentTable, errorvalue::na);

  TableQuery query(*index, context->threadIndex());
  return applySelectClause(query, args[1].text)
             ? selectRecords(call, args[0], *index, query, code, keyword)
             : call.failAtLine(kErrorSelectArguments, errorvalue::value);
}

}  // namespace kelvo

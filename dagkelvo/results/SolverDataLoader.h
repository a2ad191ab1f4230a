#pragma once
// Hands the results of a parent stage to a problem or calculator as data:
// from the parent's result document (storage 1) or from the run's result
// database (any other storage).

#include "brennix/problem/ParentDataLoader.h"
#include "platform/pellum/IDatabase.h"

#include <cstdint>

namespace DAG::Kelvo {

class SolverDataLoader : public Corvane::DAG::IParentDataLoader {
 public:
  // Fills frame with the data named by frame's name of pair's parent
  // (pair's key; pair's value is its result document). 0 when filled, 2
  // when the read failed with anything but the data library's exceptions,
  // which pass unchanged (IncorrectResultDataStorage when database storage
  // has no open database).
  std::int32_t loadParentData(const Corvane::DAG::CDAGProblemPair& pair, std::int32_t reserved,
                              Corvane::Data::CMemoryDataFrame& frame) override;

  std::int32_t storage = 1;
  Vexaro::Database::IDatabase* database = nullptr;
};

}  // namespace DAG::Kelvo

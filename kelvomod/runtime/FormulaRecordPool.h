#pragma once
// The pool of the records that every compiled formula has, its code block,
// its code segment and its cell's location: a model of many formulas keeps
// them close together on a few huge pages (RecordPool). Their classes take
// their memory here in their own operator new and delete.

#include <cstddef>

namespace kelvo {

class RecordPool;

// The process's pool; never destroyed, as its records may outlive every
// static object.
RecordPool& formulaRecordPool();

}  // namespace kelvo

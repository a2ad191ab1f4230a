#pragma once
// The tag type of the library's sorting members; it carries no data.

namespace Vexaro {

class SortType {};

}  // namespace Vexaro

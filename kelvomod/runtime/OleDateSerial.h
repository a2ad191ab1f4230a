#pragma once
// The operating system's date conversion counts days from 1899-12-30 and
// knows no 1900-02-29, so before 1900-03-01 its serials run one day ahead
// of the interpreter's 1900 date serials (where 1900-01-01 is 1 and
// 1900-02-29 is 60). Every date read through that conversion passes here.

namespace kelvo {

// The 1900 date serial (with the time of day kept) of a converted date.
inline double serial1900FromOleDate(double oleDate) {
  return oleDate >= 1 && oleDate < 61 ? oleDate - 1 : oleDate;
}

}  // namespace kelvo

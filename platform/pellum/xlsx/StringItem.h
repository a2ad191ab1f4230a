#pragma once
// The text of a string item as a part's events give it: a shared string
// (<si>) or an inline string (<is>), plain (<t>) or in runs (<r><t>), their
// texts in order; phonetic runs (<rPh>) are no part of it.

#include <string>
#include <string_view>

namespace Vexaro::Xlsx {

class StringItem {
 public:
  // The item's element starts at depth: its text starts empty.
  void begin(int depth);
  // The events within the item's element.
  void startElement(std::string_view localName, int depth);
  void endElement(int depth);
  void text(std::string_view utf8, int depth);
  // The text so far, as UTF-8.
  const std::string& utf8() const { return text_; }

 private:
  std::string text_;
  int depth_ = 0;      // of the item's element
  int taking_ = -1;    // the depth of the <t> whose text is taken; -1: none
  bool inRun_ = false;
  bool runTaken_ = false;  // the run's first <t> is taken
};

}  // namespace Vexaro::Xlsx

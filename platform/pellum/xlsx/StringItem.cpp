/*
 * Gathers a string item's text by comparing depths: a wanted element opens the intake, text is
 * appended while it is open, and its end closes it.
 */
#include "platform/pellum/xlsx/StringItem.h"

namespace Vexaro::Xlsx {

void StringItem::begin(int depth) {
  text_.clear();
  depth_ = depth;
  taking_ = -1;
  inRun_ = false;
}

void StringItem::startElement(std::string_view localName, int depth) {
  if (taking_ >= 0) return;  // the whole text of a <t> is taken, whatever it holds
  if (depth == depth_ + 1) {
    if (localName == "t") taking_ = depth;
    // With the item at depth 1, a t at depth 3 counts only inside an r.
    inRun_ = localName == "r";
    runTaken_ = false;
  } else if (depth == depth_ + 2 && inRun_ && !runTaken_ && localName == "t") {
    taking_ = depth;
    runTaken_ = true;
  }
}

void StringItem::endElement(int depth) {
  if (depth == taking_) taking_ = -1;
  if (depth == depth_ + 1) inRun_ = false;
}

void StringItem::text(std::string_view utf8, int depth) {
  if (taking_ >= 0 && depth >= taking_) text_ += utf8;
}

}  // namespace Vexaro::Xlsx

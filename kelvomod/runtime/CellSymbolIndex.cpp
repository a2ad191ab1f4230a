/*
 * Maps packed cell positions to symbols through two levels: an open-addressed table finds a block,
 * and the low row bits pick the entry in it. Key text enters through positionOfKey() and is
 * rebuilt by keyOf(); both follow the packing of positionOf(), in which 0 means no cell. insert()
 * makes blocks as needed, while find() only looks. The symbols are plain pointers, so clear()
 * drops the entries without deleting them.
 */
#include "kelvomod/runtime/CellSymbolIndex.h"

#include "kelvomod/runtime/DecimalText.h"

#include <bit>

namespace kelvo {
namespace {

// Column letters reach YZZ at most (ColumnLetters.h).
constexpr std::int32_t kLastKeyColumn = 17602;

bool isKeyDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The decimal number at text[at] as appendDecimal writes it (no sign, no
// leading zero unless it is 0 alone), at most limit; -1 when there is none.
std::int64_t readKeyNumber(std::wstring_view text, std::size_t& at, std::int64_t limit) {
  const std::size_t first = at;
  std::int64_t n = 0;
  while (at < text.size() && isKeyDigit(text[at])) {
    n = n * 10 + (text[at] - L'0');
    // Testing after each digit keeps n near the limit, so a long run of digits cannot overflow 64
    // bits.
    if (n > limit) return -1;
    ++at;
  }
  if (at == first || (text[first] == L'0' && at - first > 1)) return -1;
  return n;
}

}  // namespace

std::uint64_t CellSymbolIndex::positionOf(std::int32_t book, std::int32_t sheet, std::int32_t row,
                                          std::int32_t column) {
  if (book < 0 || book > 255 || sheet < 0 || sheet > 255 || row < 1 || column < 1 ||
      column > kLastKeyColumn)
    return 0;
  // Book takes the top 8 bits, sheet the next 8, column 16 and row 32. Sheet 1, column 2, row 7
  // gives 0x0001000200000007; as row is at least 1, the result is never 0.
  return std::uint64_t(book) << 56 | std::uint64_t(sheet) << 48 | std::uint64_t(column) << 32 |
         std::uint64_t(static_cast<std::uint32_t>(row));
}

std::uint64_t CellSymbolIndex::positionOfKey(std::wstring_view name) {
  std::size_t at = 0;
  std::int64_t book = 0;
  if (at < name.size() && name[at] == L'b') {
    ++at;
    book = readKeyNumber(name, at, 255);
    if (book < 1) return 0;  // the model's own book is written without "b"
  }
  if (at >= name.size() || name[at] != L's') return 0;
  ++at;
  const std::int64_t sheet = readKeyNumber(name, at, 255);
  if (sheet < 0 || at >= name.size() || name[at] != L'!') return 0;
  std::int32_t row = 0;
  std::int32_t column = 0;
  if (!readCellText(name.substr(at + 1), row, column)) return 0;
  return positionOf(static_cast<std::int32_t>(book), static_cast<std::int32_t>(sheet), row, column);
}

bool CellSymbolIndex::readCellText(std::wstring_view text, std::int32_t& row,
                                   std::int32_t& column) {
  // Bijective base 26, at most three letters.
  std::size_t at = 0;
  column = 0;
  while (at < text.size() && text[at] >= L'a' && text[at] <= L'z' && at < 3)
    column = column * 26 + (text[at++] - L'a' + 1);
  // A fourth letter stops the loop and then fails to read as a number, as does a "$" before the
  // row.
  if (at == 0 || column > kLastKeyColumn) return false;
  const std::int64_t number = readKeyNumber(text, at, 2147483647);
  if (number < 1 || at != text.size()) return false;
  row = static_cast<std::int32_t>(number);
  return true;
}

std::wstring_view CellSymbolIndex::keyOf(std::uint64_t position, wchar_t* room) {
  wchar_t* at = room;
  if (const std::uint64_t book = position >> 56; book != 0) {
    *at++ = L'b';
    at = writeDecimal(book, at);
  }
  *at++ = L's';
  at = writeDecimal(position >> 48 & 0xff, at);
  *at++ = L'!';
  // Bijective base 26, the first letter first.
  wchar_t letters[3];
  std::size_t count = 0;
  // Column 28 gives 'b' (27 % 26 = 1), then 27 / 26 = 1 gives 'a'; written in reverse this reads
  // "ab".
  for (std::uint64_t column = position >> 32 & 0xffff; column > 0 && count < 3; column = (column - 1) / 26)
    letters[count++] = static_cast<wchar_t>(L'a' + (column - 1) % 26);
  while (count > 0) *at++ = letters[--count];
  at = writeDecimal(position & 0xffffffff, at);
  return {room, static_cast<std::size_t>(at - room)};
}

// The table must not be empty. With 16 slots the shift is 60, leaving the top 4 bits of the
// product as the slot.
std::size_t CellSymbolIndex::slotOf(std::uint64_t block) const {
  // Fibonacci hashing over the table, probing on from there.
  const int shift = 64 - std::countr_zero(slots_.size());
  std::size_t slot = static_cast<std::size_t>((block * 0x9E3779B97F4A7C15ull) >> shift);
  const std::size_t mask = slots_.size() - 1;
  while (slots_[slot].block != 0 && slots_[slot].block != block) slot = (slot + 1) & mask;
  return slot;
}

void CellSymbolIndex::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  for (const Slot& s : old)
    if (s.block != 0) slots_[slotOf(s.block)] = s;
}

void CellSymbolIndex::insert(std::uint64_t position, Symbol* symbol) {
  if (position == 0) return;
  // Row 300 lies in the block that starts at 256, at entry 44. The added one keeps the value apart
  // from 0, the mark of a free slot.
  const std::uint64_t block = (position & ~kRowMask) + 1;
  // At most half the slots are used, so the probing in slotOf() meets a free one: the ninth block
  // turns 16 slots into 32.
  if (2 * (blocks_.size() + 1) > slots_.size()) grow();
  Slot& slot = slots_[slotOf(block)];
  if (slot.block == 0) {
    slot = Slot{block, blocks_.size()};
    blocks_.push_back(std::make_unique<Block>());
    blocks_.back()->fill(nullptr);
  }
  (*blocks_[slot.index])[position & kRowMask] = symbol;
}

Symbol* CellSymbolIndex::find(std::uint64_t position) const {
  if (position == 0 || slots_.empty()) return nullptr;
  const Slot& slot = slots_[slotOf((position & ~kRowMask) + 1)];
  return slot.block != 0 ? (*blocks_[slot.index])[position & kRowMask] : nullptr;
}

void CellSymbolIndex::clear() {
  slots_ = {};
  blocks_.clear();
  blocks_.shrink_to_fit();
}

}  // namespace kelvo

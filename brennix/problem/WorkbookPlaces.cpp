/*
 * Keeps a compact record of each cell and finds a cell's place by its entry's name. The add method
 * stores the text only of names that differ from prefix plus address, and nameOf gives either kind
 * back in two parts. The first find after an add builds the hash slots from all the places, and
 * later ones reuse them under the same mutex. Adding takes no lock, so it must not overlap with a
 * find.
 */
#include "brennix/problem/WorkbookPlaces.h"

#include "brennix/problem/WorkbookModel.h"
#include "kelvomod/numeric/memory/HugePageBlock.h"

namespace Corvane::DAG {
namespace {

constexpr std::uint64_t kHashStart = 14695981039346656037u;

// FNV-1a over the characters, going on from hash.
std::uint64_t hashed(std::wstring_view text, std::uint64_t hash) {
  for (wchar_t c : text) {
    hash ^= static_cast<std::uint32_t>(c);
    hash *= 1099511628211u;
  }
  return hash;
}

// The hash of a name in two parts, its high half folded into the low one
// that the slots are taken from.
std::size_t nameHash(std::wstring_view head, std::wstring_view tail = {}) {
  // The tail goes on from the head's hash, so a name split in two hashes like the same name in one
  // piece, which is how find passes it.
  const std::uint64_t hash = hashed(tail, hashed(head, kHashStart));
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}

bool sameName(std::wstring_view name, std::wstring_view head, std::wstring_view tail) {
  // The sizes are compared first, so that both substr calls stay within the name.
  return name.size() == head.size() + tail.size() && name.substr(0, head.size()) == head &&
         name.substr(head.size()) == tail;
}

}  // namespace

WorkbookPlaces::WorkbookPlaces(std::vector<std::wstring> sheetNames,
                               std::vector<std::wstring> namePrefixes, std::size_t cells)
    : sheetNames_(std::move(sheetNames)), namePrefixes_(std::move(namePrefixes)) {
  // A large book's places fill a few huge pages.
  kelvo::reserveOnHugePages(places_, cells);
}

std::wstring_view WorkbookPlaces::prefixOf(std::int32_t sheet) const {
  // An empty prefix makes add keep the full name, so a sheet number out of range is harmless here.
  if (sheet < 1 || static_cast<std::size_t>(sheet) > namePrefixes_.size()) return {};
  return namePrefixes_[static_cast<std::size_t>(sheet) - 1];
}

WorkbookPlaces::NameParts WorkbookPlaces::nameOf(
    const Place& place, wchar_t (&room)[Vexaro::Xlsx::kLongestCellName]) const {
  // The head views names_ or a prefix and the tail may view room, so the result must be used
  // before names_ grows or room goes out of scope.
  if (place.name != kGenerated) return {std::wstring_view(names_).substr(place.name, place.length), {}};
  return {prefixOf(place.sheet), Vexaro::Xlsx::writeCellName(place.position, room)};
}

void WorkbookPlaces::add(const Cell& cell) {
  Place place{kGenerated, 0, cell.sheet, cell.position};
  wchar_t room[Vexaro::Xlsx::kLongestCellName];
  const std::wstring_view prefix = prefixOf(cell.sheet);
  if (prefix.empty() ||
      !sameName(cell.name, prefix, Vexaro::Xlsx::writeCellName(cell.position, room))) {
    // The start is taken before the text is appended.
    place.name = static_cast<std::uint32_t>(names_.size());
    place.length = static_cast<std::uint32_t>(cell.name.size());
    names_ += cell.name;
  }
  places_.push_back(place);
  // Slots made before are made anew with this place's.
  if (slots_)
    slots_->slots.clear();
  else
    slots_ = std::make_unique<Slots>();
}

void WorkbookPlaces::fillSlots(std::vector<std::uint32_t>& slots) const {
  // At most half the slots are taken.
  std::size_t size = 16;
  while (size < 2 * places_.size()) size *= 2;
  // Nine places need at least 18 slots and get 32; a power of two lets the mask stand in for a
  // remainder.
  kelvo::assignOnHugePages(slots, size, std::uint32_t{0});
  const std::size_t mask = size - 1;
  for (std::size_t place = 0; place < places_.size(); ++place) {
    wchar_t room[Vexaro::Xlsx::kLongestCellName];
    const NameParts name = nameOf(places_[place], room);
    // A taken slot passes the place on to the next one, wrapping at the end; the free half ends
    // the search.
    std::size_t slot = nameHash(name.head, name.tail) & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = static_cast<std::uint32_t>(place + 1);
  }
}

std::optional<std::wstring> WorkbookPlaces::find(std::wstring_view name) const {
  // Also covers places moved away, where slots_ is null.
  if (places_.empty()) return std::nullopt;
  const std::lock_guard<std::mutex> made(slots_->made);
  std::vector<std::uint32_t>& slots = slots_->slots;
  if (slots.empty()) fillSlots(slots);
  const std::size_t mask = slots.size() - 1;
  // Places were entered in order, so the first match is the earliest added cell of that name.
  for (std::size_t slot = nameHash(name) & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
    const Place& place = places_[slots[slot] - 1];
    wchar_t room[Vexaro::Xlsx::kLongestCellName];
    const NameParts parts = nameOf(place, room);
    if (sameName(name, parts.head, parts.tail))
      return workbookCellPlace(sheetNames_, place.sheet, place.position);
  }
  return std::nullopt;
}

}  // namespace Corvane::DAG

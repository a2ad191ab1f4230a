#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kelvomod/numeric/memory/HugePageBlock.h"

namespace kelvo {
namespace {

// The flags of the mapping that holds address, as /proc/self/smaps lists
// them ("rd wr mr mw me ac hg ..."); empty when no mapping holds it.
std::string mappingFlagsAt(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> start >> dash >> end && dash == '-') {
      inside = at >= start && at < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line.substr(8) + ' ';
    }
  }
  return {};
}

// Whether the kernel has transparent huge pages (in any mode, "never"
// too: the advice still marks the mapping).
bool systemOffersHugePages() {
  return std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled");
}

TEST(HugePageBlockTest, ZeroedNumbersAreZeroFromSmallToManyMegabytes) {
  for (const std::size_t n : {std::size_t{1}, std::size_t{1000},
                              kHugePageAdviceBytes / sizeof(double) + 3, std::size_t{1000001}}) {
    const auto numbers = tryAllocateZeroedNumbers(n);
    ASSERT_TRUE(numbers) << n;
    for (std::size_t i = 0; i < n; i += n / 7 + 1) EXPECT_EQ(numbers[i], 0.0) << n << " at " << i;
    EXPECT_EQ(numbers[n - 1], 0.0) << n;
    const auto filled = tryAllocateNumbers(n, -2.5);
    ASSERT_TRUE(filled) << n;
    for (std::size_t i = 0; i < n; i += n / 7 + 1) EXPECT_EQ(filled[i], -2.5) << n << " at " << i;
    EXPECT_EQ(filled[n - 1], -2.5) << n;
  }
}

// A block of millions of numbers from new[] starts anywhere in a page: the
// advice must still reach the whole pages inside it, before they are
// written. A kernel without transparent huge pages refuses the advice,
// and the block is ordinary memory: its mapping is never marked.
TEST(HugePageBlockTest, LargeBlocksCarryTheAdviceOverTheirInnerPages) {
  const bool advised = systemOffersHugePages();
  const std::size_t n = 1000001;
  const auto numbers = tryAllocateZeroedNumbers(n);
  ASSERT_TRUE(numbers);
  const std::string flags = mappingFlagsAt(numbers.get() + n / 2);
  ASSERT_FALSE(flags.empty()) << "no mapping of the block in /proc/self/smaps";
  EXPECT_EQ(flags.find(" hg ") != std::string::npos, advised) << flags;

  std::vector<double> trials;
  assignOnHugePages(trials, n, -1.0);
  EXPECT_EQ(mappingFlagsAt(trials.data() + n / 2).find(" hg ") != std::string::npos, advised);
  EXPECT_EQ(trials[n / 2], -1.0);
}

TEST(HugePageBlockTest, AdviceLeavesSmallAndMissingBlocksAlone) {
  adviseHugePages(nullptr, kHugePageAdviceBytes * 4);
  std::vector<double> small(100, 2.5);
  adviseHugePages(small.data(), small.size() * sizeof(double));
  EXPECT_EQ(small.front(), 2.5);
  EXPECT_EQ(small.back(), 2.5);
}

TEST(HugePageBlockTest, AssignFillsAndKeepsStorageThatIsLargeEnough) {
  std::vector<double> v;
  assignOnHugePages(v, 600000, 1.5);
  ASSERT_EQ(v.size(), 600000u);
  EXPECT_EQ(v.front(), 1.5);
  EXPECT_EQ(v.back(), 1.5);
  const double* storage = v.data();

  assignOnHugePages(v, 1000, 7.0);  // shorter: same storage, every element new
  EXPECT_EQ(v.data(), storage);
  EXPECT_EQ(v, std::vector<double>(1000, 7.0));

  assignOnHugePages(v, 700000, 0.25);  // longer than the storage: all of it new
  ASSERT_EQ(v.size(), 700000u);
  EXPECT_EQ(v.front(), 0.25);
  EXPECT_EQ(v[650000], 0.25);
  EXPECT_EQ(v.back(), 0.25);
}

// A vector on the allocator grows from a few elements to many huge pages
// and back, keeping every element through each move: storage of a huge
// page or more starts on a huge-page boundary and carries the advice.
TEST(HugePageBlockTest, VectorsGrowAcrossTheHugePageSizeKeepingTheirElements) {
  const bool advised = systemOffersHugePages();
  HugePageVector<std::uint64_t> v;
  const std::size_t elementsInHugePage = kHugePageBytes / sizeof(std::uint64_t);
  for (std::uint64_t i = 0; i < 3 * elementsInHugePage + 17; ++i) v.push_back(i * 2654435761u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % kHugePageBytes, 0u);
  EXPECT_EQ(mappingFlagsAt(v.data() + v.size() / 2).find(" hg ") != std::string::npos, advised);
  for (std::uint64_t i = 0; i < v.size(); i += 4099) ASSERT_EQ(v[i], i * 2654435761u) << i;
  EXPECT_EQ(v.back(), (v.size() - 1) * 2654435761u);

  v.resize(10);
  v.shrink_to_fit();  // back to the ordinary heap, the first ten kept
  for (std::uint64_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i], i * 2654435761u);

  // Exactly one huge page takes the huge-page path; one element less does not.
  HugePageVector<std::uint64_t> one(elementsInHugePage, 5);
  HugePageVector<std::uint64_t> less(elementsInHugePage - 1, 6);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(one.data()) % kHugePageBytes, 0u);
  EXPECT_EQ(one.back(), 5u);
  EXPECT_EQ(less.back(), 6u);
  HugePageVector<std::uint64_t> copied = one;
  EXPECT_EQ(copied, one);
  EXPECT_THROW(HugePageAllocator<std::uint64_t>().allocate(std::size_t(-1) / 4), std::bad_alloc);
}

}  // namespace
}  // namespace kelvo

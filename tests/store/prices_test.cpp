// Price access: the clamp, the two blocks, range checks and the missing-block answers.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "store_fixture.h"

namespace {

using PricesTest = StoreTest;

// Both limits belong to the range. NaN fails every comparison, so a test for "too small or too
// large" would let it through; the value has to be kept only when it is inside the range.
TEST_F(PricesTest, ClampKeepsTheClosedRangeAndStoresAnythingElseAsZero) {
  struct Case {
    const char* name;
    float in;
    float stored;
  } cases[] = {
      {"smallest kept", 1e-6f, 1e-6f},
      {"largest kept", 1e32f, 1e32f},
      {"ordinary", 123.25f, 123.25f},
      {"just below smallest", 0.0000005f, 0.0f},
      {"negative", -3.0f, 0.0f},
      {"NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {"above largest", 2e32f, 0.0f},
      {"infinity", std::numeric_limits<float>::infinity(), 0.0f},
      {"zero", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_pr(7, 3, c.in);
    EXPECT_EQ(get_pr(7, 3), c.stored);
    EXPECT_EQ(price_row(7)[3], c.stored) << "the raw element must hold the clamped value";
  }
}

// Writing through price_row skips the clamp in set_pr, so get_pr must apply the same range again
// on reading.
TEST_F(PricesTest, ReadClampsValuesWrittenBehindItsBack) {
  // A loaded block image can hold anything; reading still answers the clamped value.
  price_row(5)[0] = -1.0f;
  price_row(5)[1] = std::numeric_limits<float>::quiet_NaN();
  price_row(5)[2] = 5e32f;
  EXPECT_EQ(get_pr(5, 0), 0.0f);
  EXPECT_EQ(get_pr(5, 1), 0.0f);
  EXPECT_EQ(get_pr(5, 2), 0.0f);
}

// Each block holds 1250 rows of 250 prices. Row 1249 is the last of pr1, and row 1250 is row 0 of
// pr2, so the row has to be reduced by 1250 before it is multiplied.
TEST_F(PricesTest, Rows1249And1250AreTheEdgesOfTheTwoBlocks) {
  set_pr(1249, 7, 11.0f);
  set_pr(1250, 7, 22.0f);
  set_pr(2499, 249, 33.0f);
  EXPECT_EQ(pr1[1249 * 250 + 7], 11.0f);
  EXPECT_EQ(pr2[0 * 250 + 7], 22.0f);
  EXPECT_EQ(pr2[1249 * 250 + 249], 33.0f);
  EXPECT_EQ(get_pr(1249, 7), 11.0f);
  EXPECT_EQ(get_pr(1250, 7), 22.0f);
}

// Both indices must be checked separately. Row 0 with time point 250 would still fall inside the
// block, on the first price of row 1, so a check of the combined offset would miss it.
TEST_F(PricesTest, BadIndicesReadZeroAndWriteNothing) {
  struct Case {
    const char* name;
    int row, t;
  } cases[] = {
      {"row -1", -1, 0},        {"row 2500", 2500, 0},      {"row 32767", 32767, 0},
      {"time point -1", 0, -1}, {"time point 250", 0, 250}, {"time point 1000", 1249, 1000},
  };
  // Fill both blocks entirely (padding included) so any stray write shows.
  for (size_t i = 0; i < kPriceBlockAlloc / 4; ++i) pr1[i] = pr2[i] = 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_pr(c.row, c.t, 99.0f);
    set_prices(c.row, c.t, 99.0f);
    EXPECT_EQ(get_pr(c.row, c.t), 0.0f);
    EXPECT_EQ(get_prices(c.row, c.t), 0.0f);
  }
  for (size_t i = 0; i < kPriceBlockAlloc / 4; ++i) {
    ASSERT_EQ(pr1[i], 1.0f) << i;
    ASSERT_EQ(pr2[i], 1.0f) << i;
  }
}

TEST_F(PricesTest, LockedAccessAndArrayStore) {
  set_prices(100, 4, 2.5f);
  EXPECT_EQ(get_prices(100, 4), 2.5f);
  EXPECT_EQ(lalloc, 1);

  // np is the last index to copy, so three values are stored. The -2 becomes 0 through the clamp
  // and the 4 is left out.
  np = 2;
  const float row[] = {1.0f, -2.0f, 3.0f, 4.0f};  // the fourth lies beyond np
  set_prices_array(1300, row);
  EXPECT_EQ(get_pr(1300, 0), 1.0f);
  EXPECT_EQ(get_pr(1300, 1), 0.0f);
  EXPECT_EQ(get_pr(1300, 2), 3.0f);
  EXPECT_EQ(get_pr(1300, 3), 0.0f);
}

// Missing blocks answer -1, which differs from the 0 of a bad index or an empty price. No stored
// price can be negative, so the two cases stay distinct.
TEST_F(PricesTest, MissingBlocksAnswerMinusOneAndStoreNothing) {
  free_store();
  alerts().clear();
  EXPECT_EQ(get_prices(1, 1), -1.0f);
  set_prices(1, 1, 5.0f);  // must not crash
  EXPECT_EQ(lalloc, 0);
  ASSERT_FALSE(alerts().empty());
  EXPECT_EQ(alerts().front(), "Not enough memory");
  EXPECT_EQ(lock_mem(), nullptr);
  ASSERT_TRUE(alloc_store());  // for TearDown's symmetry
}

TEST_F(PricesTest, AllocationFailureAlertsAndAnswersNull) {
  // The handle starts as something other than null, so the check below proves that a failed
  // allocation overwrites it.
  MemHandle h = reinterpret_cast<MemHandle>(1);
  // The limit itself is still allowed: 1001 bytes fail and 1000 succeed. It is a global, so it is
  // lifted again at the end; otherwise later tests could not allocate their stores.
  alloc_buf_limit = 1000;
  EXPECT_EQ(alloc_buf(1001, &h), nullptr);
  EXPECT_EQ(h, nullptr);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0], "Not enough memory");
  void* p = alloc_buf(1000, &h);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(h, p);
  unalloc_buf(h);
  alloc_buf_limit = SIZE_MAX;
}

// Exactly one alert shows that alloc_store gave up after the first refusal instead of trying the
// other blocks. Afterwards the pointers are null and lalloc is 0, the state that the access
// functions recognise as having no store.
TEST_F(PricesTest, StoreAllocationStopsAtTheFirstFailure) {
  free_store();
  alerts().clear();
  alloc_buf_limit = kPriceBlockAlloc - 1;  // the first block asked for does not fit
  EXPECT_FALSE(alloc_store());
  alloc_buf_limit = SIZE_MAX;
  EXPECT_EQ(alerts().size(), 1u);
  EXPECT_EQ(lalloc, 0);
  EXPECT_EQ(pr1, nullptr);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(Alarm, nullptr);
  EXPECT_EQ(get_prices(0, 0), -1.0f);
  InitData();  // harmless without blocks
  // A failed attempt must not prevent a later one, and TearDown expects a store.
  ASSERT_TRUE(alloc_store());
  EXPECT_EQ(lalloc, 1);
}

}  // namespace

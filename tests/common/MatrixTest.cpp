#include "tqcommon/Matrix.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

// Protects: multiplication, its size check and single allocation.
TEST(Matrix, MultiplyAndSizeCheck)
{
    CMatrix<double> identity(3, 3), column(3, 1), result(3, 1);
    for (int i = 0; i < 3; ++i) {
        identity.At(i, i) = 1.0;
        column.At(i, 0) = i + 0.5;
    }
    ASSERT_TRUE(identity.Multiply(column, result));
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(result.At(i, 0), i + 0.5);

    CMatrix<double> wrong(2, 3), untouched(3, 3);
    untouched.At(0, 0) = 7.0;
    tqtest::AssertCapture capture;
    EXPECT_FALSE(identity.Multiply(wrong, untouched));
    EXPECT_DOUBLE_EQ(untouched.At(0, 0), 7.0);
    ASSERT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Reports()[0].file, "MatrixOperate");
    EXPECT_EQ(capture.Reports()[1].expression, "0");

    EXPECT_FALSE(identity.Create());
}

// Protects: out-of-range access is reported, not a stray write.
TEST(Matrix, OutOfRangeAccessIsReported)
{
    CMatrix<double> m(2, 2);
    tqtest::AssertCapture capture;
    m.At(2, 0) = 5.0;
    m.At(1, 2) = 5.0;
    ASSERT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Reports()[0].file, "Matrix");
    EXPECT_EQ(capture.Reports()[0].expression, "index < m_matrixDim.cy");
    EXPECT_EQ(capture.Reports()[1].expression, "row < m_matrixDim.cy && col < m_matrixDim.cx");
    EXPECT_DOUBLE_EQ(m.At(1, 1), 0.0);

    double** raw = nullptr;
    New2DArray(raw, 2, 3);
    ASSERT_NE(raw, nullptr);
    Delete2DArray(raw, 2);
    EXPECT_EQ(raw, nullptr);
    Delete2DArray(raw, 2); // null: nothing
    EXPECT_THROW(New2DArray(raw, -1, 3), std::bad_array_new_length);
}

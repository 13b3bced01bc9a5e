#include "tqcommon/Matrix.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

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

namespace {

struct SInverseCase {
    const char* name;
    int n;
    std::vector<double> a;    // row by row
    std::vector<double> inv;  // expected inverse, row by row
};

CMatrix<double>* MakeMatrix(int n, const std::vector<double>& values)
{
    auto* m = new CMatrix<double>(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            m->At(r, c) = values[size_t(r * n + c)];
    return m;
}

} // namespace

// Protects: the inverse of regular matrices, with and without a zero pivot
// that needs a row exchange, against inverses worked out by hand.
TEST(Matrix, InverseOfRegularMatrices)
{
    const SInverseCase cases[] = {
        {"diagonal", 2, {2, 0, 0, 4}, {0.5, 0, 0, 0.25}},
        {"swap of the first pivot", 2, {0, 1, 1, 0}, {0, 1, 1, 0}},
        {"tridiagonal", 3, {2, -1, 0, -1, 2, -1, 0, -1, 2}, {0.75, 0.5, 0.25, 0.5, 1, 0.5, 0.25, 0.5, 0.75}},
        {"zero pivot in the middle", 3, {1, 1, 0, 1, 1, 1, 0, 1, 1}, {0, 1, -1, 1, -1, 1, -1, 1, 0}},
        {"general", 3, {4, 7, 2, 3, 6, 1, 2, 5, 3}, {13.0 / 9, -11.0 / 9, -5.0 / 9, -7.0 / 9, 8.0 / 9, 2.0 / 9, 1.0 / 3, -2.0 / 3, 1.0 / 3}},
    };
    for (const SInverseCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::unique_ptr<CMatrix<double>> a(MakeMatrix(tc.n, tc.a));
        CMatrix<double> inv(tc.n, tc.n);
        tqtest::AssertCapture capture;
        ASSERT_TRUE(a->Inverse(inv));
        EXPECT_EQ(capture.Count(), 0u);
        for (int r = 0; r < tc.n; ++r)
            for (int c = 0; c < tc.n; ++c)
                EXPECT_NEAR(inv.At(r, c), tc.inv[size_t(r * tc.n + c)], 1e-12) << r << "," << c;
        // The matrix itself is left as it was.
        for (int r = 0; r < tc.n; ++r)
            for (int c = 0; c < tc.n; ++c)
                EXPECT_EQ(a->At(r, c), tc.a[size_t(r * tc.n + c)]);
    }
}

// Protects: A x = b through the inverse, x written only on success.
TEST(Matrix, SolveThroughTheInverse)
{
    std::unique_ptr<CMatrix<double>> diag(MakeMatrix(2, {2, 0, 0, 4}));
    const double b[] = {2, 4};
    double x[] = {-1, -1};
    ASSERT_TRUE(diag->Solve(b, x));
    EXPECT_DOUBLE_EQ(x[0], 1.0);
    EXPECT_DOUBLE_EQ(x[1], 1.0);

    std::unique_ptr<CMatrix<double>> general(MakeMatrix(3, {4, 7, 2, 3, 6, 1, 2, 5, 3}));
    const double b3[] = {4 * 1 + 7 * -2 + 2 * 3, 3 * 1 + 6 * -2 + 1 * 3, 2 * 1 + 5 * -2 + 3 * 3};
    double x3[3] = {};
    ASSERT_TRUE(general->Solve(b3, x3));
    EXPECT_NEAR(x3[0], 1.0, 1e-12);
    EXPECT_NEAR(x3[1], -2.0, 1e-12);
    EXPECT_NEAR(x3[2], 3.0, 1e-12);
}

// Protects: singular matrices, non-finite entries and wrong sizes are
// refused with the result left untouched, never divided through.
TEST(Matrix, InverseAndSolveRefuseWhatHasNoInverse)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const SInverseCase singular[] = {
        {"dependent rows", 2, {1, 2, 2, 4}, {}},
        {"zero column", 3, {0, 1, 2, 0, 3, 4, 0, 5, 6}, {}},
        {"all zero", 2, {0, 0, 0, 0}, {}},
        {"not a number", 2, {1, nan, 0, 1}, {}},
    };
    for (const SInverseCase& tc : singular) {
        SCOPED_TRACE(tc.name);
        std::unique_ptr<CMatrix<double>> a(MakeMatrix(tc.n, tc.a));
        CMatrix<double> inv(tc.n, tc.n);
        for (int r = 0; r < tc.n; ++r)
            for (int c = 0; c < tc.n; ++c)
                inv.At(r, c) = 7.0;
        tqtest::AssertCapture capture;
        EXPECT_FALSE(a->Inverse(inv));
        for (int r = 0; r < tc.n; ++r)
            for (int c = 0; c < tc.n; ++c)
                EXPECT_EQ(inv.At(r, c), 7.0);
        const double b[3] = {1, 2, 3};
        double x[3] = {7, 7, 7};
        EXPECT_FALSE(a->Solve(b, x));
        EXPECT_EQ(x[0], 7.0);
        EXPECT_EQ(x[1], 7.0);
        EXPECT_EQ(x[2], 7.0);
        EXPECT_EQ(capture.Count(), 0u);  // bad data, not a wrong use
    }

    tqtest::AssertCapture capture;
    CMatrix<double> wide(2, 3), dest(2, 3);
    EXPECT_FALSE(wide.Inverse(dest));
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "matrixDim.cx == matrixDim.cy");
    EXPECT_EQ(capture.Reports()[0].file, "MatrixOperate");

    CMatrix<double> square(2, 2), small(1, 1), empty;
    EXPECT_FALSE(square.Inverse(small));
    EXPECT_FALSE(square.Inverse(empty));
    ASSERT_EQ(capture.Count(), 3u);
    EXPECT_EQ(capture.Reports()[2].expression, "NULL !=m_ppMatrix");
    EXPECT_FALSE(square.Solve(nullptr, nullptr));
    EXPECT_EQ(capture.Count(), 4u);
}

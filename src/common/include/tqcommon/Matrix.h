#pragma once
// A small dense-matrix kit: row-pointer arrays and CMatrix with
// multiplication, inverse and linear solve.
#include "tqcommon/Assert.h"

#include <cmath>
#include <new>
#include <utility>

struct SMatrixDim {
    int cx = 0; // columns
    int cy = 0; // rows
};

template <typename T>
void New2DArray(T**& array, int rows, int cols)
{
    if (rows < 0 || cols < 0)
        throw std::bad_array_new_length();
    array = new T*[rows];
    for (int r = 0; r < rows; ++r)
        array[r] = new T[cols];
}

template <typename T>
void Delete2DArray(T**& array, int rows)
{
    if (!array)
        return;
    if (rows <= 0) {
        ::tq::ReportAssert("ppMatrix && nRow > 0", "Matrix", __LINE__);
    } else {
        for (int r = 0; r < rows; ++r)
            delete[] array[r];
    }
    delete[] array;
    array = nullptr;
}

template <typename T>
class CMatrix {
public:
    CMatrix() = default;
    CMatrix(int rows, int cols)
    {
        m_matrixDim.cx = cols;
        m_matrixDim.cy = rows;
        Create();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                m_data[r][c] = T();
    }
    CMatrix(const CMatrix&) = delete;
    CMatrix& operator=(const CMatrix&) = delete;
    virtual ~CMatrix()
    {
        if (m_allocated)
            Delete2DArray(m_data, m_matrixDim.cy);
    }

    // Allocates cy rows of cx elements once; a second call changes nothing.
    virtual bool Create()
    {
        if (m_allocated)
            return false;
        New2DArray(m_data, m_matrixDim.cy, m_matrixDim.cx);
        m_allocated = true;
        return true;
    }

    int Rows() const { return m_matrixDim.cy; }
    int Cols() const { return m_matrixDim.cx; }
    const SMatrixDim& Dim() const { return m_matrixDim; }
    bool IsCreated() const { return m_allocated; }

    // Element access; an index out of range is reported and answered with a
    // scratch element so that no memory outside the matrix is touched.
    T& At(int row, int col)
    {
        const bool rowOk = row >= 0 && row < m_matrixDim.cy;
        if (!rowOk || !(col >= 0 && col < m_matrixDim.cx) || !m_allocated) {
            ::tq::ReportAssert(rowOk ? "row < m_matrixDim.cy && col < m_matrixDim.cx" : "index < m_matrixDim.cy",
                               "Matrix", __LINE__);
            static T dummy{};
            dummy = T();
            return dummy;
        }
        return m_data[row][col];
    }
    T At(int row, int col) const { return const_cast<CMatrix*>(this)->At(row, col); }

    // result = this x b. False, with the result untouched, when the sizes do not fit.
    bool Multiply(const CMatrix& b, CMatrix& result) const
    {
        const SMatrixDim& mulSize1 = m_matrixDim;
        const SMatrixDim& mulSize2 = b.m_matrixDim;
        const SMatrixDim& resSize = result.m_matrixDim;
        if (!(mulSize1.cx == mulSize2.cy && resSize.cy == mulSize1.cy && resSize.cx == mulSize2.cx)) {
            ::tq::ReportAssert("mulSize1.cx == mulSize2.cy && resSize.cy == mulSize1.cy && resSize.cx == mulSize2.cx",
                               "MatrixOperate", 70);
            ::tq::ReportAssert("0", "MatrixOperate", 75);
            return false;
        }
        for (int i = 0; i < mulSize1.cy; ++i) {
            for (int j = 0; j < mulSize2.cx; ++j) {
                double sum = 0.0;
                for (int k = 0; k < mulSize1.cx; ++k)
                    sum += double(m_data[i][k]) * double(b.m_data[k][j]);
                result.m_data[i][j] = T(sum);
            }
        }
        return true;
    }

    // The inverse of this square matrix into dest, which must have storage of
    // this matrix's size: Gauss-Jordan elimination, pivots taken in order on
    // the diagonal. A zero pivot is exchanged with the first row below it
    // whose entry in that column is not zero. False, with dest untouched,
    // when no such row exists (the matrix is singular), when a value of the
    // result is not finite, or when the sizes do not fit.
    bool Inverse(CMatrix& dest) const
    {
        const SMatrixDim& matrixDim = m_matrixDim;
        if (!m_allocated) {
            ::tq::ReportAssert("NULL !=m_ppMatrix", "Matrix", __LINE__);
            return false;
        }
        if (!dest.m_allocated) {
            ::tq::ReportAssert("NULL !=m_ppMatrix", "Matrix", __LINE__);
            return false;
        }
        if (matrixDim.cx != matrixDim.cy) {
            ::tq::ReportAssert("matrixDim.cx == matrixDim.cy", "MatrixOperate", __LINE__);
            return false;
        }
        if (dest.m_matrixDim.cx != matrixDim.cx || dest.m_matrixDim.cy != matrixDim.cy) {
            ::tq::ReportAssert("dest.m_matrixDim.cx == m_matrixDim.cx && dest.m_matrixDim.cy == m_matrixDim.cy",
                               "MatrixOperate", __LINE__);
            return false;
        }
        const int n = matrixDim.cx;
        if (n == 0)
            return true;
        CMatrix work(n, n);
        CMatrix inv(n, n);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                work.m_data[r][c] = m_data[r][c];
                inv.m_data[r][c] = (r == c) ? T(1) : T(0);
            }
        }
        for (int p = 0; p < n; ++p) {
            if (work.m_data[p][p] == T(0)) {
                int q = p + 1;
                while (q < n && work.m_data[q][p] == T(0))
                    ++q;
                if (q == n)
                    return false;
                std::swap(work.m_data[p], work.m_data[q]);
                std::swap(inv.m_data[p], inv.m_data[q]);
            }
            const T v = work.m_data[p][p];
            for (int c = 0; c < n; ++c) {
                work.m_data[p][c] = work.m_data[p][c] / v;
                inv.m_data[p][c] = inv.m_data[p][c] / v;
            }
            for (int r = 0; r < n; ++r) {
                if (r == p)
                    continue;
                const T f = work.m_data[r][p];
                for (int c = 0; c < n; ++c) {
                    work.m_data[r][c] = work.m_data[r][c] - work.m_data[p][c] * f;
                    inv.m_data[r][c] = inv.m_data[r][c] - inv.m_data[p][c] * f;
                }
            }
        }
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                if (!std::isfinite(static_cast<double>(inv.m_data[r][c])))
                    return false;
            }
        }
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                dest.m_data[r][c] = inv.m_data[r][c];
        return true;
    }

    // Solves this x = b through the inverse: b holds Cols() values, x
    // receives Rows() values. The result of Inverse; x is written only when
    // it is true.
    bool Solve(const T* b, T* x) const
    {
        if (!b || !x) {
            ::tq::ReportAssert("pB && pX", "MatrixOperate", __LINE__);
            return false;
        }
        if (m_allocated && m_matrixDim.cx == 0 && m_matrixDim.cy == 0)
            return true;  // nothing to solve
        CMatrix inv(m_matrixDim.cy, m_matrixDim.cx);
        if (!Inverse(inv))
            return false;
        for (int r = 0; r < m_matrixDim.cy; ++r) {
            T sum = T(0);
            for (int c = 0; c < m_matrixDim.cx; ++c)
                sum += inv.m_data[r][c] * b[c];
            x[r] = sum;
        }
        return true;
    }

protected:
    SMatrixDim m_matrixDim;
    T** m_data = nullptr;
    bool m_allocated = false;
};

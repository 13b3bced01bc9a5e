#pragma once
// The resize cursor of a frame edge or corner, by the edge state both the
// custom dialog and the canvas items use: 1 and 5 the falling diagonal
// corners, 3 and 7 the rising ones, 2 and 6 top and bottom, 4 and 8 left
// and right; any other state is the arrow.
#include <Qt>

inline Qt::CursorShape EdgeCursorShape(int state)
{
    switch (state) {
    case 1:
    case 5:
        return Qt::SizeFDiagCursor;
    case 2:
    case 6:
        return Qt::SizeVerCursor;
    case 3:
    case 7:
        return Qt::SizeBDiagCursor;
    case 4:
    case 8:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

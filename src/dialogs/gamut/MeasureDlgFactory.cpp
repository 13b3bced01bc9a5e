/*
 * Sends requests for a measurement dialog through one replaceable function pointer, shared by the
 * whole process and null until a maker is set.
 */
#include "gamut/MeasureDlgFactory.h"

#include "meter/ChromameterDlg.h"

namespace tqgamut {

namespace {
MeasureDlgMaker g_maker = nullptr;
} // namespace

int MakeMeasureDlg(IChromameterDlg** out, QWidget* parent)
{
    return g_maker ? g_maker(out, parent) : CreateMeasureDlg(out, parent);
}

MeasureDlgMaker SetMeasureDlgMaker(MeasureDlgMaker maker)
{
    MeasureDlgMaker previous = g_maker;
    g_maker = maker;
    return previous;
}

} // namespace tqgamut

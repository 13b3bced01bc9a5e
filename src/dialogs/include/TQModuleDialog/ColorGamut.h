#pragma once
// One colour gamut: the brightness (luminance Y) and the CIE 1931
// chromaticity x, y of the red, green and blue primaries and of the white
// point, with range-checked setters, the two calculations that tie the white
// point to the primaries, and the ".lxy" file that keeps the twelve values.
//
// Colour index: 0 red, 1 green, 2 blue, 3 white. Results: 0 success;
// 0xE0830000 an argument out of range (or a system without a solution);
// 0xE0830010 not an ".lxy" path, or no such file; 0x80000008 a file that
// cannot be written, opened or read as a gamut.
//
// A colour is in range when its brightness is above 1e-5, x >= 0,
// y > 1e-5 and x + y <= 1 (the sum taken in float).
#include "TQModuleDialog/TQModuleDialogExport.h"

#include <QString>

class TQMODULEDIALOG_EXPORT CColorGamut {
public:
    enum EColor { Red = 0, Green = 1, Blue = 2, White = 3 };

    // The default primaries (red 244/0.687/0.3128, green 584/0.188/0.711,
    // blue 55/0.137/0.051) and the white point they make.
    CColorGamut();
    ~CColorGamut();

    // Back to the default primaries; the white point is computed again.
    int Reset();

    // Refused (0xE0830000, nothing stored): an index outside 0..3, a
    // brightness that is not a finite number above 1e-5.
    int SetBrightness(const int& color, const float& brightness);
    // With check set, refused unless x >= 0, y > 1e-5 and x + y <= 1;
    // without it any x and y are stored.
    int SetChroma(const int& color, const float& x, const float& y, const bool& check);
    int SetChroma(const int& color, const float* xy);
    // Brightness first: when only the chromaticity is refused, the new
    // brightness stays stored with the old x and y.
    int SetColor(const int& color, const float& brightness, const float& x, const float& y);
    int SetColor(const int& color, const float* values);
    // From tristimulus values; values that give no chromaticity in range
    // change nothing and still answer 0.
    int SetColorXYZ(const int& color, const float& X, const float& Y, const float& Z);

    // The colour's three values (brightness, x, y) inside the object; any
    // index but 0, 1 and 2 gives the white point.
    float* GetColor(const int& color);
    const float* GetColor(const int& color) const;

    // 0 when all four colours are in range.
    int CheckValid() const;
    // The white point from the three primaries (refused unless they are in
    // range; a white point out of range keeps the old one and answers 0).
    int CalcWhite();
    // The primaries' brightness that adds up to the white point, from the
    // four chromaticities. Refused, nothing changed, unless all four colours
    // are in range and the primaries' chromaticities are independent.
    int CalcPrimaryBrightness();

    // ".lxy" is appended when the path does not end in it. The file is
    // replaced only when written whole. Values that are not finite numbers
    // are refused (0xE0830000) and nothing is written.
    int SaveLxyFile(const QString& path) const;
    // The path must end in ".lxy". The record changes only when the file
    // holds all twelve values as numbers; otherwise it is left as it was.
    int LoadLxyFile(const QString& path);

private:
    // Brightness, x and y of red, green, blue and white: the field order of
    // SPColorGamutInfo (rb rx ry, gb gx gy, bb bx by, wb wx wy).
    float m_color[4][3];
};

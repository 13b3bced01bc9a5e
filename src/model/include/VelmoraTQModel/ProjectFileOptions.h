#pragma once
// Which optional entries a project archive holds or is to hold: the
// background picture, the 3D LUT, the test-pattern picture and one flag per
// frame picture (the vector's length bounds the indexes looked at).
#include <vector>

struct SProjectFileOptions {
    bool bBackgroundPic = false;
    bool b3DLUT = false;
    bool bTestPatternPicture = false;
    std::vector<bool> framePictures;
};

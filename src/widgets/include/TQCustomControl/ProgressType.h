#pragma once
// Kinds of long operation a progress record names (its type field). Types 8
// to 12 belong to the calibration dialogs' own progress bars.
enum EProgressType : int {
    enProgressNone = 0,
    enProgressCancellable = 1,
    enProgressSaveParam = 2,
    enProgressGlobal = 3,
    enProgressReloadFirmware = 4,
    enProgressCloudDownload = 5,
    enProgressType6 = 6,
    enProgressType7 = 7,
    enProgressType8 = 8,
    enProgressWriteChromaCali = 9,
    enProgressWriteBrightCali = 10,
    enProgressReadBrightCali = 11,
    enProgressReadChromaCali = 12,
};

// The first and last of the dialog-owned kinds.
constexpr int kFirstDialogProgressType = 8;
constexpr int kLastDialogProgressType = 12;

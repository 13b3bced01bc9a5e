#pragma once
// Records that the receiving-card operation control takes from the views and
// dialogs besides the model's own: the coefficient-file options, a module's
// place in its card for coefficient files, and the key of a cabinet type in
// a cabinet package.
#include <cstddef>
#include <cstdint>
#include <string>

#include "VelmoraTQModel/ModelTypes.h"

// How a coefficient file is read from or written to a card (16 bytes).
struct SCaliCoefFileOption {
    uint8_t chroma = 0;        // chroma store and transfer, else brightness
    uint8_t optionA = 0;
    uint8_t optionC = 0;
    uint8_t extended = 0;      // the extended transfer operation
    uint8_t optionB = 0;
    uint8_t optionD = 0;
    uint8_t reserved[2] = {};
    uint8_t fileKind[8] = {};  // handed to the store's file writer
};
static_assert(sizeof(SCaliCoefFileOption) == 16, "SCaliCoefFileOption is 16 bytes");
static_assert(offsetof(SCaliCoefFileOption, fileKind) == 8, "the file kind at byte 8");

// One module's rectangle inside its card (card pixels) and the module's
// address on the card; its module key is jxIndex x 256 + inIndex.
struct SCaliModuleRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t jxIndex = 0;
    int32_t inIndex = 0;
};
static_assert(offsetof(SCaliModuleRect, jxIndex) == 16 && offsetof(SCaliModuleRect, inIndex) == 20,
              "the module's address at bytes 16 and 20");

// A module's coefficient file to write into the card.
struct SCaliModuleFile {
    SCaliModuleRect module;
    std::string path;  // UTF-8
};

// A cabinet type in a cabinet package (20 bytes): the type key and the
// package's id.
struct SCabinetPackKey {
    uint32_t typeKey = 0;
    SUUID packId;
};
static_assert(sizeof(SCabinetPackKey) == 20, "SCabinetPackKey is 20 bytes");

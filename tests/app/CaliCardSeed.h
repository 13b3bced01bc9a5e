#pragma once
// What the calibration-data end-to-end tests put into a chain of simulated
// cards and read from coefficient files: serial numbers and coefficients
// seeded into the modules' flash of the stopped chain's state files, and the
// coefficients of a file as the device library loads it.
#include "CardModules.h"
#include "ProgramRun.h"

#include <QString>

#include <vector>

namespace tqtest {

struct SSeededModule {
    QString serial;
    cardsim::SModulePlace place;
};

// Gives every module of the chain's cards a serial number in its flash
// ("MOD<card><n>", n in module-key order), as a module that was labelled
// holds it, and coefficients where the module reads find them (the card
// image of 4-byte and of 8-byte pixels, a pattern by card and pixel, cut
// into the modules). The chain is stopped. `seeded`, when given, gets each
// card's modules with their places. False when a state file cannot be read
// or written.
bool SeedModuleSerials(ProgramRun& run, const QString& chain, int cards, int cardWidth, int cardHeight,
                       std::vector<std::vector<SSeededModule>>* seeded = nullptr);

// The coefficients of a file as the device library's coefficient class
// loads it at (x0, y0, w, h) of a store of the card's size, pixel by pixel
// (nine each); empty when it does not load.
std::vector<float> FileCoefs(const QString& path, bool chroma, int x0, int y0, int w, int h, int cardWidth,
                             int cardHeight);

} // namespace tqtest

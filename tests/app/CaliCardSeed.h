#pragma once
// What the calibration-data end-to-end tests share: serial numbers and
// coefficients seeded into the modules' flash of the stopped chain's state
// files, the coefficients of a file as the device library loads it, and the
// steps that drive the program's calibration-data dialogs.
#include "CardModules.h"
#include "ProbeClient.h"
#include "ProgramRun.h"
#include "SimCard.h"
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tqtest {

struct SSeededModule {
    QString serial;
    cardsim::SModulePlace place;
};

// One card of the chain while it is seeded: its state, loaded from its file,
// with its modules already labelled; `modules` holds each labelled module
// once for every place of it on the card.
struct SCardSeed {
    int card = 0;
    cardsim::SSimCard sim;
    std::vector<SSeededModule> modules;
    size_t moduleCount = 0;  // the modules the card has
};

// Loads every card's state file of the stopped chain, gives each of its
// modules a serial number in its flash ("MOD<card><n>", n in module-key
// order), as a module that was labelled holds it, hands the card to `fill`
// for what else it is to keep and writes the state back. False when a state
// file cannot be read or written, a card has no modules, or `fill` fails.
bool SeedCardStates(ProgramRun& run, const QString& chain, int cards,
                    const std::function<bool(SCardSeed&)>& fill);

// Cuts coefficient images of the card's size into its modules where the
// module reads find them: 4-byte pixels where cards of the byte format read
// them (brightness and the first chroma image, the second chroma image) and
// 8-byte ones where cards of the word format would (the chroma images'
// first and second halves). False when an image does not fit.
bool CutModuleImages(cardsim::SSimCard& sim, const std::vector<uint8_t>& first4, const std::vector<uint8_t>& second4,
                     const std::vector<uint8_t>& first8, const std::vector<uint8_t>& second8, int cardWidth,
                     int cardHeight);

// Seeds the modules' serial numbers (as SeedCardStates) and coefficients
// (the four module images of a pattern by card and pixel). The chain is
// stopped. `seeded`, when given, gets each card's modules with their places.
bool SeedModuleSerials(ProgramRun& run, const QString& chain, int cards, int cardWidth, int cardHeight,
                       std::vector<std::vector<SSeededModule>>* seeded = nullptr);

// The device library's coefficient class for brightness or chroma, with the
// working data it needs.
struct SCoefStore {
    explicit SCoefStore(bool chroma);
    CCaliOperationData data{65536};
    std::unique_ptr<CColorCorrectCoef> coef;
};

// The coefficients of a file as the device library's coefficient class
// loads it at (x0, y0, w, h) of a store of the card's size, pixel by pixel
// (nine each); empty when it does not load.
std::vector<float> FileCoefs(const QString& path, bool chroma, int x0, int y0, int w, int h, int cardWidth,
                             int cardHeight);

// The lines of the active window's list rows ("w row ...").
int ListRowCount(const QStringList& window);

// The percentage the progress overlay of the active window shows, -1 while
// it shows none.
int OverlayPercent(const QStringList& window);

// Triggers "Tools/<entry>" and waits for a `dialogClass` window with a list
// of `rows` rows; the last report (empty when the entry did not trigger).
QStringList OpenFromTools(ProgramRun& run, const QString& entry, const char* dialogClass, int rows, int timeoutMs);

// Has the program picture its active window into FOLDER/NAME.png (the
// folder made, an old picture removed); the picture's path.
QString RequestWindowShot(ProgramRun& run, const QString& folder, const QString& name);

// Has the program close its main window and checks it ends with code 0.
void ExpectProgramClosesCleanly(ProgramRun& run);

} // namespace tqtest

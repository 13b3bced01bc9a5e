#pragma once
// The calibration windows' writes and reads of coefficient files
// (brightness for a cabinet and for its modules, chroma for a cabinet, and
// the cabinet and module brightness reads), driven as the windows drive
// the control: a file whose every pixel encodes its place and its card goes
// to each selected card (row by row as the window writes them); each card
// then holds its own file's values at their places, decoded from its state
// file, and a read gives each card's file with the card's values. The cell
// tables (the selection table, the card-fault table) run them through
// CForwardedOperation (CellRunner.h).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "CellRunner.h"

namespace selection {

// The module write and read take each card's first `modules` modules (in
// module number order, all by default); the others keep what they hold.
constexpr size_t kEveryModule = ~size_t(0);

// The writes, whose failures a table may also check against what a card
// holds.
class CCoefWrite : public COperation {
public:
    // The reason the write window gives for the card's failed write (its
    // row's tool tip); empty for a write told done.
    QString Reason(const SRcvCardKey& key) const;
    // What that reason claims that the card does not bear out (decoded from
    // its state), in words: "does not hold the file" of a card that holds
    // it, or a cause the program cannot know of the card under a fault on
    // the line (anything but the card or the processor not answering).
    virtual std::vector<std::string> ReasonsAgainst(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                                    const cardsim::SSimCard& after) = 0;

protected:
    // The card's result as the window shows it: told done for a code of 0 or
    // more, else failed with the window's reason of the code.
    void Keep(const SRcvCardKey& key, int32_t code, bool module);

private:
    std::map<SRcvCardKey, QString> m_reasons;   // by place; empty for a write told done
};
std::unique_ptr<CCoefWrite> MakeBrightnessCoefWrite();
std::unique_ptr<CCoefWrite> MakeChromaCoefWrite();
std::unique_ptr<CCoefWrite> MakeModuleCoefWrite(size_t modules = kEveryModule);

// The reads, whose files a table may also compare with what a card holds.
class CCoefRead : public COperation {
public:
    // What of the files the read gave of the card differs from what the
    // card holds (decoded from its state), in words; a card of no file read
    // says so.
    virtual std::vector<std::string> FilesAgainst(const SRcvCardKey& key, const cardsim::SSimCard& card) const = 0;
    // What the reasons the last read of the card failed with (the read
    // window's words) claim of what the card holds that it does not bear
    // out (decoded from its state), in words: a card or module told to hold
    // no calibration data while it holds its image (a module its rows with
    // their checks), or a cause the program cannot know of the card under a
    // fault on the line.
    virtual std::vector<std::string> ReasonsAgainst(const SRcvCardKey& key, const cardsim::SSimCard& card) const = 0;
};
std::unique_ptr<CCoefRead> MakeBrightnessCoefRead();
std::unique_ptr<CCoefRead> MakeModuleCoefRead(size_t modules = kEveryModule);

} // namespace selection

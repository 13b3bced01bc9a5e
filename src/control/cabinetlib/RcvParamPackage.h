#pragma once
// The receiving-card parameter package of a cabinet type: a parameter file
// in the device library's format, or a ZIP archive whose member
// "ShutterSyncPack/Original.rcvbp" is that file. An archive is unpacked
// into a working folder of the call's own, removed again before the call
// returns. Its parameter set is for cards of one size, which must be the
// cabinet type's: a pack whose parameter file says otherwise is refused.
#include <cstdint>
#include <string>

class CHWParamReceiver;
struct SCabinetParam;

namespace tqctl {

enum class EPackageLoad {
    Loaded,
    Missing,     // no such file, or an archive without the parameter member
    Unreadable,  // the file cannot be opened
    Refused,     // the parameter file does not load (code: the loader's result)
};

struct SPackageLoad {
    EPackageLoad state = EPackageLoad::Missing;
    int32_t code = 0;
};

// Loads the package at `path` (UTF-8) into the receiver's general part.
SPackageLoad LoadParamPackage(const std::string& path, CHWParamReceiver& receiver);

// The card size of a cabinet type and the one its loaded parameter set is
// for (the set's widest and tallest card).
struct SCardSizes {
    int32_t typeWidth = 0;
    int32_t typeHeight = 0;
    int32_t fileWidth = 0;
    int32_t fileHeight = 0;
};
// True when they differ; `sizes` holds both in either case.
bool CardSizesDiffer(const SCabinetParam& type, const CHWParamReceiver& loaded, SCardSizes& sizes);

// Whether the type's parameter package in the unpacked "CabinetPackage/"
// folder `folder` (ending in "/"), when it holds one that loads, is for
// cards of another size than the type's: the cards would take regions and
// parameters the type does not describe. `sizes` then holds both.
bool ParamPackageForOtherCards(const std::string& folder, const SCabinetParam& type, SCardSizes& sizes);

// The package's file name of a type key: eight lower-case hexadecimal
// digits, most significant first, and ".rcvbp".
std::string ParamPackageFileName(uint32_t typeKey);

} // namespace tqctl

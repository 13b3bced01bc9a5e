#pragma once
// The receiving-card parameter package of a cabinet type: a parameter file
// in the device library's format, or a ZIP archive whose member
// "ShutterSyncPack/Original.rcvbp" is that file. An archive is unpacked
// into a working folder of the call's own, removed again before the call
// returns.
#include <cstdint>
#include <string>

class CHWParamReceiver;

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

// The package's file name of a type key: eight lower-case hexadecimal
// digits, most significant first, and ".rcvbp".
std::string ParamPackageFileName(uint32_t typeKey);

} // namespace tqctl

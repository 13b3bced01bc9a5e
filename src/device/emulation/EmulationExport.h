#pragma once
// The emulation export: a VHDL test bench that replays on a receiving
// card's receive port every configuration frame the library sends to the
// card. The template's markers are replaced by the generated frames; the
// result is written to a temporary file beside the target and renamed over
// it only when complete, so a failed export keeps the previous result.
#include <cstddef>
#include <cstdint>
#include <string>

class CHWParamReceiver;
class IDeviceManager;
class IEmulationSource;

namespace emulation {

constexpr int32_t kExportNullParameters = -1;
constexpr int32_t kExportNoTemplate = -2;
constexpr int32_t kExportCannotWrite = -3;

// A template larger than this is refused as unreadable.
constexpr size_t kMaxTemplateBytes = size_t(64) << 20;

constexpr char kTemplateFileName[] = "data_emu.txt";

// The folder (with a trailing slash) of the shared library, or the program,
// whose code this is; empty when it cannot be told.
std::string CodeFolder();

// The template the export reads: the one in `programFolder` (the running
// program's folder, with a trailing slash) when it can be read there, else
// the one beside the device library itself (a program elsewhere that loads
// the library finds the template the build put there); the program
// folder's path when neither can be read, so the export answers as for a
// missing template.
std::string FindTemplate(const std::string& programFolder);

// The template's bytes; false when it cannot be read or is over the cap.
bool ReadTemplate(const std::string& path, std::string& out);

// Brings the receiver's cabinet data up to date as a send would: the
// multi-module conversion, and for shaped modules their data groups, their
// conversion and (customer 31) the small-card conversion. The changes stay.
void PrepareEmulationParameters(CHWParamReceiver& receiver);

// Fills the template at templatePath from the source and writes the result
// to resultPath. 0; kExportNoTemplate when the template cannot be read;
// kExportCannotWrite when the result cannot be written whole.
int32_t ExportEmulationFiles(IEmulationSource& source, int32_t flag, const std::string& templatePath,
                             const std::string& resultPath);

// The whole export of one receiver: kExportNullParameters for a null
// receiver (nothing prepared, nothing touched), else the parameters are
// prepared and the files exported. The manager (may be null) gives the
// current device's first card.
int32_t ExportReceiverEmulation(CHWParamReceiver* receiver, int32_t flag, IDeviceManager* manager,
                                const std::string& templatePath, const std::string& resultPath);

} // namespace emulation

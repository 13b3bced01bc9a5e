#include "emulation/EmulationExport.h"

#include "TQHVNDevice/HWParamReceiver.h"
#include "platform/WholeFileWriter.h"
#include "emulation/EmulationSections.h"
#include "emulation/MarkerSubstitution.h"
#include "emulation/ReceiverEmulationSource.h"
#include "rcvlayout/shape/ShapeModuleData.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace emulation {

bool ReadTemplate(const std::string& path, std::string& out)
{
    out.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return false;
    // Read in pieces up to one byte past the cap, so a pipe or a file that
    // grows while it is read is held to the cap too.
    constexpr size_t kPiece = size_t(1) << 20;
    while (out.size() <= kMaxTemplateBytes) {
        const size_t at = out.size();
        out.resize(at + kPiece);
        const size_t got = std::fread(&out[at], 1, kPiece, file.get());
        out.resize(at + got);
        if (got < kPiece)
            break;
    }
    if (std::ferror(file.get()) || out.size() > kMaxTemplateBytes) {
        out.clear();
        return false;
    }
    return true;
}

std::string CodeFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&CodeFolder), &info) == 0 || !info.dli_fname)
        return {};
    const std::string file = info.dli_fname;
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string FindTemplate(const std::string& programFolder)
{
    const std::string beside = programFolder + kTemplateFileName;
    if (::access(beside.c_str(), R_OK) == 0)
        return beside;
    const std::string library = CodeFolder();
    if (!library.empty()) {
        const std::string path = library + kTemplateFileName;
        if (::access(path.c_str(), R_OK) == 0)
            return path;
    }
    return beside;
}

void PrepareEmulationParameters(CHWParamReceiver& receiver)
{
    CHWParamRcvGeneral& general = receiver.rcvGeneral;
    general.Multi_ModuleDataConversion();
    if (general.cabinetKind == 2 && general.shapeModuleData) {
        // The bench replays the standard layout from its start.
        general.shapeModuleData->SetLayoutExIndex(0);
        general.ResetShapeModuleDataGroup();
        general.DoShapeModuleDataConversion();
        if (CHWParamRcvGeneral::m_customID == 31)
            general.DoSmallCardDataConversion();
    }
}

int32_t ExportEmulationFiles(IEmulationSource& source, int32_t flag, const std::string& templatePath,
                             const std::string& resultPath)
{
    std::string text;
    if (!ReadTemplate(templatePath, text))
        return kExportNoTemplate;
    CWholeFileWriter result;
    if (!result.Open(resultPath.c_str()))
        return kExportCannotWrite;
    SEmulationTexts texts;
    BuildEmulationTexts(source, flag, texts);
    CMarkerSubstitution(texts).WriteTemplate(text, result.Stream());
    return result.Commit() ? 0 : kExportCannotWrite;
}

int32_t ExportReceiverEmulation(CHWParamReceiver* receiver, int32_t flag, IDeviceManager* manager,
                                const std::string& templatePath, const std::string& resultPath)
{
    if (!receiver)
        return kExportNullParameters;
    PrepareEmulationParameters(*receiver);
    CReceiverEmulationSource source(*receiver, manager);
    return ExportEmulationFiles(source, flag, templatePath, resultPath);
}

} // namespace emulation

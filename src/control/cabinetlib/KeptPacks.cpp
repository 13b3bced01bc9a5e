/*
 * Remembers, for the length of the run, which packages and which id belong to a processor, keyed
 * by a text built from its address, ports, device kind and name. Since that key does not contain
 * the processor's id, a processor registered under a new id still finds its old entries. The
 * records sit in one store shared by these functions and guarded by one mutex. Restoring reads the
 * kept ids back and imports their files into the processor's library.
 */
#include "cabinetlib/KeptPacks.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <QFileInfo>

#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "cabinetlib/LibraryFolder.h"

namespace tqctl {

namespace {

// The lock guards all three containers. Refusals are recorded by package id alone, without the
// processor.
struct SKept {
    std::mutex lock;
    std::map<std::string, std::vector<SUUID>> packs;   // by processor identity
    std::map<std::string, SUUID> ids;                  // by processor identity
    std::vector<SUUID> refused;                        // packs no processor took
};

// Built on the first call; the language makes that initialisation thread-safe, so callers need the
// lock only for the contents.
SKept& Kept()
{
    static SKept kept;
    return kept;
}

} // namespace

// Gives "ip:port:udpPort kind name", with the numbers in decimal. The name comes last because it
// is free text: spaces or colons in it cannot be confused with the fields before it. A change of
// any part makes another identity.
std::string ProcessorIdentity(const SPrcAddress& address, int32_t kind, const QString& name)
{
    return std::to_string(address.ip) + ':' + std::to_string(address.port) + ':' + std::to_string(address.udpPort) +
           ' ' + std::to_string(kind) + ' ' + name.toStdString();
}

// Both the processor list and the device registry must know the processor, as the address and name
// come from one and the kind from the other.
std::string ProcessorIdentity(const SUUID& processorId)
{
    SProcessorNode node;
    if (!g_pPrcListData || !g_pPrcListData->GetProcessor(ToQUuid(processorId), node))
        return std::string();
    IDeviceBase* device = nullptr;
    if (!g_pDevicesData || !g_pDevicesData->GetDevice(processorId, &device) || !device)
        return std::string();
    return ProcessorIdentity(node.address, int32_t(device->GetDeviceType()), node.name);
}

void KeepProcessorId(const SUUID& processorId)
{
    // The identity is worked out before the lock is taken, so the lookups in the model do not run
    // under it.
    const std::string identity = ProcessorIdentity(processorId);
    if (identity.empty())
        return;
    SKept& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.lock);
    // A later id replaces the one kept before for the same identity.
    kept.ids[identity] = processorId;
}

bool KeptProcessorId(const std::string& identity, SUUID& processorId)
{
    SKept& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.lock);
    const auto found = kept.ids.find(identity);
    if (found == kept.ids.end())
        return false;
    processorId = found->second;
    return true;
}

void KeepPackHere(const SUUID& processorId, const SUUID& packId, bool taken)
{
    const std::string identity = ProcessorIdentity(processorId);
    if (identity.empty())
        return;
    SKept& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.lock);
    std::vector<SUUID>& packs = kept.packs[identity];
    // A package imported again keeps its first place in the list and is not entered twice.
    if (std::find(packs.begin(), packs.end(), packId) == packs.end())
        packs.push_back(packId);
    // The latest answer counts: a package taken loses its refusal mark, a refused one gets it
    // once.
    const auto refused = std::find(kept.refused.begin(), kept.refused.end(), packId);
    if (taken && refused != kept.refused.end())
        kept.refused.erase(refused);
    else if (!taken && refused == kept.refused.end())
        kept.refused.push_back(packId);
}

bool KeptRefused(const SUUID& processorId, const SUUID& packId)
{
    // KeptPacksOf takes the same non-recursive mutex, so it has to return before the guard below
    // is made; calling it under the guard would deadlock.
    const std::vector<SUUID> packs = KeptPacksOf(processorId);
    if (std::find(packs.begin(), packs.end(), packId) == packs.end())
        return false;
    SKept& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.lock);
    return std::find(kept.refused.begin(), kept.refused.end(), packId) != kept.refused.end();
}

void ForgetKeptPack(const SUUID& packId)
{
    SKept& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.lock);
    // An identity whose last package goes keeps an empty list, which reads the same as having no
    // entry.
    for (auto& entry : kept.packs)
        entry.second.erase(std::remove(entry.second.begin(), entry.second.end(), packId), entry.second.end());
    kept.refused.erase(std::remove(kept.refused.begin(), kept.refused.end(), packId), kept.refused.end());
}

std::vector<SUUID> KeptPacksOf(const SUUID& processorId)
{
    const std::string identity = ProcessorIdentity(processorId);
    if (identity.empty())
        return {};
    SKept& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.lock);
    const auto found = kept.packs.find(identity);
    // The caller gets a copy, which it can walk without holding the lock.
    return found == kept.packs.end() ? std::vector<SUUID>() : found->second;
}

int RestoreKeptPacks(const SUUID& processorId)
{
    // Working on a copy keeps the lock free during the slow file work below.
    const std::vector<SUUID> packs = KeptPacksOf(processorId);
    auto* library = DeviceFeature<ICabinetLibrary>(processorId, tqiid::ICabinetLibrary);
    const QString folder = CabinetLibraryFolder();
    if (packs.empty() || !library || folder.isEmpty())
        return 0;
    int read = 0;
    for (const SUUID& id : packs) {
        const QString file = folder + PackageBaseName(id) + QStringLiteral(".cbp");
        SCabinetPackInfo pack;
        // A package that is missing or fails to import is passed over and the rest are still
        // tried, so the result can be smaller than the number kept.
        if (QFileInfo(file).isFile() &&
            ImportIntoLibrary(*library, file, true, pack) == ICabinetLibraryControl::enImportDone)
            ++read;
    }
    return read;
}

} // namespace tqctl

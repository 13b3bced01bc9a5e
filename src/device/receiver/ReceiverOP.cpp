// The card operations object: its members, its life, and the way its
// operations put packs on the wire.
#include "receiver/ReceiverOP.h"

#include "calibration/transfer/CaliDataIO.h"
#include "calibration/transfer/CaliDataIOTransfer.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

constexpr uint32_t kCmdSendPack = 0x8082;

// The factory a test installed for the calibration transfer (empty: CaliDataIO).
std::mutex g_caliFactoryMutex;
CReceiverOP::CaliTransferFactory g_caliFactory;

// Returns a copy taken under the lock, so the factory itself runs with the mutex free and may
// install another one without blocking on it.
CReceiverOP::CaliTransferFactory CaliFactory()
{
    std::lock_guard<std::mutex> lock(g_caliFactoryMutex);
    return g_caliFactory;
}

// Runs a pack builder into an owned pack: 0, the builder's refusal, or
// 0xE0830000 for a builder that handed out nothing.
int32_t BuildOwned(const std::function<int32_t(int*, uint8_t**)>& build, std::unique_ptr<uint8_t[]>& pack,
                   int& length)
{
    uint8_t* raw = nullptr;
    const int32_t built = build(&length, &raw);
    // Ownership is taken before the result is looked at, so an array handed out by a builder that
    // then refused is freed too. It must come from new[].
    pack.reset(raw);
    if (built != 0)
        return built;
    return pack && length > 0 ? 0 : hvn::E_BAD_ARG;
}

} // namespace

CReceiverOP::CReceiverOP(IProcessorOP* processorOP, CDeviceInfo* info, CDeviceSetIO* path)
    : CReceiverOP(processorOP, static_cast<IDeviceInfo*>(info), path, nullptr)
{
}

// Members are initialised in the order the class declares them: the card store is cast from
// m_pReceiverInfo and the launcher takes m_pTable, so both must stay declared before their users.
CReceiverOP::CReceiverOP(IProcessorOP* processorOP, IDeviceInfo* info, CDeviceSetIO* path, COperationTable* table,
                         CLongOperationLauncher::ProgressObserver onProgress)
    : m_pIO(path),
      m_pDeviceInfo(info),
      m_pProcessorOP(processorOP),
      m_pProcessorInfo(info ? info->GetProcessorInfo() : nullptr),
      m_pReceiverInfo(info ? info->GetReceiverInfo() : nullptr),
      m_pCardStore(dynamic_cast<CReceiverInfo*>(m_pReceiverInfo)),
      m_pTable(table ? table : &COperationTable::Global()),
      m_launcher(m_pTable, std::move(onProgress))
{
    // Done in the body because the transfer is given this object, whose members must be set by
    // then.
    MakeCaliTransfer();
}

CReceiverOP::~CReceiverOP()
{
    // A running worker still uses the members: it ends before anything goes.
    m_launcher.Join();
    CaliRelease();
}

int32_t CReceiverOP::CaliRelease()
{
    // CCaliDataIOTransfer is built on a reference to the CaliDataIO object, so it is reset and
    // destroyed before that object is deleted. A second call finds both null and does nothing.
    if (m_pCali) {
        m_pCali->Reset();
        m_pCali.reset();
    }
    delete m_pCaliDataIO;
    m_pCaliDataIO = nullptr;
    return 0;
}

void CReceiverOP::SetCaliTransferFactory(CaliTransferFactory factory)
{
    std::lock_guard<std::mutex> lock(g_caliFactoryMutex);
    g_caliFactory = std::move(factory);
}

void CReceiverOP::MakeCaliTransfer()
{
    // An existing transfer is kept, so a newly installed factory takes effect only after
    // CaliRelease.
    if (m_pCali)
        return;
    // On this path m_pCaliDataIO stays null, so EnsureCaliDataIO returns null as well.
    if (const CaliTransferFactory factory = CaliFactory()) {
        m_pCali = factory(*this);
        return;
    }
    m_pCaliDataIO = new CaliDataIO(this, m_pProcessorOP, m_pDeviceInfo, m_pIO, m_pTable);
    m_pCali = std::make_unique<CCaliDataIOTransfer>(*m_pCaliDataIO);
}

CaliDataIO* CReceiverOP::EnsureCaliDataIO()
{
    MakeCaliTransfer();
    return m_pCaliDataIO;
}

std::unique_ptr<CSendAndSaveRcvParam> CReceiverOP::MakePackBuilder(CHWParamRcvGeneral* param)
{
    return std::make_unique<CSendAndSaveRcvParam>(param);
}

int32_t CReceiverOP::EndOperation(int32_t kind, int32_t result)
{
    // The result is stored before the kind is ended, so whoever sees the kind idle finds the
    // result in place.
    m_pTable->SetResult(kind, result);
    m_pTable->End(kind, true);
    return result;
}

int32_t CReceiverOP::SendPack(int32_t scIndex, int32_t portIndex, uint8_t mode,
                              const std::function<int32_t(int*, uint8_t**)>& build)
{
    int length = 0;
    std::unique_ptr<uint8_t[]> pack;
    // The pack is built before the path is checked, so a builder's refusal is returned even when
    // there is no command path.
    const int32_t built = BuildOwned(build, pack, length);
    if (built != 0)
        return built;
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    // The port is narrowed to 16 bits, so -1 goes out as 0xFFFF. The pack is freed when this call
    // returns.
    return m_pIO->SendCmd(scIndex, kCmdSendPack, 0, static_cast<uint16_t>(portIndex), mode, pack.get(), length);
}

int32_t CReceiverOP::SendPackBytes(int32_t scIndex, int32_t portIndex, uint8_t mode, const uint8_t* pack,
                                   int32_t length, uint8_t option)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    return m_pIO->SendCmd(scIndex, kCmdSendPack, option, static_cast<uint16_t>(portIndex), mode, pack, length);
}

// replyLength must not be null. It reads -1 when the query was not sent, which tells a refused
// build or a missing path from a query that brought no bytes (0).
int32_t CReceiverOP::QueryPack(int32_t scIndex, int32_t portIndex, uint32_t cmd, uint8_t mode, int32_t timeoutMs,
                               const std::function<int32_t(int*, uint8_t**)>& build, uint8_t* reply,
                               int32_t capacity, int32_t* replyLength, ReplyState state)
{
    *replyLength = -1;
    int length = 0;
    std::unique_ptr<uint8_t[]> pack;
    const int32_t built = BuildOwned(build, pack, length);
    if (built != 0)
        return built;
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    // A caller that passes kZeroed vouches that the whole buffer is zero already; otherwise old
    // bytes could pass for part of a short reply.
    if (state == ReplyState::kToClear)
        std::memset(reply, 0, size_t(capacity));
    *replyLength = capacity;
    // replyLength goes in as the room in reply and comes back as the length received. It is then
    // held to 0..capacity, also after a failure, so callers can use it as a bound on the buffer.
    const int32_t result = m_pIO->QueryCmd(scIndex, cmd, 0, static_cast<uint16_t>(portIndex), mode, pack.get(), length,
                                           timeoutMs, reply, replyLength);
    *replyLength = std::clamp(*replyLength, 0, capacity);
    return result;
}

/*
 * Reads back what a simulated card chain leaves on disk, and owns the device set that talks to
 * such a chain. The readers build a path from the chain name, load the whole file and decode the
 * bytes, so an absent file and a malformed one both come back as false. The set class keeps three
 * things in step, the network sender, a chain object and the device set whose link points at that
 * chain, through Open, Close and Reconnect.
 */
#include "support/CardSimState.h"

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "hvnnic/HvnNic.h"
#include "hvnnic/NicCardSimLink.h"
#include "link/DeviceChainIOPcap.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSet.h"
#include "tqcommon/ByteReader.h"

#include <fstream>
#include <iterator>

namespace tqtest {
namespace {

bool ReadWhole(const std::string& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The iterators read the stream buffer directly, so reaching the end is no error; an empty
    // file gives an empty vector and true.
    return !in.bad();
}

} // namespace

std::string CardSimFolder(const std::string& chain)
{
    return hvnnic::CardSimRootFolder() + chain + "/";
}

bool LoadCardState(const std::string& chain, int index, cardsim::SSimCard& card)
{
    std::vector<uint8_t> bytes;
    return ReadWhole(CardSimFolder(chain) + cardsim::CardStateFileName(index), bytes)
        && cardsim::LoadCard(bytes, card);
}

bool ReadCardJournal(const std::string& chain, std::vector<std::vector<uint8_t>>& frames)
{
    std::vector<uint8_t> bytes;
    if (!ReadWhole(CardSimFolder(chain) + cardsim::kJournalFile, bytes))
        return false;
    frames.clear();
    size_t at = 0;
    while (at < bytes.size()) {
        // A record is a 4-byte little-endian length and then that many bytes. With 10 bytes left
        // and a length of 6, the frame is the last 6 bytes and the loop ends.
        if (bytes.size() - at < 4)
            return false;
        const size_t length = tq::LoadU32LE(bytes.data() + at);
        at += 4;
        // The length is compared with what is left rather than added to the position, so a huge
        // value cannot wrap the sum. Frames read before a cut record stay in the list although the
        // result is false.
        if (bytes.size() - at < length)
            return false;
        frames.emplace_back(bytes.begin() + long(at), bytes.begin() + long(at + length));
        at += length;
    }
    return true;
}

CCardSimSet::CCardSimSet() = default;

CCardSimSet::~CCardSimSet()
{
    Close();
}

bool CCardSimSet::Open(const std::string& chain)
{
    Close();
    m_adapter = std::string("\\Device\\NPF_") + hvnnic::kCardSimAdapterPrefix + chain;
    // The adapter name is stored before the start and kept when it fails, so a later Reconnect can
    // try the same adapter.
    if (Nic_SenderStart(m_adapter.c_str()) != 0)
        return false;
    m_sender = true;
    m_chain = std::make_unique<CDeviceChainIOPcap>();
    SDeviceLink link;
    link.deviceClass = kClassRawProcessor;
    link.processorType = kProcessorNic;
    link.pChain = m_chain.get();
    m_set = std::make_unique<CDeviceSet>(link);
    return true;
}

void CCardSimSet::Close()
{
    // The set goes before the chain because its link carries a bare pointer to it. Clearing
    // m_sender below makes a second Close harmless.
    m_set.reset();
    m_chain.reset();
    if (m_sender)
        Nic_SenderStop();
    m_sender = false;
}

bool CCardSimSet::Reconnect()
{
    if (m_sender)
        Nic_SenderStop();
    // Without an earlier Open there is no adapter name, and the result is false.
    m_sender = !m_adapter.empty() && Nic_SenderStart(m_adapter.c_str()) == 0;
    return m_sender;
}

IReceiverOP* CCardSimSet::ReceiverOP()
{
    return m_set && m_set->GetDeviceOP() ? m_set->GetDeviceOP()->GetReceiverOP() : nullptr;
}

IReceiverUpgrade* CCardSimSet::ReceiverUpgrade()
{
    return m_set && m_set->GetDeviceOP() ? m_set->GetDeviceOP()->GetReceiverUpgrade() : nullptr;
}

IReceiverInfo* CCardSimSet::ReceiverInfo()
{
    return m_set && m_set->GetDeviceInfo() ? m_set->GetDeviceInfo()->GetReceiverInfo() : nullptr;
}

} // namespace tqtest

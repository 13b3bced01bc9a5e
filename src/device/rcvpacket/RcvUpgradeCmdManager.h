#pragma once
// Builds the firmware upgrade list and the restart list of receiving cards
// (see TQHVNDevice/IRcvUpgradeCmdManager.h). It sends nothing; the file is
// read once per upgrade list and freed before the call returns.
#include "TQHVNDevice/IRcvUpgradeCmdManager.h"
#include "rcvpacket/TimedCommandList.h"

#include <cstdint>
#include <vector>

class IDeviceManager;

class CRcvUpgradeCmdManager : public IRcvUpgradeCmdManager {
public:
    explicit CRcvUpgradeCmdManager(IDeviceManager* manager)
        : m_pDeviceManager(manager)
    {
    }
    ~CRcvUpgradeCmdManager() override {}

    int32_t GetUpgradeCmdData(SRcvUpgradeCmdRequest* request) override;
    int32_t GetRestartCmdData(SRcvRestartCmdRequest* request) override;

    // What one upgrade list is built from.
    struct SPlan {
        int32_t targetCard = -1;
        uint8_t packKind = 0;
        int32_t startAddress = 0;
        int32_t flags = 0;
        uint8_t portGroups = 0;
        const uint8_t* image = nullptr;
        int32_t length = 0;
        uint8_t singleTarget = 0;
        uint8_t startFirst = 0;
        int32_t cardCount = 0;
        uint32_t crc = 0;
    };

    // The steps of an upgrade list, public for their tests.
    static int CheckUpgradeTargets(const SRcvUpgradeCmdRequest& request);
    static int ReadUpgradeFile(const char* path, std::vector<uint8_t>& image);
    // The program trailer: crc receives the CRC the item lists carry first
    // (0 when the check is skipped or the image has no whole page).
    static int CheckUpgradeFile(const std::vector<uint8_t>& image, int32_t flags, const SRcvUpdateInfo& first,
                                uint32_t& crc);
    static int BuildUpgradePlan(const SRcvUpgradeCmdRequest& request, const std::vector<uint8_t>& image,
                                uint32_t crc, SPlan& plan);
    // Sets bit (k - 1) of the bitmap for each card number k of the list, up
    // to its first 0 and at most 2048 numbers; numbers outside 1..2048 are
    // left out.
    static void SetCardMaskBits(const int32_t* cards, uint8_t* bitmap, int bitmapLength);
    // The image size code of an update record.
    static uint32_t ImageSizeCode(const SRcvUpdateInfo& card);

    int32_t AccumulatedWait() const { return m_sums.accumulated; }
    int32_t TotalWait() const { return m_sums.total; }

private:
    int BuildUpgradeList(const SRcvUpgradeCmdRequest& request, SPlan& plan, rcvpacket::CTimedCommandList& list);
    int AppendCardMaskCmds(const SRcvUpgradeCmdRequest& request, const SPlan& plan, bool selecting,
                           rcvpacket::CTimedCommandList& list);
    int AppendItemListCmds(const SRcvUpgradeCmdRequest& request, const SPlan& plan, uint8_t command,
                           rcvpacket::CTimedCommandList& list);
    int AppendFlashUpload(const SRcvUpgradeCmdRequest& request, const SPlan& plan,
                          rcvpacket::CTimedCommandList& list);
    int AppendPageUpload(const SRcvUpgradeCmdRequest& request, const SPlan& plan,
                         rcvpacket::CTimedCommandList& list);
    int BuildRestartList(const SRcvRestartCmdRequest& request, rcvpacket::CTimedCommandList& list);

    IDeviceManager* m_pDeviceManager;
    rcvpacket::SWaitSums m_sums;
};

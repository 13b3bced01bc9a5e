// Calibration coefficients: the forwarders to the calibration transfer, the
// launchers of the coefficient sends (kind 11) and read-backs (kind 13), and
// the three parameter packs sent at once.
#include "receiver/ReceiverOP.h"

#include "calibration/transfer/ICaliCoefTransfer.h"

#include "TQHVNDevice/ParamPacks.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include <vector>

namespace pp = parampack;

namespace {

// The chip custom-plus and data-swap packs: basic packs with a sequence
// number; the data-swap pack starts from the identity order 0x40 .. 0x7F.
constexpr uint8_t kCustomPlusSequence = 1;
constexpr uint8_t kDataSwapSequence = 2;
constexpr size_t kDataSwapOrder = 4;
constexpr int kDataSwapOrderBytes = 64;
constexpr uint8_t kDataSwapFirst = 0x40;
constexpr uint8_t kFlagCustomPlus = 0x01;
constexpr uint8_t kFlagDataSwap = 0x02;
// The packs go in the bulk mode with 2 as the send's option.
constexpr uint8_t kPackOption = 2;
constexpr uint8_t kPackMode = 0;

} // namespace

// --- forwarders: the transfer is made anew when it was released -------------------

int32_t CReceiverOP::CaliAttachCoef(int32_t deviceNumber, CColorCorrectCoef* coef)
{
    MakeCaliTransfer();
    return m_pCali->AttachBrightCoef(deviceNumber, coef);
}

int32_t CReceiverOP::CaliSetCoefOrigin(int32_t x, int32_t y)
{
    MakeCaliTransfer();
    return m_pCali->SetCoefOrigin(x, y);
}

int32_t CReceiverOP::CaliSetUseCoefOrigin(bool use)
{
    MakeCaliTransfer();
    return m_pCali->SetUseCoefOrigin(use);
}

int32_t CReceiverOP::CaliSetTransferOption(uint8_t option)
{
    MakeCaliTransfer();
    m_pCali->SetTransferOption(option);
    return 0;
}

int32_t CReceiverOP::CaliSelectDevice(int32_t deviceNumber)
{
    MakeCaliTransfer();
    return m_pCali->SetSenderIndex(deviceNumber);
}

int32_t CReceiverOP::CaliInit(int32_t deviceNumber, int32_t width, int32_t height, bool chroma, bool virtualPixel)
{
    MakeCaliTransfer();
    return m_pCali->CaliInit(width, height, deviceNumber, chroma, virtualPixel);
}

int32_t CReceiverOP::SendOrSaveCaliCoef(int32_t x, int32_t y, int32_t width, int32_t height, const void* coef)
{
    MakeCaliTransfer();
    return m_pCali->SetCaliCoefRegion(coef, x, y, width, height);
}

int32_t CReceiverOP::CaliGetSizeFromCoefFile(const char* path, uint8_t chroma, int32_t* width, int32_t* height)
{
    MakeCaliTransfer();
    return m_pCali->CaliGetSizeFromCoefFile(path, width, height, chroma);
}

int32_t CReceiverOP::CaliLoadCoefFromFile(const char* path, int32_t width, int32_t height, uint8_t chroma,
                                          void* buffer)
{
    MakeCaliTransfer();
    return m_pCali->CaliLoadCoefFromFile(buffer, width, height, chroma, path);
}

int32_t CReceiverOP::CaliSaveCoefToFile(const char* path, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                                        int32_t y, int32_t width, int32_t height, uint8_t chroma, const void* buffer)
{
    MakeCaliTransfer();
    return m_pCali->CaliSaveCoefToFile(buffer, bufferWidth, bufferHeight, x, y, width, height, chroma, path);
}

int32_t CReceiverOP::SendOrSaveModuleCaliCoef(int32_t port, int32_t card, SSendOrSaveCaliCoefParam& param)
{
    MakeCaliTransfer();
    const auto hold = HoldCardRecords();
    return m_pCali->SendOrSaveModuleCaliCoef(param.progress, port, card, param.option2, param.option3,
                                             param.option6);
}

int32_t CReceiverOP::ReadbackModuleCaliCoef(int32_t port, int32_t card, SReadCaliCoefParam& param)
{
    MakeCaliTransfer();
    const auto hold = HoldCardRecords();
    return m_pCali->ReadbackModuleCaliCoef(param.progress, param.option1, port, card, param.target, param.option2,
                                           param.option5);
}

int32_t CReceiverOP::SendOrSaveVirtualCaliCoef(int32_t x, int32_t y, int32_t width, int32_t height, const void* coef)
{
    MakeCaliTransfer();
    return m_pCali->SetVirtualCaliCoefRegion(coef, x, y, width, height);
}

int32_t CReceiverOP::CaliGetSizeFromVirtualCoefFile(const char* path, uint8_t chroma, int32_t* width,
                                                    int32_t* height)
{
    MakeCaliTransfer();
    return m_pCali->CaliGetSizeFromVirtualCoefFile(path, width, height, chroma);
}

int32_t CReceiverOP::CaliLoadVirtualChromaCoefFromFile(const char* path, int32_t width, int32_t height, void* buffer)
{
    MakeCaliTransfer();
    return m_pCali->CaliLoadVirtualChromaCoefFromFile(buffer, width, height, path);
}

int32_t CReceiverOP::CaliLoadVirtualBrightCoefFromFile(const char* path, int32_t width, int32_t height, void* buffer)
{
    MakeCaliTransfer();
    return m_pCali->CaliLoadVirtualBrightCoefFromFile(buffer, width, height, path);
}

int32_t CReceiverOP::CaliSaveVirtualChromaCoefToFile(const char* path, int32_t bufferWidth, int32_t bufferHeight,
                                                     int32_t x, int32_t y, int32_t width, int32_t height,
                                                     const void* buffer)
{
    MakeCaliTransfer();
    return m_pCali->CaliSaveVirtualChromaCoefToFile(buffer, bufferWidth, bufferHeight, x, y, width, height, path);
}

int32_t CReceiverOP::CaliSaveVirtualBrightCoefToFile(const char* path, int32_t bufferWidth, int32_t bufferHeight,
                                                     int32_t x, int32_t y, int32_t width, int32_t height,
                                                     const void* buffer)
{
    MakeCaliTransfer();
    return m_pCali->CaliSaveVirtualBrightCoefToFile(buffer, bufferWidth, bufferHeight, x, y, width, height, path);
}

// --- launchers of kinds 11 and 13 ---------------------------------------------------

std::unique_ptr<CReceiverInfo::CRecordsHold> CReceiverOP::HoldCardRecords()
{
    // The hold first, then the count: a detection counts itself in under the
    // hold too, so the two never both go ahead.
    for (;;) {
        auto hold = std::make_unique<CReceiverInfo::CRecordsHold>(m_pCardStore);
        std::unique_lock<std::mutex> lock(m_detectionsMutex);
        if (m_detections == 0)
            return hold;
        hold.reset();
        m_detectionsDone.wait(lock, [this] { return m_detections == 0; });
    }
}

class CReceiverOP::CRunningDetection {
public:
    explicit CRunningDetection(CReceiverOP& op) : m_op(op) {}
    ~CRunningDetection() { m_op.EndDetection(); }
    CRunningDetection(const CRunningDetection&) = delete;
    CRunningDetection& operator=(const CRunningDetection&) = delete;

private:
    CReceiverOP& m_op;
};

std::shared_ptr<CReceiverOP::CRunningDetection> CReceiverOP::BeginDetection()
{
    const CReceiverInfo::CRecordsHold waited(m_pCardStore);
    std::lock_guard<std::mutex> lock(m_detectionsMutex);
    ++m_detections;
    return std::make_shared<CRunningDetection>(*this);
}

void CReceiverOP::EndDetection()
{
    std::lock_guard<std::mutex> lock(m_detectionsMutex);
    --m_detections;
    m_detectionsDone.notify_all();
}

int32_t CReceiverOP::LaunchCali(int32_t kind, const SProgressRange* progress,
                                const std::function<int32_t(ICaliCoefTransfer&)>& call)
{
    // The body runs after the launcher returned on the threaded path: it
    // keeps its own copy of the call, and finds the transfer when it runs.
    return m_launcher.Launch(kind, progress != nullptr, [this, call] {
        const auto hold = HoldCardRecords();
        return m_pCali ? call(*m_pCali) : hvn::E_NULL_ARG;
    });
}

int32_t CReceiverOP::RunCaliCoefTransfer(const int32_t* ports, const int32_t* cards, int32_t count,
                                         SSendOrSaveCaliCoefParam& param)
{
    return LaunchCali(kOpCaliSend, param.progress, [ports, cards, count, &param](ICaliCoefTransfer& io) {
        return io.RunCaliCoefTransfer(param.progress, count, ports, cards, param.option2, param.option3,
                                      param.option6, param.option7);
    });
}

int32_t CReceiverOP::RunCaliCoefTransferByRcv(const int32_t* port, const int32_t* card, int32_t /*count*/,
                                              SSendOrSaveCaliCoefParam& param)
{
    if (port == nullptr || card == nullptr)
        return hvn::E_BAD_ARG;
    const int32_t firstPort = port[0];
    const int32_t firstCard = card[0];
    return LaunchCali(kOpCaliSend, param.progress, [firstPort, firstCard, &param](ICaliCoefTransfer& io) {
        if (param.option1 != 0)
            return io.SendOrSaveCaliCoefByRcvEx(param.progress, param.option2, uint8_t(firstPort),
                                                uint16_t(firstCard), param.option4, param.option5);
        return io.SendOrSaveCaliCoefByRcv(param.progress, firstPort, firstCard, param.option2, param.option4,
                                          param.option5);
    });
}

int32_t CReceiverOP::RunCaliCoefTransferByList(const int32_t* ports, const int32_t* cards, const uint16_t* values,
                                               int32_t count, SSendOrSaveCaliCoefParam& param)
{
    return LaunchCali(kOpCaliSend, param.progress, [ports, cards, values, count, &param](ICaliCoefTransfer& io) {
        return io.SendOrSaveCaliCoefByList(param.progress, count, ports, cards, values, param.option2, param.option3,
                                           param.option6);
    });
}

int32_t CReceiverOP::RunCaliCoefTransferByListEx(const int32_t* ports, const int32_t* cards, const uint16_t* values,
                                                 int32_t count, SSendOrSaveCaliCoefParam& param)
{
    return LaunchCali(kOpCaliSend, param.progress, [ports, cards, values, count, &param](ICaliCoefTransfer& io) {
        return io.SendOrSaveCaliCoefByList2(param.progress, count, ports, cards, values, param.option2,
                                            param.option4, param.option5);
    });
}

int32_t CReceiverOP::ReadbackCaliCoef(const int32_t* port, const int32_t* card, int32_t /*count*/,
                                      SReadCaliCoefParamEx& param)
{
    if (port == nullptr || card == nullptr)
        return hvn::E_BAD_ARG;
    const int32_t firstPort = port[0];
    const int32_t firstCard = card[0];
    return LaunchCali(kOpCaliRead, param.progress, [firstPort, firstCard, &param](ICaliCoefTransfer& io) {
        return io.ReadbackCaliCoef(param.progress, param.option1, firstPort, firstCard, param.target, param.option2,
                                   param.option5, param.option6);
    });
}

int32_t CReceiverOP::ReadbackCaliCoefOfCard(const int32_t* port, const int32_t* card, int32_t /*count*/,
                                            SReadCaliCoefParam& param)
{
    if (port == nullptr || card == nullptr)
        return hvn::E_BAD_ARG;
    const int32_t firstPort = port[0];
    const int32_t firstCard = card[0];
    return LaunchCali(kOpCaliRead, param.progress, [firstPort, firstCard, &param](ICaliCoefTransfer& io) {
        return io.ReadbackCaliCoefEx(param.progress, firstPort, firstCard, param.target, param.option3,
                                     param.option4);
    });
}

int32_t CReceiverOP::ReadbackCaliCoefByList(const int32_t* port, const int32_t* card, const uint16_t* value,
                                            int32_t modeCount, SReadCaliCoefParam& param)
{
    if (port == nullptr || card == nullptr || (modeCount == 1 && value == nullptr))
        return hvn::E_BAD_ARG;
    const int32_t firstPort = port[0];
    const int32_t firstCard = card[0];
    const uint16_t firstValue = modeCount == 1 ? value[0] : 0;
    return LaunchCali(kOpCaliRead, param.progress,
                      [firstPort, firstCard, firstValue, modeCount, &param](ICaliCoefTransfer& io) {
                          if (modeCount == 1)
                              return io.ReadbackCaliCoefByList(param.progress, param.option1, firstPort, firstCard,
                                                               firstValue, param.target);
                          if (modeCount == -1)
                              return io.ReadbackModuleCaliCoef(param.progress, param.option1, firstPort, firstCard,
                                                               param.target, param.option2, param.option5);
                          return int32_t(1);
                      });
}

int32_t CReceiverOP::ReadbackCaliCoefByListEx(const int32_t* port, const int32_t* card, const uint16_t* value,
                                              int32_t modeCount, SReadCaliCoefParam& param)
{
    if (port == nullptr || card == nullptr || (modeCount == 1 && value == nullptr))
        return hvn::E_BAD_ARG;
    const int32_t firstPort = port[0];
    const int32_t firstCard = card[0];
    const uint16_t firstValue = modeCount == 1 ? value[0] : 0;
    return LaunchCali(kOpCaliRead, param.progress,
                      [firstPort, firstCard, firstValue, modeCount, &param](ICaliCoefTransfer& io) {
                          if (modeCount != 1)
                              return int32_t(1);
                          return io.ReadbackCaliCoefByList2(param.progress, firstPort, firstCard, firstValue,
                                                            param.target, param.option3, param.option4);
                      });
}

// --- the parameter packs at once ----------------------------------------------------

int32_t CReceiverOP::SendBasicParamPacks(int32_t scIndex, uint8_t portIndex, int32_t /*ignored*/,
                                         const SRcvParamPackSelect* select)
{
    if (select == nullptr || select->param == nullptr)
        return hvn::E_BAD_ARG;
    const std::unique_ptr<CSendAndSaveRcvParam> builder = MakePackBuilder(select->param);
    std::vector<std::vector<uint8_t>> packs;

    std::vector<uint8_t> basic(pp::basic::kSize);
    pp::PrepareBasicPack(basic.data());
    const int basicResult = builder->GetBasicParamPack(basic.data());
    if (basicResult < 0)
        return basicResult;
    packs.push_back(std::move(basic));

    // The two further packs go when they could be built; a failure leaves
    // them out.
    if (select->flags & kFlagCustomPlus) {
        std::vector<uint8_t> pack(pp::kChipCustomPlus.size);
        pp::PreparePacks(pack.data(), 1, pp::kChipCustomPlus);
        pack[pp::kSequence] = kCustomPlusSequence;
        if (builder->GetChipCustomPlusParamPack(pack.data()) >= 0)
            packs.push_back(std::move(pack));
    }
    if (select->flags & kFlagDataSwap) {
        std::vector<uint8_t> pack(pp::kDataSwapEx2.size);
        pp::PreparePacks(pack.data(), 1, pp::kDataSwapEx2);
        pack[pp::kSequence] = kDataSwapSequence;
        for (int i = 0; i < kDataSwapOrderBytes; ++i)
            pack[kDataSwapOrder + size_t(i)] = uint8_t(kDataSwapFirst + i);
        if (builder->GetDataSwapEx2ParamPack(pack.data()) >= 0)
            packs.push_back(std::move(pack));
    }

    // Every pack goes; the result is the last send's.
    int32_t result = 0;
    for (const std::vector<uint8_t>& pack : packs)
        result = SendPackBytes(scIndex, portIndex, kPackMode, pack.data(), int32_t(pack.size()), kPackOption);
    return result;
}

// How heavily the cabinets of a port load it: the bounding rectangle of the
// port's cabinets against the lines per frame that the port's pixel budget
// and its byte budget allow, at the video network's bit depth.
#include <algorithm>
#include <cmath>

#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQControl/IProcessorOtherControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"
#include "outputport/OutputPortControl.h"

namespace {

// Packet constants of the video network by bit-depth code: pixels a full
// packet carries, bytes a pixel takes, bytes of a full packet.
struct SPacking {
    int64_t pixelsPerPacket;
    int64_t bytesPerPixel;
    int64_t bytesPerPacket;
};

SPacking PackingOf(int32_t depthCode)
{
    switch (depthCode) {
    case 1:
        return {372, 4, 1539};
    case 2:
        return {298, 5, 1541};
    default:
        return {497, 3, 1542};
    }
}

// A packet ending a line carries this many bytes beside its pixels; a line
// of whole packets only the closing bytes.
constexpr int64_t kPartialPacketBytes = 67;
constexpr int64_t kLineEndBytes = 16;
// Frame rates not above this count as the default rate.
constexpr double kLowestFrameRate = 20.0;
constexpr double kDefaultFrameRate = 60.0;

// One processor's ports as the load reads them: the current processor, or
// the one named by its id. The cabinets of a port are the ones the cabinet
// control lists for it, read from the same layout as a plain list: the
// load needs their rectangles only, and a keyed copy of every port's
// cabinets would cost more than the load itself.
struct SPortSide {
    IOutputPort* ports = nullptr;
    IPrcBasicData* basic = nullptr;
    ICabinetLayout* layout = nullptr;
};

SPortSide CurrentSide()
{
    return SPortSide{tqctl::CurOutputPort(), tqctl::CurFeature<IPrcBasicData>(tqiid::IPrcBasicData),
                     tqctl::CurFeature<ICabinetLayout>(tqiid::ICabinetLayout)};
}

SPortSide NamedSide(const QUuid& prcId)
{
    const SUUID id = ToGuid(prcId);
    return SPortSide{tqctl::OutputPortOf(prcId), tqctl::DeviceFeature<IPrcBasicData>(id, tqiid::IPrcBasicData),
                     tqctl::DeviceFeature<ICabinetLayout>(id, tqiid::ICabinetLayout)};
}

int32_t DepthCode() { return g_pPrcOtherControl ? g_pPrcOtherControl->GetVideoNetworkBitDepth() : 1; }

int32_t LoadOf(const SPortSide& side, int32_t port)
{
    // A negative port reads every port's cabinets, at the rate of a port
    // the model does not hold.
    if (!side.ports || !side.basic || !side.layout)
        return 0;
    CabinetInfoList cabinets;
    side.layout->GetCabinetListOfPort(port, cabinets);
    QRect bounds;
    for (const SCabinetInfo& cabinet : cabinets)
        bounds |= QRect(cabinet.PositonX, cabinet.PositonY, cabinet.Width, cabinet.Height);
    if (bounds.isEmpty())
        return 0;
    const double rate = side.ports->GetPortTransmitRate(side.ports->GetPortMaskByGlobalIndex(port));
    return tqctl::PortLoadTerms(bounds.width(), bounds.height(), rate, side.basic->GetFrameRate(), DepthCode()).load;
}

int32_t BoardLoadOf(const SPortSide& side, const SBoardMask& board)
{
    if (board.boardType != IOutputPortControl::kLoadedBoardType || board.boardIndex != 0 || !side.ports)
        return 0;
    int64_t sum = 0;
    const int32_t count = side.ports->GetPortMaskCount();
    for (int32_t n = 0; n < count; ++n) {
        const SOutputMask mask = side.ports->GetPortMaskAt(n);
        if (mask.slotNum == board.slotNumber && mask.boardType == IOutputPortControl::kLoadedBoardType)
            sum += LoadOf(side, mask.globalPortIndex);
    }
    return int32_t(sum / 2);
}

} // namespace

namespace tqctl {

SPortLoadTerms PortLoadTerms(int32_t width, int32_t height, double rateGbps, double frameRate, int32_t depthCode)
{
    SPortLoadTerms terms;
    // A port that carries nothing has no load; the budgets below would be
    // 0 and the quotient infinite.
    if (width <= 0 || height <= 0 || !(rateGbps > 0))
        return terms;
    const SPacking p = PackingOf(depthCode);
    const int64_t w = width;
    const int64_t rest = w % p.pixelsPerPacket;
    terms.lineBytes = (w / p.pixelsPerPacket) * p.bytesPerPacket +
                      (rest != 0 ? rest * p.bytesPerPixel + kPartialPacketBytes : kLineEndBytes);
    const double f = double(float(frameRate > kLowestFrameRate ? frameRate : kDefaultFrameRate));
    terms.pixelLines = 1280 * rateGbps * 512 / double(w) * 60 / f;
    terms.byteLines = rateGbps * 1e9 * 99 / 100 / f * 0.125 / double(terms.lineBytes);
    const double percent = double(height) / std::min(terms.pixelLines, terms.byteLines) * 100;
    terms.load = percent >= 2147483647.0 ? 2147483647 : int32_t(percent);
    return terms;
}

} // namespace tqctl

int32_t COutputPortControl::GetPortLoad(int32_t port) { return LoadOf(CurrentSide(), port); }

int32_t COutputPortControl::GetPortLoadOf(const QUuid& prcId, int32_t port) { return LoadOf(NamedSide(prcId), port); }

int32_t COutputPortControl::GetBoardLoad(const SBoardMask& board) { return BoardLoadOf(CurrentSide(), board); }

int32_t COutputPortControl::GetBoardLoadOf(const QUuid& prcId, const SBoardMask& board)
{
    return BoardLoadOf(NamedSide(prcId), board);
}

// The mean in single precision, rounded up past a millionth.
int32_t COutputPortControl::GetAveragePortLoad()
{
    const SPortSide side = CurrentSide();
    const int32_t count = side.ports ? side.ports->GetPortMaskCount() : 0;
    if (count <= 0)
        return 0;
    float sum = 0.0f;
    for (int32_t n = 0; n < count; ++n)
        sum += float(LoadOf(side, side.ports->GetPortMaskAt(n).globalPortIndex));
    const float mean = sum / float(count);
    const float whole = std::floor(mean);
    return int32_t(whole) + (mean - whole > 1e-6f ? 1 : 0);
}

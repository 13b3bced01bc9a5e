/*
 * Reads and changes the canvas of a processor: size, view, background, grid, display flags and
 * layers. Getters look the model up on each call and give a fixed answer when there is none. Apart
 * from the preset choice, which goes to the model alone, a setter needs Refresh to succeed, sends
 * its command to the processor, and touches the model only when the answer is not negative. An
 * event follows only if the model reports a change. Resizing the canvas and deleting a layer also
 * carry over to signal layers or cabinets through the other controls.
 */
#include "canvas/CanvasControl.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "TQHVNDevice/IPelorinOP.h"
#include "VelmoraTQControl/ICabinetControl.h"
#include "VelmoraTQControl/IInputSignalControl.h"
#include "VelmoraTQControl/IProcessorOtherControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PackedValue.h"
#include "base/ModelAccess.h"
#include "base/ScaledValue.h"

namespace {

// One fixed canvas size with the text shown for it.
struct SPreset {
    const char* text;
    int32_t width;
    int32_t height;
};

// The position in this table is the preset index that GetCanvasPresetName and GetCanvasPresetSize
// take, so reordering or inserting entries changes what an index means.
constexpr SPreset kPresets[] = {
    {"8192x2160", 8192, 2160}, {"4096x2160", 4096, 2160}, {"3840x2160", 3840, 2160}, {"1920x1080", 1920, 1080},
    {"3072x1728", 3072, 1728}, {"2800x1575", 2800, 1575}, {"2560x1440", 2560, 1440},
};
constexpr int32_t kPresetCount = int32_t(sizeof kPresets / sizeof kPresets[0]);

// Limits answered without a processor.
constexpr int32_t kMaxPixelsWithoutProcessor = 60;
// The frame-rate multiplication mode of 3D, and the 3D types that share the pixel limit.
constexpr int32_t k3DMode = 4;
constexpr int32_t k3DTypeHalf = 1;
constexpr int32_t k3DTypeQuarter = 2;
// A signal layer clipped below this width or height goes.
constexpr int32_t kMinSignalLayerSide = 32;
// The signal-layer layout the processor is told of after clipping.
constexpr int32_t kClippedLayerLayout = 6;

// Looked up anew on each call, and null when the feature is not available, so callers test the
// result before using it.
IViewParam* CurView() { return tqctl::CurFeature<IViewParam>(tqiid::IViewParam); }
ICabinetLayout* CurLayout() { return tqctl::CurFeature<ICabinetLayout>(tqiid::ICabinetLayout); }

// The model packs a size into 64 bits, with the width in the low half and the height in the high
// half.
QRect RectOf(uint64_t packedSize) { return QRect(0, 0, tqmodel::LowHalf(packedSize), tqmodel::HighHalf(packedSize)); }

// The picture file as JPEG bytes; empty when the file cannot be read as a picture.
QByteArray EncodeJpeg(const std::string& path)
{
    QByteArray bytes;
    // The path is UTF-8, so it is decoded explicitly instead of by the local code page.
    const QImage image(QString::fromUtf8(path.data(), int(path.size())));
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    // A failed save may have written part of the picture; clearing keeps "empty" as the one sign
    // of failure.
    if (!image.save(&buffer, "JPG"))
        bytes.clear();
    return bytes;
}

} // namespace

// The common path of the simple setters: `send` issues the command and `store` puts the value into
// the model and tells whether it changed. Both run before this returns, which is why callers can
// pass lambdas that capture by reference.
template <class Send, class Store>
void CCanvasControl::SetViewValue(Send send, Store store, int event)
{
    if (!Refresh())
        return;
    // A refused command ends here, so the model does not show a value the processor did not
    // accept.
    if (send(m_pPelorinOP, tqctl::CurPrcId()) < 0)
        return;
    IViewParam* view = CurView();
    if (!view)
        return;
    if (store(view))
        Notify(event);
}

int32_t CCanvasControl::GetCanvasSelectItem()
{
    IViewParam* view = CurView();
    return view ? view->GetCanvasSelectItem() : kCustomPreset;
}

bool CCanvasControl::SetCanvasSelectItem(int32_t item)
{
    if (!Refresh())
        return false;
    IViewParam* view = CurView();
    // Only the model is told: no command goes out and no event is raised. SetCanvasSize sends the
    // stored item later with the size.
    return view && view->SetCanvasSelectItem(item);
}

QRect CCanvasControl::GetCanvasRect()
{
    IViewParam* view = CurView();
    return view ? RectOf(view->GetCanvasSize()) : QRect();
}

QRect CCanvasControl::GetDeviceCanvasRect(const QUuid& prcId)
{
    auto* view = tqctl::DeviceFeature<IViewParam>(ToGuid(prcId), tqiid::IViewParam);
    return view ? RectOf(view->GetCanvasSize()) : QRect();
}

// Returns 0 on success and kCanvasSizeFailed otherwise. The processor is asked first; only then
// are the model, the signal layers and the cabinets brought into line with the new size.
uint32_t CCanvasControl::SetCanvasSize(const QSize& size)
{
    if (!Refresh())
        return kCanvasSizeFailed;
    IViewParam* view = CurView();
    if (!view)
        return kCanvasSizeFailed;
    const int32_t width = size.width(), height = size.height();
    // The frame rate (0) is left as the processor has it.
    const SPrcCanvasSize command{view->GetCanvasSelectItem(), width, height, 0};
    if (m_pPelorinOP->SetCanvasSizeFramerate(tqctl::CurPrcId(), command) < 0)
        return kCanvasSizeFailed;
    const bool changed = view->SetCanvasSize(tqmodel::PackPair(width, height));
    // Clipping and deleting run even when the model already had this size. The event goes out
    // last, once both are done.
    ClipSignalLayers(width, height);
    DeleteCabinetsOutside(width, height);
    if (changed)
        Notify(kEventCanvasChanged);
    return 0;
}

// Layers reaching past the new canvas are cut back to it; one left narrower
// or lower than the minimum goes (brought to the top first, as the
// processor expects of a deleted layer).
void CCanvasControl::ClipSignalLayers(int32_t width, int32_t height)
{
    auto* input = tqctl::CurFeature<IInputSignal>(tqiid::IInputSignal);
    if (!input || !g_pInputSignalControl)
        return;
    SignalLayerList layers;
    // The loop walks this local list, so deleting layers through the control does not disturb it.
    input->GetSignalLayerList(layers);
    bool clipped = false;
    for (const SSignalLayer& layer : layers) {
        const SScalerRect& r = layer.sScalerRect;
        int32_t w = r.sScalerRectw, h = r.sScalerRecth;
        // The sums are made in 64 bits so that a large position plus a large width cannot
        // overflow.
        const bool cutX = int64_t(r.sScalerRectx) + w > width;
        const bool cutY = int64_t(r.sScalerRecty) + h > height;
        if (!cutX && !cutY)
            continue;
        // On a canvas 3840 wide, a layer at 3000 with width 1500 is cut to 840. One starting at
        // 4000 gets -160, which is below the minimum, so layers wholly outside are deleted by the
        // same test further down.
        if (cutX)
            w = width - r.sScalerRectx;
        if (cutY)
            h = height - r.sScalerRecty;
        clipped = true;
        const QUuid id = ToQUuid(layer.id);
        if (w < kMinSignalLayerSide || h < kMinSignalLayerSide) {
            g_pInputSignalControl->ReorderSignalLayer(id, true, true);
            g_pInputSignalControl->DeleteSignalLayer(id, true);
        } else {
            // Only the size shrinks; the layer's top left corner stays where it was.
            g_pInputSignalControl->SetSignalLayerScaler(id, SSignalRect{r.sScalerRectx, r.sScalerRecty, w, h}, true);
        }
    }
    // Sent once after the loop, and not at all when no layer reached past the edge.
    if (clipped)
        g_pInputSignalControl->SetLayerLayout(kClippedLayerLayout, true);
}

// Cabinets are deleted only when they reach past twice the new canvas: one
// that merely overhangs the new edge stays. The delete command goes also
// when nothing is to go.
void CCanvasControl::DeleteCabinetsOutside(int32_t width, int32_t height)
{
    ICabinetLayout* layout = CurLayout();
    if (!layout || !g_pCabinetControl)
        return;
    CabinetInfoList cabinets;
    layout->GetCabinetList(cabinets);
    QList<QUuid> outside;
    for (const SCabinetInfo& c : cabinets) {
        // With a new width of 1920 the limit is 3840: a cabinet 128 wide at 3700 ends at 3828 and
        // stays, one at 3800 ends at 3928 and goes. Passing the limit in one direction is enough.
        // The 64-bit arithmetic keeps the sums and the doubling from overflowing.
        if (int64_t(c.PositonX) + c.Width > 2 * int64_t(width) || int64_t(c.PositonY) + c.Height > 2 * int64_t(height))
            outside.append(ToQUuid(c.id));
    }
    g_pCabinetControl->DeleteCabinets(outside, true);
}

// Without a processor's basic data the result is a default capability. `raw` gives the limits as
// the processor states them; otherwise the pixel limit is lowered for 3D.
SCanvasCapability CCanvasControl::GetCanvasLimits(bool raw)
{
    SCanvasCapability capability;
    auto* basic = tqctl::CurFeature<IPrcBasicData>(tqiid::IPrcBasicData);
    if (!basic)
        return capability;
    const SCanvasLimits limits = basic->GetCanvasLimits();
    capability.canvasMaxWidth = limits.maxWidth;
    capability.canvasMaxHeight = limits.maxHeight;
    capability.canvasMaxPixel = limits.maxPixels;
    capability.canvasSupportList = limits.sizeCodes;
    // In 3D mode a pixel limit of 4000 becomes 2000 for the half type and 1000 for the quarter
    // type; other types keep it whole. The largest width and height are not reduced.
    if (!raw && g_pPrcOtherControl && g_pPrcOtherControl->GetFramerateMulti().FramerateMultiMode == k3DMode) {
        const int32_t type = g_pPrcOtherControl->Get3DInfo().eType;
        if (type == k3DTypeQuarter)
            capability.canvasMaxPixel /= 4;
        else if (type == k3DTypeHalf)
            capability.canvasMaxPixel /= 2;
    }
    return capability;
}

int32_t CCanvasControl::GetCanvasMaxPixels()
{
    // Tested here because GetCanvasLimits would answer with a default capability, which cannot be
    // told from real limits.
    if (!tqctl::CurFeature<IPrcBasicData>(tqiid::IPrcBasicData))
        return kMaxPixelsWithoutProcessor;
    return GetCanvasLimits(false).canvasMaxPixel;
}

// A table index gives the preset's own text, kCustomPreset a translated word, and any other index
// an empty string.
QString CCanvasControl::GetCanvasPresetName(int32_t index)
{
    if (index >= 0 && index < kPresetCount)
        return QString::fromLatin1(kPresets[index].text);
    if (index == kCustomPreset)
        return tr("Custom");
    return QString();
}

QSize CCanvasControl::GetCanvasPresetSize(int32_t index)
{
    if (index >= 0 && index < kPresetCount)
        return QSize(kPresets[index].width, kPresets[index].height);
    // The custom preset has no size of its own, so it gives 0 x 0 just as an unknown index does.
    return QSize(0, 0);
}

bool CCanvasControl::GetCanvasEditEnable()
{
    IViewParam* view = CurView();
    // Editing counts as allowed while there is no view to say otherwise.
    return view ? view->GetCanvasEditEnable() : true;
}

void CCanvasControl::SetCanvasEditEnable(bool enable)
{
    // The first lambda sends the flag, the second stores it. This setter has its own event, so
    // listeners can tell it from a change of the canvas.
    SetViewValue([&](IPelorinOP* op, const SUUID& id) { return op->SetCanvasEditEnable(id, enable); },
                 [&](IViewParam* view) { return view->SetCanvasEditEnable(enable); }, kEventEditEnableChanged);
}

// On false, the caller's variable is left as it was.
bool CCanvasControl::GetViewScaling(double* scaling)
{
    IViewParam* view = CurView();
    if (!view || !scaling)
        return false;
    *scaling = view->GetViewScaling();
    return true;
}

void CCanvasControl::SetViewScaling(float scaling)
{
    // One command carries both scaling and offset, so the present start position is read and sent
    // along; leaving it at zero would move the view whenever it is zoomed.
    IViewParam* view = CurView();
    const uint64_t start = view ? view->GetViewStartPos() : 0;
    const SPrcViewScaling command{tqctl::Scaled(scaling, 1000), tqmodel::LowHalf(start), tqmodel::HighHalf(start)};
    SetViewValue([&](IPelorinOP* op, const SUUID& id) { return op->SetViewScalingOffset(id, command); },
                 [&](IViewParam* v) { return v->SetViewScaling(double(scaling)); }, kEventCanvasChanged);
}

bool CCanvasControl::GetViewStartPos(QPoint* pos)
{
    IViewParam* view = CurView();
    if (!view || !pos)
        return false;
    // Packed like the canvas size: x in the low half, y in the high half.
    const uint64_t start = view->GetViewStartPos();
    *pos = QPoint(tqmodel::LowHalf(start), tqmodel::HighHalf(start));
    return true;
}

// The counterpart of SetViewScaling: the position is new and the present scaling is sent along
// unchanged.
void CCanvasControl::SetViewStartPos(const QPoint& pos)
{
    IViewParam* view = CurView();
    // The scaling is a float the model keeps widened: scaled as the float it
    // was set as, so both commands send the same number.
    const float scaling = view ? float(view->GetViewScaling()) : 0.0f;
    const SPrcViewScaling command{tqctl::Scaled(scaling, 1000), pos.x(), pos.y()};
    SetViewValue([&](IPelorinOP* op, const SUUID& id) { return op->SetViewScalingOffset(id, command); },
                 [&](IViewParam* v) { return v->SetViewStartPos(tqmodel::PackPair(pos.x(), pos.y())); },
                 kEventCanvasChanged);
}

bool CCanvasControl::GetBackgroundInfo(SBackgroundInfo& info)
{
    IViewParam* view = CurView();
    if (!view)
        return false;
    info = view->GetBackgroundInfo();
    return true;
}

// Works in stages: encode the new picture if there is one, send the display settings, replace or
// clear the picture in the model and on the processor, then store the settings. The settings are
// sent even without a view, but nothing further happens then.
void CCanvasControl::SetBackgroundInfo(const SBackgroundInfo& info, bool newPicture)
{
    if (!Refresh())
        return;
    // A new picture is encoded first: one the model could not hold is
    // refused before anything reaches the processor.
    IViewParam* view = CurView();
    // A picture is replaced only if the caller says it is new and its name differs from the stored
    // one, so moving or zooming the background does not send the picture again. An empty name
    // passes too, which is how a background is removed.
    const bool replacePicture =
        view && newPicture && (info.name != view->GetBackgroundInfo().name || info.name.empty());
    QByteArray jpeg;
    if (replacePicture) {
        jpeg = EncodeJpeg(info.name);
        // Stopping here leaves the settings as they were as well, not only the picture.
        if (jpeg.size() > kMaxBackgroundBytes)
            return;
    }
    const SUUID cur = tqctl::CurPrcId();
    const SPrcBackgroundConfig config{info.bShow, tqctl::Scaled(info.dZoomRatio, 10), info.offsetX, info.offsetY};
    if (m_pPelorinOP->SetBackgroundConfig(cur, config) < 0 || !view)
        return;
    if (replacePicture) {
        view->SetBackgroundPicture(reinterpret_cast<const uint8_t*>(jpeg.constData()), uint64_t(jpeg.size()));
        // No bytes means that the name was empty or the file could not be read or encoded; in each
        // case the processor's background is cleared.
        if (jpeg.isEmpty()) {
            m_pPelorinOP->ClearBackground(cur);
        } else {
            // The picture record holds only a pointer and a length, so this copy has to live until
            // the import call has returned.
            const QByteArray copy(jpeg.constData(), jpeg.size());
            m_pPelorinOP->ImportBackground(
                cur, SPrcPicture{int32_t(copy.size()), reinterpret_cast<const uint8_t*>(copy.constData())});
        }
    }
    // The event depends on the settings alone: a changed name, zoom, offset or visibility, as far
    // as the model reports it.
    if (view->SetBackgroundInfo(info))
        Notify(kEventCanvasChanged);
}

QImage CCanvasControl::GetBackgroundImage()
{
    IViewParam* view = CurView();
    if (!view)
        return QImage();
    const SharedBytes data = view->GetBackgroundPictureData();
    const int64_t size = view->GetBackgroundPictureSize();
    if (!data || data->empty() || size <= 0)
        return QImage();
    // Size and data are kept separately in the model; taking the smaller of the two keeps the read
    // within the buffer.
    const int64_t length = std::min<int64_t>(size, int64_t(data->size()));
    QByteArray bytes(reinterpret_cast<const char*>(data->data()), int(length));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is fixed to match what EncodeJpeg produces. Data that cannot be decoded gives a
    // null image.
    QImageReader reader(&buffer, "JPG");
    return reader.read();
}

bool CCanvasControl::GetGridInfo(SGridInfo& grid)
{
    IViewParam* view = CurView();
    if (!view)
        return false;
    grid = view->GetGridInfo();
    return true;
}

void CCanvasControl::SetGridInfo(const SGridInfo& grid)
{
    // The processor's grid record is filled from the same values that the model then stores whole.
    const SPrcGridInfo command{grid.drawColorR, grid.drawColorG, grid.drawColorB, grid.drawColorA, grid.iSpacing};
    SetViewValue([&](IPelorinOP* op, const SUUID& id) { return op->SetGridInfo(id, command); },
                 [&](IViewParam* view) { return view->SetGridInfo(grid); }, kEventCanvasChanged);
}

bool CCanvasControl::GetHDREnable()
{
    IViewParam* view = CurView();
    // No view counts as HDR off.
    return view && view->GetHDREnable();
}

void CCanvasControl::SetHDREnable(bool enable)
{
    SetViewValue([&](IPelorinOP* op, const SUUID& id) { return op->SetHDREnable(id, enable); },
                 [&](IViewParam* view) { return view->SetHDREnable(enable); }, kEventCanvasChanged);
}

bool CCanvasControl::GetShowGroupName()
{
    IViewParam* view = CurView();
    return view && view->GetShowGroupName();
}

void CCanvasControl::SetShowGroupName(bool show)
{
    SetViewValue([&](IPelorinOP* op, const SUUID& id) { return op->SetShowGroupName(id, show); },
                 [&](IViewParam* view) { return view->SetShowGroupName(show); }, kEventCanvasChanged);
}

// Appends a running number to the caller's layer name, so `layer` comes back with the name that
// was sent, even when the processor refuses it.
bool CCanvasControl::AddLayer(SLayerInfo& layer)
{
    if (!Refresh())
        return false;
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return false;
    // Runs once for this control. With three layers present, "Layer" becomes "Layer4" and the next
    // one "Layer5", even if the fourth has been deleted meanwhile. Counting the layers afresh each
    // time could give the same number twice.
    std::call_once(m_layerNumberSet, [&] { m_nextLayerNumber = layout->GetLayerCount() + 1; });
    // The number is used up whatever the processor answers.
    layer.name += std::to_string(m_nextLayerNumber++);
    const SPrcNewLayer command{tqctl::IdText(ToQUuid(layer.id)), layer.name, layer.zOrder, layer.bShow};
    if (m_pPelorinOP->AddNewLayer(tqctl::CurPrcId(), command) < 0)
        return false;
    // The processor's acceptance decides the return value; the model's answer decides only whether
    // an event is raised.
    if (layout->AddLayer(layer))
        Notify(kEventCanvasChanged);
    return true;
}

// Removes the layer, then the cabinets lying on it, and then takes the cabinets remaining on the
// affected ports off their strings.
bool CCanvasControl::DeleteLayer(const QUuid& layerId)
{
    if (!Refresh())
        return false;
    if (m_pPelorinOP->DeleteLayer(tqctl::CurPrcId(), tqctl::IdText(layerId)) < 0)
        return false;
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return false;
    const SUUID layer = ToGuid(layerId);
    // The answer is kept for the event at the end; the cabinets are dealt with whatever it is.
    const bool deleted = layout->DeleteLayer(layer);
    if (g_pCabinetControl) {
        CabinetInfoMap all;
        g_pCabinetControl->GetAllCabinetIDs(all);
        QList<QUuid> onLayer;
        // A set, so a port shared by several deleted cabinets is looked at once.
        std::set<int32_t> ports;
        for (const SCabinetInfo& cabinet : all) {
            if (cabinet.BelongLayer == layer) {
                onLayer.append(ToQUuid(cabinet.id));
                ports.insert(cabinet.PortIndex);
            }
        }
        if (!onLayer.isEmpty()) {
            // This has to come before the ports are queried, or the cabinets being deleted could
            // be listed among those left. If A and B on port 2 belong to the layer and C does not,
            // A and B are deleted and C loses its string index.
            g_pCabinetControl->DeleteCabinets(onLayer, true);
            // What is left on those ports comes off its strings.
            QList<QUuid> left;
            for (int32_t port : ports) {
                CabinetInfoMap onPort;
                g_pCabinetControl->GetCabinetIDsOfPort(port, onPort);
                left.append(onPort.keys());
            }
            g_pCabinetControl->ClearCabinetStringIndexes(left);
        }
    }
    if (deleted)
        Notify(kEventCanvasChanged);
    return true;
}

bool CCanvasControl::GetLayerMap(LayerInfoMap& layers)
{
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return false;
    // The map is emptied only once a layout is found, so a false result leaves the caller's map
    // alone.
    layers.clear();
    const int32_t count = layout->GetLayerCount();
    for (int32_t i = 0; i < count; ++i) {
        const SUUID id = layout->GetLayerAt(i);
        layers.insert(ToQUuid(id), layout->GetLayer(id));
    }
    return true;
}

bool CCanvasControl::GetLayersByZOrder(QList<SLayerInfo>& layers)
{
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return false;
    LayerInfoList list;
    layout->GetLayerList(list);
    // Listed in descending id order: among layers of one z-order the one
    // with the smallest id is kept.
    std::map<int32_t, SLayerInfo> byZOrder;
    for (const SLayerInfo& layer : list)
        byZOrder[layer.zOrder] = layer;
    layers.clear();
    // Walked backwards to give the highest z-order first, for example 5, 3, 1. Layers sharing a
    // z-order leave one entry, so the list can be shorter than the number of layers.
    for (auto it = byZOrder.rbegin(); it != byZOrder.rend(); ++it)
        layers.append(it->second);
    return true;
}

SLayerInfo CCanvasControl::GetLayer(const QUuid& layerId)
{
    ICabinetLayout* layout = CurLayout();
    return layout ? layout->GetLayer(ToGuid(layerId)) : SLayerInfo();
}

int32_t CCanvasControl::GetLayerZOrder(const QUuid& layerId)
{
    ICabinetLayout* layout = CurLayout();
    // Without a layout the answer is 0, which a real layer may have too.
    return layout ? layout->GetLayer(ToGuid(layerId)).zOrder : 0;
}

// Sends one layer's name, z-order and visibility and stores them. `changed` is only ever raised,
// not reset, so a caller can pass the same flag for several layers and notify once.
bool CCanvasControl::ApplyLayer(ICabinetLayout* layout, const SUUID& id, const SLayerInfo& layer, bool& changed)
{
    const SUUID cur = tqctl::CurPrcId();
    const std::string text = tq::GuidToText(id);
    // All three are sent whatever the others answer.
    const int32_t named = m_pPelorinOP->SetLayerName(cur, SPrcIdName{text, layer.name});
    const int32_t ordered = m_pPelorinOP->SetLayersZorder(cur, SPrcIdInt{text, layer.zOrder});
    const int32_t shown = m_pPelorinOP->SetLayersShow(cur, SPrcIdFlag{text, layer.bShow});
    // The model takes the three values together or not at all: one refusal is enough to leave it
    // as it is.
    if (named < 0 || ordered < 0 || shown < 0)
        return false;
    // Each result gets its own variable because joining the calls with || would skip the remaining
    // setters after the first change.
    const bool nameChanged = layout->SetLayerName(id, layer.name);
    const bool orderChanged = layout->SetLayerZOrder(id, layer.zOrder);
    const bool showChanged = layout->SetLayersShow(id, layer.bShow);
    changed = changed || nameChanged || orderChanged || showChanged;
    return true;
}

bool CCanvasControl::SetLayer(const QUuid& layerId, const SLayerInfo& layer)
{
    if (!Refresh())
        return false;
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return false;
    bool changed = false;
    // A refused layer leaves `changed` false, so no event is raised for it.
    const bool accepted = ApplyLayer(layout, ToGuid(layerId), layer, changed);
    if (changed)
        Notify(kEventCanvasChanged);
    return accepted;
}

bool CCanvasControl::SetLayers(const LayerInfoMap& layers)
{
    if (!Refresh())
        return false;
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return false;
    bool changed = false;
    bool accepted = true;
    // ApplyLayer stands to the left of && so that it still runs for the layers after a refused
    // one; the result is true only if all were accepted. The id comes from the layer record, not
    // from the map's key.
    for (const SLayerInfo& layer : layers)
        accepted = ApplyLayer(layout, layer.id, layer, changed) && accepted;
    if (changed)
        Notify(kEventCanvasChanged);
    return accepted;
}

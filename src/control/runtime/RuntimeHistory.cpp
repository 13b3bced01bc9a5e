// Undo and redo of the current processor's edits: the processor is made to
// follow first, and only when it took every command is the snapshot restored
// in the model; then the signal layers and the 3D mode are made to fit the
// restored canvas.
#include <QCoreApplication>

#include "VelmoraTQControl/IInputSignalControl.h"
#include "VelmoraTQControl/IProcessorOtherControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IViewParam.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"
#include "runtime/DifferenceSender.h"
#include "runtime/RuntimeControl.h"

namespace {

// These two codes share one number range with the events of the run-time values, so they must stay
// distinct from those.
constexpr int kHistoryApplied = 42;
constexpr int kHistoryRecorded = 43;
// A layer whose width or height would fall below 32 after cutting is removed instead of being
// shrunk; exactly 32 is kept.
constexpr int32_t kMinLayerSide = 32;
constexpr int32_t kFittedLayout = 6;
// The 3D limits are checked in this frame rate mode alone.
constexpr int32_t kFrameMulti3D = 4;

IPrcRuntimeData* Current() { return g_pRuntimeData ? g_pRuntimeData->GetCurPrcRuntime() : nullptr; }

// Names of the edits, by command code 1 to 73.
const char* const kCommandNames[] = {
    "add cabinets", "move cabinets", "delete cabinets", "set cabinet topology", "remove cabinet topology",
    "add cabinets to group", "ungroup cabinets", "move cabinets to tier", "change cabinet type",
    "set cabinets locked", "set cabinet alignmgent", "group cabinets", "ungroup cabinets", "rename group",
    "set group name visible", "set cabinets locked", "add tier", "delete tier", "rename tier",
    "set tier visibility", "change tier order", "paste cabinets", "reset color parameters to default",
    "set color gains overridden", "set intensity gain", "set red gain", "set green gain", "set blue gain",
    "set color overridden", "set brightness", "set overdrive enabled", "set color temperature", "set gamma",
    "set Gradix enabled", "set grayscale refinement enabled", "set canvas size", "show background",
    "set canvas background", "clear canvas background", "set canvas background scale",
    "set canvas background position", "set canvas grid color", "set canvas grid spacing", "set HDR enabled",
    "set cabinets edit enabled", "set dynamic color gamut enabled", "set input color space red target",
    "set input color space green target", "set input color space blue target",
    "set input color space white target", "set output color space red target",
    "set output color space green target", "set output color space blue target",
    "reset input color space to defaults", "set input color space targets type",
    "set input color space red target type", "set input color space red target X/Y",
    "set input color space green target type", "set input color space green target X/Y",
    "set input color space blue target type", "set input color space blue target X/Y",
    "set input color space white target type", "set input color space white target X/Y",
    "set input InfoFrames override color space when present", "reset output color space to defaults",
    "set output color space targets type", "set output color space red target type",
    "set output color space red target X/Y", "set output color space green target type",
    "set output color space green target X/Y", "set output color space blue target type",
    "set output color space blue target X/Y", "set Dynamic color gamut luma percentage",
};
// The names are found by position, so an entry cannot be dropped or moved even where two read
// alike, as 7 and 13 do. A new command goes at the end, and this count and the range test in
// GetCommandName grow with it.
static_assert(sizeof(kCommandNames) / sizeof(kCommandNames[0]) == 73, "command codes 1 to 73");

// The English text is itself the lookup key, so rewording an entry cuts it off from its
// translation. Qt returns the text unchanged when it finds none.
QString Translated(const char* text) { return QCoreApplication::translate("QObject", text); }

QString WordAndName(const char* word, const QString& name, bool possible)
{
    QString text = Translated(word);
    // The name is left out when the step is not possible, so the text is then the bare word. With
    // command 17 and a possible undo it is "Undo add tier" before translation.
    if (!name.isEmpty() && possible)
        text += QStringLiteral(" ") + name;
    return text;
}

} // namespace

QString CRuntimeControl::GetCommandName(int32_t command)
{
    // Codes start at 1 and the array at 0, hence the - 1 below: 1 gives the first entry and 73 the
    // last. This test keeps 0, the code of the first history entry, from reading in front of the
    // array.
    if (command < 1 || command > 73)
        return QString();
    return Translated(kCommandNames[command - 1]);
}

bool CRuntimeControl::SendDifferences(SDeviceCommandList& differences)
{
    // Refresh has to succeed before m_pPelorinOP is used. When it fails, the list does not reach
    // the sender, so the payloads are released here; the entries themselves stay in the list.
    if (!Refresh()) {
        for (SDeviceCommand& entry : differences)
            entry.payload.reset();
        return false;
    }
    return tqctl::SendDifferenceList(*m_pPelorinOP, g_pRuntimeData->GetCurPrcID(), differences);
}

// The order matters: the differences are fetched while the model still holds the present state,
// then sent, and only then does the model move. If sending fails, the model stays where it was and
// no event goes out.
bool CRuntimeControl::Undo()
{
    IPrcRuntimeData* rt = Current();
    if (!rt)
        return false;
    SDeviceCommandList differences = rt->GetUndoDifferences();
    if (!SendDifferences(differences))
        return false;
    const bool moved = rt->Undo();
    // Both fix-ups run before the event, so observers that read back on code 42 find the layers
    // and the 3D mode already adapted. They run even if the model reports that it did not move.
    FitSignalLayersToCanvas();
    Check3DCapacity();
    if (moved)
        Notify(kHistoryApplied);
    return moved;
}

bool CRuntimeControl::Redo()
{
    IPrcRuntimeData* rt = Current();
    if (!rt)
        return false;
    // Mirrors Undo with the differences of the opposite direction; keep the order of steps the
    // same in both.
    SDeviceCommandList differences = rt->GetRedoDifferences();
    if (!SendDifferences(differences))
        return false;
    const bool moved = rt->Redo();
    FitSignalLayersToCanvas();
    Check3DCapacity();
    if (moved)
        Notify(kHistoryApplied);
    return moved;
}

bool CRuntimeControl::PushHistory(int32_t command)
{
    IPrcRuntimeData* rt = Current();
    // No current processor and an entry that the model did not add both give false, and then no
    // event is sent.
    const bool recorded = rt && rt->AddHistoryForCurrent(command);
    if (recorded)
        Notify(kHistoryRecorded);
    return recorded;
}

bool CRuntimeControl::CanUndo()
{
    IPrcRuntimeData* rt = Current();
    return rt && rt->CanUndo();
}

bool CRuntimeControl::CanRedo()
{
    IPrcRuntimeData* rt = Current();
    return rt && rt->CanRedo();
}

int32_t CRuntimeControl::GetUndoCommand()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetUndoCommand() : 0;
}

int32_t CRuntimeControl::GetRedoCommand()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetRedoCommand() : 0;
}

QString CRuntimeControl::GetUndoText()
{
    // The name and the possibility are asked for separately, so a code that is still reported does
    // not show up in the text when no undo is possible.
    return WordAndName("Undo", GetCommandName(GetUndoCommand()), CanUndo());
}

QString CRuntimeControl::GetRedoText()
{
    return WordAndName("Redo", GetCommandName(GetRedoCommand()), CanRedo());
}

void CRuntimeControl::ClearHistory()
{
    if (IPrcRuntimeData* rt = Current())
        rt->ClearHistory();
}

int32_t CRuntimeControl::InitPrcHistory(const QUuid& id)
{
    const SUUID processor = ToGuid(id);
    IPrcRuntimeData* rt = g_pRuntimeData->GetPrcRuntime(processor);
    if (!rt)
        return 0;
    const int32_t held = rt->GetHistoryCount();
    // Existing history is left alone, which makes repeated calls harmless to it: with 5 entries
    // held the answer is 5 and nothing is added.
    if (held > 0)
        return held;
    // The first entry gets code 0, which lies outside the named commands and so has no text.
    return rt->AddHistory(processor, 0) ? 1 : 0;
}

void CRuntimeControl::FitSignalLayersToCanvas()
{
    auto* view = tqctl::CurFeature<IViewParam>(tqiid::IViewParam);
    auto* input = tqctl::CurFeature<IInputSignal>(tqiid::IInputSignal);
    if (!view || !input)
        return;
    const uint64_t canvas = view->GetCanvasSize();
    // The canvas size is packed with the width in the low and the height in the high 32 bits.
    // Keeping both as int64_t lets the sums below exceed the 32-bit range without overflow.
    const int64_t width = static_cast<int32_t>(static_cast<uint32_t>(canvas));
    const int64_t height = static_cast<int32_t>(static_cast<uint32_t>(canvas >> 32));
    SignalLayerList layers;
    input->GetSignalLayerList(layers);

    bool anyCut = false;
    for (const SSignalLayer& layer : layers) {
        const SScalerRect& r = layer.sScalerRect;
        int64_t newWidth = r.sScalerRectw;
        int64_t newHeight = r.sScalerRecth;
        // Only the right and bottom edges are tested, and the position stays as it is. On a canvas
        // 1920 wide, a layer at x 1800 with width 200 ends at 2000 and is cut to 120. At x 1900
        // just 20 would remain, and at x 2000 the result is -80; both are below 32 and lead to
        // removal.
        if (int64_t(r.sScalerRectx) + r.sScalerRectw > width)
            newWidth = width - r.sScalerRectx;
        if (int64_t(r.sScalerRecty) + r.sScalerRecth > height)
            newHeight = height - r.sScalerRecty;
        if (newWidth == r.sScalerRectw && newHeight == r.sScalerRecth)
            continue;
        // Set for removed layers as well as for cut ones, so either makes the layout change after
        // the loop.
        anyCut = true;
        if (!g_pInputSignalControl)
            continue;
        const QUuid id = ToQUuid(layer.id);
        if (newWidth < kMinLayerSide || newHeight < kMinLayerSide) {
            // The layer is reordered before it is deleted, as its id has to refer to an existing
            // layer for that. The loop walks the local list filled above, so the deletion does not
            // disturb it.
            g_pInputSignalControl->ReorderSignalLayer(id, true, false);
            g_pInputSignalControl->DeleteSignalLayer(id, false);
        } else {
            const SSignalRect cut{r.sScalerRectx, r.sScalerRecty, static_cast<int32_t>(newWidth),
                                  static_cast<int32_t>(newHeight)};
            g_pInputSignalControl->SetSignalLayerScaler(id, cut, false);
        }
    }
    // Done once after all layers were handled, and skipped when every layer already fitted, so an
    // undo that leaves the layers inside the canvas keeps the layout in use.
    if (anyCut && g_pInputSignalControl)
        g_pInputSignalControl->SetLayerLayout(kFittedLayout, false);
}

void CRuntimeControl::Check3DCapacity()
{
    auto* view = tqctl::CurFeature<IViewParam>(tqiid::IViewParam);
    auto* network = tqctl::CurFeature<INetwork>(tqiid::INetwork);
    auto* basic = tqctl::CurFeature<IPrcBasicData>(tqiid::IPrcBasicData);
    if (!view || !network || !basic)
        return;
    const int64_t capacity = basic->GetCanvasLimits().maxPixels;
    S3DInfo info = network->Get3DInfo();
    const uint64_t canvas = view->GetCanvasSize();
    // Both factors are widened before multiplying, since the product of two 32-bit sides can
    // exceed 32 bits.
    const int64_t pixels = int64_t(static_cast<int32_t>(static_cast<uint32_t>(canvas))) *
                           int64_t(static_cast<int32_t>(static_cast<uint32_t>(canvas >> 32)));
    if (network->GetFramerateMulti().FramerateMultiMode != kFrameMulti3D)
        return;
    // Type 1 may use half of the pixel limit and type 2 a quarter; a canvas exactly at its share
    // is still accepted. With a limit of 8000000 the shares are 4000000 and 2000000, so 1920 by
    // 1080, which is 2073600 pixels, passes for type 1 but is too large for type 2.
    const bool tooLarge = (info.eType == 1 && pixels > capacity / 2) || (info.eType == 2 && pixels > capacity / 4);
    if (!tooLarge || !g_pPrcOtherControl)
        return;
    // info is a local copy, so the other fields go back as they were read and just the type
    // becomes 0, for which the size test above does not apply.
    info.eType = 0;
    g_pPrcOtherControl->Set3DInfo(info);
}

// Properties of cabinets already in the current processor's layout:
// position, type and size, layer, string index, z-order, lock, override
// gains, and the colour space of a cabinet type in use.
#include "VelmoraTQControl/GuidText.h"
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/PackedValue.h"
#include "cabinet/CabinetCommands.h"

using namespace tqctl::cabinet;

void CCabinetControl::SetCabinetPosition(const QUuid& id, const QPoint& position)
{
    // The processor takes x and y as separate fields, while the model takes both packed in one
    // value. The list of one record serves the same command that SetCabinetPositions uses for
    // many.
    const std::vector<SPrcIdPosition> record{{tqctl::IdText(id), position.x(), position.y()}};
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.SetCabinetPosition(prc, record); },
         [&](ICabinetLayout& layout) {
             return layout.SetCabinetPosition(ToGuid(id), tqmodel::PackPair(position.x(), position.y()));
         },
         kEventCabinetsChanged);
}

// The texts go to the processor as they are; the model takes those that
// read as an id (upper- or lower-case digits) and skips the others.
void CCabinetControl::SetCabinetPositions(const QList<SCabinetPosition>& positions)
{
    std::vector<SPrcIdPosition> records;
    records.reserve(size_t(positions.size()));
    for (const SCabinetPosition& p : positions)
        records.push_back(SPrcIdPosition{p.cabinetId, p.x, p.y});
    ICabinetLayout* layout =
        Accepted([&](IPelorinOP& op, const SUUID& prc) { return op.SetCabinetPosition(prc, records); });
    if (!layout)
        return;
    for (const SCabinetPosition& p : positions) {
        GUID id;
        if (tq::GuidFromText(p.cabinetId, id))
            layout->SetCabinetPosition(id, tqmodel::PackPair(p.x, p.y));
    }
    // Told after every accepted command, whether or not a position in the model differed or a text
    // could be read.
    Notify(kEventCabinetsChanged);
}

// The pixel size comes with the type: the cabinet library's record, else
// the layout's own entry of the type, else the default record's 128 x 128.
void CCabinetControl::SetCabinetParamType(const QList<QUuid>& ids, uint32_t typeId)
{
    // The layout is needed before the command here, because the size sent with the type may have
    // to come from it. Without a layout nothing is sent.
    ICabinetLayout* layout = RefreshedLayout();
    if (!layout)
        return;
    SCabinetParam type = g_pCabinetLibControl ? g_pCabinetLibControl->GetCabinetType(typeId) : SCabinetParam();
    // A null packID marks a type the library did not supply, which includes the case of no library
    // control at all. GetCabinetParam then reads the current layout.
    if (tq::IsNullGuid(type.packID))
        type = GetCabinetParam(typeId);
    SPrcCabinetsParamType record;
    record.cabinetIds = IdTexts(ids);
    record.typeId = int32_t(typeId);
    record.width = type.width;
    record.height = type.height;
    if (m_pPelorinOP->SetCabinetParamType(tqctl::CurPrcId(), record) < 0)
        return;
    // Packed from the same width and height that went to the processor, so both sides hold the
    // same size.
    const uint64_t size = tqmodel::PackPair(type.width, type.height);
    // Type and size are separate setters in the model. Leaving out the second would let a cabinet
    // keep the pixel size of its former type.
    for (const QUuid& id : ids) {
        layout->SetCabinetParamType(ToGuid(id), int32_t(typeId));
        layout->SetCabinetSize(ToGuid(id), size);
    }
    Notify(kEventCabinetsChanged);
}

void CCabinetControl::SetCabinetBelongLayer(const QUuid& id, const QUuid& layerId)
{
    // The first field is a list of ids, here with one entry; the second is the layer, passed on
    // without a check.
    const SPrcCabinetsText record{{tqctl::IdText(id)}, tqctl::IdText(layerId)};
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.SetCabinetBelongLayer(prc, record); },
         [&](ICabinetLayout& layout) { return layout.SetCabinetBelongLayer(ToGuid(id), ToGuid(layerId)); },
         kEventCabinetsChanged);
}

void CCabinetControl::SetCabinetStringIndex(const QUuid& id, int32_t index)
{
    // The index is passed on unchecked. The value -1 is the one ClearCabinetStringIndexes writes
    // to take a cabinet out of its string order.
    const std::vector<SPrcIdInt> record{{tqctl::IdText(id), index}};
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.SetCabinetStringIndex(prc, record); },
         [&](ICabinetLayout& layout) { return layout.SetCabinetStringIndex(ToGuid(id), index); },
         kEventCabinetsChanged);
}

void CCabinetControl::SetCabinetStringIndexes(const CabinetStringIndexMap& indexes)
{
    // An empty map ends here, before Refresh: no command and no event.
    if (indexes.isEmpty())
        return;
    std::vector<SPrcIdInt> records;
    records.reserve(size_t(indexes.size()));
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it)
        records.push_back(SPrcIdInt{tqctl::IdText(it.key()), it.value()});
    ICabinetLayout* layout =
        Accepted([&](IPelorinOP& op, const SUUID& prc) { return op.SetCabinetStringIndex(prc, records); });
    if (!layout)
        return;
    // The event waits until the loop is done, since the numbering can be inconsistent in between.
    // Swapping 0 and 1 between two cabinets first sets one of them to the index the other still
    // has.
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it)
        layout->SetCabinetStringIndex(ToGuid(it.key()), it.value());
    Notify(kEventCabinetsChanged);
}

void CCabinetControl::ClearCabinetStringIndexes(const QList<QUuid>& ids)
{
    if (!Refresh())
        return;
    // Clearing is the ordinary index command with -1 for each cabinet, so the processor needs no
    // separate operation for it.
    std::vector<SPrcIdInt> indexes;
    indexes.reserve(size_t(ids.size()));
    for (const QUuid& id : ids)
        indexes.push_back(SPrcIdInt{tqctl::IdText(id), -1});
    if (m_pPelorinOP->SetCabinetStringIndex(tqctl::CurPrcId(), indexes) < 0)
        return;
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return;
    for (const QUuid& id : ids)
        layout->SetCabinetStringIndex(ToGuid(id), -1);
    // Sent once for the list, also when the cabinets already had -1.
    Notify(kEventCabinetsChanged);
}

void CCabinetControl::SetCabinetZOrder(const QUuid& id, int32_t zOrder)
{
    // This command takes a single record and not a list, so restacking several cabinets costs one
    // command and up to one event for each.
    const SPrcIdInt record{tqctl::IdText(id), zOrder};
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.SetCabinetZOrder(prc, record); },
         [&](ICabinetLayout& layout) { return layout.SetCabinetZOrder(ToGuid(id), zOrder); }, kEventCabinetsChanged);
}

void CCabinetControl::SetCabinetLocked(const QUuid& id, bool locked)
{
    // The same processor command serves SetGroupLock for all members of a group. Here just the one
    // cabinet changes, and the lock of its group stays as it is.
    const SPrcCabinetsFlag record{{tqctl::IdText(id)}, locked};
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.SetCabinetLocked(prc, record); },
         [&](ICabinetLayout& layout) { return layout.SetCabinetLocked(ToGuid(id), locked); }, kEventCabinetsChanged);
}

void CCabinetControl::SetCabinetOverrideGain(const QUuid& id, const SOverrideGain& gain)
{
    // Passing through the list version keeps the record, the model update and the event code the
    // same for one cabinet and for many.
    SetCabinetsOverrideGain({id}, gain);
}

void CCabinetControl::SetCabinetsOverrideGain(const QList<QUuid>& ids, const SOverrideGain& gain)
{
    const SPrcCabinetsOverrideGain record{IdTexts(ids), GainRecord(gain)};
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.SetCabinetOverrideGain(prc, record); },
         [&](ICabinetLayout& layout) {
             // Edit wants one answer for the whole list: true when at least one cabinet changed.
             // An empty list is still sent but answers false, so no event follows.
             bool changed = false;
             for (const QUuid& id : ids)
                 changed = layout.SetCabinetOverrideGain(ToGuid(id), gain) || changed;
             return changed;
         },
         kEventCabinetGainChanged);
}

// The model takes the settings only when the layout holds the type.
void CCabinetControl::SetUsedParamColorSpace(uint32_t typeId, const SParamColorSpace& space)
{
    // The command takes a list of type records; this edit fills in one. The type id is unsigned at
    // the interface and signed in the model, hence the cast below.
    const std::vector<SPrcUsedParamColorSpace> record{ColorSpaceRecord(typeId, space)};
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.SetUsedParamColorSpace(prc, record); },
         [&](ICabinetLayout& layout) { return layout.SetUsedParamColorSpace(int32_t(typeId), space); },
         kEventColorSpaceChanged);
}

/*
 * Passes run-time operations on to g_pRuntimeData, or to one processor's run-time object found
 * through Current() or Of(). A typical setter finds its target, lets the model store the value and
 * hands the reported change to NotifyWhen, which tells the observers by a bare event code. Getters
 * take the same way back and turn SUUID and std types into Qt types. Network mode, node selection
 * and several application-wide values need g_pRuntimeData to be set before they are used. Letters
 * in method names here do not always match those on the model side, so check the called method
 * before pairing two by name.
 */
#include "runtime/RuntimeControl.h"

#include <QBuffer>
#include <QByteArray>

#include "VelmoraTQControl/GuidText.h"
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"

namespace {

// Event codes for Notify, which is given nothing but the number, so an observer has to read the
// new value back itself. Two codes are shared: 31 can mean a new tier, value A, value B, flag C or
// the application-wide pair, and 3 covers the selected item, the active item and the item list.
// The undo and redo code sends 42 and 43, so a new event must not take those.
constexpr int kNetworkModeChanged = 1;
constexpr int kItemChanged = 3;
constexpr int kOutputPortChanged = 19;
constexpr int kValueChanged = 31;
constexpr int kStatusTextChanged = 35;
constexpr int kSelectionChanged = 39;
constexpr int kViewIndexChanged = 40;
constexpr int kAppFlagGChanged = 41;
constexpr int kFlagEChanged = 44;
// Sent whenever id list A or B is set on a current processor, without asking whether the content
// differs.
constexpr int kIdListSet = 45;

// Looked up afresh by each operation, so a call applies to whichever processor is current at that
// moment. Null stands for no run-time data or no current processor, and callers must test for it.
IPrcRuntimeData* Current() { return g_pRuntimeData ? g_pRuntimeData->GetCurPrcRuntime() : nullptr; }
// The same contract for a processor named by id: on null the callers do nothing or answer their
// default.
IPrcRuntimeData* Of(const QUuid& id) { return g_pRuntimeData ? g_pRuntimeData->GetPrcRuntime(ToGuid(id)) : nullptr; }

// Order and duplicates survive, since the ids are converted and appended one by one.
std::vector<SUUID> ToIds(const QList<QUuid>& ids)
{
    std::vector<SUUID> out;
    out.reserve(static_cast<size_t>(ids.size()));
    for (const QUuid& id : ids)
        out.push_back(ToGuid(id));
    return out;
}

// Builds a new list, so a getter that assigns the result replaces whatever its caller's list held
// before.
QList<QUuid> ToQList(const std::vector<SUUID>& ids)
{
    QList<QUuid> out;
    for (const SUUID& id : ids)
        out.append(ToQUuid(id));
    return out;
}

// The card-buffer key a signal picture is kept under: the five values of
// the input's mask in order.
SRcvCardKey PictureKey(const SSignalMask& signal)
{
    SRcvCardKey key;
    key.sPortMask.slotNum = signal.slotNum;
    key.sPortMask.boardType = signal.boardType;
    key.sPortMask.sameBoardIndex = signal.sameBoardIndex;
    // Two values change their name on the way: sourceIndex becomes globalPortIndex, and the signal
    // type becomes the key's index. Source 5 with signal type 3 gives globalPortIndex 5 and index
    // 3. Storing and reading a picture both build their key here, so a change to the mapping
    // applies to both but no longer finds pictures stored under the old one.
    key.sPortMask.globalPortIndex = signal.sourceIndex;
    key.index = signal.eSignalType;
    return key;
}

SSignalMask NoItem() { return SSignalMask{0, 0, 0, 0, -1}; }

} // namespace

// Callers pass the setter's result as the argument, so the model already holds the new value when
// observers are told and they can read it back at once.
void CRuntimeControl::NotifyWhen(bool changed, int eventCode)
{
    if (changed)
        Notify(eventCode);
}

// The qualified name is needed: a plain Attach here would call this override again without end.
// Detach is written the same way for the same reason.
void CRuntimeControl::Attach(CObserver* observer) { CSubject::Attach(observer); }
void CRuntimeControl::Detach(CObserver* observer) { CSubject::Detach(observer); }
void CRuntimeControl::ReservedOperation1() {}
void CRuntimeControl::ReservedOperation2() {}

// An id without a run-time object is passed over silently; the caller gets no sign that no worker
// was invoked.
void CRuntimeControl::InvokePrcWorker(const QUuid& id)
{
    if (IPrcRuntimeData* rt = Of(id))
        rt->InvokeWorker();
}

void CRuntimeControl::InvokePrcSecondWorker(const QUuid& id)
{
    if (IPrcRuntimeData* rt = Of(id))
        rt->InvokeSecondWorker();
}

// ---- selection and the current processor ----

bool CRuntimeControl::GetNetworkMode() { return g_pRuntimeData->GetNetworkMode(); }

// The model decides what counts as a change. Its answer controls the event and is also returned,
// so false means that observers were not told.
bool CRuntimeControl::SetNetworkMode(bool network)
{
    const bool changed = g_pRuntimeData->SetNetworkMode(network);
    NotifyWhen(changed, kNetworkModeChanged);
    return changed;
}

// alwaysNotify forces the event but does not alter the result: if the model reports no change and
// alwaysNotify is true, observers get code 39 while the caller gets false.
bool CRuntimeControl::SetSelectedNodes(const QList<QUuid>& ids, bool alwaysNotify)
{
    const bool changed = g_pRuntimeData->SetSelectedNodes(ToIds(ids));
    NotifyWhen(changed || alwaysNotify, kSelectionChanged);
    return changed;
}

// Sends no event from here, unlike SetSelectedNodes.
void CRuntimeControl::RemoveSelectedNode(const QUuid& id) { g_pRuntimeData->RemoveSelectedNode(ToGuid(id)); }

void CRuntimeControl::GetSelectedNodes(QList<QUuid>& ids)
{
    std::vector<SUUID> selected;
    g_pRuntimeData->GetSelectedNodes(selected);
    ids = ToQList(selected);
}

void CRuntimeControl::GetSelectedNodesOf(bool network, QList<QUuid>& ids)
{
    std::vector<SUUID> selected;
    // The model takes the list first and the flag second, the reverse of this method's own order.
    g_pRuntimeData->GetSelectedNodesOf(selected, network);
    ids = ToQList(selected);
}

void CRuntimeControl::GetSelectedPrcList(QList<QUuid>& ids)
{
    std::vector<SUUID> selected;
    g_pRuntimeData->GetSelectedPrcList(selected);
    ids = ToQList(selected);
}

// Asks the run-time data for the id directly, so no run-time object has to be looked up for it.
QUuid CRuntimeControl::GetCurPrcId() { return ToQUuid(g_pRuntimeData->GetCurPrcID()); }

// ---- values of the current processor (or of one given by id) ----

void CRuntimeControl::SetPrcIntValueE(int32_t value)
{
    // Value E is the model's sub-view index. The model's own value E belongs to SetPrcIntValueF
    // below.
    if (IPrcRuntimeData* rt = Current())
        rt->SetSubViewIndex(value);
}

int32_t CRuntimeControl::GetPrcIntValueE()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetSubViewIndex() : 0;
}

// The text is stored as UTF-8. Event 35 carries no id, so observers cannot tell from it whether
// the current processor or another one got a new text.
void CRuntimeControl::SetPrcStatusTextOf(const QUuid& id, const QString& text)
{
    if (IPrcRuntimeData* rt = Of(id))
        NotifyWhen(rt->SetStatusText(text.toStdString()), kStatusTextChanged);
}

void CRuntimeControl::SetPrcStatusText(const QString& text)
{
    if (IPrcRuntimeData* rt = Current())
        NotifyWhen(rt->SetStatusText(text.toStdString()), kStatusTextChanged);
}

QString CRuntimeControl::GetPrcStatusText()
{
    IPrcRuntimeData* rt = Current();
    // Decodes the UTF-8 written by the two setters, so text outside ASCII comes back unchanged.
    return rt ? QString::fromStdString(rt->GetStatusText()) : QString();
}

QUuid CRuntimeControl::GetCurrentTier()
{
    IPrcRuntimeData* rt = Current();
    return rt ? ToQUuid(rt->GetCurrentLayer()) : QUuid();
}

void CRuntimeControl::SetCurrentTier(const QUuid& tierId)
{
    // GetCurrentTier answers a null id when there is no processor; passing that answer back in
    // therefore leaves the tier as it is.
    if (tierId.isNull())
        return;
    if (IPrcRuntimeData* rt = Current())
        NotifyWhen(rt->SetCurrentLayer(ToGuid(tierId)), kValueChanged);
}

void CRuntimeControl::CheckCurrentTier()
{
    if (IPrcRuntimeData* rt = Current())
        rt->CheckCurrentLayer(g_pRuntimeData->GetCurPrcID());
}

int32_t CRuntimeControl::GetCurOutputPortIndex()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetPrcValueC() : -1;
}

// Reports the change to the caller but sends no event, whereas SetCurOutputPortIndex sends code
// 20's neighbour 19 and returns nothing.
bool CRuntimeControl::SetCurOutputPortIndexOf(const QUuid& id, int32_t index)
{
    IPrcRuntimeData* rt = Of(id);
    return rt ? rt->SetPrcValueC(index) : false;
}

int32_t CRuntimeControl::GetCurOutputPortIndexOf(const QUuid& id)
{
    IPrcRuntimeData* rt = Of(id);
    return rt ? rt->GetPrcValueC() : -1;
}

void CRuntimeControl::SetCurOutputPortIndex(int32_t index)
{
    if (IPrcRuntimeData* rt = Current())
        NotifyWhen(rt->SetPrcValueC(index), kOutputPortChanged);
}

SCabinetParam CRuntimeControl::GetCurCabinetType()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetCabinetParam() : SCabinetParam();
}

void CRuntimeControl::SetCurCabinetType(uint32_t typeId)
{
    IPrcRuntimeData* rt = Current();
    if (!rt)
        return;
    // The layout's own record of the type first, else the library's.
    if (auto* layout = tqctl::CurFeature<ICabinetLayout>(tqiid::ICabinetLayout)) {
        // The first record with a matching paramID wins and ends the method, so the library is not
        // asked for a type that the layout already describes.
        CabinetParamList types;
        layout->GetCabinetParamList(types);
        for (const SCabinetParam& type : types) {
            if (type.paramID == typeId) {
                rt->SetCabinetParam(type);
                return;
            }
        }
    }
    // Reached when there is no layout or the id is not in its list. The processor's record is
    // replaced here too: by the library's answer, or by a default record if there is no library
    // control.
    rt->SetCabinetParam(g_pCabinetLibControl ? g_pCabinetLibControl->GetCabinetType(typeId) : SCabinetParam());
}

int32_t CRuntimeControl::GetPrcIntValueD()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetPrcValueD() : -1;
}

void CRuntimeControl::SetPrcIntValueD(int32_t value)
{
    if (IPrcRuntimeData* rt = Current())
        rt->SetPrcValueD(value);
}

void CRuntimeControl::SetPrcIntValueDOf(const QUuid& id, int32_t value)
{
    if (IPrcRuntimeData* rt = Of(id))
        rt->SetPrcValueD(value);
}

int32_t CRuntimeControl::GetPrcIntValueA()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetPrcValueA() : 0;
}

// Without a current processor the && stops before the setter, so the result is false and no event
// goes out. SetPrcIntValueB and SetPrcFlagC work the same way.
bool CRuntimeControl::SetPrcIntValueA(int32_t value)
{
    IPrcRuntimeData* rt = Current();
    const bool changed = rt && rt->SetPrcValueA(value);
    NotifyWhen(changed, kValueChanged);
    return changed;
}

int32_t CRuntimeControl::GetPrcIntValueB()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetPrcValueB() : 0;
}

bool CRuntimeControl::SetPrcIntValueB(int32_t value)
{
    IPrcRuntimeData* rt = Current();
    const bool changed = rt && rt->SetPrcValueB(value);
    NotifyWhen(changed, kValueChanged);
    return changed;
}

bool CRuntimeControl::IsPrcFlagB()
{
    IPrcRuntimeData* rt = Current();
    return rt && rt->GetPrcFlagB();
}

// Stores without an event, while the similar SetPrcFlagC reports its change with code 31.
void CRuntimeControl::SetPrcFlagB(bool on)
{
    if (IPrcRuntimeData* rt = Current())
        rt->SetPrcFlagB(on);
}

bool CRuntimeControl::IsPrcFlagC()
{
    IPrcRuntimeData* rt = Current();
    return rt && rt->GetPrcFlagC();
}

bool CRuntimeControl::SetPrcFlagC(bool on)
{
    IPrcRuntimeData* rt = Current();
    const bool changed = rt && rt->SetPrcFlagC(on);
    NotifyWhen(changed, kValueChanged);
    return changed;
}

// ---- application-wide values ----

void CRuntimeControl::GetAppIntPair(int32_t& first, int32_t& second)
{
    // Undoes the packing of SetAppIntPair: the low 32 bits are first, the high 32 bits second. The
    // step through uint32_t drops the upper half before the sign is restored.
    const uint64_t packed = g_pRuntimeData->GetRuntimeValue();
    first = static_cast<int32_t>(static_cast<uint32_t>(packed));
    second = static_cast<int32_t>(static_cast<uint32_t>(packed >> 32));
}

bool CRuntimeControl::SetAppIntPair(int32_t first, int32_t second)
{
    // Each half goes through uint32_t so that a negative first is not sign-extended over second.
    // For first -1 and second 2 the halves are 0xFFFFFFFF and 2, packed as 0x00000002FFFFFFFF,
    // which reads back as -1 and 2. Packing both into one value lets the model compare and store
    // the pair in one call.
    const uint64_t packed = uint64_t(uint32_t(first)) | (uint64_t(uint32_t(second)) << 32);
    const bool changed = g_pRuntimeData->SetRuntimeValue(packed);
    NotifyWhen(changed, kValueChanged);
    return changed;
}

bool CRuntimeControl::IsAppFlagA() { return g_pRuntimeData->GetRuntimeFlagA(); }
void CRuntimeControl::SetAppFlagA(bool on) { g_pRuntimeData->SetRuntimeFlagA(on); }
bool CRuntimeControl::IsAppFlagB() { return g_pRuntimeData->GetRuntimeFlagB(); }
void CRuntimeControl::SetAppFlagB(bool on) { g_pRuntimeData->SetRuntimeFlagB(on); }
bool CRuntimeControl::IsDetecting() { return g_pRuntimeData->IsDetecting(); }
void CRuntimeControl::SetDetecting(bool on) { g_pRuntimeData->SetDetecting(on); }

// Belongs to the current processor, although it stands among the application-wide flags; false
// when there is none.
bool CRuntimeControl::IsPrcFlagA()
{
    IPrcRuntimeData* rt = Current();
    return rt && rt->GetPrcFlagA();
}

void CRuntimeControl::SetPrcFlagA(bool on)
{
    if (IPrcRuntimeData* rt = Current())
        rt->SetPrcFlagA(on);
}

bool CRuntimeControl::IsModalDialogOpen() { return g_pRuntimeData->IsModalDialogOpen(); }
void CRuntimeControl::SetModalDialogOpen(bool open) { g_pRuntimeData->SetModalDialogOpen(open); }

void CRuntimeControl::GetPrcIdListA(std::vector<SSignalMask>& list)
{
    // Clearing in the other branch keeps a caller from taking entries left in its list for those
    // of a processor.
    if (IPrcRuntimeData* rt = Current())
        rt->GetPrcItemList(list);
    else
        list.clear();
}

void CRuntimeControl::SetPrcIdListA(const std::vector<SSignalMask>& list)
{
    if (IPrcRuntimeData* rt = Current()) {
        rt->SetPrcItemList(list);
        Notify(kIdListSet);
    }
}

void CRuntimeControl::GetPrcIdListB(std::vector<int64_t>& list)
{
    if (IPrcRuntimeData* rt = Current())
        rt->GetPrcValueList(list);
    else
        list.clear();
}

void CRuntimeControl::SetPrcIdListB(const std::vector<int64_t>& list)
{
    if (IPrcRuntimeData* rt = Current()) {
        rt->SetPrcValueList(list);
        Notify(kIdListSet);
    }
}

// Stored as the model's value E. The answer without a processor is 2, not 0 as for values A and B.
int32_t CRuntimeControl::GetPrcIntValueF()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetPrcValueE() : 2;
}

void CRuntimeControl::SetPrcIntValueF(int32_t value)
{
    if (IPrcRuntimeData* rt = Current())
        rt->SetPrcValueE(value);
}

// Flags C to F and text A can be used while g_pRuntimeData is null: reads then answer false or an
// empty text, and writes are dropped.
bool CRuntimeControl::IsAppFlagC() { return g_pRuntimeData && g_pRuntimeData->GetRuntimeFlagC(); }
void CRuntimeControl::SetAppFlagC(bool on)
{
    if (g_pRuntimeData)
        g_pRuntimeData->SetRuntimeFlagC(on);
}
bool CRuntimeControl::IsAppFlagD() { return g_pRuntimeData && g_pRuntimeData->GetRuntimeFlagD(); }
void CRuntimeControl::SetAppFlagD(bool on)
{
    if (g_pRuntimeData)
        g_pRuntimeData->SetRuntimeFlagD(on);
}
bool CRuntimeControl::IsAppFlagE() { return g_pRuntimeData && g_pRuntimeData->GetRuntimeFlagE(); }
void CRuntimeControl::SetAppFlagE(bool on)
{
    if (g_pRuntimeData)
        g_pRuntimeData->SetRuntimeFlagE(on);
}
bool CRuntimeControl::IsAppFlagF() { return g_pRuntimeData && g_pRuntimeData->GetRuntimeFlagF(); }
void CRuntimeControl::SetAppFlagF(bool on)
{
    if (g_pRuntimeData)
        g_pRuntimeData->SetRuntimeFlagF(on);
}

// Text A travels as UTF-16, the form QString itself uses, unlike the status text, which is stored
// as UTF-8.
QString CRuntimeControl::GetAppTextA()
{
    return g_pRuntimeData ? QString::fromStdU16String(g_pRuntimeData->GetRuntimeTextA()) : QString();
}

void CRuntimeControl::SetAppTextA(const QString& text)
{
    if (g_pRuntimeData)
        g_pRuntimeData->SetRuntimeTextA(text.toStdU16String());
}

// Hands out a pointer instead of a copy, null without a current processor. A caller that writes
// through it bypasses this control, so no event is sent.
SPrcTextFlags* CRuntimeControl::GetPrcRecordData()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetPrcTextFlags() : nullptr;
}

// Text B is moved as raw bytes with their length, so no character decoding takes place and
// embedded zero bytes are kept.
QByteArray CRuntimeControl::GetPrcTextB()
{
    IPrcRuntimeData* rt = Current();
    return rt ? QByteArray::fromStdString(rt->GetPrcTextB()) : QByteArray();
}

void CRuntimeControl::SetPrcTextB(const QByteArray& text)
{
    if (IPrcRuntimeData* rt = Current())
        rt->SetPrcTextB(text.toStdString());
}

bool CRuntimeControl::IsPrcFlagD()
{
    IPrcRuntimeData* rt = Current();
    return rt && rt->GetPrcFlagD();
}

void CRuntimeControl::SetPrcFlagD(bool on)
{
    if (IPrcRuntimeData* rt = Current())
        rt->SetPrcFlagD(on);
}

// Goes to the run-time data itself and not through Current(), so this method makes no check for a
// current processor.
bool CRuntimeControl::SetPrcIntValueI(int32_t value)
{
    const bool changed = g_pRuntimeData->SetCurPrcViewIndex(value);
    NotifyWhen(changed, kViewIndexChanged);
    return changed;
}

int32_t CRuntimeControl::GetPrcIntValueI() { return g_pRuntimeData->GetCurPrcViewIndex(); }

// ---- the mode stack and its selections ----

void CRuntimeControl::PushPrcMode(int32_t mode)
{
    if (IPrcRuntimeData* rt = Current())
        rt->PushViewId(mode);
}

void CRuntimeControl::PushPrcModeOf(const QUuid& id, int32_t mode)
{
    if (IPrcRuntimeData* rt = Of(id))
        rt->PushViewId(mode);
}

// The fallback is 29 here but 44 in GetPrcMode and GetPrcModeOf, so the two cannot share one
// default.
int32_t CRuntimeControl::PopPrcMode()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->PopViewId() : 29;
}

// Answers true without a processor, so a loop that pops modes until the bottom is reached also
// ends in that case.
bool CRuntimeControl::IsPrcModeAtBottom()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->IsAtFirstViewId() : true;
}

void CRuntimeControl::ClearPrcModes()
{
    if (IPrcRuntimeData* rt = Current())
        rt->ClearViewIds();
}

int32_t CRuntimeControl::GetPrcMode()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetCurrentViewId() : 44;
}

void CRuntimeControl::ClearPrcModesOf(const QUuid& id)
{
    if (IPrcRuntimeData* rt = Of(id))
        rt->ClearViewIds();
}

int32_t CRuntimeControl::GetPrcModeOf(const QUuid& id)
{
    IPrcRuntimeData* rt = Of(id);
    return rt ? rt->GetCurrentViewId() : 44;
}

bool CRuntimeControl::OnPrcRefreshed(const QUuid&, bool) { return true; }

// Works on the model's marked ids, the same set that IsPrcIntSetMember tests and
// GetPrcModeSelection lists.
void CRuntimeControl::SetPrcIntSetMember(int32_t value, bool add)
{
    if (IPrcRuntimeData* rt = Current())
        rt->SetMarkedId(value, add);
}

QList<int32_t> CRuntimeControl::GetPrcModeSelection()
{
    IPrcRuntimeData* rt = Current();
    if (!rt)
        return {};
    // Held in a local so that begin() and end() below belong to one and the same vector.
    const std::vector<int32_t> ids = rt->GetMarkedIds();
    return QList<int32_t>(ids.begin(), ids.end());
}

bool CRuntimeControl::IsPrcIntSetMember(int32_t value)
{
    IPrcRuntimeData* rt = Current();
    return rt && rt->IsMarkedId(value);
}

// Writes the model's view selection, which GetPrcModeSelectionAll reads back; GetPrcModeSelection
// lists the marked ids instead.
void CRuntimeControl::SetPrcModeSelection(const QList<int32_t>& list)
{
    if (IPrcRuntimeData* rt = Current())
        rt->SetViewSelection(std::vector<int32_t>(list.begin(), list.end()));
}

QList<int32_t> CRuntimeControl::GetPrcModeSelectionAll()
{
    IPrcRuntimeData* rt = Current();
    if (!rt)
        return {};
    const std::vector<int32_t> ids = rt->GetViewSelection();
    return QList<int32_t>(ids.begin(), ids.end());
}

// Values G and H are one letter ahead of the model, which keeps them as its values F and G.
void CRuntimeControl::SetPrcIntValueG(int32_t value)
{
    if (IPrcRuntimeData* rt = Current())
        rt->SetPrcValueF(value);
}

// The answer without a processor is 3, while value H falls back to 0.
int32_t CRuntimeControl::GetPrcIntValueG()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetPrcValueF() : 3;
}

void CRuntimeControl::SetPrcIntValueH(int32_t value)
{
    if (IPrcRuntimeData* rt = Current())
        rt->SetPrcValueG(value);
}

int32_t CRuntimeControl::GetPrcIntValueH()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetPrcValueG() : 0;
}

bool CRuntimeControl::IsPrcFlagE()
{
    IPrcRuntimeData* rt = Current();
    return rt && rt->GetPrcFlagE();
}

void CRuntimeControl::SetPrcFlagE(bool on)
{
    if (IPrcRuntimeData* rt = Current())
        NotifyWhen(rt->SetPrcFlagE(on), kFlagEChanged);
}

// The caller gets a copy, so an edited record takes effect only after it is passed to
// SetProjectSettings.
SNewProjectParam CRuntimeControl::GetProjectSettings()
{
    IPrcRuntimeData* rt = Current();
    return rt ? rt->GetProjectRecord() : SNewProjectParam();
}

void CRuntimeControl::SetProjectSettings(const SNewProjectParam& settings)
{
    if (IPrcRuntimeData* rt = Current())
        rt->SetProjectRecord(settings);
}

// ---- input pictures and items ----

void CRuntimeControl::SetSignalPicture(const SSignalMask& signal, const QImage& image)
{
    IPrcRuntimeData* rt = Current();
    if (!rt)
        return;
    QByteArray bytes;
    // The buffer writes into bytes, so the JPEG is made in memory without a file. JPEG is lossy
    // and has no alpha channel, so a picture read back need not equal the one passed in.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // bytes is gone when this method returns, so the pointer handed over is good for the length of
    // this call.
    rt->StoreCardBuffer(PictureKey(signal), reinterpret_cast<const uint8_t*>(bytes.constData()),
                        static_cast<uint64_t>(bytes.size()));
}

QImage CRuntimeControl::GetSignalPicture(const SSignalMask& signal)
{
    IPrcRuntimeData* rt = Current();
    if (!rt)
        return QImage();
    // Kept in a local so that the bytes are still held while the image is decoded from them.
    const SharedBytes bytes = rt->GetCardBuffer(PictureKey(signal));
    // No stored picture and an empty buffer both give a null image, so callers can test for either
    // with isNull().
    if (!bytes || bytes->empty())
        return QImage();
    return QImage::fromData(bytes->data(), static_cast<int>(bytes->size()), "JPG");
}

// Here notify alone decides about the event; the value is not compared with the old one.
// SetActiveItem follows the same rule and sends the same code.
void CRuntimeControl::SetSelectedItem(const SSignalMask& item, bool notify)
{
    if (IPrcRuntimeData* rt = Current()) {
        rt->SetSelectedItem(item);
        NotifyWhen(notify, kItemChanged);
    }
}

SSignalMask CRuntimeControl::GetSelectedItem() { return NoItem(); }

void CRuntimeControl::SetActiveItem(const SSignalMask& item, bool notify)
{
    if (IPrcRuntimeData* rt = Current()) {
        rt->SetActiveItem(item);
        NotifyWhen(notify, kItemChanged);
    }
}

SSignalMask CRuntimeControl::GetActiveItem() { return NoItem(); }

void CRuntimeControl::SetSelectedItemList(const QList<QUuid>& ids, bool notify)
{
    // The setter stands first in the condition on purpose: with notify in front, a false value
    // would skip storing the list.
    if (IPrcRuntimeData* rt = Current())
        NotifyWhen(rt->SetSelectedItemList(ToIds(ids)) && notify, kItemChanged);
}

void CRuntimeControl::GetSelectedItemList(QList<QUuid>& ids)
{
    IPrcRuntimeData* rt = Current();
    if (!rt) {
        ids.clear();
        return;
    }
    std::vector<SUUID> held;
    rt->GetSelectedItemList(held);
    ids = ToQList(held);
}

// The card list belongs to the application and not to a processor, so it does not follow a change
// of the current one. No event is sent from here.
void CRuntimeControl::SetSelectedRcvList(const std::vector<SRcvCardKey>& cards)
{
    g_pRuntimeData->SetSelectedRcvList(cards);
}

void CRuntimeControl::GetSelectedRcvList(std::vector<SRcvCardKey>& cards) { g_pRuntimeData->GetSelectedRcvList(cards); }
void CRuntimeControl::SetAppTextB(const QString& text) { g_pRuntimeData->SetRuntimeTextB(text.toStdU16String()); }
QString CRuntimeControl::GetAppTextB() { return QString::fromStdU16String(g_pRuntimeData->GetRuntimeTextB()); }

// ---- flag F, the value pair and the pair list ----

bool CRuntimeControl::IsAnyPrcFlagF(std::vector<QUuid>& ids, std::vector<SProcessorNode>& nodes)
{
    // Leaves both of the caller's lists as they were, unlike the false at the end, which comes
    // after they were filled.
    if (!g_pPrcListData)
        return false;
    // Both lists are filled before the search, so the caller has them whatever the answer is.
    g_pPrcListData->GetAllProcessorIds(ids);
    g_pPrcListData->GetAllProcessors(nodes);
    // Stops at the first processor with the flag set. With flags off, on, on the third one is not
    // looked at, and the result does not say which one matched. Ids without a run-time object are
    // skipped.
    for (const QUuid& id : ids) {
        IPrcRuntimeData* rt = Of(id);
        if (rt && rt->GetPrcFlagF())
            return true;
    }
    return false;
}

// False covers both an unknown target and a value that the model did not report as changed; no
// event is sent.
bool CRuntimeControl::SetPrcFlagFOf(const QUuid& id, bool on)
{
    IPrcRuntimeData* rt = Of(id);
    return rt && rt->SetPrcFlagF(on);
}

bool CRuntimeControl::IsPrcFlagFOf(const QUuid& id)
{
    IPrcRuntimeData* rt = Of(id);
    return rt && rt->GetPrcFlagF();
}

void CRuntimeControl::SetPrcIntPair(int32_t first, int32_t second)
{
    if (IPrcRuntimeData* rt = Current())
        rt->SetPrcValuePair(first, second);
}

// Without a current processor the result is false and first and second keep their values, so check
// it before using them.
bool CRuntimeControl::GetPrcIntPair(int32_t& first, int32_t& second)
{
    IPrcRuntimeData* rt = Current();
    return rt && rt->GetPrcValuePair(first, second);
}

void CRuntimeControl::SetPrcIdListC(const std::vector<SPrcValuePair>& list)
{
    if (IPrcRuntimeData* rt = Current())
        rt->SetPrcPairList(list);
}

// Unlike the getters of lists A and B, this one leaves the caller's list untouched when there is
// no current processor.
void CRuntimeControl::GetPrcIdListC(std::vector<SPrcValuePair>& list)
{
    if (IPrcRuntimeData* rt = Current())
        rt->GetPrcPairList(list);
}

bool CRuntimeControl::IsAppFlagG() { return g_pRuntimeData->GetRuntimeFlagG(); }

// The model's answer is both returned and used for the event, as in SetNetworkMode.
bool CRuntimeControl::SetAppFlagG(bool on)
{
    const bool changed = g_pRuntimeData->SetRuntimeFlagG(on);
    NotifyWhen(changed, kAppFlagGChanged);
    return changed;
}

void CRuntimeControl::RemoveLocalDetectNewSlot(QUuid, unsigned int) {}

/*
 * Holds the canvas and view settings in one State behind a lock. Setters change it only when a
 * value differs and report that, and Snapshot copies it whole. CopyTo, IsEqual and GetDifferences
 * work on such snapshots, so none of them holds the locks of two objects at once. GetDifferences
 * turns the differing settings into device commands.
 */
#include "features/ViewParam.h"

#include "VelmoraTQModel/ModelTypes.h"
#include "VelmoraTQModel/PackedValue.h"
#include "features/ScaledValue.h"

using tqmodel::SameWithin;

namespace {

bool SameBackground(const SBackgroundInfo& a, const SBackgroundInfo& b)
{
    // The zoom ratio is compared with a tolerance, so rounding noise in a double does not count as
    // a change; the other fields must match exactly.
    return a.bShow == b.bShow && a.bExistFile == b.bExistFile && SameWithin(a.dZoomRatio, b.dZoomRatio) &&
           a.name == b.name && a.offsetX == b.offsetX && a.offsetY == b.offsetY;
}

bool SameGrid(const SGridInfo& a, const SGridInfo& b)
{
    return a.drawColorR == b.drawColorR && a.drawColorG == b.drawColorG && a.drawColorB == b.drawColorB &&
           a.drawColorA == b.drawColorA && a.iSpacing == b.iSpacing;
}

// Takes no lock itself: the caller must already hold the write lock that guards the field.
template <class T>
bool StoreIfChanged(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

bool CViewParam::SetCanvasSelectItem(int32_t item)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_state.canvasSelectItem, item);
}

int32_t CViewParam::GetCanvasSelectItem() const
{
    CReadLockGuard guard(&m_lock);
    return m_state.canvasSelectItem;
}

bool CViewParam::SetCanvasSize(uint64_t packed)
{
    // The low 32 bits are the width and the high 32 bits the height: 0x0000043800000780 is 1920 x
    // 1080.
    const int32_t width = tqmodel::LowHalf(packed);
    const int32_t height = tqmodel::HighHalf(packed);
    CWriteLockGuard guard(&m_lock);
    if (m_state.canvasWidth == width && m_state.canvasHeight == height)
        return false;
    // Both halves change under one lock, so a reader never gets the new width with the old height.
    m_state.canvasWidth = width;
    m_state.canvasHeight = height;
    return true;
}

uint64_t CViewParam::GetCanvasSize() const
{
    CReadLockGuard guard(&m_lock);
    return tqmodel::PackPair(m_state.canvasWidth, m_state.canvasHeight);
}

bool CViewParam::SetBackgroundInfo(const SBackgroundInfo& info)
{
    CWriteLockGuard guard(&m_lock);
    if (SameBackground(m_state.background, info))
        return false;
    m_state.background = info;
    return true;
}

SBackgroundInfo CViewParam::GetBackgroundInfo() const
{
    CReadLockGuard guard(&m_lock);
    return m_state.background;
}

bool CViewParam::SetBackgroundPicture(const uint8_t* bytes, uint64_t length)
{
    CWriteLockGuard guard(&m_lock);
    // The picture has no lock of its own and relies on this guard. False means unchanged bytes,
    // rejected input or a first store of 0 bytes.
    return m_state.picture.Store(bytes, length);
}

bool CViewParam::SetBackgroundPicture(SharedBytes bytes)
{
    CWriteLockGuard guard(&m_lock);
    return m_state.picture.Store(std::move(bytes));
}

int64_t CViewParam::GetBackgroundPictureSize() const
{
    CReadLockGuard guard(&m_lock);
    return int64_t(m_state.picture.Length());
}

SharedBytes CViewParam::GetBackgroundPictureData() const
{
    CReadLockGuard guard(&m_lock);
    // Hands out a share of the immutable buffer, so the caller can go on reading it after the lock
    // is released and the picture replaced.
    return m_state.picture.Bytes();
}

std::string CViewParam::GetBackgroundPictureDigest() const
{
    CReadLockGuard guard(&m_lock);
    // The text is returned by value, because the picture's own string may change once the guard is
    // gone.
    return m_state.picture.Digest();
}

bool CViewParam::SetGridInfo(const SGridInfo& grid)
{
    CWriteLockGuard guard(&m_lock);
    if (SameGrid(m_state.grid, grid))
        return false;
    m_state.grid = grid;
    return true;
}

SGridInfo CViewParam::GetGridInfo() const
{
    CReadLockGuard guard(&m_lock);
    return m_state.grid;
}

bool CViewParam::SetHDREnable(bool enable)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_state.bHDREnable, enable);
}

bool CViewParam::GetHDREnable() const
{
    CReadLockGuard guard(&m_lock);
    return m_state.bHDREnable;
}

bool CViewParam::SetCanvasEditEnable(bool enable)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_state.bCanvasEditEnable, enable);
}

bool CViewParam::GetCanvasEditEnable() const
{
    CReadLockGuard guard(&m_lock);
    return m_state.bCanvasEditEnable;
}

bool CViewParam::SetShowGroupName(bool show)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_state.bShowGroupName, show);
}

bool CViewParam::GetShowGroupName() const
{
    CReadLockGuard guard(&m_lock);
    return m_state.bShowGroupName;
}

bool CViewParam::SetViewScaling(double scaling)
{
    // Zero, negative and tiny factors become 0.5 before the comparison, so sending 0 while 0.5 is
    // stored reports no change. Exactly 0.0001 is kept.
    if (scaling < 0.0001)
        scaling = 0.5;
    CWriteLockGuard guard(&m_lock);
    if (SameWithin(m_state.viewScaling, scaling))
        return false;
    m_state.viewScaling = scaling;
    return true;
}

double CViewParam::GetViewScaling() const
{
    CReadLockGuard guard(&m_lock);
    return m_state.viewScaling;
}

bool CViewParam::SetViewStartPos(uint64_t packed)
{
    // Packed like the canvas size, with x in the low half and y in the high half.
    const int32_t x = tqmodel::LowHalf(packed);
    const int32_t y = tqmodel::HighHalf(packed);
    CWriteLockGuard guard(&m_lock);
    if (m_state.viewStartX == x && m_state.viewStartY == y)
        return false;
    m_state.viewStartX = x;
    m_state.viewStartY = y;
    return true;
}

uint64_t CViewParam::GetViewStartPos() const
{
    CReadLockGuard guard(&m_lock);
    return tqmodel::PackPair(m_state.viewStartX, m_state.viewStartY);
}

void CViewParam::Reset()
{
    CWriteLockGuard guard(&m_lock);
    // Replaces the entire state, including the view scaling and start position that CopyTo leaves
    // alone, and lets go of the picture buffer.
    m_state = State();
}

// The copy shares the picture buffer instead of duplicating its bytes, so it stays cheap even with
// a large picture.
CViewParam::State CViewParam::Snapshot() const
{
    CReadLockGuard guard(&m_lock);
    return m_state;
}

void CViewParam::CopyTo(CViewParam* other) const
{
    if (!other || other == this)
        return;
    // The own lock is released again before the other object's is taken. Holding both could
    // deadlock when two threads copy between the same two objects in opposite directions.
    const State mine = Snapshot();
    CWriteLockGuard guard(&other->m_lock);
    State& target = other->m_state;
    // Fields are assigned one by one because the target keeps its own view scaling and start
    // position; assigning the whole State would overwrite them.
    target.canvasWidth = mine.canvasWidth;
    target.canvasHeight = mine.canvasHeight;
    target.canvasSelectItem = mine.canvasSelectItem;
    target.background = mine.background;
    target.picture = mine.picture;
    target.grid = mine.grid;
    target.bHDREnable = mine.bHDREnable;
    target.bCanvasEditEnable = mine.bCanvasEditEnable;
    target.bShowGroupName = mine.bShowGroupName;
}

bool CViewParam::IsEqual(const CViewParam* other) const
{
    if (!other)
        return false;
    // The snapshots are taken one after the other, so a change made in between shows up in just
    // one of them.
    const State theirs = other->Snapshot();
    const State mine = Snapshot();
    return mine.canvasWidth == theirs.canvasWidth && mine.canvasHeight == theirs.canvasHeight &&
           mine.canvasSelectItem == theirs.canvasSelectItem && SameBackground(mine.background, theirs.background) &&
           SameGrid(mine.grid, theirs.grid) && mine.bHDREnable == theirs.bHDREnable &&
           mine.bCanvasEditEnable == theirs.bCanvasEditEnable && mine.picture.SameAs(theirs.picture);
}

// Appends the commands that lead from this object's settings to those of other, so the values sent
// are the other's. Existing entries in out are kept, and a null other adds nothing.
void CViewParam::GetDifferences(const CViewParam* other, SDeviceCommandList& out) const
{
    if (!other)
        return;
    const State theirs = other->Snapshot();
    const State mine = Snapshot();

    // Size and selected item travel in one command, so a change in any of the three sends them
    // all.
    if (mine.canvasWidth != theirs.canvasWidth || mine.canvasHeight != theirs.canvasHeight ||
        mine.canvasSelectItem != theirs.canvasSelectItem)
        out.emplace_back(kCmdCanvasSize, SCanvasCommand{theirs.canvasSelectItem, theirs.canvasWidth,
                                                        theirs.canvasHeight});

    if (!SameBackground(mine.background, theirs.background)) {
        SBackgroundCommand block;
        block.bShow = theirs.background.bShow ? 1 : 0;
        // The ratio is sent as an integer in tenths: 1.5 becomes 15.
        block.zoomRatioTimes10 = tqmodel::ScaleToInt(theirs.background.dZoomRatio, 10.0);
        block.offsetX = theirs.background.offsetX;
        block.offsetY = theirs.background.offsetY;
        out.emplace_back(kCmdBackgroundInfo, block);
    }

    const uint64_t theirLength = theirs.picture.Length();
    // Only bytes count here, not presence, so absent against empty sends nothing. If the other
    // side has 500 different bytes, the picture command shares its buffer; if it has none while
    // this side has some, the removal command goes out.
    if (theirLength != 0 && !mine.picture.SameBytes(theirs.picture)) {
        out.emplace_back(kCmdBackgroundPicture, SPictureCommand{int64_t(theirLength), theirs.picture.Bytes()});
    } else if (theirLength == 0 && mine.picture.Length() != 0) {
        SDeviceCommand removed;
        removed.code = kCmdBackgroundRemoved;
        out.push_back(std::move(removed));
    }

    if (!SameGrid(mine.grid, theirs.grid))
        out.emplace_back(kCmdGrid, SGridCommand{theirs.grid.drawColorR, theirs.grid.drawColorG,
                                                theirs.grid.drawColorB, 0, theirs.grid.iSpacing});
    if (mine.bHDREnable != theirs.bHDREnable)
        out.emplace_back(kCmdHDREnable, theirs.bHDREnable);
    if (mine.bCanvasEditEnable != theirs.bCanvasEditEnable)
        out.emplace_back(kCmdCanvasEditEnable, theirs.bCanvasEditEnable);
    if (mine.bShowGroupName != theirs.bShowGroupName)
        out.emplace_back(kCmdShowGroupName, theirs.bShowGroupName);
}

/*
 * Keeps a set of video settings and frame pictures behind one read-write lock. A setter takes the
 * write lock, compares the new value with the held one and stores it only if they differ; its bool
 * result tells the caller whether anything changed. Getters copy the value out under the read
 * lock, so nothing they return refers to guarded settings. Pictures are held as shared immutable
 * buffers, each paired with a digest that is worked out on first request and replaced whenever the
 * buffer is.
 */
#include "features/Network.h"

#include <algorithm>

#include "VelmoraTQModel/ModelTypes.h"
#include "features/StoredPicture.h"

using tqmodel::SameWithin;

namespace {

// Must pass before an index is cast to size_t, since a negative one would turn into a huge array
// position.
bool ValidIndex(int32_t index) { return index >= 0 && index < kFrameCount; }

// Whether an image of these bytes differs from the one held; a slot that
// never held an image holds the empty one.
bool DiffersFrom(const SharedBytes& held, const uint8_t* bytes, uint64_t length)
{
    const uint64_t size = held ? held->size() : 0;
    // The size test comes first because std::equal reads as many bytes from the new image as the
    // held one has. The length test keeps a null held pointer from being dereferenced: with
    // nothing held and length 0, both tests are false and the answer is "no difference".
    return size != length || (length > 0 && !std::equal(held->begin(), held->end(), bytes));
}

bool SamePhase(const SPhaseOffset& a, const SPhaseOffset& b)
{
    // Whole numbers must match exactly, while the angle and the percentage match within
    // SameWithin's tolerance. A change smaller than that counts as none, and the held value stays.
    return a.offset == b.offset && SameWithin(a.angleDegree, b.angleDegree) &&
           SameWithin(a.fractionPercent, b.fractionPercent) && a.absoluteRows == b.absoluteRows &&
           a.absolutePixels == b.absolutePixels;
}

bool SameMulti(const SFramerateMulti& a, const SFramerateMulti& b)
{
    return a.FramerateMultiMode == b.FramerateMultiMode && a.FrequencyMultiplication == b.FrequencyMultiplication &&
           a.FramerateMultiplication == b.FramerateMultiplication;
}

bool SameFrame(const SFrameInfo& a, const SFrameInfo& b)
{
    // The reserved field counts too, so a frame differing only there is still stored as a change.
    return a.eFrameType == b.eFrameType && a.iOffsetX == b.iOffsetX && a.iOffsetY == b.iOffsetY &&
           a.sColorR == b.sColorR && a.sColorG == b.sColorG && a.sColorB == b.sColorB && a.reserved == b.reserved;
}

bool SameShutter(const SShutterSync& a, const SShutterSync& b)
{
    return a.eMode == b.eMode && a.eShutterPos == b.eShutterPos &&
           a.bPrioritiseRefreshRate == b.bPrioritiseRefreshRate && SameWithin(a.dShutterSpeed, b.dShutterSpeed) &&
           SameWithin(a.dShutterAngle, b.dShutterAngle) &&
           a.bCameraFrameRateMatchGenlock == b.bCameraFrameRateMatchGenlock &&
           SameWithin(a.dCameraFrameRateCustom, b.dCameraFrameRateCustom) && a.SensorType == b.SensorType &&
           a.ReadoutTime == b.ReadoutTime;
}

bool SamePixels(const SVirtualPixels& a, const SVirtualPixels& b)
{
    return a.eMode == b.eMode && a.eRouting == b.eRouting && a.eRow == b.eRow && a.eCol == b.eCol;
}

bool SameInput(const S3DInput& a, const S3DInput& b)
{
    return a.slotNum == b.slotNum && a.boardType == b.boardType && a.signalIndex == b.signalIndex &&
           a.eSignalType == b.eSignalType && a.eSourceFormat == b.eSourceFormat;
}

bool SameEye(const S3DEye& a, const S3DEye& b)
{
    return a.slotNum == b.slotNum && a.boardType == b.boardType && a.signalIndex == b.signalIndex &&
           a.eSignalType == b.eSignalType;
}

bool Same3D(const S3DInfo& a, const S3DInfo& b)
{
    // The four-iterator form of std::equal also compares lengths, so a list with an input added or
    // removed is unequal. Order matters: the same inputs swapped round count as a change.
    return a.eType == b.eType &&
           std::equal(a.inputs.begin(), a.inputs.end(), b.inputs.begin(), b.inputs.end(), SameInput) &&
           a.bLeftPriority == b.bLeftPriority && a.iMsDelay == b.iMsDelay && a.iUsDelay == b.iUsDelay &&
           a.iNsDelay == b.iNsDelay && SameEye(a.RightEye1, b.RightEye1) && a.iSourceFormat1 == b.iSourceFormat1 &&
           SameEye(a.LeftEye2, b.LeftEye2) && SameEye(a.RightEye2, b.RightEye2) &&
           a.iSourceFormat2 == b.iSourceFormat2 && a.P0 == b.P0 && a.P1 == b.P1 && a.P2 == b.P2 && a.P3 == b.P3 &&
           a.iDoubleMsDelay == b.iDoubleMsDelay && a.iDoubleUsDelay == b.iDoubleUsDelay &&
           a.iDoubleNsDelay == b.iDoubleNsDelay;
}

// The caller must already hold the write lock. When same accepts the pair, the field is left
// untouched, even if the new value differs slightly within a tolerance.
template <class T, class Same>
bool StoreIfChanged(T& field, const T& value, Same same)
{
    if (same(field, value))
        return false;
    field = value;
    return true;
}

bool SameInt(int32_t a, int32_t b) { return a == b; }

} // namespace

bool CNetwork::SetVideoNetworkBitDepth(int32_t depth)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_bitDepth, depth, SameInt);
}

int32_t CNetwork::GetVideoNetworkBitDepth() const
{
    CReadLockGuard guard(&m_lock);
    return m_bitDepth;
}

bool CNetwork::SetAdditionalVideoDelay(int32_t delay)
{
    CWriteLockGuard guard(&m_lock);
    // A double holds every int32_t exactly, so the plain == is reliable here and a delay set
    // through this method reads back unchanged.
    if (m_additionalDelay == double(delay))
        return false;
    m_additionalDelay = double(delay);
    return true;
}

int32_t CNetwork::GetAdditionalVideoDelay() const
{
    CReadLockGuard guard(&m_lock);
    return int32_t(m_additionalDelay);
}

bool CNetwork::SetGenlockSource(const SGenlockInfo& source)
{
    CWriteLockGuard guard(&m_lock);
    if (m_genlock == source)
        return false;
    m_genlock = source;
    return true;
}

SGenlockInfo CNetwork::GetGenlockSource() const
{
    CReadLockGuard guard(&m_lock);
    return m_genlock;
}

bool CNetwork::SetGenLockFrameMulti(int32_t multiple)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_genlockFrameMulti, multiple, SameInt);
}

int32_t CNetwork::GetGenLockFrameMulti() const
{
    CReadLockGuard guard(&m_lock);
    return m_genlockFrameMulti;
}

bool CNetwork::SetPhaseOffset(const SPhaseOffset& offset)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_phaseOffset, offset, SamePhase);
}

SPhaseOffset CNetwork::GetPhaseOffset() const
{
    CReadLockGuard guard(&m_lock);
    return m_phaseOffset;
}

bool CNetwork::SetFramerateMulti(const SFramerateMulti& multi)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_framerateMulti, multi, SameMulti);
}

SFramerateMulti CNetwork::GetFramerateMulti() const
{
    CReadLockGuard guard(&m_lock);
    return m_framerateMulti;
}

bool CNetwork::SetFrameMultiplexing(const FrameInfoArray& frames)
{
    CWriteLockGuard guard(&m_lock);
    // One differing frame is enough to replace the whole array. This form of std::equal takes no
    // end for the second range, so it relies on both arrays having the same length.
    if (std::equal(m_frames.begin(), m_frames.end(), frames.begin(), SameFrame))
        return false;
    m_frames = frames;
    return true;
}

FrameInfoArray CNetwork::GetFrameMultiplexing() const
{
    CReadLockGuard guard(&m_lock);
    return m_frames;
}

bool CNetwork::SetFrameImage(int32_t index, const uint8_t* bytes, uint64_t length)
{
    // A null pointer is accepted only with length 0, which means an empty picture. Rejected input
    // returns false, the same result as an unchanged picture.
    if (!ValidIndex(index) || length > kMaxStoredPictureBytes || (!bytes && length > 0))
        return false;
    CWriteLockGuard guard(&m_lock);
    FrameImage& image = m_images[size_t(index)];
    if (!DiffersFrom(image.bytes, bytes, length))
        return false;
    // The bytes are copied into a new buffer, so the caller may reuse its own afterwards. Emptying
    // a slot that held a picture stores an empty buffer, not a null pointer, and its digest is
    // then the MD5 of no bytes.
    image.bytes = length > 0 ? std::make_shared<const std::vector<uint8_t>>(bytes, bytes + length)
                             : std::make_shared<const std::vector<uint8_t>>();
    // Renewed under the same lock as the bytes, or the slot would go on reporting the previous
    // picture's digest. No hashing happens yet.
    image.digest = CLazyDigest(image.bytes);
    return true;
}

bool CNetwork::SetFrameImage(int32_t index, SharedBytes bytes)
{
    // Null stands for an empty picture; replacing it here lets the lines below dereference the
    // pointer freely.
    if (!bytes)
        bytes = std::make_shared<const std::vector<uint8_t>>();
    if (!ValidIndex(index) || bytes->size() > kMaxStoredPictureBytes)
        return false;
    CWriteLockGuard guard(&m_lock);
    FrameImage& image = m_images[size_t(index)];
    // An identical pointer skips the byte comparison. A different buffer with equal content is
    // dropped too, which keeps the held buffer and any digest already worked out for it.
    if (bytes == image.bytes || !DiffersFrom(image.bytes, bytes->data(), bytes->size()))
        return false;
    // Shares the caller's buffer without copying, so its content must not change afterwards. The
    // digest is built from image.bytes because the parameter is empty after the move.
    image.bytes = std::move(bytes);
    image.digest = CLazyDigest(image.bytes);
    return true;
}

std::string CNetwork::GetFrameImageDigest(int32_t index) const
{
    if (!ValidIndex(index))
        return {};
    CReadLockGuard guard(&m_lock);
    // The first request for a picture hashes it here, under the read lock, so a writer may wait
    // that long; later requests reuse the text.
    return m_images[size_t(index)].digest.Text();
}

SharedBytes CNetwork::GetFrameImageData(int32_t index) const
{
    if (!ValidIndex(index))
        return nullptr;
    CReadLockGuard guard(&m_lock);
    // The returned pointer keeps its buffer alive, so it stays valid after the slot is given
    // another picture or reset.
    return m_images[size_t(index)].bytes;
}

uint64_t CNetwork::GetFrameImageSize(int32_t index) const
{
    if (!ValidIndex(index))
        return 0;
    CReadLockGuard guard(&m_lock);
    const SharedBytes& bytes = m_images[size_t(index)].bytes;
    return bytes ? bytes->size() : 0;
}

std::vector<std::string> CNetwork::GetFrameImageDigestList() const
{
    // One lock spans the whole loop, so the digests all belong to the same moment. Slots without a
    // digest add an empty text, which keeps list position equal to frame index.
    CReadLockGuard guard(&m_lock);
    std::vector<std::string> out;
    for (const FrameImage& image : m_images)
        out.push_back(image.digest.Text());
    return out;
}

bool CNetwork::SetShutterSync(const SShutterSync& sync)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_shutterSync, sync, SameShutter);
}

SShutterSync CNetwork::GetShutterSync() const
{
    CReadLockGuard guard(&m_lock);
    return m_shutterSync;
}

bool CNetwork::SetLowLatency(bool lowLatency)
{
    CWriteLockGuard guard(&m_lock);
    if (m_bLowLatency == lowLatency)
        return false;
    m_bLowLatency = lowLatency;
    return true;
}

bool CNetwork::GetLowLatency() const
{
    CReadLockGuard guard(&m_lock);
    return m_bLowLatency;
}

bool CNetwork::SetVirtualPixels(const SVirtualPixels& pixels)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_virtualPixels, pixels, SamePixels);
}

SVirtualPixels CNetwork::GetVirtualPixels() const
{
    CReadLockGuard guard(&m_lock);
    return m_virtualPixels;
}

bool CNetwork::Set3DInfo(const S3DInfo& info)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_3d, info, Same3D);
}

S3DInfo CNetwork::Get3DInfo() const
{
    CReadLockGuard guard(&m_lock);
    return m_3d;
}

void CNetwork::Reset()
{
    // Everything is reset under a single lock, so no getter can run halfway through. Bit depth and
    // genlock multiple start at 1, not 0.
    CWriteLockGuard guard(&m_lock);
    m_bitDepth = 1;
    m_additionalDelay = 0.0;
    m_genlock = SGenlockInfo();
    m_genlockFrameMulti = 1;
    m_phaseOffset = SPhaseOffset();
    m_framerateMulti = SFramerateMulti();
    m_frames = FrameInfoArray();
    // Drops only this object's references; a buffer handed out earlier lives until its last holder
    // releases it.
    m_images = {};
    m_shutterSync = SShutterSync();
    m_bLowLatency = false;
    m_virtualPixels = SVirtualPixels();
    m_3d = S3DInfo();
}

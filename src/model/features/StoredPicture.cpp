/*
 * Holds a picture as a shared immutable buffer and swaps in a new buffer instead of editing the
 * old one, so copies made earlier keep their bytes. Both Store overloads reject, compare and then
 * call Replace, which keeps buffer and digest in step.
 */
#include "features/StoredPicture.h"

#include <algorithm>

#include "digest/DigestMd5.h"

std::string PictureDigest(const uint8_t* bytes, uint64_t length)
{
    CDigestMd5 md5("");
    // With length 0 the pointer is not touched, so bytes may be null.
    if (length > 0)
        md5.Update(bytes, length);
    return md5.ToHexText();
}

namespace {
// Whether a picture of these bytes would change what is held.
bool Differs(const SharedBytes& held, const uint8_t* bytes, uint64_t length)
{
    // The held buffer must not be null. Sizes are compared first, and the length test keeps a null
    // pointer out of std::equal.
    return held->size() != length || (length > 0 && !std::equal(held->begin(), held->end(), bytes));
}
} // namespace

bool CStoredPicture::Store(const uint8_t* bytes, uint64_t length)
{
    if (length > kMaxStoredPictureBytes || (!bytes && length > 0))
        return false;
    // Differs dereferences the held buffer, so an absent picture first becomes an empty one.
    if (!m_bytes) {
        m_bytes = std::make_shared<const std::vector<uint8_t>>();
        if (length == 0)
            return false;
    }
    if (!Differs(m_bytes, bytes, length))
        return false;
    Replace(length > 0 ? std::make_shared<const std::vector<uint8_t>>(bytes, bytes + length)
                       : std::make_shared<const std::vector<uint8_t>>());
    return true;
}

bool CStoredPicture::Store(SharedBytes bytes)
{
    // A null buffer is treated as an empty one, so the code below can dereference it.
    if (!bytes)
        bytes = std::make_shared<const std::vector<uint8_t>>();
    if (bytes->size() > kMaxStoredPictureBytes)
        return false;
    if (!m_bytes) {
        m_bytes = std::make_shared<const std::vector<uint8_t>>();
        if (bytes->empty())
            return false;
    }
    // Storing the very buffer already held is recognised by pointer, without comparing its bytes.
    if (bytes == m_bytes || !Differs(m_bytes, bytes->data(), bytes->size()))
        return false;
    Replace(std::move(bytes));
    return true;
}

void CStoredPicture::Replace(SharedBytes bytes)
{
    // The digest takes its reference before the move, which leaves the parameter null.
    m_digest = CLazyDigest(bytes);
    m_bytes = std::move(bytes);
}

void CStoredPicture::Release()
{
    // Returns to the absent state, which SameAs tells apart from a present picture of length 0.
    m_bytes.reset();
    m_digest = CLazyDigest();
}

bool CStoredPicture::SameBytes(const CStoredPicture& other) const
{
    if (Length() != other.Length())
        return false;
    // Two zero lengths count as equal, whether absent or empty. Past this line both pointers are
    // non-null.
    if (Length() == 0 || m_bytes == other.m_bytes)
        return true;
    return *m_bytes == *other.m_bytes;
}

bool CStoredPicture::SameAs(const CStoredPicture& other) const
{
    return IsPresent() == other.IsPresent() && SameBytes(other);
}

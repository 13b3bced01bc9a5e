#include "features/StoredPicture.h"

#include <algorithm>

#include "digest/DigestMd5.h"

std::string PictureDigest(const uint8_t* bytes, uint64_t length)
{
    CDigestMd5 md5("");
    if (length > 0)
        md5.Update(bytes, length);
    return md5.ToHexText();
}

bool CStoredPicture::Store(const uint8_t* bytes, uint64_t length)
{
    if (length > kMaxStoredPictureBytes || (!bytes && length > 0))
        return false;
    if (!m_bytes) {
        m_bytes = std::make_shared<const std::vector<uint8_t>>();
        if (length == 0)
            return false;
    }
    if (m_bytes->size() == length && (length == 0 || std::equal(m_bytes->begin(), m_bytes->end(), bytes)))
        return false;
    auto copy = length > 0 ? std::make_shared<const std::vector<uint8_t>>(bytes, bytes + length)
                           : std::make_shared<const std::vector<uint8_t>>();
    m_digest = PictureDigest(bytes, length);
    m_bytes = std::move(copy);
    return true;
}

void CStoredPicture::Release()
{
    m_bytes.reset();
    m_digest.clear();
}

bool CStoredPicture::SameBytes(const CStoredPicture& other) const
{
    if (Length() != other.Length())
        return false;
    if (Length() == 0 || m_bytes == other.m_bytes)
        return true;
    return *m_bytes == *other.m_bytes;
}

bool CStoredPicture::SameAs(const CStoredPicture& other) const
{
    return IsPresent() == other.IsPresent() && SameBytes(other);
}

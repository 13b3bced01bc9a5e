#pragma once
// One stored picture (test pattern, background): an immutable shared buffer
// of exactly the picture's length, and the MD5 text of those bytes (worked
// out on first use). Not locked: the feature object that holds it guards it.
// Copies share the buffer, so undo snapshots cost no picture memory.
#include <string>

#include "VelmoraTQModel/SharedBytes.h"
#include "features/LazyDigest.h"

class CStoredPicture {
public:
    // Stores the bytes; false when length is above kMaxStoredPictureBytes,
    // bytes is null with a length, or the picture already holds exactly
    // these bytes. A first store of 0 bytes leaves an empty picture (present,
    // length 0) and returns false.
    bool Store(const uint8_t* bytes, uint64_t length);
    // The same, taking over a buffer instead of copying it (null: no bytes).
    bool Store(SharedBytes bytes);
    void Release();

    bool IsPresent() const { return m_bytes != nullptr; }
    uint64_t Length() const { return m_bytes ? m_bytes->size() : 0; }
    const SharedBytes& Bytes() const { return m_bytes; }
    const std::string& Digest() const { return m_digest.Text(); }
    // Presence, length and bytes.
    bool SameAs(const CStoredPicture& other) const;
    bool SameBytes(const CStoredPicture& other) const;

private:
    void Replace(SharedBytes bytes);

    SharedBytes m_bytes;
    CLazyDigest m_digest;
};

// Lower-case MD5 text of exactly these bytes.
std::string PictureDigest(const uint8_t* bytes, uint64_t length);

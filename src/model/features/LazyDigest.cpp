#include "features/LazyDigest.h"

#include "features/StoredPicture.h"

CLazyDigest::CLazyDigest(SharedBytes bytes)
{
    if (!bytes)
        return;
    m_state = std::make_shared<SState>();
    m_state->bytes = std::move(bytes);
}

const std::string& CLazyDigest::Text() const
{
    static const std::string kNone;
    if (!m_state)
        return kNone;
    SState& s = *m_state;
    std::call_once(s.once, [&s] {
        s.text = PictureDigest(s.bytes->data(), s.bytes->size());
        s.bytes.reset(); // the holder keeps the bytes; the digest needs them no more
    });
    return s.text;
}

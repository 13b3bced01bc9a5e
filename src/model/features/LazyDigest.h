#pragma once
// The MD5 text of an immutable shared buffer, worked out when it is first
// asked for and kept: storing a picture costs no digest, and a project load
// that replaces every picture digests none until someone compares them.
// Copies share the text. Safe to read from several threads at once (the
// feature objects hand digests out under their read locks).
#include <memory>
#include <mutex>
#include <string>

#include "VelmoraTQModel/SharedBytes.h"

class CLazyDigest {
public:
    // No bytes: the text is empty.
    CLazyDigest() = default;
    explicit CLazyDigest(SharedBytes bytes);

    // Lower-case MD5 text of the bytes (of no bytes for an empty buffer);
    // empty when the digest was made without a buffer.
    const std::string& Text() const;

private:
    struct SState {
        SharedBytes bytes;
        std::once_flag once;
        std::string text;
    };
    std::shared_ptr<SState> m_state;
};

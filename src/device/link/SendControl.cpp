/*
 * Builds a raw card frame in one zero-filled buffer, the address bytes first and the content
 * behind them.
 */
#include "link/SendControl.h"

#include "hvnnic/NicFrame.h"

#include <cstring>

CSendControl::CSendControl(const uint8_t* content, uint32_t contentLength)
    : m_pFrame(new uint8_t[static_cast<size_t>(contentLength) + hvnnic::kCardAddressBytes]())
    , m_length(contentLength + static_cast<uint32_t>(hvnnic::kCardAddressBytes))
{
    hvnnic::WriteCardAddresses(m_pFrame.get());
    // Keeps memcpy from a null source; the zeros then stand as content.
    if (content != nullptr && contentLength > 0)
        std::memcpy(m_pFrame.get() + hvnnic::kCardAddressBytes, content, contentLength);
}

CSendControl::~CSendControl() = default;

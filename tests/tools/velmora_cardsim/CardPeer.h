#pragma once
// A peer on the card simulator's own socket: sends card frames and takes
// the answers, as many as come before the socket has been quiet for a
// while (at most 4096).
#include "CardSimTestSupport.h"

#include <string>
#include <vector>

namespace cardsimtest {

class CardPeer {
public:
    // Connects to the running simulator of the chain `name`.
    explicit CardPeer(const std::string& name);
    ~CardPeer();
    CardPeer(const CardPeer&) = delete;
    CardPeer& operator=(const CardPeer&) = delete;

    bool Connected() const { return m_fd >= 0; }
    // The pack behind the card addresses, as one frame.
    void Send(const Bytes& pack);
    // The answers that come before the socket has been quiet for `quietMs`.
    std::vector<Bytes> Answers(int quietMs = 300);

private:
    int m_fd;
};

} // namespace cardsimtest

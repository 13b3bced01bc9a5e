/*
 * Exchanges frames with a running simulator over one socket, where each send carries one whole
 * frame and each receive is taken as one answer.
 */
#include "CardPeer.h"

#include "hvnnic/NicCardSimLink.h"
#include "hvnnic/NicFrame.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cardsimtest {

CardPeer::CardPeer(const std::string& name) : m_fd(hvnnic::ConnectCardSim(hvnnic::CardSimRootFolder() + name + "/"))
{
}

CardPeer::~CardPeer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void CardPeer::Send(const Bytes& pack)
{
    Bytes frame(12);
    hvnnic::WriteCardAddresses(frame.data());
    frame.insert(frame.end(), pack.begin(), pack.end());
    // A failed or short send fails the test but does not stop it.
    EXPECT_EQ(ssize_t(frame.size()), ::send(m_fd, frame.data(), frame.size(), 0));
}

std::vector<Bytes> CardPeer::Answers(int quietMs)
{
    std::vector<Bytes> answers;
    uint8_t buffer[4096];
    while (answers.size() < 4096) {
        pollfd pfd{m_fd, POLLIN, 0};
        // The wait starts anew after each answer: with quietMs 300, answers at 200, 400 and 600 ms
        // are all taken, and the call returns near 900 ms.
        if (::poll(&pfd, 1, quietMs) <= 0)
            break;
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        answers.emplace_back(buffer, buffer + n);
    }
    return answers;
}

} // namespace cardsimtest

#pragma once
// The device manager's side of the raw-Ethernet sender: the capture check,
// the adapter list, starting and stopping the library's one sender and the
// name of the adapter this library started it on. The callers hold the
// device manager's lock.
#include "TQHVNDevice/NetAdapter.h"

#include <string>
#include <vector>

class CRawSender {
public:
    bool IsPcapInstalled() const;
    void GetNetAdapters(std::vector<SNetAdapter>& adapters) const;
    // Remembers the name only when the library started the sender.
    void StartSender(const std::string& adapterName);
    void ClearSendCache();
    void StopSender();
    void DestroyAllScreen();
    std::string GetCurSenderName() const { return m_curSenderName; }

private:
    std::string m_curSenderName;
};

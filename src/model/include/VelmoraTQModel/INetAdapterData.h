#pragma once
// The PC's network adapters as the device library reported them, and the
// adapter the operator chose for raw-Ethernet work. Lives for the run of the
// program; nothing is stored in a file. Used from one thread at a time.
#include <cstdint>
#include <string>
#include <vector>

struct SNetAdapterInfo {
    std::string name;         // device name
    std::string description;  // description with its state suffix
    int32_t status = 0;       // link speed in Mbit/s or a no-link code (0xFFFC to 0xFFFF)
};

inline bool operator==(const SNetAdapterInfo& a, const SNetAdapterInfo& b)
{
    return a.name == b.name && a.description == b.description && a.status == b.status;
}
inline bool operator!=(const SNetAdapterInfo& a, const SNetAdapterInfo& b) { return !(a == b); }

class INetAdapterData {
public:
    // True when the new list differs from the stored one (also by order).
    virtual bool SetAdapterList(const std::vector<SNetAdapterInfo>& adapters) = 0;
    virtual std::vector<SNetAdapterInfo>& GetAdapterList(std::vector<SNetAdapterInfo>& adapters) = 0;
    virtual void SetCurAdapter(const SNetAdapterInfo& adapter) = 0;
    // True when a current adapter was set and is still in the list. The
    // argument is left as it was when none was ever set.
    virtual bool GetCurAdapter(SNetAdapterInfo& adapter) = 0;

protected:
    ~INetAdapterData() = default;
};

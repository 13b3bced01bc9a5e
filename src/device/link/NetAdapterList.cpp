/*
 * Asks the raw-Ethernet library for its adapters and turns each into a device path, a state and a
 * display text. BuildNetAdapterList gathers them in a set, whose order and duplicate removal come
 * from AdapterOrder, and copies it out backwards.
 */
#include "link/NetAdapterList.h"

#include "hvnnic/HvnNic.h"

#include <set>
#include <tuple>

namespace hvnlink {
namespace {

const char kDevicePathPrefix[] = "\\Device\\NPF_";

struct AdapterOrder {
    // All three fields take part, so two adapters are repeats only when state, path and text are
    // all equal.
    bool operator()(const SNetAdapter& a, const SNetAdapter& b) const
    {
        // Byte-wise text comparison: std::string compares as unsigned char.
        return std::tie(a.status, a.path, a.text) < std::tie(b.status, b.path, b.text);
    }
};

} // namespace

std::string NetAdapterStateText(uint16_t state)
{
    switch (state) {
    case NIC_STATE_ERROR:
        return "(error)";
    case NIC_STATE_INVALID:
        return "(invalid)";
    case NIC_STATE_NO_CARRIER:
    case NIC_STATE_ADMIN_DOWN:
        return "(no connect)";
    default:
        // Any other value is shown as a speed: 1000 gives "(1000M)".
        return "(" + std::to_string(state) + "M)";
    }
}

void BuildNetAdapterList(std::vector<SNetAdapter>& out)
{
    out.clear();
    int32_t count = 0;
    if (Nic_GetNetAdapterCount(&count, 1) != 0)
        return;

    std::set<SNetAdapter, AdapterOrder> ordered;
    for (int32_t i = 0; i < count; ++i) {
        char name[NIC_ADAPTER_TEXT_SIZE] = {};
        char description[NIC_ADAPTER_TEXT_SIZE] = {};
        uint16_t state = 0;
        if (Nic_GetNetAdapterInfo(i, name, NIC_ADAPTER_TEXT_SIZE, description,
                                  NIC_ADAPTER_TEXT_SIZE, &state) < 0)
            continue;
        // The library terminates both texts; keep that true whatever it did.
        name[NIC_ADAPTER_TEXT_SIZE - 1] = '\0';
        description[NIC_ADAPTER_TEXT_SIZE - 1] = '\0';
        SNetAdapter entry;
        entry.path = std::string(kDevicePathPrefix) + name;
        entry.status = state;
        entry.text = std::string(description) + NetAdapterStateText(state);
        ordered.insert(entry);
    }
    // The set ascends by state first, so the reverse copy puts the highest state value first.
    out.assign(ordered.rbegin(), ordered.rend());
}

} // namespace hvnlink

#pragma once
// The simulated V processor lives on test networks only: the address blocks
// set aside for documentation and examples (192.0.2.0/24, 198.51.100.0/24,
// 203.0.113.0/24; 2001:db8::/32 for IPv6). It refuses to start where its
// network namespace has any other address besides the loopback ones (and IPv6
// link-local ones, which never leave their link), and it answers no sender
// outside those blocks.
#include <cstdint>
#include <string>
#include <vector>

namespace vsim {

// An IPv4 address in network byte order.
bool IsDocumentationAddress(uint32_t ip);

// The addresses of the namespace's interfaces that are neither loopback,
// IPv6 link-local nor inside the documentation blocks, as text ("eth0
// 10.0.0.5"); false when the interfaces cannot be listed.
bool ForeignAddresses(std::vector<std::string>& out);

} // namespace vsim

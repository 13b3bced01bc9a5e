#ifndef TQHVNDEVICE_SEARCHMODES_H
#define TQHVNDEVICE_SEARCHMODES_H
/* The search modes of IDeviceManager::SetSearchMode, which chooses how the
 * next device search (HVNSearchAllDevice, IDeviceManager::SearchAllDevice)
 * finds devices. C11 and C++17. SetSearchMode is a call of the manager, not
 * a flat function: a C program reaches it through a small C++ helper of its
 * own (see the README, "Driving devices from another program"). */

/* The search on the PC's networks (UDP port 9099): processors, function
 * cards and media players. The manager's default. */
#define HVN_SEARCH_MODE_NETWORK 0
/* A search of the addresses of the manager's search list only
 * (IDeviceManager::SetSearchIpListEx). */
#define HVN_SEARCH_MODE_ADDRESS_LIST 2
/* Raw Ethernet through the PC's adapter: the sending card behind the adapter
 * the raw-Ethernet sender runs on (IDeviceManager::StartSender), and the
 * receiving cards behind it. Without a running sender the search finds
 * nothing. */
#define HVN_SEARCH_MODE_RAW_ETHERNET 3

#endif

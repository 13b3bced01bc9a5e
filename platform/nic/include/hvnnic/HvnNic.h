#pragma once
// HVNNic: the raw-Ethernet library. One process-wide sender runs on one
// chosen network adapter; it writes card frames as given and reads back the
// frames that carry the fixed card addresses.
//
// Every function returns 0 (or more) on success and a negative value on
// failure; the negative values are result codes of the device library
// (0xE0831204 when no sender runs, 0xE0830033 when no frame arrived in time,
// 0xE0830000 for a bad argument, 0xE0830022/0xE0830023 for a failed or
// partial write, E_FAIL for a capture failure).
#include <cstdint>

// Largest frame Nic_Read copies: its buffer must hold this many bytes.
#define NIC_MAX_FRAME 2048
// Name and description buffers of Nic_GetNetAdapterInfo.
#define NIC_ADAPTER_TEXT_SIZE 260

// Adapter states reported by Nic_GetNetAdapterInfo; any other value is the
// link speed in Mbit/s.
#define NIC_STATE_ERROR 0xFFFF
#define NIC_STATE_INVALID 0xFFFE
#define NIC_STATE_NO_CARRIER 0xFFFD
#define NIC_STATE_ADMIN_DOWN 0xFFFC
#define NIC_STATE_MAX_SPEED 0xFFFB

extern "C" {

// 0 when the capture library can open a raw handle (the process may capture).
int Nic_DetectIsInstallWinpCap(void);
// Counts the adapters; refresh != 0 scans them again. 0 and *count written.
int Nic_GetNetAdapterCount(int32_t* count, int refresh);
// Name, description (zero-terminated, cut to the buffer sizes) and state of
// adapter index (0 .. count - 1 of the last count).
int Nic_GetNetAdapterInfo(int index, char* name, int nameSize, char* description,
                          int descriptionSize, uint16_t* state);
// Runs the sender on the named adapter ("eth0" or "\Device\NPF_eth0"),
// replacing one that runs.
int Nic_SenderStart(const char* adapterName);
// Drops what the sender holds (frames waiting to be read) and stops it.
int Nic_ClearSendCache(void);
int Nic_SenderStop(void);
// Stops every sender of the process.
int Nic_DestroyAllScreen(void);
// 0 while a sender runs, 0xE0831204 otherwise.
int Nic_IsSenderRunning(void);
// 1: Nic_Read waits for a frame up to its time-out; 0: it returns at once.
int Nic_SetBlockFlags(int block);
// Discards every frame received so far.
int Nic_ClearReadCache(void);
// Puts the frame on the wire unchanged.
int Nic_Write(const uint8_t* frame, int length);
// Copies the next card frame (at most NIC_MAX_FRAME bytes) into buffer and its
// length into *length. The last two arguments are reserved (pass 0).
int Nic_Read(uint8_t* buffer, int32_t* length, int timeoutMs, int reserved1, int reserved2);

} // extern "C"

#pragma once
// Argument and result records of the Pelorin processor-setting and
// firmware-upgrade operations (IPelorinOP). Plain value types; data that an
// operation only reads stays the caller's.
#include <cstdint>
#include <string>

// The processor's network settings.
struct SPrcNetworkSetting {
    bool fromDhcp = false;
    int32_t address = 0;
    int32_t mask = 0;
    int32_t gateway = 0;
};

// One firmware or package file to import, and what the import wrote back.
// fileType 3 is imported in parts of 8 MiB; any other type in one message.
// The file is checked (length not negative, data present for a non-empty
// file, size within the link's limit) before anything is sent.
struct SPrcUpgradeFile {
    int32_t fileType = 0;
    int32_t length = 0;
    const uint8_t* data = nullptr;  // the caller's bytes
    // Written back:
    int32_t status = 0;             // 4 imported, 6 failed or cancelled (parts); the processor's result (one message)
    int32_t extra[5] = {};          // the processor's additional result values (one message)
    uint32_t checksum = 0;          // CRC-32 (IEEE) of the file's bytes, set once the file passed its checks
};

// One program of the imported upgrade package, as the processor lists it.
struct SPrcUpgradeProgram {
    int32_t boardType = 0;
    int32_t programType = 0;
    int32_t programIndex = 0;
    int32_t mainVersion = 0;
    int32_t subVersion = 0;
    int32_t svnVersion = 0;
    std::string pcbVersion;
};

// One chip selected for the upgrade.
struct SPrcUpgradeChip {
    int32_t slotNumber = 0;
    int32_t boardType = 0;
    int32_t boardIndex = 0;
    int32_t programType = 0;
    int32_t programIndex = 0;
};

// One upgrade target and its state. Status stands before progress.
struct SPrcUpgradeTarget {
    int32_t slotNumber = 0;
    int32_t boardType = 0;
    int32_t boardIndex = 0;
    int32_t programType = 0;
    int32_t programIndex = 0;
    int32_t curStatus = 0;
    int32_t curProgress = 0;
};

// Which events the processor pushes.
struct SPrcPushRule {
    bool temperature = false;
    bool freeze = false;
    bool blackout = false;
    bool testPattern = false;
    bool signalPicture = false;
    bool histogram = false;
    bool vectorDiagram = false;
};

// One board whose transceiver counters are reset.
struct SPrcBoardInfo {
    int32_t slotNumber = 0;
    int32_t boardType = 0;
    int32_t sameBoardIndex = 0;
    int32_t chipIndex = 0;
    int32_t chipType = 0;
};

#pragma once
// The receiving-card operations of one device set (IReceiverOP and
// IReceiverUpgrade). Built by the device set next to the processor
// operations; every pack and query goes through the set's command path, what
// detection learns goes into the card store of the device information, and
// long operations report into the device manager's operation table.
//
// Long operations follow one rule (CLongOperationLauncher): a kind that runs
// refuses a start with 0xE083123B; a start that asks for the worker thread
// gets it only while no long operation of any kind runs (the previous worker
// is joined first), and otherwise runs on the caller's thread. Every worker
// ends its kind with its result. The caller keeps the record it passed alive
// and untouched until the kind is idle again.
//
// The object takes no lock of its own and never takes the device manager's
// lock: the command path serialises the exchanges, the card store guards its
// lists. Callers serialise their calls on one device. Time (sleeps, pacing)
// goes through the clock seam; the replies are waited for by the command
// path.
//
// Slots not built yet answer 0xE0830002 (CReceiverOPPending).
#include "manager/LongOperationLauncher.h"
#include "receiver/ReceiverOPPending.h"

#include "TQHVNDevice/RcvDetectData.h"

#include <cstdint>
#include <functional>

class CaliDataIO;
class CQuickDetectMan;
class CDeviceInfo;
class CDeviceSetIO;
class COperationTable;
class IDeviceInfo;
class IProcessorInfo;
class IProcessorOP;
class IReceiverInfo;

class CReceiverOP : public CReceiverOPPending {
public:
    // Long-operation kinds of the card operations.
    static constexpr int32_t kOpDetectAll = 3;

    // Command words and waits of the detection.
    static constexpr uint32_t kCmdQuickDetect = 0x8081;
    static constexpr uint32_t kCmdCardQuery = 0xFF08;
    static constexpr int32_t kCardQueryTimeoutMs = 500;
    static constexpr int32_t kQuickDetectTimeoutMs = 600;
    static constexpr int32_t kMultiDetectTimeoutMs = 60;
    static constexpr int32_t kCardQueryReplySize = 2048;
    static constexpr int32_t kQuickDetectReplySize = 65536;
    // A card query reply: the card's record from byte 13; the oldest cards
    // also give their type at 1048 and their FPGA version at 1050-1051.
    static constexpr int32_t kReplyRecordOffset = 13;
    static constexpr int32_t kReplyOldType = 1048;
    static constexpr int32_t kReplyOldFpgaMajor = 1050;
    static constexpr int32_t kReplyOldFpgaMinor = 1051;
    // Cards a card-by-card walk asks for on one port at most.
    static constexpr int32_t kMaxCardsPerPort = 1024;
    // Room the detection gives a field list.
    static constexpr int32_t kFieldListRoom = 64;

    // Built by the device set (all borrowed): the processor operations (may
    // be null), the device information (its processor information and card
    // store are taken now) and the command path. Progress goes to the device
    // manager's table.
    CReceiverOP(IProcessorOP* processorOP, CDeviceInfo* info, CDeviceSetIO* path);
    // The same from any device information, with an operation table of its
    // own (null: the device manager's) and an observer of every progress
    // value the workers report (tests).
    CReceiverOP(IProcessorOP* processorOP, IDeviceInfo* info, CDeviceSetIO* path, COperationTable* table,
                CLongOperationLauncher::ProgressObserver onProgress = {});
    // Waits for a running worker, then frees the calibration transfer object.
    ~CReceiverOP() override;
    CReceiverOP(const CReceiverOP&) = delete;
    CReceiverOP& operator=(const CReceiverOP&) = delete;

    // --- the object itself -------------------------------------------------
    int32_t CaliRelease() override;

    // --- detection -----------------------------------------------------------
    int32_t DetectOne(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvCardRecord** record) override;
    int32_t DetectAll(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param) override;
    int32_t GetQuickDetectFieldIds(int32_t type, int32_t* ids, int32_t* count) override;

    // The detection worker on the caller's thread (the operations that
    // refresh the store before they go on run it so). Ends kind 3 with its
    // result like every worker; the caller has begun the kind or does not
    // use the table's state for it.
    int32_t RunDetectAll(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param);

    // A card query reply (the caller's buffer of `replyLength` bytes) made
    // into the card's record as it is stored: the type decided, the bytes
    // beyond the record's valid length cleared, the oldest cards' versions
    // taken over. 0xE0830030, `record` untouched, when the reply is too short
    // for what the record needs.
    static int32_t NormaliseCardReply(const uint8_t* reply, int32_t replyLength, int32_t rcvIndex,
                                      SRcvDetectData& record);

    // Waits for the worker of the last asynchronous start, if any.
    void JoinWorker() { m_launcher.Join(); }

protected:
    // Builds a pack (the builder hands out a new[] array and its length),
    // sends it with command word 0x8082 and frees it: the send's result, or
    // the builder's failure with nothing sent.
    int32_t SendPack(int32_t scIndex, int32_t portIndex, uint8_t mode,
                     const std::function<int32_t(int*, uint8_t**)>& build);

    CLongOperationLauncher& Launcher() { return m_launcher; }
    void ReportProgress(int32_t kind, float fraction) { m_launcher.ReportProgress(kind, fraction); }
    // Stores the kind's result and marks it idle (workers that are not run
    // by the launcher).
    int32_t EndOperation(int32_t kind, int32_t result);

private:
    // The detection worker: the path by device class.
    int32_t DetectAllWorker(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param);
    // The three paths of the detection worker.
    int32_t DetectByQuickQuery(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param);
    int32_t DetectCardByCard(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param);
    int32_t DetectByMultiQuery(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param);
    // Parses a quick-detection reply with the parser that built its request
    // and stores one record per card under (scIndex, portIndex, k), handing
    // them out through the block.
    void StoreQuickReply(CQuickDetectMan& parser, int32_t scIndex, int32_t portIndex, const uint8_t* reply,
                         int32_t replyLength, SQuickDetectRcvsParam& param, int32_t& found, int32_t entries);

    CDeviceSetIO* m_pIO;
    IDeviceInfo* m_pDeviceInfo;
    IProcessorOP* m_pProcessorOP;
    IProcessorInfo* m_pProcessorInfo;
    IReceiverInfo* m_pReceiverInfo;
    // The calibration transfer object; none until the calibration transfer
    // is part of the library.
    CaliDataIO* m_pCaliDataIO = nullptr;
    COperationTable* m_pTable;
    CLongOperationLauncher m_launcher; // last: its worker is joined before the rest goes
};

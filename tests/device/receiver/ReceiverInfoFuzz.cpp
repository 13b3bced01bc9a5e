// Fuzz entry: card records as cards report them. The input is cut into
// 372-byte records (the last one zero-padded); each is converted, given keys
// from its own bytes and added to a store, and every query of the store runs
// over the result. The first record's bytes also go through the module block
// check of every item kind.
#include "receiver/ReceiverInfo.h"

#include "tqcommon/Crc32.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Every result is dropped, so a run fails only when a call crashes or a sanitizer stops it. That
// is why a new query needs no more than one line here, and why odd key values are welcome.
void RunQueries(CReceiverInfo& info, int32_t sc, int32_t port, int32_t rcv)
{
    char name[80];
    std::vector<SRcvCardRecord*> cards;
    std::vector<SRcvModuleStateRecord*> states;
    info.IsAllUnknownType(sc, port);
    info.IsAllClassC(sc, port);
    info.IsAllFpgaVersionOk(sc, port);
    info.IsAllFeature6(sc, port);
    info.IsAllExtFlag6(sc, port);
    info.IsAllExtFlag4(sc, port);
    info.IsAllFeature7(sc, port);
    info.GetFirstExtFlag5();
    info.IsAllExtFlag5(sc, port);
    info.IsAllCapBit1();
    info.IsAllCapBit1Ex(sc, port);
    info.GetCapBit2(sc, port, rcv);
    info.IsAllCapBit2(sc, port);
    info.IsAllSupportVirtualCali(sc, port);
    info.GetMaxLoadCode(sc, port, rcv, 0);
    info.GetMaxLoadCode(sc, port, rcv, 1);
    info.GetCount();
    info.GetCountEx(sc, port);
    info.GetCountEx2(sc, port);
    info.GetCountEx3(sc, port, rcv);
    info.GetTypeNameAndVersion(sc, port, rcv, name, sizeof(name));
    info.GetModuleCount();
    info.GetModuleCountEx(sc, port);
    info.GetBoundRect(sc, port, rcv);
    info.GetInfo(rcv);
    info.GetInfoEx(sc, port, rcv);
    info.FindReceiver(sc, port, rcv);
    info.FindReceivers(sc, port, rcv, cards);
    info.FindReceivers2(sc, port, rcv, cards);
    info.IsAllType29(sc, port, rcv);
    info.IsAllType45(sc, port, rcv);
    info.IsAllTypeSetA(sc, port, rcv);
    info.IsAllTypeSetB(sc, port, rcv);
    info.IsAllTypeSetC(sc, port, rcv);
    info.GetModuleStateInfoEx(sc, port, rcv);
    info.FindModuleStateInfo(sc, port, rcv);
    info.FindModuleStates(sc, port, rcv, states);
    info.GetModuleMonitorInfoEx(sc, port, rcv);
    info.FindModuleCabinetInfo(sc, port, rcv);
    info.FindModuleAfterGamutInfoEx(sc, port, rcv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Caps the store at 64 records, or 64 x 372 = 23808 input bytes. Longer inputs are cut there,
    // which bounds the work of one run.
    constexpr size_t kMaxRecords = 64;
    CReceiverInfo info;
    // Empty input skips this loop, so the queries below then run over an empty store.
    for (size_t start = 0, n = 0; start < size && n < kMaxRecords; start += RCV_DETECT_DATA_SIZE, ++n) {
        SRcvDetectData card;
        std::memset(&card, 0, sizeof(card));
        // With 400 input bytes the second pass starts at 372 and copies 28. The rest of the record
        // stays zero from the memset above, and the min keeps the read inside the input.
        std::memcpy(card.bytes, data + start, std::min(RCV_DETECT_DATA_SIZE, size - start));
        // The store owns the record once it is added, and a later record with the same keys frees
        // it. The masked keys are never -1, a value the store refuses and leaves with the caller,
        // so no record leaks here.
        auto* record = new SRcvCardRecord;
        std::memset(record, 0, sizeof(*record));
        CReceiverInfo::ConvertDetectData(card, *record);
        // Keys from the card's own index bytes, small enough to collide.
        rcvcard::SetKeys(*record, card.bytes[0x54] & 3, card.bytes[0x55] & 3, card.bytes[0x56] & 7);
        info.AddReceiver(record);

        auto* state = new SRcvModuleStateRecord;
        state->scIndex = card.bytes[0x54] & 3;
        state->portIndex = card.bytes[0x55] & 3;
        state->rcvIndex = card.bytes[0x56] & 7;
        info.AddModuleState(state);
    }
    // 25 key pairs: sending card -1 goes with card -1, the others with card 3.
    for (int32_t sc : {-1, 0, 1, 255, 0xFFFF}) {
        for (int32_t port : {-1, 0, 2, 255, 0xFFFF})
            RunQueries(info, sc, port, sc == -1 ? -1 : 3);
    }
    info.RemoveReceivers(1, -1, 2);
    RunQueries(info, -1, -1, -1);
    // Sending card -1 empties the card list whatever the other keys, so the last round queries no
    // cards while the module states are still held.
    info.RemoveReceivers(-1, 0, 0);
    RunQueries(info, -1, -1, -1);

    uint8_t record[48] = {};
    if (size > 0)
        std::memcpy(record, data, std::min(sizeof(record), size));
    uint32_t crc = 0;
    // The CRC sits right after the 48 record bytes, so it needs 52 bytes of input; with less it
    // stays 0.
    if (size >= 52)
        std::memcpy(&crc, data + 48, sizeof(crc));
    for (EModuleBlockItem kind :
         {EModuleBlockItem::Cabinet, EModuleBlockItem::MaxBright, EModuleBlockItem::Uid, EModuleBlockItem::Gamut}) {
        uint8_t item[rcvmoduledata::kGamutItemSize] = {};
        CReceiverInfo::CheckModuleBlockCrc(kind, record, crc, item);
    }
    return 0;
}

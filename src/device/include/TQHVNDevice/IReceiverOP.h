/*
 * Gives a program one abstract set of operations on the receiving cards: each call names its
 * target by integers, carries its data in a record, list or bare buffer and returns a result code.
 * Detection comes first in practice, because its card records go into the store that IReceiverInfo
 * describes, where other code looks the cards up. The calibration calls work on a transfer object
 * that lives between calls, so setup and file calls belong before the transfers. Also kept between
 * calls are the answer fault counters, the pages last sent to card memory and the recent card
 * answer times. Data comes back through the caller's pointers and references, the return value
 * being left for the code.
 */
#pragma once
// Operations on the receiving cards behind one device: detection, registers,
// control packs, card memory and flash, module data, seams, calibration
// coefficients, transfers and firmware. One object per device set, handed
// out by the device manager (borrowed; callers never delete it).
//
// Cards are named by three integers: scIndex (the sending card of the
// device; -1, and where an operation says so 0xFFFF or 255, means every
// one), portIndex (the output port of that sending card, one byte on the
// wire; 255 or -1 every port) and rcvIndex (the card on the port, counted
// from 0 along the cable, 16 bits on the wire; 0xFFFF or -1 every card).
//
// Every operation returns a result code: 0 success, 0xE083xxxx or E_FAIL a
// failure, a few queries 1 when they find nothing. Long operations run on
// the object's worker thread when their record asks for it and no long
// operation of any kind runs (they return 0 at once; the caller polls the
// device manager's operation table for their kind); otherwise on the
// caller's thread. A kind that runs refuses a second start with 0xE083123B.
//
// The operations stand in the interface's slot order; programs in other
// libraries rely on it. The nine operations of IReceiverUpgrade are slots
// 219 to 227 here, with the same names and arguments.
#include <cstdint>
#include <vector>

#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/SentCardPage.h"

// Forward declarations are enough here because the interface uses these types only through
// pointers, also inside the vectors. Code that looks into one of the objects, or deletes one, has
// to include the header that defines it.
class CColorCorrectCoef;
class CHWParamRcvGeneral;
class CHWParamReceiver;
class CRcvLayout;
class CSendControl;
struct SPColorGamutInfo;

// Callers reach each operation by its place in the virtual table, so inserting, removing or
// reordering a declaration makes already built callers run a different operation without any link
// error. A change of argument types is just as silent for them. New operations go at the end, as
// the group from 280 on does. Some operations take std::vector by reference, so both sides of the
// library boundary also need the same standard library and build settings.
class IReceiverOP {
public:
    // --- calibration coefficients (0-26) ------------------------------------
    virtual int32_t CaliAttachCoef(int32_t deviceNumber, CColorCorrectCoef* coef) = 0;
    // Frees the calibration transfer object when there is one; 0.
    virtual int32_t CaliRelease() = 0;
    // The origin is one of three terms that give a card its rectangle in the coefficient object: a
    // card at x 128 in its port, with the port at 256 and a coefficient origin of 10, starts at
    // 128 + 256 + 10 = 394. After CaliSetUseCoefOrigin(false) a card's rectangle starts at (0, 0),
    // and this origin no longer moves it.
    virtual int32_t CaliSetCoefOrigin(int32_t x, int32_t y) = 0;
    virtual int32_t CaliSetTransferOption(uint8_t option) = 0;
    virtual int32_t CaliSelectDevice(int32_t deviceNumber) = 0;
    // One count goes with both arrays, so keep them the same length. This is the form for several
    // ports or cards in one call; RunCaliCoefTransferByRcv has the same argument list but reads
    // only the first element of each array, so the two are not interchangeable although the
    // compiler accepts either.
    virtual int32_t RunCaliCoefTransfer(const int32_t* ports, const int32_t* cards, int32_t count,
                                        SSendOrSaveCaliCoefParam& param) = 0;
    // Sends to one port and card range only: it reads the first element of
    // `port` and of `card` and ignores `count` and the other elements (255
    // names every port, 0xFFFF every card of the port). To reach several
    // ports or cards call it once for each, or pass every one at once.
    virtual int32_t RunCaliCoefTransferByRcv(const int32_t* port, const int32_t* card, int32_t count,
                                             SSendOrSaveCaliCoefParam& param) = 0;
    // Adds a third array of 16-bit values to the port and card arrays, again under one count: an
    // array shorter than the other two would be read past its end.
    virtual int32_t RunCaliCoefTransferByList(const int32_t* ports, const int32_t* cards, const uint16_t* values,
                                              int32_t count, SSendOrSaveCaliCoefParam& param) = 0;
    // Takes exactly the arguments of RunCaliCoefTransferByList, so only the name at the call site
    // tells which of the two runs.
    virtual int32_t RunCaliCoefTransferByListEx(const int32_t* ports, const int32_t* cards, const uint16_t* values,
                                                int32_t count, SSendOrSaveCaliCoefParam& param) = 0;
    // Wants the Ex form of the read record, where the other coefficient readbacks of this group
    // take SReadCaliCoefParam. The two are separate types, so a record prepared for one cannot be
    // passed to the other.
    virtual int32_t ReadbackCaliCoef(const int32_t* port, const int32_t* card, int32_t count,
                                     SReadCaliCoefParamEx& param) = 0;
    // The arguments match ReadbackCaliCoef except for the record type, and that type is what keeps
    // a mixed-up call from compiling.
    virtual int32_t ReadbackCaliCoefOfCard(const int32_t* port, const int32_t* card, int32_t count,
                                           SReadCaliCoefParam& param) = 0;
    // The number after the lists is a mode count, not the card count that stands in the same place
    // in RunCaliCoefTransferByList. Code copied from the sending side needs this argument looked
    // at again.
    virtual int32_t ReadbackCaliCoefByList(const int32_t* port, const int32_t* card, const uint16_t* value,
                                           int32_t modeCount, SReadCaliCoefParam& param) = 0;
    // Same arguments as ReadbackCaliCoefByList, modeCount included.
    virtual int32_t ReadbackCaliCoefByListEx(const int32_t* port, const int32_t* card, const uint16_t* value,
                                             int32_t modeCount, SReadCaliCoefParam& param) = 0;
    // The two flags at the end are both bool, so exchanging chroma and virtualPixel compiles
    // without a warning. Width and height likewise stand side by side as plain integers.
    virtual int32_t CaliInit(int32_t deviceNumber, int32_t width, int32_t height, bool chroma,
                             bool virtualPixel) = 0;
    // There is no device number and no card in the arguments, so the target has to come from what
    // earlier calibration calls left in the object. The coefficients arrive as an untyped pointer
    // without a length: any object pointer converts to it, and the caller has to make sure that
    // the array covers the whole width by height rectangle in the element type in use.
    virtual int32_t SendOrSaveCaliCoef(int32_t x, int32_t y, int32_t width, int32_t height, const void* coef) = 0;
    // Ask for the size before CaliLoadCoefFromFile: the load gets a bare buffer without a byte
    // length, so the buffer has to be made from the width and height found here. Pass the same
    // chroma value to both calls.
    virtual int32_t CaliGetSizeFromCoefFile(const char* path, uint8_t chroma, int32_t* width, int32_t* height) = 0;
    // Width and height are the only bounds the load is given for the buffer. A buffer made for a
    // smaller size, or for the other chroma setting, cannot be noticed by the call.
    virtual int32_t CaliLoadCoefFromFile(const char* path, int32_t width, int32_t height, uint8_t chroma,
                                         void* buffer) = 0;
    // The first pair of sizes describes the whole buffer, the rest the rectangle inside it that
    // goes to the file. The rectangle has to lie within the buffer: with a bufferWidth of 100, x
    // 80 and width 20 just fit, while width 30 would reach column 110.
    virtual int32_t CaliSaveCoefToFile(const char* path, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                                       int32_t y, int32_t width, int32_t height, uint8_t chroma,
                                       const void* buffer) = 0;
    // Port and card are plain integers here, not arrays as in the transfers above, so one call
    // names one port value and one card value.
    virtual int32_t SendOrSaveModuleCaliCoef(int32_t port, int32_t card, SSendOrSaveCaliCoefParam& param) = 0;
    // The reading side of SendOrSaveModuleCaliCoef, with the SReadCaliCoefParam record that the
    // list readbacks use as well.
    virtual int32_t ReadbackModuleCaliCoef(int32_t port, int32_t card, SReadCaliCoefParam& param) = 0;
    // The virtual-pixel form of SendOrSaveCaliCoef with the same arguments. Since the coefficients
    // are an untyped pointer in both, passing one kind of array to the other operation compiles.
    virtual int32_t SendOrSaveVirtualCaliCoef(int32_t x, int32_t y, int32_t width, int32_t height,
                                              const void* coef) = 0;
    // One size query serves both kinds of virtual coefficient file and tells them apart by the
    // chroma flag, whereas the loads are two operations without a flag. The flag given here
    // therefore has to agree with the load that follows, or the buffer gets the wrong size.
    virtual int32_t CaliGetSizeFromVirtualCoefFile(const char* path, uint8_t chroma, int32_t* width,
                                                   int32_t* height) = 0;
    // Takes no chroma flag, as the kind is fixed by the operation itself. The buffer comes without
    // a length and has to be large enough for width by height chroma entries.
    virtual int32_t CaliLoadVirtualChromaCoefFromFile(const char* path, int32_t width, int32_t height,
                                                      void* buffer) = 0;
    // Same arguments as the chroma load, so a buffer made for the other kind is accepted by the
    // compiler.
    virtual int32_t CaliLoadVirtualBrightCoefFromFile(const char* path, int32_t width, int32_t height,
                                                      void* buffer) = 0;
    // The same rule as in CaliSaveCoefToFile holds: the rectangle from (x, y) has to stay inside
    // bufferWidth by bufferHeight. The chroma flag is gone from the end, so the buffer moves up by
    // one argument compared with that call.
    virtual int32_t CaliSaveVirtualChromaCoefToFile(const char* path, int32_t bufferWidth, int32_t bufferHeight,
                                                    int32_t x, int32_t y, int32_t width, int32_t height,
                                                    const void* buffer) = 0;
    // Differs from the chroma save only in its name, so take care that the buffer passed really
    // holds brightness coefficients.
    virtual int32_t CaliSaveVirtualBrightCoefToFile(const char* path, int32_t bufferWidth, int32_t bufferHeight,
                                                    int32_t x, int32_t y, int32_t width, int32_t height,
                                                    const void* buffer) = 0;
    // The port is a single byte here, while most operations take 32 bits. A -1 passed in becomes
    // 255, which still names every port, but a port number of 256 would wrap to 0 and name the
    // first port.
    virtual int32_t SendBasicParamPacks(int32_t scIndex, uint8_t portIndex, int32_t ignored,
                                        const SRcvParamPackSelect* select) = 0;

    // --- card flash areas, tables, packs (27-37) ----------------------------
    virtual int32_t ReadParamArea32(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvAreaBuffer* buffer) = 0;
    // The destination is a bare pointer without a length, unlike the neighbouring reads that take
    // an SRcvAreaBuffer, so the call has no way to notice an array that is too small.
    virtual int32_t ReadRecord213(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* buffer) = 0;
    virtual int32_t ReadLargeArea(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvAreaBuffer* buffer) = 0;
    virtual int32_t ReadParamArea16(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvAreaBuffer* buffer) = 0;
    virtual int32_t WriteParamArea(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                   const SRcvParamAreaData* data) = 0;
    // The 116-byte record to every card.
    virtual int32_t WriteBroadcastRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                         const uint8_t* record) = 0;
    virtual int32_t WriteTableBlocks(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                     const SRcvTableBlockParam* table) = 0;
    // Takes no card number: the sending card and the port are the whole address, so a single card
    // cannot be picked out.
    virtual int32_t SendCommand102(int32_t scIndex, int32_t portIndex, uint8_t value) = 0;
    // The flag goes by pointer although it is one byte. Writing a literal 0 for it compiles as a
    // null pointer and not as a flag of value 0, so put the value in a variable and pass its
    // address.
    virtual int32_t SaveToFlash(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* flag) = 0;
    virtual int32_t SendItemListPack129(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                        const SItemListParam129* param) = 0;
    // SendItemListPack129 and this operation have records of different types, which keeps a list
    // built for one from being sent by the other.
    virtual int32_t SendItemListPack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                     const SItemListParam* param) = 0;

    // --- detection (38-48) ---------------------------------------------------
    // Reads one card's information record by a card query and stores it
    // (replacing the record of the same card). On success *record is the
    // stored record (borrowed); on failure nothing is stored or written.
    virtual int32_t DetectOne(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvCardRecord** record) = 0;
    // Do not keep card record pointers across a detection. The store frees a card's record when a
    // new one with the same three keys is added, so fetch the pointer again afterwards.
    virtual int32_t DetectPortReceivers(int32_t scIndex, int32_t portIndex, SDetectPortRcvParam& param) = 0;
    // Every card of the selected sending cards (-1, 0xFFFF all) and ports
    // (-1, 255 all); long operation of kind 3. The ports detected lose their
    // old records first.
    virtual int32_t DetectAll(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param) = 0;
    // The card number is part of the address here, while the module-state detections below name
    // only a sending card and a port.
    virtual int32_t DetectModuleMonitorInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                            SQuickDetectModuleMonitorParam& param) = 0;
    // Works on ports: there is no card argument, and the choice of anything finer has to come from
    // the record.
    virtual int32_t DetectModuleStateInfos(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam& param) = 0;
    // Shares its record type and arguments with DetectModuleStateInfos, so the compiler does not
    // help to choose the right one for the cards at hand.
    virtual int32_t KorvishDetectModuleStateInfos(int32_t scIndex, int32_t portIndex,
                                                  SDetectModuleStateParam& param) = 0;
    // This detection and the three for brightness, cabinet and UID have one address form, but each
    // has a record type of its own. One shared record cannot be passed through all of them in a
    // loop.
    virtual int32_t DetectColorGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                     SQuickDetectModuleColorGamutParam& param) = 0;
    virtual int32_t ReadModuleListPages(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                        SModuleListQuery* query) = 0;
    virtual int32_t DetectModuleMaxBright(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                          SQuickDetectModuleMaxBrightParam& param) = 0;
    virtual int32_t DetectModuleCabinet(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                        SQuickDetectModuleCabinetParam& param) = 0;
    virtual int32_t DetectModuleUID(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    SQuickDetectModuleUIDParam& param) = 0;

    // --- port queries, module data and switches (49-69) ----------------------
    virtual int32_t QueryPortWord(int32_t scIndex, int32_t portIndex, int32_t ignored, uint16_t* result) = 0;
    // Addresses a port, not a card, like QueryPortWord, whose third argument is there but ignored.
    virtual int32_t ClearCableError(int32_t scIndex, int32_t portIndex) = 0;
    virtual int32_t DetectPixels(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                 SPixelDetectInfoParam* param) = 0;
    // The parameter keeper offers an operation of the same name that returns values decoded for
    // the driver chip of its set. Code that moves from one to the other has to check which form of
    // the values it then works with.
    virtual int32_t ReadbackModuleCurrentGain(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                              uint8_t moduleB, SModuleCurrentGain* gain) = 0;
    // The 21-byte module parameter record.
    virtual int32_t ReadModuleParamRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                          uint8_t moduleB, uint8_t* record) = 0;
    // Two loose bytes stand before the record and both have the same type, so exchanging them
    // compiles. The same holds for SendItemListPackEx, which shares the record type as well.
    virtual int32_t SendItemListPackEx129(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t byteA,
                                          uint8_t byteB, const SItemListParamEx* param) = 0;
    virtual int32_t SendItemListPackEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t byteA,
                                       uint8_t byteB, const SItemListParamEx* param) = 0;
    // The module is named by moduleA and then moduleB, in this order in the module operations
    // around it. Both are bytes, so a swapped pair is accepted and addresses something else.
    virtual int32_t SendModuleCabinet(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                      uint8_t moduleB, const SModuleCabinetRecord* record) = 0;
    // Takes no address: a step for the caller's own sequence of commands rather than an operation
    // on a given card. It still occupies slot 57 and cannot be dropped without moving everything
    // behind it.
    virtual int32_t Delay20() = 0;
    virtual int32_t ModuleSwitchOn(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                   uint8_t moduleB) = 0;
    virtual int32_t Delay50() = 0;
    // Erasing is offered as a step of its own, separate from the write and from the wait, so a
    // caller that composes the sequence itself is responsible for the order of the three.
    virtual int32_t EraseModuleSector243(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                         uint8_t moduleB) = 0;
    virtual int32_t Wait200() = 0;
    // Has the same arguments as SendModuleCabinet but leaves the erase out, so the caller has to
    // have erased the sector and waited before. Replacing one call by the other compiles and
    // changes what has to come first.
    virtual int32_t SendModuleCabinetNoErase(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                             uint8_t moduleB, const SModuleCabinetRecord* record) = 0;
    virtual int32_t ModuleSwitchOff(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                    uint8_t moduleB) = 0;
    // The value is 16 bits wide and passed by value, so a larger number is cut without an error:
    // 70000 arrives as 70000 - 65536 = 4464. Check the range before the call.
    virtual int32_t SendModuleMaxBright(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                        uint8_t moduleB, uint16_t value) = 0;
    // 16 bytes of serial number.
    virtual int32_t SendModuleUID(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                  uint8_t moduleB, const uint8_t* uid) = 0;
    // The origin gamut and the after gamut share one record type and one argument list. The
    // compiler cannot notice a record sent through the wrong one of the two operations.
    virtual int32_t SendOriginColorGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                         uint8_t moduleB, const SModuleGamutRecord* record) = 0;
    virtual int32_t SendAfterColorGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                        uint8_t moduleB, const SModuleGamutRecord* record) = 0;
    // The record is const here and is not changed. The keeper's operation of the same name encodes
    // the values inside the caller's record, so a record that has been through it already holds
    // encoded values and must be filled again before it goes through the keeper a second time.
    virtual int32_t SendModuleCurrentGain(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                          uint8_t moduleB, const SModuleCurrentGain* gain) = 0;
    // Counterpart of ReadModuleParamRecord, whose record is 21 bytes. No length is passed, so the
    // array behind the pointer has to hold all 21 bytes even when only one of them changes;
    // reading the record first keeps the others as they were.
    virtual int32_t WriteModuleParamRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                           uint8_t moduleB, const uint8_t* record) = 0;

    // --- registers (70-130) --------------------------------------------------
    // Multi-byte values travel in the order the card keeps them; the
    // three-byte registers (67, 86, 180) as a 16-bit value and a byte.
    virtual int32_t GetRegister0(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t* value) = 0;
    // Register 0 is 16 bits wide, as are 244 and 247, while many others in this section are one
    // byte. A uint8_t variable cannot serve as the getter's destination, but the setter silently
    // cuts a wider number to its low 16 bits.
    virtual int32_t SetRegister0(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t value) = 0;
    virtual int32_t WritePortAreaRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                        const SPortAreaRecord* record) = 0;
    // Takes its coefficients in an SGamutCoefRecord, unlike SetColorGamutCoef, which takes bare
    // floats.
    virtual int32_t SetColorGamutCoef2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                       const SGamutCoefRecord* record) = 0;
    // Nine floats.
    virtual int32_t GetColorGamutCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, float* coef) = 0;
    // Nine floats again, as in the getter: 36 bytes behind a pointer that carries no length. A
    // shorter array compiles and is read past its end.
    virtual int32_t SetColorGamutCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const float* coef) = 0;
    // The getter answers with a bool while the setter takes a byte, so the value written cannot be
    // compared with the one read back: after writing 2 the most the getter can say is true.
    // Registers 66 and GetCaliCoefFrom answer the same way.
    virtual int32_t GetRegister62(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, bool* value) = 0;
    virtual int32_t SetRegister62(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    virtual int32_t GetEnableCorrect(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) = 0;
    virtual int32_t SetEnableCorrect(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    // Registers 65 and 66 have a getter and no setter in this interface, so they can be read but
    // not written through an operation of their own.
    virtual int32_t GetRegister65(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) = 0;
    virtual int32_t GetRegister66(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, bool* value) = 0;
    // The digit at the end of the argument name is the number of bytes behind the pointer: value3
    // needs room for three, value8, value12 and value32 for eight, twelve and thirty-two. The
    // bytes keep the card's order, so a multi-byte number has to be put together from them rather
    // than read by a cast.
    virtual int32_t GetRegister67(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value3) = 0;
    // Takes the three bytes in the order in which GetRegister67 delivers them, so a value read can
    // be changed and written back without reordering.
    virtual int32_t SetRegister67(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* value3) = 0;
    virtual int32_t GetCaliCoefFrom(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, bool* value) = 0;
    virtual int32_t SetCaliCoefFrom(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    virtual int32_t GetEnableSeamCorrect(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) = 0;
    // Takes the new state by value, while the getter writes it through a pointer. As with the
    // other register pairs, card numbers that stand for every card make sense for a write, but a
    // read has room for one answer only.
    virtual int32_t SetEnableSeamCorrect(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    // Not a pair with the operation below: this one reads three bytes of register 86, the next one
    // writes a single byte to register 89. Register 86 has no setter here and register 89 no
    // getter.
    virtual int32_t GetRegister86(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value3) = 0;
    virtual int32_t SetRegister89(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    // The card's 20-byte name.
    virtual int32_t GetName(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, char* name) = 0;
    // The name field is 20 bytes and the pointer carries no length. Pass an array of at least 20
    // bytes with the unused rest set to zero, so that reading the whole field stays inside it; a
    // name of 20 characters leaves no place for a terminator.
    virtual int32_t SetName(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const char* name) = 0;
    virtual int32_t GetRegister110(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) = 0;
    virtual int32_t SetRegister110(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    // There is no getter for this switch in the interface, so a caller that needs the current
    // state has to remember what it sent.
    virtual int32_t SetGammaCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    // The setter stands before the getter here, and again in the gradix pair, while the other
    // register pairs have the getter first. The slots depend on this order, so do not even it out.
    virtual int32_t VirtualCaliSetShowMode(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t mode) = 0;
    virtual int32_t VirtualCaliGetShowMode(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* mode) = 0;
    // Unlike the other getters this one delivers a pointer to a record instead of filling the
    // caller's storage: declare a record pointer and pass its address. The setter for the same
    // register does not take the record back but eight bare bytes.
    virtual int32_t GetRegister119(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                   SRegister119Record** record) = 0;
    virtual int32_t SetRegister119(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* value8) = 0;
    virtual int32_t GetRegister124(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) = 0;
    virtual int32_t SetRegister124(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    virtual int32_t GetLowBrightCompensationCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                                       uint8_t* value) = 0;
    virtual int32_t SetLowBrightCompensationCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                                       uint8_t value) = 0;
    virtual int32_t GetDoubleCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) = 0;
    virtual int32_t SetDoubleCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    // Fills a record that the caller provides, and the setter takes the same type as const, so
    // read, change and write back works with one variable.
    virtual int32_t GetRegister127Record(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                         SRegister127Record* record) = 0;
    virtual int32_t SetRegister127Record(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                         const SRegister127Record* record) = 0;
    // Write only: the interface has no getter for register 146. All 32 bytes go in one call,
    // without a length to check them by.
    virtual int32_t SetRegister146(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* value32) = 0;
    virtual int32_t GetRegister178(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) = 0;
    virtual int32_t SetRegister178(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    virtual int32_t GetChipLowBrightCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                               uint8_t* value) = 0;
    virtual int32_t SetChipLowBrightCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                               uint8_t value) = 0;
    virtual int32_t GetRegister180(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value3) = 0;
    virtual int32_t SetRegister180(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* value3) = 0;
    // Twelve bytes are written to the destination, the largest bare buffer among the register
    // getters apart from the nine gamut floats and the name.
    virtual int32_t GetRegister193(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value12) = 0;
    virtual int32_t SetRegister193(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* value12) = 0;
    virtual int32_t GetRegister200(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) = 0;
    virtual int32_t SetRegister200(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    virtual int32_t GetRegister225(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) = 0;
    virtual int32_t SetRegister225(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    virtual int32_t GetRegister244(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t* value) = 0;
    virtual int32_t SetRegister244(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t value) = 0;
    virtual int32_t GetRegister246(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) = 0;
    virtual int32_t SetRegister246(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    virtual int32_t GetRegister247(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t* value) = 0;
    virtual int32_t SetRegister247(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t value) = 0;
    // Write only, as register 250 has no getter in this interface.
    virtual int32_t SetRegister250(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    // Setter first, getter second, the reverse of the usual order in this section.
    virtual int32_t SetGradixSwitch(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) = 0;
    virtual int32_t GetGradixSwitch(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) = 0;
    virtual int32_t GetRegister280Record(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                         SRegister280Record* record) = 0;
    virtual int32_t SetRegister280Record(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                         const SRegister280Record* record) = 0;

    // --- flash chunks, reload, colour and cabinet blocks (131-143) -----------
    virtual int32_t ReadFlashChunk(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SFlashChunkRead* read) = 0;
    // The record comes by reference, so there is no null form of this call, and since it is not
    // const the operation may change it. Set the record up again before using it for a second
    // call.
    virtual int32_t ReloadRcvFpga(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                  STransparentSendLoadRcvFpga& param) = 0;
    virtual int32_t WriteColorBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    const SColorBlockRecord* record) = 0;
    // Carries no data, only the address. A write without erase belongs after this step and after
    // the wait that follows it.
    virtual int32_t EraseColorBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // Has no card address, so it cannot ask a card whether it has finished; it is a step the
    // caller places between EraseColorBlock and WriteColorBlockNoErase.
    virtual int32_t WaitAfterErase() = 0;
    // Leaves the erase to the caller: EraseColorBlock first, then WaitAfterErase, then this.
    // WriteColorBlock takes the same arguments and is the form for callers that do not run the
    // steps themselves.
    virtual int32_t WriteColorBlockNoErase(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                           const SColorBlockRecord* record) = 0;
    virtual int32_t SendCabinetSN(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                  const SCabinetSerialRecord* serial) = 0;
    virtual int32_t WriteBlock241Value(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t value) = 0;
    virtual int32_t EraseColorBlock2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t WaitAfterErase2() = 0;
    // The counterpart of WriteBlock241Value without its erase; EraseColorBlock2 and
    // WaitAfterErase2 are the steps to run before it.
    virtual int32_t WriteBlock241ValueNoErase(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                              uint16_t value) = 0;
    // Origin and target are pointers of the same type side by side, so exchanging them compiles
    // and writes the two gamuts in each other's place.
    virtual int32_t WriteCabinetColorGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                           const SPColorGamutInfo* origin, const SPColorGamutInfo* target) = 0;
    // The link command on the connection with that address.
    virtual int32_t SendLinkCommand(int32_t linkAddress) = 0;

    // --- marks, test mode, single packs (144-151) ----------------------------
    virtual int32_t SetModuleBrightRatio(int32_t scIndex, int32_t portIndex, int32_t moduleIndex, float ratio) = 0;
    // The port is one byte again, so -1 turns into 255. The third argument is ignored: giving a
    // card number does not narrow the send to that card.
    virtual int32_t SendKind47Pack(int32_t scIndex, uint8_t portIndex, int32_t ignored,
                                   const SKind47Record* record) = 0;
    // The value goes by pointer and the index by value, both 16 bits. A literal 0 in the last
    // place becomes a null pointer, not the value 0.
    virtual int32_t WriteKorVishAutoOrder(int32_t scIndex, int32_t portIndex, uint16_t index,
                                          const uint16_t* value) = 0;
    virtual int32_t MarkNumberEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t flag) = 0;
    virtual int32_t MarkPositionEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t flag) = 0;
    virtual int32_t SetRcvTestMode(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                   const SRcvTestModeParam* param) = 0;
    // Port and card differ in width here: the port is cut to one byte while the card keeps 32 bits
    // in the call. Passing -1 for both therefore arrives as port 255 and card -1, and each of
    // these still means all.
    virtual int32_t SetMarkArea(int32_t scIndex, uint8_t portIndex, int32_t rcvIndex, const SMarkAreaParam* param) = 0;
    virtual int32_t SendRcvSettingPack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                       const SRcvSettingParam* param) = 0;

    // --- seam coefficients (152-158) -----------------------------------------
    virtual int32_t EraseSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // Takes the same record type as SetSeamCoef, by plain reference in both directions, so a
    // record read from one card can be handed on for writing.
    virtual int32_t ReadbackSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                     SSeamCoefFloatData& data) = 0;
    virtual int32_t ReadbackRegionSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                           SSeamRegionData* region) = 0;
    // The record is not const although it is the input, so do not rely on its values being
    // unchanged after the call. The region form below takes its record as const.
    virtual int32_t SetSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SSeamCoefFloatData& data) = 0;
    virtual int32_t SetRegionSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                      const SSeamRegionData* region) = 0;
    // Carries no coefficients, so there is nothing it could store but what the cards were given
    // before: set the coefficients first, then save.
    virtual int32_t SaveSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // Two bytes are expected behind the pointer, as its name says. They are separate from the
    // float coefficients of the operations above.
    virtual int32_t SetSeamValues(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* values2) = 0;

    // --- packs, lists, gamma tables, Korvish parameters (159-171) ------------
    virtual int32_t SendKind97Pack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* bytes2) = 0;
    virtual int32_t QueryKind103List(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SKind103Query* query) = 0;
    // Shares the address form with QueryKind103List but needs the Ex query record, a type of its
    // own.
    virtual int32_t QueryKind103ListEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                       SKind103QueryEx* query) = 0;
    // Has no card argument; which cards are meant has to be in the mask record.
    virtual int32_t SendCardMask(int32_t scIndex, int32_t portIndex, const SCardMaskParam* mask) = 0;
    virtual int32_t SendKind117Pack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* bytes4) = 0;
    virtual int32_t SendGammaTables(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    const SGammaTablesParam* param) = 0;
    // A record holding 1024 data bytes after its first 4 bytes.
    virtual int32_t SendKind124Pack(int32_t scIndex, int32_t portIndex, int32_t ignored, const uint8_t* record) = 0;
    // A single 16-bit value passed by its address, so the caller needs a variable for it even when
    // the value is a constant.
    virtual int32_t SendKind128Pack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint16_t* value) = 0;
    // The 128-byte parameter record.
    virtual int32_t WriteKorVishParamToModule(int32_t scIndex, int32_t portIndex, int32_t ignored,
                                              const uint8_t* record) = 0;
    // The flag is one byte behind a pointer, as in WriteKorVishParamFinish. Pass the address of a
    // byte; a literal 0 would be taken as a null pointer.
    virtual int32_t WriteKorVishReadModuleParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                                const uint8_t* flag) = 0;
    virtual int32_t WriteKorVishDataGroupParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                               const SKorvishDataGroup* group) = 0;
    virtual int32_t WriteKorVishParamFinish(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                            const uint8_t* flag) = 0;
    // The list holds cards of the one port named before it, and count is its length. One value
    // goes with the whole list, so cards that need different values need separate calls.
    virtual int32_t SendKind234Packs(int32_t scIndex, int32_t portIndex, const int32_t* cards, int32_t count,
                                     const uint8_t* value) = 0;

    // --- card memory, register access, module memory (172-187) --------------
    virtual int32_t EraseRcvBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block,
                                  uint8_t page) = 0;
    // Count stands before the buffer here, but after the bytes in the register writes. The buffer
    // has to hold count bytes, as the call is told nothing else about its size.
    virtual int32_t ReadRegisters(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address,
                                  int32_t count, uint8_t* buffer) = 0;
    // The bytes come first and then their count, the reverse of ReadRegisters. WriteRegisters134
    // and WriteRegisters137 have exactly these arguments, so the name alone decides which one is
    // sent.
    virtual int32_t WriteRegisters(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address,
                                   const uint8_t* bytes, int32_t count) = 0;
    virtual int32_t WriteRegisters134(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address,
                                      const uint8_t* bytes, int32_t count) = 0;
    virtual int32_t SendCommand135(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // Takes a block but no page, while EraseRcvBlock needs both.
    virtual int32_t SendBlockCommand35(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block) = 0;
    // 256 bytes to (block, page).
    virtual int32_t WriteRcvBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block,
                                  uint8_t page, const uint8_t* data) = 0;
    // The length is free here, whereas WriteRcvBlock moves a fixed 256 bytes. With one byte each
    // for block and page, a block spans at most 256 pages of 256 bytes, 65536 bytes, so larger
    // areas have to be walked block by block.
    virtual int32_t ReadRcvBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                                 int32_t length, uint8_t* destination) = 0;
    virtual int32_t SendParamCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t subIndex,
                                     uint8_t command) = 0;
    // The byte after subIndex is a value here but the command in SendParamCommand; here the
    // command is the last argument. Since both are bytes, a call adapted from the other operation
    // compiles with the command in the wrong place.
    virtual int32_t SendParamBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t subIndex,
                                   uint8_t value, const uint8_t* data, uint8_t command) = 0;
    // ReadRcvBlock with the command byte chosen by the caller, added at the end so that the other
    // arguments keep their places.
    virtual int32_t ReadRcvBlockWithCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block,
                                            uint8_t page, int32_t length, uint8_t* destination,
                                            uint8_t command) = 0;
    virtual int32_t SendModuleSectorCommand35(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                              uint8_t moduleA, uint8_t moduleB, uint8_t sector) = 0;
    // The module address comes as two separate bytes, not as the 32-bit address of
    // WriteModuleParam. The length follows the destination here and precedes it in ReadRcvBlock.
    virtual int32_t ReadModuleMemory(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t param1,
                                     uint8_t param2, uint8_t addressHigh, uint8_t addressLow, uint8_t* destination,
                                     int32_t length, uint8_t packKind) = 0;
    // Length and packKind stand next to each other and convert into one another. Exchanged, a
    // length of 300 would be cut to the byte 300 - 256 = 44 and taken as the pack kind.
    virtual int32_t WriteModulePage(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                    uint8_t moduleB, uint8_t sector, uint8_t page, const uint8_t* data,
                                    int32_t length, uint8_t packKind) = 0;
    // Names only a sending card; ports and cards are not arguments and cannot be narrowed down by
    // the caller here.
    virtual int32_t SendRcvParamFrames(int32_t scIndex, const SRcvParamHolder* holder) = 0;
    virtual int32_t SavePortArea(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                 const SPortAreaParam* area) = 0;

    // --- labels, stored records, parameter transfers (188-216) --------------
    virtual int32_t SendModuleLabel(const SModuleLable* entries, int32_t count, SModuleLableOPParam& param) = 0;
    // Takes the same entries, count and options as SendModuleLabel, so the list used to send the
    // labels can be kept and used to clear them.
    virtual int32_t ClearModuleLabel(const SModuleLable* entries, int32_t count, SModuleLableOPParam& param) = 0;
    virtual int32_t ReadStoredLayout(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                     SStoredRecordBuffer* buffer) = 0;
    // No card address among the arguments: the target has to be set in the record.
    virtual int32_t SaveRcvLayoutToDevice(SSetLayoutParam* param) = 0;
    virtual int32_t ReadStoredParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    SStoredRecordBuffer* buffer) = 0;
    // The chip name in the record has no terminator when it fills its 64 bytes. Read it with a
    // bound of 64: a name of 63 bytes is followed by a zero, one of 64 bytes is not, and an
    // unbounded string copy would run on.
    virtual int32_t ReadbackRcvBasicParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                          SRcvBasicParamInfoEx* info) = 0;
    // The second part has an operation of its own and the third another, all with the same buffer
    // type. Use a separate buffer, or take the data out, before reading the next part.
    virtual int32_t ReadStoredParamPart2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                         SStoredRecordBuffer* buffer) = 0;
    virtual int32_t ReadStoredParamPart3(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                         SStoredRecordBuffer* buffer) = 0;
    virtual int32_t SendBasicParamImmediate(int32_t scIndex, int32_t portIndex, const int32_t* cards, int32_t count,
                                            const SBasicParamImmediate* param) = 0;
    // Pages that a send in mode 3 puts into the cards' flash images are remembered until
    // TakeSentParamPages fetches them, each once with its latest bytes. To get the pages of one
    // send alone, empty that record before the send: it otherwise still holds those of earlier
    // ones.
    virtual int32_t SendSaveBasicParam(int32_t scIndex, int32_t portIndex, const int32_t* cards, int32_t count,
                                       SSendSaveBasicParam& param) = 0;
    virtual int32_t WriteFcclData(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvFCCLParam& param) = 0;
    // Uses the same data record as WriteParamArea, so the compiler does not tell the two areas
    // apart.
    virtual int32_t WriteParamArea16(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                     const SRcvParamAreaData* data) = 0;
    virtual int32_t WriteParamHeader(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                     const SRcvParamHeader* header) = 0;
    // Fills the same header type that WriteParamHeader takes as const, which allows changing
    // single fields by read, change and write.
    virtual int32_t ReadParamHeader(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    SRcvParamHeader* header) = 0;
    // Needs SPictureSaveParamEx, while SavePicture further down takes SPictureSaveParam; the two
    // records are distinct types.
    virtual int32_t SavePictureEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                  SPictureSaveParamEx& param) = 0;
    virtual int32_t PreviewPicture(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                   SPreviewPictureParam& param) = 0;
    // Takes a list of cards on one port and a pointer to its record, whereas the coefficient
    // restore below takes one card value and a reference.
    virtual int32_t RestoreFactoryParam(int32_t scIndex, int32_t portIndex, const int32_t* cards, int32_t count,
                                        SRestoreFactoryParam* param) = 0;
    virtual int32_t RestoreFactoryCaliCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                           SRestoreFactoryCalibrationCoef& param) = 0;
    // The path comes before the address, unlike the operations around it, and the cards are a list
    // with its length.
    virtual int32_t SaveBasicParamFromFile(const char* path, int32_t scIndex, int32_t portIndex, const int32_t* cards,
                                           int32_t count) = 0;
    // Has no target arguments. The two flags at the end are both bytes, so exchanging save and
    // sendPortAreas goes unnoticed by the compiler.
    virtual int32_t SaveRcvLayoutFromFile(const char* path, uint8_t save, uint8_t sendPortAreas) = 0;
    virtual int32_t SavePicture(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPictureSaveParam& param) = 0;
    // The options are the type that SendModuleLabel takes by reference, but go by pointer here, so
    // a call carried over from there needs the address of the record.
    virtual int32_t SendKorvishModuleInfo(const SKorvishModuleInfo* entries, int32_t count,
                                          SModuleLableOPParam* param) = 0;
    virtual int32_t ClearKorvishModuleInfo(const SKorvishModuleInfo* entries, int32_t count,
                                           SModuleLableOPParam* param) = 0;
    virtual int32_t GetCabinetSummary(int32_t* count, SRcvCabinetSummary* entries) = 0;
    // Arguments in this order: card, port, sending card.
    virtual int32_t ReadStoredLayoutEx(int32_t rcvIndex, int32_t portIndex, int32_t scIndex, uint8_t* data,
                                       int32_t* length) = 0;
    // The index is 16 bits wide and stands where many operations have a 32-bit card number; -1
    // arrives as 65535.
    virtual int32_t SendKind133Pack(int32_t scIndex, int32_t portIndex, uint16_t index,
                                    const SKind133Record* record) = 0;
    virtual int32_t WriteBlock30Page96(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* data) = 0;
    virtual int32_t ReadRecord30(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* record) = 0;
    // The last three arguments are named unused and take no part; the sending card and the port
    // are the address. They stay because the signature is part of the fixed interface.
    virtual int32_t SendKind99Pack(int32_t scIndex, int32_t portIndex, int32_t unused1, int32_t unused2,
                                   int32_t unused3) = 0;

    // Its place between the operations matters: under the Itanium C++ ABI a virtual destructor
    // takes two table slots, here 217 and 218, which is why the next operation is number 219.
    // Moving it, or making it non-virtual, shifts the slots of the operations after it.
    virtual ~IReceiverOP() = default;

    // --- firmware and loaders (219-227, also IReceiverUpgrade) ---------------
    virtual int32_t DetectUpdateInfo(int32_t scIndex, int32_t portIndex, SRcvUpdateQuery& query) = 0;
    // This group repeats the operations of IReceiverUpgrade with the same names and arguments, so
    // a changed signature has to be changed in both interfaces.
    virtual int32_t QuickUpgradeRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    SQuickUpgradeRcvParam& param) = 0;
    virtual int32_t SlowUpgradeRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                   SSlowUpgradeRcvParam& param) = 0;
    virtual int32_t QuickReadRcvUpgradeProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                               SQuickReadRcvUpgradeProgramParam& param) = 0;
    virtual int32_t ReadRcvUpgradeProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                          SReadRcvUpgradeProgramParam& param) = 0;
    // The one upgrade operation of this group that also takes the module pair; the others stop at
    // the card.
    virtual int32_t UpgradeModuleProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                         uint8_t moduleB, SUpgradeModuleProgramParam& param) = 0;
    virtual int32_t WriteFontToRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                   SWriteFontToRcvParam& param) = 0;
    virtual int32_t WriteFontOrLogoToRcvLcd(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                            SWriteFontOrLogoToRcvLcdParam& param) = 0;
    virtual int32_t OtherRcvFirmwareUpgrade(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                            SOtherRcvFirmwareUpgradeParam& param) = 0;

    // --- module sectors and parameters (228-235) -----------------------------
    virtual int32_t EraseModuleSector(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                      uint8_t moduleB, uint8_t sector) = 0;
    // Data first, then its length, while the module parameter operations below take the length
    // first.
    virtual int32_t WriteModuleSector(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                      uint8_t moduleB, uint8_t sector, const uint8_t* data, int32_t length) = 0;
    // The sixth argument is ignored, so it cannot serve as a start address. The length comes
    // before the buffer, and the buffer has to hold that many bytes.
    virtual int32_t ReadModuleParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                    uint8_t moduleB, int32_t ignored, int32_t length, uint8_t* buffer) = 0;
    // The fourth argument is moduleB, not moduleA, and the fifth is a command: a call copied from
    // WriteModuleParam compiles but shifts both. The offset is one byte, so 300 would become 44.
    virtual int32_t WriteModuleParam137(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleB,
                                        uint8_t command, uint8_t offset, int32_t length, const uint8_t* data) = 0;
    virtual int32_t WriteModuleParam138(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleB,
                                        uint8_t command, uint8_t offset, int32_t length, const uint8_t* data) = 0;
    // Takes the full module pair and a 32-bit address, where the two forms above have one module
    // byte and a one-byte offset.
    virtual int32_t WriteModuleParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                     uint8_t moduleB, uint32_t address, int32_t length, const uint8_t* data) = 0;
    virtual int32_t WriteRegisters137(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address,
                                      const uint8_t* bytes, int32_t count) = 0;
    // Only an address, no data and no count.
    virtual int32_t SendCommand138(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;

    // --- no-operation slots, frames, pixel points, field lists, seams (236-245)
    virtual int32_t NoOperation236() = 0;
    // Here the number in the name is the slot number, unlike in the register names: register 62,
    // for example, is read in slot 76. These two slots have to stay so that the ones after them
    // keep their numbers.
    virtual int32_t NoOperation237() = 0;
    virtual int32_t WriteParamAreaEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* data,
                                     int32_t length, uint8_t copyFlag) = 0;
    virtual int32_t BuildRcvParamFrames(std::vector<CSendControl*>& frames, int32_t scIndex, int32_t portIndex,
                                        CHWParamReceiver* receiver, int32_t flag) = 0;
    // The arguments are ordered differently from BuildRcvParamFrames: the layout comes first,
    // there is no port, and the flag follows the sending card directly. As port and flag are both
    // 32-bit integers, check each place when turning one call into the other.
    virtual int32_t BuildRcvLayoutFrames(CRcvLayout* layout, std::vector<CSendControl*>& frames, int32_t scIndex,
                                         int32_t flag, CHWParamReceiver* receiver) = 0;
    virtual int32_t ReadPixelDetectPoints(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t item,
                                          SPixelDetectPoint* points, int32_t* count,
                                          CHWParamRcvGeneral* general) = 0;
    // The field numbers a quick detection of `type` asks for: written to
    // `ids`; *count is the room on entry and the list's length on return.
    // 1 for a type without a list; 0xE0830000 for null pointers or too
    // little room.
    virtual int32_t GetQuickDetectFieldIds(int32_t type, int32_t* ids, int32_t* count) = 0;
    // Source, destination and count stand in the same order in both directions. The values are not
    // const in this one, so keep a copy if they are needed unchanged afterwards.
    virtual int32_t SeamCoefToBytes(float* values, uint8_t* bytes, int32_t count) = 0;
    virtual int32_t BytesToSeamCoef(const uint8_t* bytes, float* values, int32_t count) = 0;
    // The four results alternate between a size and a number of blocks, first across, then down.
    // All are pointers to the same type, so results taken in another order compile and mix width
    // with count.
    virtual int32_t SplitSeamBlocks(int32_t width, int32_t height, int32_t* blockWidth, int32_t* blocksAcross,
                                    int32_t* rowsPerBlock, int32_t* blocksDown) = 0;

    // --- per-port module readers and module blocks (246-275) -----------------
    virtual int32_t ReadPortModuleMonitor(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // Takes the record by pointer, where the detection operations take the same type by reference.
    virtual int32_t ReadPortModuleState(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam* param) = 0;
    virtual int32_t ReadPortModuleStateEx(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam* param) = 0;
    virtual int32_t KorvishReadPortModuleState(int32_t scIndex, int32_t portIndex,
                                               SDetectModuleStateParam* param) = 0;
    // The third and fourth arguments are selector bytes, not a card number; a card value above 255
    // would be cut.
    virtual int32_t ReadModuleMonitor(int32_t scIndex, int32_t portIndex, uint8_t selectorC, uint8_t selectorD) = 0;
    // 41-byte records, one per card of the port.
    virtual int32_t QuickDetectPortModuleInfo(int32_t scIndex, int32_t portIndex, uint8_t body1, uint8_t body2,
                                              int32_t fieldSet, const int32_t* fields, int32_t fieldCount,
                                              uint8_t* records, int32_t* count) = 0;
    // The port and card readers have no output argument, so a caller does not get the data from
    // the call itself; the store keeps a list of cabinet records to look in. Only the block reader
    // writes to a buffer of the caller.
    virtual int32_t ReadPortModuleCabinet(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ReadCardModuleCabinet(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // Adds a module index to the address and writes to a bare destination. No length goes in
    // either direction, so the room has to fit one whole block.
    virtual int32_t ReadModuleCabinetBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                           int32_t moduleIndex, uint8_t* destination) = 0;
    // The Ex readers repeat the three levels of port, card and block with the same arguments, so
    // keep to one set within a sequence.
    virtual int32_t ReadPortModuleCabinetEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ReadCardModuleCabinetEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ReadModuleCabinetBlockEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                             int32_t moduleIndex, uint8_t* destination) = 0;
    // Same three levels as the cabinet readers. Port and card readers have identical argument
    // lists here, and only the name tells how far a call reaches.
    virtual int32_t ReadPortModuleMaxBright(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ReadCardModuleMaxBright(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ReadModuleMaxBrightBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                             int32_t moduleIndex, uint8_t* destination) = 0;
    virtual int32_t ReadPortModuleMaxBrightEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ReadCardModuleMaxBrightEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ReadModuleMaxBrightBlockEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                               int32_t moduleIndex, uint8_t* destination) = 0;
    // Follows the cabinet and brightness readers in form, the block reader again being the one
    // with a destination.
    virtual int32_t ReadPortModuleUID(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ReadCardModuleUID(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ReadModuleUIDBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t moduleIndex,
                                       uint8_t* destination) = 0;
    virtual int32_t ReadPortModuleUIDEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ReadCardModuleUIDEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ReadModuleUIDBlockEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t moduleIndex,
                                         uint8_t* destination) = 0;
    // Gamut kind 0 origin, 1 target.
    virtual int32_t ReadPortModuleGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t kind) = 0;
    // The kind is a plain integer: 0 for the origin gamut, 1 for the target, the same coding as in
    // the port reader.
    virtual int32_t ReadCardModuleGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t kind) = 0;
    // One half (0, 1) of a module's gamut image into 872 bytes.
    virtual int32_t ReadModuleGamutImage(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                         int32_t kind, uint8_t* buffer) = 0;
    virtual int32_t ReadPortModuleGamutEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t kind) = 0;
    virtual int32_t ReadCardModuleGamutEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t kind) = 0;
    // Half and kind are adjacent integers that both take 0 or 1, so a swap is a valid request for
    // something else: half 1 of kind 0 is the second half of the origin gamut, swapped it is the
    // first half of the target. A whole image takes two calls and 2 x 872 = 1744 bytes.
    virtual int32_t ReadModuleGamutImageEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                           int32_t kind, uint8_t* buffer) = 0;

    // --- switches and command packs (276-279) --------------------------------
    virtual int32_t SendSwitchCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                      uint8_t moduleB, int32_t on) = 0;
    // The exchange record is not const, so it can bring the answer back as well as carry the
    // request; use a separate record for each exchange whose answer is still needed.
    virtual int32_t ExchangeCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    SCommandExchange* exchange) = 0;
    // The count stands before the items, and the items are 64 bits each: three of them are 24
    // bytes, but the count to pass is 3.
    virtual int32_t SendKind6ItemList(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t command,
                                      uint8_t mark, int32_t count, const uint64_t* items, uint32_t value) = 0;
    // Five loose bytes follow the card and only their order tells them apart. The command comes at
    // the very end, behind the body and its length, and not at the start of the bytes as in
    // SendKind6ItemList.
    virtual int32_t SendCommandPack38(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t p, uint8_t q,
                                      uint8_t r, uint8_t s, uint8_t t, const uint8_t* body, int32_t bodyLength,
                                      uint8_t command) = 0;

    // --- added after the slot order was fixed (280-) ---------------------------
    // Whether the calibration transfer's coefficient object covers the screen
    // (true, the default of a new transfer: a card's rectangle starts at its
    // screen place, its place in its port + the port's origin + the
    // coefficient origin) or holds the one card in hand (false: the card's
    // rectangle starts at (0, 0), a module's at its place inside the card).
    // 0.
    virtual int32_t CaliSetUseCoefOrigin(bool use) = 0;
    // The card answers counted since the device set was made: `late`, those
    // that came after their request was given up; `garbled`, those that
    // fitted no request, or held no record that could be read. 0.
    virtual int32_t GetAnswerFaultCounts(uint64_t& late, uint64_t& garbled) = 0;
    // The card-memory pages the parameter sends and saves (SendSaveBasicParam,
    // mode 3) put into the cards' flash images since the last call, each
    // once with the bytes last sent to it, in block and page order; the
    // record starts empty again. The same pages went to every card of the
    // sends. 0.
    virtual int32_t TakeSentParamPages(std::vector<SSentCardPage>& pages) = 0;
    // The card query of DetectOne for a card asked after others of the same
    // search (again, or one place past the last card): its wait fits how
    // fast this set's cards have answered their card queries (four times the
    // longest of the last 16 answers, at least 60 ms), never longer than
    // DetectOne's own 500 ms, which it keeps while none was answered.
    virtual int32_t DetectOneAgain(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvCardRecord** record) = 0;
};

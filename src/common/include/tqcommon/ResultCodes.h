#pragma once
// Result codes shared by every layer. 0 is success; failures are in the
// 0xE083xxxx family or E_FAIL. A value keeps its meaning wherever it is
// returned; where several operations use one value for related failures the
// comment lists them.
#include <cstdint>

using HRESULT_T = int32_t;

constexpr uint32_t S_RESULT_OK = 0;
constexpr uint32_t E_FAIL_CODE = 0x80004005u;
#ifndef E_FAIL
#define E_FAIL ((int32_t)0x80004005)
#endif
// A required pointer argument is null (coefficient rectangle operations).
#ifndef E_POINTER
#define E_POINTER ((int32_t)0x80004003)
#endif
// A file cannot be opened (some coefficient file operations).
#ifndef E_HANDLE
#define E_HANDLE ((int32_t)0x80070006)
#endif
#ifndef S_OK
#define S_OK ((int32_t)0)
#endif

namespace hvn {
constexpr int32_t code(uint32_t v) { return static_cast<int32_t>(v); }

// Arguments, records, files
constexpr int32_t E_BAD_ARG            = code(0xE0830000); // bad or null argument; no connection for the target
constexpr int32_t E_NULL_ARG           = code(0xE0830001); // null argument; missing analyser, connection, record or object
constexpr int32_t E_NOT_OFFERED        = code(0xE0830002); // operation not offered by this kind of command path
constexpr int32_t E_CHIP_UNSUPPORTED   = code(0xE0830003); // operation not supported for this chip type; the coefficient class, card or port does not support it
constexpr int32_t E_UNKNOWN_SUBTYPE    = code(0xE0830004); // second S detection request for an unknown sub-type; buffer too small; tile memory budget exceeded; small-card mapping table over its size cap
constexpr int32_t E_BAD_MAGIC          = code(0xE0830010); // bad file magic; buffer or file too short; head not accepted; inflate failure
constexpr int32_t E_FILE_OPEN          = code(0xE0830011); // a file cannot be opened (coefficient files)
constexpr int32_t E_FILE_CANNOT_OPEN   = code(0xE0830012); // a file cannot be opened (parameter and layout files); a receiver command file cannot be written
constexpr int32_t E_MALFORMED          = code(0xE0830013); // malformed block sequence or reply; text file without a known section tag
constexpr int32_t E_LIST_MISSING       = code(0xE0830014); // buffer or the object's lists missing
constexpr int32_t E_CHECKSUM           = code(0xE0830015); // checksum mismatch

// Command exchange
constexpr int32_t E_EMPTY_REQUEST      = code(0xE0830021); // empty request; the command IO refused a command
constexpr int32_t E_NOT_WRITTEN        = code(0xE0830022); // request could not be built, or nothing written while the link is up
constexpr int32_t E_PARTIAL_WRITE      = code(0xE0830023); // partial write
constexpr int32_t E_REPLY_INCOMPLETE   = code(0xE0830030); // reply incomplete
constexpr int32_t E_CMD_REFUSED        = code(0xE0830031); // the command IO refused a command
constexpr int32_t E_REPLY_TIMEOUT      = code(0xE0830033); // reply time-out
constexpr int32_t E_REPLY_MISMATCH     = code(0xE0830034); // a reply byte differs from a match condition; cards did not answer; no card came back ready after an upgrade
constexpr int32_t E_REPLY_REJECTED     = code(0xE0830035); // reply rejected; a module that holds no coefficients (the card says so, or its flash reads blank)
constexpr int32_t E_DETECT_TOO_LONG    = code(0xE0830036); // detection reply longer than 512 bytes
constexpr int32_t E_CHECK_FAILED       = code(0xE0830037); // a program or row check still wrong after the repeats; a reply whose CRC does not match
constexpr int32_t E_OTHER_COEF_KIND    = code(0xE0830038); // the card holds coefficients of the other kind
constexpr int32_t E_NO_DEVICE_OBJECT   = code(0xE0830040); // no such device object
constexpr int32_t E_NO_RECEIVER        = code(0xE0830041); // no receiving card (operation object) found
constexpr int32_t E_NO_MODULE_INFO     = code(0xE0830042); // no module information or no matching entry
constexpr int32_t E_BOARD_ABSENT       = code(0xE0830043); // the addressed board is not present

// Search
constexpr int32_t E_SEARCH_FAILED      = code(0xE0830101); // search failed
constexpr int32_t E_SEARCH_RAN         = code(0xE0830102); // search ran (mode 3 without an adapter)
constexpr int32_t E_NO_ANSWER          = code(0xE0830103); // no device answered
constexpr int32_t E_HOST_UNRESOLVED    = code(0xE0830105); // host name does not resolve
constexpr int32_t E_HOST_NO_ADDRESS    = code(0xE0830106); // host name without address

// V family
constexpr int32_t E_NO_SCREEN_GROUP    = code(0xE0830244); // no such screen group to clear
constexpr int32_t E_NO_PAIRS           = code(0xE0830248); // an entry without pairs
constexpr int32_t E_NO_GROUP_LIST      = code(0xE0830249); // no screen-group list to build groups from
constexpr int32_t E_NO_IO_AT_SLOT      = code(0xE083024E); // no input or output at (board slot, number)
constexpr int32_t E_VALUE_TOO_WIDE     = code(0xE0830251); // a value above the width of its field
constexpr int32_t E_OUTPUT_NOT_HELD    = code(0xE0830254); // the output is not held
constexpr int32_t E_NO_SCENE           = code(0xE0830255); // scene number not held
constexpr int32_t E_LAYER_INDEX        = code(0xE0830256); // layer index not below the scene's layer count
constexpr int32_t E_NO_BOARD_OR_GROUP  = code(0xE0830258); // no such board or screen group
constexpr int32_t E_NO_PRC_RECORD      = code(0xE0830259); // no processor record for the index
constexpr int32_t E_LAYER_PLACEMENT    = code(0xE083025C); // layer index above the number of layers
constexpr int32_t E_VUPG_0             = code(0xE0830600); // V board program upgrade failures 0x600..0x606
constexpr int32_t E_VUPG_ERASE         = code(0xE0830601);
constexpr int32_t E_VUPG_PIECE         = code(0xE0830602);
constexpr int32_t E_VUPG_CHECK         = code(0xE0830603);
constexpr int32_t E_VUPG_PACKET        = code(0xE0830605);
constexpr int32_t E_VUPG_6             = code(0xE0830606);

// Receiving-card parameters, coefficients and transfers
constexpr int32_t E_BUFFER_SHORT       = code(0xE083101A); // buffer shorter than the save needs
constexpr int32_t E_COEF_CANCELLED     = code(0xE083101B); // cancelled through a coefficient object's progress sink
constexpr int32_t E_SENDER_FORMAT      = code(0xE083101E); // wrong sending-card format id
constexpr int32_t E_CANCELLED          = code(0xE0831021); // a transfer cancelled
constexpr int32_t E_SENDER_VERSION     = code(0xE0831022); // unsupported sending-card block version
constexpr int32_t E_SOME_CARDS_FAILED  = code(0xE0831025); // some cards of a port failed (E_FAIL: all failed)
constexpr int32_t E_IDS_LEFT           = code(0xE0831029); // the list of processor identities is not empty afterwards
constexpr int32_t E_NO_SUCH_ADDRESS    = code(0xE0831032); // no device with that address
constexpr int32_t E_ADDRESS_ZERO       = code(0xE0831033); // address 0
constexpr int32_t E_SENDER_NOT_RUNNING = code(0xE0831204); // raw-Ethernet sender not running
constexpr int32_t E_CARD_NOT_FINISHED  = code(0xE083120E); // the card did not finish in time
constexpr int32_t E_SENDER_INDEX       = code(0xE083121C); // sender index not below the device count
constexpr int32_t E_PORT_INDEX         = code(0xE083121D); // port index not below the port count
constexpr int32_t E_PORT_LOAD          = code(0xE083121E); // the port load exceeds 1.0
constexpr int32_t E_NO_CARD_RECORD     = code(0xE083121F); // the layout holds no card
constexpr int32_t E_SENDER_PARAM       = code(0xE0831220); // writing the sending-card parameters failed
constexpr int32_t E_NO_SENDER_INFO     = code(0xE0831221); // no sending-card information record; a card that gives no record when detected
constexpr int32_t E_NO_PRC_ANSWER      = code(0xE0831222); // not the family, or no processor answered detection
constexpr int32_t E_NO_USABLE_MODULE   = code(0xE0831224); // no usable module with that id on that card
constexpr int32_t E_LIMIT_100_A        = code(0xE0831227); // a count over its limit of 100
constexpr int32_t E_LIMIT_128_A        = code(0xE0831228); // a count over its limit of 128
constexpr int32_t E_SENDER_FLAG_A      = code(0xE0831229); // byte 294 of the sender record non-zero
constexpr int32_t E_MODEL_DIFFERS      = code(0xE083122A); // the detected model type code differs from the device's
constexpr int32_t E_COUNT_AFTER_FLAG   = code(0xE083122C); // detection flag set and the count check failed
constexpr int32_t E_LIMIT_100_B        = code(0xE0831231); // a count over its limit of 100 (second table)
constexpr int32_t E_LIMIT_128_B        = code(0xE0831232); // a count over its limit of 128 (second table)
constexpr int32_t E_SENDER_FLAG_B      = code(0xE0831233); // byte 294 of the sender record non-zero (second table)
constexpr int32_t E_AREA_WIDTH         = code(0xE0831234); // the area's right edge exceeds the maximum width; a coefficient file whose header gives an area no card or module can have
constexpr int32_t E_AREA_HEIGHT        = code(0xE0831235); // the area's bottom edge exceeds the maximum height
constexpr int32_t E_SOME_UNUSABLE      = code(0xE0831238); // some detection answers were unusable
constexpr int32_t E_MIXED_RESULTS      = code(0xE0831239); // a command failed on some targets and succeeded on others
constexpr int32_t E_OP_RUNNING         = code(0xE083123B); // an operation of that kind is already running
constexpr int32_t E_TOO_MANY_ENTRIES   = code(0xE083123C); // more than 4 entries valid
constexpr int32_t E_MULTI_REFUSED      = code(0xE0831240); // the command IO refused the multi-target detection query
constexpr int32_t E_QUICK_DETECT_BAD   = code(0xE0831241); // a quick-detect reply too short or malformed
constexpr int32_t E_QUICK_DETECT_HEAD  = code(0xE0831243); // quick-detect record head invalid
constexpr int32_t E_COEF_NOT_HELD      = code(0xE0831246); // the coefficient object does not hold a card it is sent to (smaller than the card, or the card's place outside it); a coefficient file whose area is not that of the cabinet or module it is written to
constexpr int32_t E_FLASH_NOT_CONFIRMED= code(0xE0831502); // the processor did not confirm after a flash area was closed
constexpr int32_t E_LINK_DOWN          = code(0xE0831506); // link down
constexpr int32_t E_NOTHING_WRITTEN_DOWN = code(0xE0831513); // nothing written and link down
constexpr int32_t E_READBACK_LENGTH    = code(0xE0831524); // a read-back reply of the wrong length
constexpr int32_t E_SINGLE_TARGET      = code(0xE0834001); // a single-target flag of 0
constexpr int32_t E_NO_CARDS           = code(0xE0834002); // no cards
constexpr int32_t E_RESTART_ENTRIES    = code(0xE0834004); // restart command entries do not fit
constexpr int32_t E_NO_BOARD           = code(0xE0810120); // no board; no board-list entry for the board slot
constexpr int32_t E_NO_GROUP_LIST_V    = code(0xE0810121); // the processor record holds no screen-group list
constexpr int32_t E_V_ELEMENT_SIZE     = code(0xE0810123); // V reply: an element size below the element's minimum, or elements past the received bytes
} // namespace hvn

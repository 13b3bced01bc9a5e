#pragma once
// The simulated processor: its state and the answers and notifications a
// Pelorin processor gives for each request.
//
// The state lives in the processor's data folder (below the simulator
// folder, one folder per identity, "state.json"), so a simulator restarted on
// the same port keeps its identity, name and settings. Receiving cards,
// inputs and outputs are derived from the identity and do not come and go;
// what commands set on cards and inputs is kept with the rest of the state
// (SimReceiverCommands.h, SimPictureCommands.h).
//
// Handle() takes one complete request message (all its pieces joined) and
// says what to send back: an answer message (only for requests that await
// one) and the notifications the change raises. Bad input (a message that
// does not decode, a command id outside the command tables) gets the
// synchronous answer with a negative op_result and changes nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SimHealthCommands.h"
#include "SimPictureCommands.h"
#include "SimReceiverCommands.h"
#include "SimProjectArchive.h"
#include "SimProjectFiles.h"
#include "SimScreenCommands.h"
#include "SimUpgradeCommands.h"
#include "tqcommon/Guid.h"

namespace velmorasim {

// op_result values of the synchronous answer.
constexpr int32_t kOpOk = 0;
constexpr int32_t kOpUnknownCommand = -1;
constexpr int32_t kOpUndecodable = -2;
constexpr int32_t kOpRefused = -3;
constexpr int32_t kOpBadArgument = -4;

// Detection type codes of the two simulated models.
constexpr int32_t kModelTypeSmall = 12;
constexpr int32_t kModelTypeLarge = 22;

struct SNotification {
    uint32_t commandId = 0;
    std::vector<uint8_t> payload;
    int64_t delayMs = 0;  // sent this much later than the request's answer
};

struct SHandled {
    bool answer = false;            // an answer goes back
    std::vector<uint8_t> payload;   // the answer message
    std::vector<SNotification> notifications;
};

struct SSimProject {
    std::string id;    // identity text
    std::string name;
    int32_t year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct SSimPack {
    std::string id;  // package id (file-name safe)
    std::vector<uint8_t> data;
};

struct SSimState {
    GUID id;
    int32_t modelType = kModelTypeSmall;
    uint16_t port = 0;
    std::string name;
    bool dhcp = false;
    int32_t ip = 0x7F000001;
    int32_t mask = int32_t(0xFFFFFF00u);
    int32_t gateway = 0x7F0000FE;
    bool rearLed = false;
    bool onlyRearIndicator = false;
    bool freeze = false;
    bool blackout = false;
    bool testEnable = false;
    int32_t testType = 0;
    int32_t logMaxDuration = 30;
    int32_t logMaxSize = 64;
    int32_t brightness = 100;
    int32_t colorTemperature = 6500;
    std::vector<SSimProject> projects;
    std::string currentProject;  // identity text of the open project, empty when none
    std::vector<std::string> log;
    std::vector<SSimPack> packs;     // cabinet parameter packs, in z-order
    std::string firstPack;           // id of the pack that comes first for its cabinet type
    int32_t genlock[7] = {0, 0, 0, 0, 0, 0, 60000};  // source, the five ids of its input, internal frame rate
    std::map<int32_t, std::string> presets;          // preset index -> name
    int32_t blackoutFadeMs = 0;
    // Colour adjustment per input signal (index in the input list): black
    // level, contrast, hue, saturation.
    std::map<int32_t, std::array<int32_t, 4>> signalColorAdjust;
    // The canvas layout file last imported into the current project, kept
    // as its size and CRC-32 (0 bytes: none).
    int64_t canvasLayoutBytes = 0;
    uint32_t canvasLayoutCrc = 0;
    CSimHealthCommands health;        // health alerts and dynamic gamut
    CSimReceiverCommands receivers;   // the receiving cards, receiver operations and VRAX
    CSimPictureCommands picture;      // inputs and the picture settings of the project
    CSimUpgradeCommands upgrade;      // boards, their firmware and its upgrade
};

class CSimProcessor {
public:
    static constexpr size_t kMaxLogLines = 200;
    // The state file holds every kept setting; the packs (as hex) are its
    // largest part. The pack caps keep every state the commands can build
    // well inside the size the loader reads back.
    static constexpr size_t kMaxStateFileBytes = 16u << 20;
    static constexpr size_t kMaxPackBytes = 1u << 20;       // one cabinet parameter pack
    static constexpr size_t kMaxPackTotalBytes = 4u << 20;  // all packs together

    CSimProcessor() = default;

    // Finds the data folder of the identity that served `port` before and
    // loads it, or makes a fresh identity with its own folder. `folder` is
    // the simulator folder (with a trailing slash). A model type other than
    // 12 or 22 is taken as 12; a loaded state keeps its own. False when the
    // data folder cannot be written.
    bool Open(const std::string& folder, uint16_t port, int32_t modelType);
    // A state held only in memory (tests).
    void OpenInMemory(uint16_t port, int32_t modelType, const GUID& id);

    const SSimState& State() const { return m_state; }
    const SScreenState& Screen() const { return m_screen.State(); }
    std::string IdentityText() const { return tq::GuidToText(m_state.id); }
    std::string DataFolder() const { return m_dataFolder; }

    // Makes the projects' files project archives (null: plain text files).
    // The builder stays the caller's.
    void SetArchiveBuilder(ISimArchiveBuilder* builder) { m_archives.SetBuilder(builder); }

    // Commands answered with kOpRefused and not carried out.
    void SetRefused(const std::set<uint32_t>& ids) { m_refused = ids; }

    SHandled Handle(uint32_t commandId, uint16_t mode, const uint8_t* message, size_t length);

    // Whether an id lies in the command tables (main ids 1 to 7 and their sub areas).
    static bool IsKnownCommand(uint32_t commandId);
    // The synchronous answer naming a command.
    static std::vector<uint8_t> SyncAnswer(uint32_t commandId, int32_t opResult, int32_t extra1 = 0);

private:
    bool Save();
    bool Load(const std::string& file);
    void AddLog(const std::string& line, SHandled& out);
    std::vector<uint8_t> ProjectFile(const SSimProject& project) const;

    // Detection and status queries.
    std::vector<uint8_t> BasicInfo() const;
    std::vector<uint8_t> StatusInfo() const;
    std::vector<uint8_t> InputSignals() const;
    std::vector<uint8_t> OutputPorts() const;
    DetectAnswer::AnswerDetectOutputPort BareOutputPorts() const;
    SScreenContext ScreenContext() const;
    void CurrentProjectChanged(SHandled& out) const;
    std::vector<uint8_t> Receivers() const;
    std::vector<uint8_t> CurrentProject() const;
    std::vector<uint8_t> ParamPacks() const;
    std::vector<uint8_t> HistoryLog() const;
    std::vector<uint8_t> TranscInfo() const;

    // Commands; each returns the op_result and fills the notifications.
    int32_t Command(uint32_t commandId, const uint8_t* message, size_t length, SHandled& out, bool& known);

    SSimState m_state;
    std::string m_dataFolder;  // empty for a state held in memory
    std::set<uint32_t> m_refused;
    CSimScreenCommands m_screen;
    CSimProjectFiles m_projectFiles;  // files of imported projects
    mutable CSimProjectArchives m_archives;  // archives of the projects it made itself
};

} // namespace velmorasim

/*
 * Keeps the health monitoring and dynamic gamut settings of the simulated processor in one
 * SSimHealthState. Handle is the way in for commands: it decodes the message, checks it, writes
 * the state and appends one line to the run log, with errors returned before the first write.
 * ToJson and FromJson carry the same state to and from the saved JSON, so their key names have to
 * agree. The gamut arrays are plain runs of integers whose meaning lies in their position, and
 * Handle, FillCustomGamut and the saved arrays share that order.
 */
#include "SimHealthCommands.h"

#include "SimProcessor.h"
#include "SimWire.h"

#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/ProjectOperate.DynamicGamut.pb.h"
#include "pelorin/proto/ProjectOperate.HealthSet.pb.h"

#include <algorithm>

namespace velmorasim {

namespace {

using namespace ProjectOperate;

constexpr int32_t kMaxChromaticity = 100000;  // x and y lie in 0..1, in hundred-thousandths

// Yields a C string, so a log line needs a std::string on its left before + can join the two.
const char* OnOff(bool on)
{
    return on ? "on" : "off";
}

// All five numbers must match, through operator== of the key. With an empty input list no signal
// is known and every 0x051302 command is refused.
bool SignalKnown(const SSimSignalKey& k, const std::vector<SSimSignalKey>& inputs)
{
    return std::find(inputs.begin(), inputs.end(), k) != inputs.end();
}

// Writes the key as a bare array, so the order here is the format: slot 1, board type 2,
// same-board index 0, signal index 3 and signal type 4 become [1,2,0,3,4]. SignalFromJson reads by
// the same positions.
Json::Value SignalJson(const SSimSignalKey& k)
{
    Json::Value v(Json::arrayValue);
    for (int32_t x : {k.slot, k.boardType, k.sameBoardIndex, k.signalIndex, k.signalType})
        v.append(x);
    return v;
}

// Accepts exactly five integers and leaves k untouched on failure.
bool SignalFromJson(const Json::Value& v, SSimSignalKey& k)
{
    if (!v.isArray() || v.size() != 5)
        return false;
    // The types are checked for all five before any is read, because asInt throws on a value such
    // as a text or an array.
    for (Json::ArrayIndex i = 0; i < 5; ++i)
        if (!v[i].isInt())
            return false;
    k = {v[0].asInt(), v[1].asInt(), v[2].asInt(), v[3].asInt(), v[4].asInt()};
    return true;
}

} // namespace

// Both ranges include their ends, and the ids between them (0x05130E to 0x051400) belong to
// neither group. Handle asks this first, so a case added to its switch is never reached until its
// id is covered here too.
bool CSimHealthCommands::Owns(uint32_t id)
{
    return (id >= 0x051301 && id <= 0x05130D) || (id >= 0x051401 && id <= 0x051404);
}

// An empty optional means the id is foreign, which differs from an op_result that reports a
// failure. Each case follows one order: decode into a local message, return kOpUndecodable if that
// fails, check the values, and only then store and log. A new case has to keep that order, as
// nothing here rolls a change back.
std::optional<int32_t> CSimHealthCommands::Handle(uint32_t id, const uint8_t* msg, size_t n,
                                                  const std::vector<SSimSignalKey>& inputs, SHandled& out,
                                                  std::vector<std::string>& log)
{
    (void)out;  // these settings raise no notification of their own, only run-log lines
    if (!Owns(id))
        return std::nullopt;
    // This is a reference to the live state, not a copy: every assignment through s takes effect
    // at once, so no check that can refuse the command may come after one.
    SSimHealthState& s = m_state;
    switch (id) {
    case 0x051301: {
        HealthSet::CSetBInputAlert m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.inputAlert = m.is_video_input_alert();
        log.push_back(std::string("health: video input alert ") + OnOff(s.inputAlert));
        return kOpOk;
    }
    case 0x051302: {
        HealthSet::CSetInputSignalInfo m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // The entry is put together in a local first, so a refused command leaves the stored entry
        // for that signal as it was.
        SSimInputAlert a;
        a.signal = {m.slot_number(), m.board_type(), m.same_board_index(), m.signal_index(), m.signal_type()};
        a.selected = m.is_input_selected();
        a.expectFormat = m.is_expect_format();
        a.expectWidth = m.expect_width();
        a.expectHeight = m.expect_height();
        a.expectFrameRate = m.expect_frame_rate();
        // These checks hold even when the input is not selected or no format is expected: a
        // negative size or an unknown signal is refused either way.
        if (!SignalKnown(a.signal, inputs) || a.expectWidth < 0 || a.expectHeight < 0 || a.expectFrameRate < 0)
            return kOpBadArgument;
        // Zero is allowed only while no format is expected. With expectFormat set, 1920x1080 at
        // rate 0 is refused; with it clear, the same numbers are stored.
        if (a.expectFormat && (a.expectWidth == 0 || a.expectHeight == 0 || a.expectFrameRate == 0))
            return kOpBadArgument;
        // There is at most one entry per signal from commands: a repeated signal replaces its
        // entry in place. Once 64 signals are listed a further one is refused, yet those already
        // listed can still be changed.
        auto it = std::find_if(s.inputs.begin(), s.inputs.end(),
                               [&](const SSimInputAlert& x) { return x.signal == a.signal; });
        if (it != s.inputs.end())
            *it = a;
        else if (s.inputs.size() < kMaxInputAlerts)
            s.inputs.push_back(a);
        else
            return kOpBadArgument;
        // A full line reads "health: input 3 watched on, expects 1920x1080@60"; without an
        // expected format it ends after on or off.
        log.push_back("health: input " + std::to_string(a.signal.signalIndex) + " watched " + OnOff(a.selected) +
                      (a.expectFormat ? ", expects " + std::to_string(a.expectWidth) + "x" +
                                            std::to_string(a.expectHeight) + "@" + std::to_string(a.expectFrameRate)
                                      : std::string()));
        return kOpOk;
    }
    case 0x051303: {
        HealthSet::CSetCableErrorRate m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.cableAlert = m.is_network_cable_alert();
        log.push_back(std::string("health: network cable alert ") + OnOff(s.cableAlert));
        return kOpOk;
    }
    case 0x051304: {
        HealthSet::CSetRcvTemperatureInfo m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // The flag and the limit arrive together and both are replaced, so a message that switches
        // the alert off also overwrites the limit with the one it carries.
        s.temperatureAlert = m.is_rcv_temperature_alert();
        s.temperatureLimit = m.rcv_temperature_limit();
        log.push_back(std::string("health: receiving card temperature alert ") + OnOff(s.temperatureAlert) +
                      ", limit " + std::to_string(s.temperatureLimit));
        return kOpOk;
    }
    case 0x051305: {
        HealthSet::CSetRcvHumidity m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.humidityAlert = m.is_rcv_humidity_alert();
        s.humidityLimit = m.rcv_humidity_limit();
        log.push_back(std::string("health: receiving card humidity alert ") + OnOff(s.humidityAlert) + ", limit " +
                      std::to_string(s.humidityLimit));
        return kOpOk;
    }
    case 0x051306: {
        HealthSet::CSetVoltage m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // The four ranges are gathered before any is stored, so one bad range refuses the whole
        // message. Voltage 2 watched with 5..4 changes none of the four, 5..5 is accepted, and
        // 5..4 also passes while that alert is off.
        const std::array<SSimVoltageAlert, 4> v = {{{m.is_voltage1_alert(), m.voltage1_min(), m.voltage1_max()},
                                                    {m.is_voltage2_alert(), m.voltage2_min(), m.voltage2_max()},
                                                    {m.is_voltage3_alert(), m.voltage3_min(), m.voltage3_max()},
                                                    {m.is_voltage4_alert(), m.voltage4_min(), m.voltage4_max()}}};
        // A watched voltage needs a range that is not empty.
        if (std::any_of(v.begin(), v.end(), [](const SSimVoltageAlert& a) { return a.alert && a.minimum > a.maximum; }))
            return kOpBadArgument;
        s.voltages = v;
        std::string line = "health: voltage alerts";
        // The log counts voltages from 1 while the array starts at 0. With only the first watched
        // from 4 to 6 the line ends "1=4..6 2=off 3=off 4=off".
        for (size_t i = 0; i < v.size(); ++i)
            line += " " + std::to_string(i + 1) + "=" + (v[i].alert ? std::to_string(v[i].minimum) + ".." +
                                                                          std::to_string(v[i].maximum)
                                                                    : std::string("off"));
        log.push_back(line);
        return kOpOk;
    }
    case 0x051307: {
        HealthSet::CSetPSU m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // Index 0 holds supply 1. The four single flags are stored and saved as well, but the log
        // line speaks only of the flag for all supplies.
        s.powerAlerts = {{m.is_power1_alert(), m.is_power2_alert(), m.is_power3_alert(), m.is_power4_alert()}};
        s.allPowerAlert = m.is_all_power_alert();
        log.push_back(std::string("health: power supply alert ") + OnOff(s.allPowerAlert));
        return kOpOk;
    }
    case 0x051308: {
        HealthSet::CSetBFan m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.fanAlert = m.is_fan_alert();
        log.push_back(std::string("health: fan alert ") + OnOff(s.fanAlert));
        return kOpOk;
    }
    case 0x051309: {
        HealthSet::CSetBEmailNotify m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.mailNotify = m.is_email_notify();
        log.push_back(std::string("health: alert mails ") + OnOff(s.mailNotify));
        return kOpOk;
    }
    case 0x05130A: {
        HealthSet::CSetBRecoveryNotify m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.recoveryNotify = m.is_recovery_notify();
        log.push_back(std::string("health: recovery mails ") + OnOff(s.recoveryNotify));
        return kOpOk;
    }
    case 0x05130B: {
        HealthSet::CSetSenderMail m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // size() counts bytes, not characters, so a text with multi-byte UTF-8 characters reaches
        // the limit sooner. Exactly 256 bytes still fits.
        const bool fits = m.email_address().size() <= kMaxTextBytes && m.smtp_server().size() <= kMaxTextBytes &&
                          m.email_password().size() <= kMaxTextBytes;
        // An empty password counts as none, so a later sender message without one turns
        // passwordSet back to false.
        const bool passwordSet = !m.email_password().empty();
        // The decoded password goes no further than this message.
        std::fill(m.mutable_email_password()->begin(), m.mutable_email_password()->end(), '\0');
        // The refusal waits until the password has been overwritten, so that also happens for a
        // message that is turned down. Port 0 is accepted.
        if (!fits || m.send_port() < 0 || m.send_port() > 65535)
            return kOpBadArgument;
        s.senderAddress = m.email_address();
        s.smtpServer = m.smtp_server();
        s.sslOn = m.is_ssl_on();
        s.sendPort = m.send_port();
        s.passwordSet = passwordSet;
        log.push_back("health: alert mails sent as " + s.senderAddress + " through " + s.smtpServer + ":" +
                      std::to_string(s.sendPort) + (s.sslOn ? " (SSL)" : ""));
        return kOpOk;
    }
    case 0x05130C: {
        HealthSet::CSetReceiverMails m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // The count is checked before the list is copied; exactly 32 receivers pass.
        if (size_t(m.rcv_mails_size()) > kMaxMailReceivers)
            return kOpBadArgument;
        // The new list grows beside the old one, so a bad third entry leaves all the earlier
        // receivers in place.
        std::vector<SSimMailReceiver> list;
        for (const HealthSet::SRcvMail& r : m.rcv_mails()) {
            // A receiver may lack a name but not an address.
            if (r.name().size() > kMaxTextBytes || r.address().size() > kMaxTextBytes || r.address().empty())
                return kOpBadArgument;
            list.push_back({r.name(), r.address()});
        }
        // The list is replaced, not added to: a message with no receivers clears it.
        s.mailReceivers = list;
        log.push_back("health: alert mails go to " + std::to_string(list.size()) + " receiver(s)");
        return kOpOk;
    }
    case 0x05130D: {
        HealthSet::CSetAlwaysDisplay m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.alwaysDisplay = m.is_alwaysdisplay_alert();
        log.push_back(std::string("health: alerts always shown ") + OnOff(s.alwaysDisplay));
        return kOpOk;
    }
    case 0x051401: {
        DynamicGamut::CSetDynamicEnable m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.dynamicGamut = m.is_enable();
        log.push_back(std::string("dynamic gamut ") + OnOff(s.dynamicGamut));
        return kOpOk;
    }
    case 0x051402: {
        DynamicGamut::CSetDynaColorSpace m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // After the global select at index 0 each colour takes three places: red 1 to 3, green 4
        // to 6, blue 7 to 9, white 10 to 12. The index list of the check below depends on this
        // layout.
        const std::array<int32_t, 13> c = {{m.global_space_select(), m.red_space_select(), m.red_space_x(),
                                            m.red_space_y(), m.green_space_select(), m.green_space_x(),
                                            m.green_space_y(), m.blue_space_select(), m.blue_space_x(),
                                            m.blue_space_y(), m.white_space_select(), m.white_space_x(),
                                            m.white_space_y()}};
        // These are the x and y places; the selects at 0, 1, 4, 7 and 10 are stored without a
        // range check. Index 5, for instance, is green x. The coordinates are checked whatever the
        // selects say.
        for (size_t i : {2, 3, 5, 6, 8, 9, 11, 12})
            if (c[i] < 0 || c[i] > kMaxChromaticity)
                return kOpBadArgument;
        s.colorSpace = c;
        s.colorSpaceTemperature = m.colortemperature();
        s.hdmiConvert = m.is_hdmi_coverspace();
        log.push_back("dynamic gamut: colour space " + std::to_string(c[0]) + ", colour temperature " +
                      std::to_string(s.colorSpaceTemperature));
        return kOpOk;
    }
    case 0x051403: {
        DynamicGamut::CSetCustomColorGamut m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // The order must stay that of customGamut, since FillCustomGamut hands the values out
        // again by index.
        const std::array<int32_t, 12> g = {{m.rb(), m.rx(), m.ry(), m.gb(), m.gx(), m.gy(), m.bb(), m.bx(), m.by(),
                                            m.wb(), m.wx(), m.wy()}};
        for (size_t i = 0; i < g.size(); ++i) {
            // Places 0, 3, 6 and 9 hold rb, gb, bb and wb, which only have to be non-negative. So
            // 100001 is refused as rx at index 1 but accepted as rb at index 0.
            const bool brightness = i % 3 == 0;
            if (g[i] < 0 || (!brightness && g[i] > kMaxChromaticity))
                return kOpBadArgument;
        }
        s.customGamut = g;
        log.push_back("dynamic gamut: custom colour gamut changed");
        return kOpOk;
    }
    case 0x051404: {
        DynamicGamut::CSetDynamicColorTemp m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.dynamicColorTemperature = m.is_enable();
        log.push_back(std::string("dynamic gamut: colour temperature follows ") + OnOff(s.dynamicColorTemperature));
        return kOpOk;
    }
    // Owns lets through just the ids that have a case above, so this is reached only if the two
    // drift apart; the id then counts as foreign.
    default:
        return std::nullopt;
    }
}

// Copies by position, the reverse of the packing in command 0x051403. Until that command succeeds
// or a saved state is loaded, the defaults of SSimHealthState are reported.
void CSimHealthCommands::FillCustomGamut(DetectAnswer::SColorGamutInfo& g) const
{
    const std::array<int32_t, 12>& c = m_state.customGamut;
    g.set_rb(c[0]);
    g.set_rx(c[1]);
    g.set_ry(c[2]);
    g.set_gb(c[3]);
    g.set_gx(c[4]);
    g.set_gy(c[5]);
    g.set_bb(c[6]);
    g.set_bx(c[7]);
    g.set_by(c[8]);
    g.set_wb(c[9]);
    g.set_wx(c[10]);
    g.set_wy(c[11]);
}

// A new setting has to be added both here and in FromJson under the same key: written only here it
// is ignored on loading, read only there it comes back as its default.
Json::Value CSimHealthCommands::ToJson() const
{
    const SSimHealthState& s = m_state;
    Json::Value v(Json::objectValue);
    v["inputAlert"] = s.inputAlert;
    Json::Value inputs(Json::arrayValue);
    for (const SSimInputAlert& a : s.inputs) {
        Json::Value j(Json::objectValue);
        j["signal"] = SignalJson(a.signal);
        j["selected"] = a.selected;
        j["expectFormat"] = a.expectFormat;
        j["width"] = a.expectWidth;
        j["height"] = a.expectHeight;
        j["frameRate"] = a.expectFrameRate;
        inputs.append(j);
    }
    v["inputs"] = inputs;
    v["cableAlert"] = s.cableAlert;
    v["temperatureAlert"] = s.temperatureAlert;
    v["temperatureLimit"] = s.temperatureLimit;
    v["humidityAlert"] = s.humidityAlert;
    v["humidityLimit"] = s.humidityLimit;
    Json::Value voltages(Json::arrayValue);
    for (const SSimVoltageAlert& a : s.voltages) {
        Json::Value j(Json::objectValue);
        j["alert"] = a.alert;
        j["min"] = a.minimum;
        j["max"] = a.maximum;
        voltages.append(j);
    }
    // The position in the array is the voltage number less one, and FromJson takes the array only
    // at its full length, so switched-off voltages are written too.
    v["voltages"] = voltages;
    Json::Value power(Json::arrayValue);
    for (bool p : s.powerAlerts)
        power.append(p);
    v["powerAlerts"] = power;
    v["allPowerAlert"] = s.allPowerAlert;
    v["fanAlert"] = s.fanAlert;
    v["mailNotify"] = s.mailNotify;
    v["recoveryNotify"] = s.recoveryNotify;
    v["senderAddress"] = s.senderAddress;
    v["smtpServer"] = s.smtpServer;
    v["sslOn"] = s.sslOn;
    v["sendPort"] = s.sendPort;
    v["passwordSet"] = s.passwordSet;
    Json::Value receivers(Json::arrayValue);
    for (const SSimMailReceiver& r : s.mailReceivers) {
        Json::Value j(Json::objectValue);
        j["name"] = r.name;
        j["address"] = r.address;
        receivers.append(j);
    }
    v["mailReceivers"] = receivers;
    v["alwaysDisplay"] = s.alwaysDisplay;
    v["dynamicGamut"] = s.dynamicGamut;
    v["colorSpace"] = IntArrayJson(s.colorSpace);
    v["colorSpaceTemperature"] = s.colorSpaceTemperature;
    v["hdmiConvert"] = s.hdmiConvert;
    v["customGamut"] = IntArrayJson(s.customGamut);
    v["dynamicColorTemperature"] = s.dynamicColorTemperature;
    return v;
}

// Builds a fresh state and swaps it in at the end. What the JSON lacks therefore falls back to the
// default and not to the value held before the call.
void CSimHealthCommands::FromJson(const Json::Value& v)
{
    SSimHealthState s;
    // Looking up a key in an array, a text or a number would throw in JsonCpp, so anything but an
    // object, null included, resets the settings here.
    if (!v.isObject()) {
        m_state = s;
        return;
    }
    s.inputAlert = JsonBool(v, "inputAlert", false);
    // A missing key gives a null value, and looping over that runs zero times, so the list simply
    // stays empty.
    for (const Json::Value& j : v["inputs"]) {
        if (s.inputs.size() >= kMaxInputAlerts)
            break;
        SSimInputAlert a;
        // A damaged entry is skipped and does not count towards the limit. The object test has to
        // come first, as the lookup of "signal" would throw on a number or a text.
        if (!j.isObject() || !SignalFromJson(j["signal"], a.signal))
            continue;
        a.selected = JsonBool(j, "selected", false);
        a.expectFormat = JsonBool(j, "expectFormat", false);
        a.expectWidth = JsonInt(j, "width", 0);
        a.expectHeight = JsonInt(j, "height", 0);
        a.expectFrameRate = JsonInt(j, "frameRate", 0);
        s.inputs.push_back(a);
    }
    s.cableAlert = JsonBool(v, "cableAlert", false);
    s.temperatureAlert = JsonBool(v, "temperatureAlert", false);
    s.temperatureLimit = JsonInt(v, "temperatureLimit", 0);
    s.humidityAlert = JsonBool(v, "humidityAlert", false);
    s.humidityLimit = JsonInt(v, "humidityLimit", 0);
    const Json::Value& voltages = v["voltages"];
    // An array of another length is ignored whole, since its entries could not be matched to the
    // four voltages with certainty.
    if (voltages.isArray() && voltages.size() == s.voltages.size())
        for (Json::ArrayIndex i = 0; i < voltages.size(); ++i)
            s.voltages[i] = {JsonBool(voltages[i], "alert", false), JsonInt(voltages[i], "min", 0),
                             JsonInt(voltages[i], "max", 0)};
    const Json::Value& power = v["powerAlerts"];
    if (power.isArray() && power.size() == s.powerAlerts.size())
        for (Json::ArrayIndex i = 0; i < power.size(); ++i)
            s.powerAlerts[i] = power[i].isBool() && power[i].asBool();
    s.allPowerAlert = JsonBool(v, "allPowerAlert", false);
    s.fanAlert = JsonBool(v, "fanAlert", false);
    s.mailNotify = JsonBool(v, "mailNotify", false);
    s.recoveryNotify = JsonBool(v, "recoveryNotify", false);
    s.senderAddress = JsonText(v, "senderAddress", kMaxTextBytes);
    s.smtpServer = JsonText(v, "smtpServer", kMaxTextBytes);
    s.sslOn = JsonBool(v, "sslOn", false);
    // Handle refuses a port out of range, but a saved one is pulled to the nearest end: 70000
    // loads as 65535 and -5 as 0.
    s.sendPort = std::clamp(JsonInt(v, "sendPort", 0), 0, 65535);
    s.passwordSet = JsonBool(v, "passwordSet", false);
    for (const Json::Value& j : v["mailReceivers"]) {
        // Receivers beyond the first 32 are dropped, which keeps a loaded list within the limit
        // that Handle sets for commands.
        if (s.mailReceivers.size() >= kMaxMailReceivers)
            break;
        if (j.isObject())
            s.mailReceivers.push_back({JsonText(j, "name", kMaxTextBytes), JsonText(j, "address", kMaxTextBytes)});
    }
    s.alwaysDisplay = JsonBool(v, "alwaysDisplay", false);
    s.dynamicGamut = JsonBool(v, "dynamicGamut", false);
    IntArrayFromJson(v["colorSpace"], s.colorSpace);
    s.colorSpaceTemperature = JsonInt(v, "colorSpaceTemperature", 0);
    s.hdmiConvert = JsonBool(v, "hdmiConvert", false);
    IntArrayFromJson(v["customGamut"], s.customGamut);
    s.dynamicColorTemperature = JsonBool(v, "dynamicColorTemperature", false);
    // The only write on this path, so the state is never left half loaded.
    m_state = s;
}

} // namespace velmorasim

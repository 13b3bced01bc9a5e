// The operations of CPelorinOP on the current project's health alerts and
// mail notification (sub id 0x13) and its dynamic colour gamut (0x14).
// Every value is passed to the processor unchanged.
#include "pelorin/PelorinCommandTable.h"
#include "pelorin/PelorinMessage.h"
#include "pelorin/PelorinOP.h"
#include "pelorin/proto/ProjectOperate.DynamicGamut.pb.h"
#include "pelorin/proto/ProjectOperate.HealthSet.pb.h"
#include "tqcommon/ResultCodes.h"

using namespace ProjectOperate;
namespace cmd = pelorin::cmd;

namespace {

// Overwrites memory that held a secret before it is given back, so the
// secret does not linger in freed memory (and in a dump of it).
void Wipe(std::string& text)
{
    // An empty string has no first character to point at, so the pointer stays null and the loop
    // below runs zero times. The writes go through a volatile pointer because a compiler may drop
    // plain stores to memory that is not read again, and the secret would then survive.
    volatile char* p = text.empty() ? nullptr : &text[0];
    for (size_t i = 0; i < text.size(); ++i)
        p[i] = 0;
    // Clearing has to follow the loop: it sets size() to 0, and the loop takes its bound from
    // size().
    text.clear();
}

// The overload for serialised request bytes. For an empty vector data() may be null, but the loop
// then makes no access.
void Wipe(std::vector<uint8_t>& bytes)
{
    volatile uint8_t* p = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        p[i] = 0;
    bytes.clear();
}

} // namespace

// ---- health alerts ----

int32_t CPelorinOP::SetBInputAlert(const GUID& id, bool alert)
{
    // The usual shape of an operation here: fill a request, hand it to SendCommand with its
    // command table entry and the processor's id, and return that result untouched. The entry and
    // the message type belong together and must be changed together.
    HealthSet::CSetBInputAlert m;
    m.set_is_video_input_alert(alert);
    return SendCommand(cmd::SetBInputAlert, id, m);
}

// Five fields name the input and the rest say what is expected of it. Width, height and frame rate
// are sent even when expectFormat is false, so the caller fills the whole record each time.
int32_t CPelorinOP::SetInputSignalInfo(const GUID& id, const SPrcInputSignalAlert& input)
{
    HealthSet::CSetInputSignalInfo m;
    m.set_slot_number(input.signal.slotNum);
    m.set_board_type(input.signal.boardType);
    m.set_same_board_index(input.signal.sameBoardIndex);
    m.set_signal_index(input.signal.sourceIndex);
    m.set_signal_type(input.signal.eSignalType);
    m.set_is_input_selected(input.inputSelected);
    m.set_is_expect_format(input.expectFormat);
    m.set_expect_width(input.expectWidth);
    m.set_expect_height(input.expectHeight);
    m.set_expect_frame_rate(input.expectFrameRate);
    return SendCommand(cmd::SetInputSignalInfo, id, m);
}

int32_t CPelorinOP::SetCableErrorRate(const GUID& id, bool alert)
{
    HealthSet::CSetCableErrorRate m;
    m.set_is_network_cable_alert(alert);
    return SendCommand(cmd::SetCableErrorRate, id, m);
}

// The limit is sent with the flag even when the alert is off. SetRcvHumidity takes the same record
// type, so only the choice of operation tells a temperature limit from a humidity limit.
int32_t CPelorinOP::SetRcvTemperatureInfo(const GUID& id, const SPrcAlertLimit& temperature)
{
    HealthSet::CSetRcvTemperatureInfo m;
    m.set_is_rcv_temperature_alert(temperature.alert);
    m.set_rcv_temperature_limit(temperature.limit);
    return SendCommand(cmd::SetRcvTemperatureInfo, id, m);
}

int32_t CPelorinOP::SetRcvHumidity(const GUID& id, const SPrcAlertLimit& humidity)
{
    HealthSet::CSetRcvHumidity m;
    m.set_is_rcv_humidity_alert(humidity.alert);
    m.set_rcv_humidity_limit(humidity.limit);
    return SendCommand(cmd::SetRcvHumidity, id, m);
}

// The request has four fixed groups instead of a list, so array entry 0 fills voltage1 and entry 3
// fills voltage4. All four go out on each call: a caller that changes one range also supplies the
// other three. A minimum above its maximum is not rejected here.
int32_t CPelorinOP::SetVoltage(const GUID& id, const SPrcVoltages& voltages)
{
    HealthSet::CSetVoltage m;
    const SPrcVoltageAlert* v = voltages.voltage;
    m.set_is_voltage1_alert(v[0].alert);
    m.set_voltage1_min(v[0].minimum);
    m.set_voltage1_max(v[0].maximum);
    m.set_is_voltage2_alert(v[1].alert);
    m.set_voltage2_min(v[1].minimum);
    m.set_voltage2_max(v[1].maximum);
    m.set_is_voltage3_alert(v[2].alert);
    m.set_voltage3_min(v[2].minimum);
    m.set_voltage3_max(v[2].maximum);
    m.set_is_voltage4_alert(v[3].alert);
    m.set_voltage4_min(v[3].minimum);
    m.set_voltage4_max(v[3].maximum);
    return SendCommand(cmd::SetVoltage, id, m);
}

int32_t CPelorinOP::SetPSU(const GUID& id, bool allPowerAlert)
{
    HealthSet::CSetPSU m;
    // The alerts of the single supplies are always on; only the overall one is the caller's.
    m.set_is_power1_alert(true);
    m.set_is_power2_alert(true);
    m.set_is_power3_alert(true);
    m.set_is_power4_alert(true);
    m.set_is_all_power_alert(allPowerAlert);
    return SendCommand(cmd::SetPSU, id, m);
}

int32_t CPelorinOP::SetBFan(const GUID& id, bool alert)
{
    HealthSet::CSetBFan m;
    m.set_is_fan_alert(alert);
    return SendCommand(cmd::SetBFan, id, m);
}

int32_t CPelorinOP::SetBEmailNotify(const GUID& id, bool notify)
{
    HealthSet::CSetBEmailNotify m;
    m.set_is_email_notify(notify);
    return SendCommand(cmd::SetBEmailNotify, id, m);
}

int32_t CPelorinOP::SetBRecoveryNotify(const GUID& id, bool notify)
{
    HealthSet::CSetBRecoveryNotify m;
    m.set_is_recovery_notify(notify);
    return SendCommand(cmd::SetBRecoveryNotify, id, m);
}

// Does by hand what the other operations leave to SendCommand (find the link, serialise, send),
// because the serialised buffer has to be within reach here to be wiped.
int32_t CPelorinOP::SetSenderMail(const GUID& id, const SPrcSenderMail& mail)
{
    // The request carries the account's password to the processor, which
    // sends the mails. Nothing here writes it anywhere else: the request
    // and its serialised bytes are wiped once sent, and no diagnostic of
    // this operation names a value of the request.
    SChainKey key;
    // The lookup comes before the password is copied into the request, so this early return leaves
    // nothing to wipe.
    if (!Links().FindKey(id, key))
        return E_FAIL;
    HealthSet::CSetSenderMail m;
    m.set_email_address(mail.address);
    m.set_email_password(mail.password);
    m.set_smtp_server(mail.smtpServer);
    m.set_is_ssl_on(mail.sslOn);
    m.set_send_port(mail.sendPort);
    // From here the password is in both the message and the byte buffer. The message's copy is no
    // longer needed once serialised, so it is wiped before the send and does not stay in memory
    // while SendSync waits for up to its timeout.
    std::vector<uint8_t> bytes = pelorin::SerializeForSend(m);
    Wipe(*m.mutable_email_password());
    // This result stands only when the buffer is empty, which SerializeForSend returns for a
    // message above INT_MAX bytes. That limit also makes the cast of the size to int32_t below
    // lossless.
    int32_t result = hvn::E_BAD_ARG;
    if (!bytes.empty())
        result = SendSync(key, cmd::SetSenderMail.id, bytes.data(), int32_t(bytes.size()), cmd::SetSenderMail.timeoutMs);
    // The wipe waits until SendSync has returned, as that call reads from this buffer. Keeping the
    // result in a variable lets the wipe run after a failed send too.
    Wipe(bytes);
    return result;
}

// Adds one entry per receiver in the caller's order. An empty list is not refused: it goes out as
// a request without entries. The pointer from add_rcv_mails belongs to the message and must not be
// deleted.
int32_t CPelorinOP::SetReceiverMails(const GUID& id, const std::vector<SPrcReceiverMail>& receivers)
{
    HealthSet::CSetReceiverMails m;
    for (const SPrcReceiverMail& r : receivers) {
        HealthSet::SRcvMail* e = m.add_rcv_mails();
        e->set_name(r.name);
        e->set_address(r.address);
    }
    return SendCommand(cmd::SetReceiverMails, id, m);
}

int32_t CPelorinOP::SetAlwaysDisplay(const GUID& id, bool alert)
{
    HealthSet::CSetAlwaysDisplay m;
    m.set_is_alwaysdisplay_alert(alert);
    return SendCommand(cmd::SetAlwaysDisplay, id, m);
}

// ---- dynamic gamut ----

int32_t CPelorinOP::SetDynamicEnable(const GUID& id, bool enable)
{
    // SetDynamicColorTemp sends the same single field, is_enable, so only the message type and the
    // command entry tell the two switches apart.
    DynamicGamut::CSetDynamicEnable m;
    m.set_is_enable(enable);
    return SendCommand(cmd::SetDynamicEnable, id, m);
}

// The coordinates are copied whatever the select values are; none is derived from a selection or
// checked against it.
int32_t CPelorinOP::SetDynaColorSpace(const GUID& id, const SPrcColorSpace& space)
{
    DynamicGamut::CSetDynaColorSpace m;  // the record's signal is not part of this request
    m.set_global_space_select(space.globalSelect);
    m.set_red_space_select(space.redSelect);
    m.set_red_space_x(space.redX);
    m.set_red_space_y(space.redY);
    m.set_green_space_select(space.greenSelect);
    m.set_green_space_x(space.greenX);
    m.set_green_space_y(space.greenY);
    m.set_blue_space_select(space.blueSelect);
    m.set_blue_space_x(space.blueX);
    m.set_blue_space_y(space.blueY);
    m.set_white_space_select(space.whiteSelect);
    m.set_white_space_x(space.whiteX);
    m.set_white_space_y(space.whiteY);
    m.set_is_hdmi_coverspace(space.hdmiConvert);
    m.set_colortemperature(space.colorTemperature);
    return SendCommand(cmd::SetDynaColorSpace, id, m);
}

// Twelve values copied name for name. Unlike SetDynaColorSpace, this request has no select fields.
int32_t CPelorinOP::SetCustomColorGamut(const GUID& id, const SPrcCustomColorGamut& gamut)
{
    DynamicGamut::CSetCustomColorGamut m;
    m.set_rb(gamut.rb);
    m.set_rx(gamut.rx);
    m.set_ry(gamut.ry);
    m.set_gb(gamut.gb);
    m.set_gx(gamut.gx);
    m.set_gy(gamut.gy);
    m.set_bb(gamut.bb);
    m.set_bx(gamut.bx);
    m.set_by(gamut.by);
    m.set_wb(gamut.wb);
    m.set_wx(gamut.wx);
    m.set_wy(gamut.wy);
    return SendCommand(cmd::SetCustomColorGamut, id, m);
}

int32_t CPelorinOP::SetDynamicColorTemp(const GUID& id, bool enable)
{
    DynamicGamut::CSetDynamicColorTemp m;
    m.set_is_enable(enable);
    return SendCommand(cmd::SetDynamicColorTemp, id, m);
}

/*
 * Simulates one processor: it keeps a persistent state, answers binary commands from it and queues
 * the notifications that changes cause. Open finds or creates the identity that serves a port,
 * while OpenInMemory builds a fresh state with no folder behind it; one of them has to run before
 * requests are handled. Handle filters a request, answers the status queries directly and passes
 * the rest to Command, which changes m_state in place. After a successful Command, Handle calls
 * Save, which writes state and screen as one JSON file that Load reads back. ProjectFile is the
 * shared source of project content, so sizes, exports and change reports all depend on the current
 * project, the screen and the imported files at the moment it is called.
 */
#include "SimProcessor.h"
#include "SimFileWrite.h"
#include "SimWire.h"

#include "pelorin/proto/CabinetParamManage.pb.h"
#include "pelorin/proto/Detect.pb.h"
#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/PrcStatuSet.pb.h"
#include "pelorin/proto/ProjectManage.pb.h"
#include "pelorin/proto/ProjectOperate.Blackout.pb.h"
#include "pelorin/proto/ProjectOperate.GlobalColor.pb.h"
#include "pelorin/proto/ProjectOperate.InputSignal.pb.h"
#include "pelorin/proto/ProjectOperate.Network.pb.h"
#include "pelorin/proto/ProjectOperate.PresetsParam.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "tqcommon/Clock.h"
#include "tqcommon/UserDirs.h"

#include <json/json.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace velmorasim {

namespace {

constexpr const char* kStateFile = "state.json";
// Save and Load test against the same limit, so a file that Save agrees to write is not turned
// away by Load for its size.
constexpr size_t kMaxStateFileBytes = CSimProcessor::kMaxStateFileBytes;
// Counted in bytes of the encoded text, not in characters. Commands refuse longer names, except
// the project import, which cuts them as Load does.
constexpr size_t kMaxNameBytes = 256;
constexpr size_t kMaxPacks = 64;
constexpr size_t kMaxPackBytes = CSimProcessor::kMaxPackBytes;
// Applies to the sum over all packs, next to the limit for a single one, so a pack of permitted
// size can still be refused when the others take up the room.
constexpr size_t kMaxPackTotalBytes = CSimProcessor::kMaxPackTotalBytes;
// 32 shifted by 20 bits is 33,554,432 bytes, or 32 MiB. The import command and Load use the same
// limit.
constexpr size_t kMaxCanvasLayoutBytes = 32u << 20;
constexpr size_t kMaxProjects = 64;
// Limits the count of presets and also their index, which runs from 0 to 63. It equals the larger
// model's limit in Command, so raising that one means raising this one, or Load would drop the
// higher presets.
constexpr size_t kMaxPresets = 64;
// A processor restores its factory settings after it answered the request,
// and reports them once restored.
constexpr int64_t kFactoryReportDelayMs = 300;

// The cabinet parameter pack a processor comes with (and restores).
SSimPack DefaultPack(uint16_t port)
{
    SSimPack pack;
    // The id consists of letters, a dash and digits, so it passes IsSafeId when Load reads the
    // pack back.
    pack.id = "pack-" + std::to_string(port);
    pack.data.assign(64, 0);
    // The content depends on the port alone, so a restore gives the same bytes as the first start.
    // The cast keeps the low eight bits: for port 5000, byte 0 is 136, byte 17 is 255 and byte 18
    // wraps to 6.
    for (size_t i = 0; i < pack.data.size(); ++i)
        pack.data[i] = uint8_t(i * 7 + port);
    return pack;
}

// Counts the data and not the ids; an empty list gives 0.
size_t PackBytes(const std::vector<SSimPack>& packs)
{
    size_t total = 0;
    for (const SSimPack& p : packs)
        total += p.data.size();
    return total;
}

// A package id names a file of the data folder: letters, digits, '-' and '_' only.
bool IsSafeId(const std::string& id)
{
    // An empty id would name no file, and the upper length is 64 characters inclusive.
    if (id.empty() || id.size() > 64)
        return false;
    // Explicit ranges keep the test independent of the locale. Dots and slashes fail it, so an id
    // such as "../x" cannot lead out of a folder.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
    });
}

// Reading the stored state: a value is taken wherever it converts to its
// field's type; a missing key, or a value that does not convert (a damaged
// file), keeps the fallback.
int32_t StoredInt(const Json::Value& o, const char* key, int32_t fallback)
{
    // The object passed in must be a JSON object, which the callers check first. A real number is
    // cut, so 7.9 reads as 7, and true reads as 1. The text "12" does not convert and gives the
    // fallback. A stored null counts as present and reads as 0.
    const Json::Value x = o.get(key, fallback);
    return x.isConvertibleTo(Json::intValue) ? x.asInt() : fallback;
}

bool StoredBool(const Json::Value& o, const char* key, bool fallback)
{
    // Numbers convert too, with any value but zero read as true. The text "true" does not convert
    // and gives the fallback.
    const Json::Value x = o.get(key, fallback);
    return x.isConvertibleTo(Json::booleanValue) ? x.asBool() : fallback;
}

std::string StoredText(const Json::Value& o, const char* key)
{
    // Numbers and booleans come back as their text, while an array or object gives an empty
    // string. There is no fallback argument, so callers treat empty as missing.
    const Json::Value x = o.get(key, "");
    return x.isConvertibleTo(Json::stringValue) ? x.asString() : std::string();
}

// The project of the id, or the list's end.
template <class Projects>
auto FindProject(Projects& projects, const std::string& id)
{
    // Being a template, it serves const and changeable lists alike. The ids are compared as exact
    // text, so a caller has to bring a received id into canonical form first. The iterator
    // returned does not survive a push_back or erase that touches its place in the list.
    return std::find_if(projects.begin(), projects.end(), [&](const SSimProject& p) { return p.id == id; });
}

// The screen a new project starts with: its first layer and its canvas.
Json::Value NewProjectScreen(const ProjectManage::CAddNewProject& m)
{
    Json::Value layer(Json::objectValue);
    layer["id"] = m.layer_id();
    layer["name"] = m.layer_name();
    layer["zorder"] = 0;
    layer["show"] = true;
    Json::Value screen(Json::objectValue);
    // Set to an empty array first, so that "layers" is a list even when no layer is added.
    screen["layers"] = Json::Value(Json::arrayValue);
    // A request without a layer id starts the project with no layers instead of one that could not
    // be addressed.
    if (!m.layer_id().empty())
        screen["layers"].append(layer);
    Json::Value canvas(Json::objectValue);
    canvas["selectItem"] = m.resolution_index();
    canvas["width"] = m.canvas_width();
    canvas["height"] = m.canvas_height();
    screen["canvas"] = canvas;
    return screen;
}

// Stamps the project with the local time of the machine. localtime_r fills the caller's buffer, so
// no static buffer is shared between calls.
void Now(SSimProject& p)
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0: a tm_year of 126 with a tm_mon of 0
    // is stored as year 2026, month 1.
    p.year = tm.tm_year + 1900;
    p.month = tm.tm_mon + 1;
    p.day = tm.tm_mday;
    p.hour = tm.tm_hour;
    p.minute = tm.tm_min;
    p.second = tm.tm_sec;
}

// A template because several unrelated message types carry the same setters: the list entries of
// StatusInfo and the reports for new and closed projects. The size is passed in because it comes
// from ProjectFile, whose result depends on which project is current when it is called.
template <class M>
void FillProjectInfo(M& m, const SSimProject& p, int64_t size)
{
    m.set_project_id(p.id);
    m.set_project_name(p.name);
    m.set_rkversion_main(1);
    m.set_rkversion_sub(0);
    m.set_last_modify_year(p.year);
    m.set_last_modify_month(p.month);
    m.set_last_modify_day(p.day);
    m.set_last_modify_hour(p.hour);
    m.set_last_modify_minute(p.minute);
    m.set_last_modify_second(p.second);
    m.set_file_size(size);
}

} // namespace

// Tells whether an id lies within the command tables, not whether something handles it. The id is
// read as main, sub and low byte, so 0x050901 is main 5, sub 9, low byte 1. Except in family 7 the
// low byte is not looked at, so 0x010101 passes here and is turned down later in Handle.
bool CSimProcessor::IsKnownCommand(uint32_t id)
{
    const uint32_t main = (id >> 16) & 0xFF, sub = (id >> 8) & 0xFF;
    // Needed because main is masked to eight bits: 0x01050901 would otherwise pass as family 5.
    if (id > 0xFFFFFF)
        return false;
    switch (main) {
    case 0x01: return sub >= 0x01 && sub <= 0x09;
    case 0x02: return sub >= 0x01 && sub <= 0x0B;
    case 0x03: return sub >= 0x01 && sub <= 0x0A;
    case 0x04: return sub >= 0x01 && sub <= 0x05;
    case 0x05: return sub >= 0x01 && sub <= 0x14;
    case 0x06: return sub >= 0x01 && sub <= 0x02;
    // Compares the full id, so the low byte counts at the upper end: 0x070502 is known and
    // 0x070503 is not, while 0x0704FF still is.
    case 0x07: return id <= 0x070502 && sub >= 0x01;
    default: return false;
    }
}

// Builds the general answer, which names the command it belongs to by its three bytes. For
// 0x050901 these are 5, 9 and 1; bits above the lowest 24 are dropped.
std::vector<uint8_t> CSimProcessor::SyncAnswer(uint32_t commandId, int32_t opResult, int32_t extra1)
{
    ResponseFrame::CSyncResponse a;
    a.set_original_op_mainframe(int32_t((commandId >> 16) & 0xFF));
    a.set_original_op_subframe(int32_t((commandId >> 8) & 0xFF));
    a.set_original_op_grandframe(int32_t(commandId & 0xFF));
    a.set_op_result(opResult);
    a.set_res_addtion_1(extra1);
    return MessageBytes(a);
}

// --- state and its folder -----------------------------------------------------

void CSimProcessor::OpenInMemory(uint16_t port, int32_t modelType, const GUID& id)
{
    // Starting from a default state drops everything the object held before, so a caller that
    // wants to keep values has to copy them out first.
    m_state = SSimState();
    m_state.id = id;
    m_state.port = port;
    // Any value other than the large type becomes the small one, so the rest of the code has two
    // models to deal with.
    m_state.modelType = modelType == kModelTypeLarge ? kModelTypeLarge : kModelTypeSmall;
    m_state.name = "Simulator " + std::to_string(port);
    SSimProject p;
    p.id = tq::GuidToText(tq::NewGuid());
    p.name = "Project 1";
    Now(p);
    m_state.projects.push_back(p);
    m_state.currentProject = p.id;
    const SSimPack pack = DefaultPack(port);
    m_state.packs.push_back(pack);
    m_state.firstPack = pack.id;
    // Written straight into the list and not through AddLog, as there is no request here whose
    // result could carry a notification.
    m_state.log.push_back("processor started");
    // An empty folder makes Save return true without writing. A caller that wants the state on
    // disk has to set the folder after this call, not before.
    m_dataFolder.clear();
    m_screen.Reset();
    m_projectFiles.SetFolder(std::string());
}

bool CSimProcessor::Open(const std::string& folder, uint16_t port, int32_t modelType)
{
    // Which identity served this port before: the first data folder (in name
    // order) whose state names the port.
    std::vector<std::string> names;
    // The folder text is joined with names without a separator, so it must end in a slash. When it
    // cannot be opened the list stays empty and a new identity is created below. The GUID test
    // also drops "." and "..".
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (!tq::CanonicalGuidText(n).empty())
                names.push_back(n);
        }
        ::closedir(d);
    }
    // readdir gives no defined order. Sorting makes the choice repeatable when two folders name
    // the same port.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        // A fresh object for each folder, so that nothing read from a folder that does not match
        // reaches this one.
        CSimProcessor probe;
        // The id inside the file must also agree with the folder's name, so a copied folder under
        // another name is passed over. The modelType argument has no effect on a match: the stored
        // type is kept.
        if (probe.Load(folder + n + "/" + kStateFile) && probe.m_state.port == port
            && tq::GuidToText(probe.m_state.id) == tq::CanonicalGuidText(n)) {
            m_state = probe.m_state;
            m_screen = probe.m_screen;
            m_dataFolder = folder + n + "/";
            // The folder has to be known before the project files are loaded, and the ids come
            // from the state just taken over.
            m_projectFiles.SetFolder(m_dataFolder);
            std::vector<std::string> projectIds;
            for (const SSimProject& p : m_state.projects)
                projectIds.push_back(p.id);
            m_projectFiles.Load(projectIds);
            // Writes the state back at once, so entries that Load left out or cut short are gone
            // from the file as well.
            return Save();
        }
    }
    OpenInMemory(port, modelType, tq::NewGuid());
    // Has to come after OpenInMemory, which creates the id that names the folder and empties
    // m_dataFolder.
    m_dataFolder = folder + IdentityText() + "/";
    if (!tq::MakeDirectories(m_dataFolder))
        return false;
    m_projectFiles.SetFolder(m_dataFolder);
    return Save();
}

// Reads into a local state and commits it at the end. Every failing return comes before the first
// member is touched, so a refused file leaves the object as it was. After the port check, damaged
// entries are skipped or replaced by defaults and no longer fail the load.
bool CSimProcessor::Load(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > kMaxStateFileBytes)
        return false;
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errors;
    std::istringstream is(text);
    // The helpers for stored values look up keys, which needs an object, so a file holding a bare
    // list or number is refused here.
    if (!Json::parseFromStream(b, is, &v, &errors) || !v.isObject())
        return false;
    SSimState s;
    if (!tq::GuidFromText(StoredText(v, "id"), s.id))
        return false;
    // The fallback of 0 lies outside the valid range, so a missing port is refused in the same way
    // as a wrong one.
    const int port = StoredInt(v, "port", 0);
    if (port <= 0 || port > 65535)
        return false;
    s.port = uint16_t(port);
    s.modelType = StoredInt(v, "modelType", kModelTypeSmall) == kModelTypeLarge ? kModelTypeLarge : kModelTypeSmall;
    s.name = StoredText(v, "name").substr(0, kMaxNameBytes);
    s.dhcp = StoredBool(v, "dhcp", false);
    // Passing the field's own value as fallback keeps the default that SSimState gives it.
    s.ip = StoredInt(v, "ip", s.ip);
    s.mask = StoredInt(v, "mask", s.mask);
    s.gateway = StoredInt(v, "gateway", s.gateway);
    s.rearLed = StoredBool(v, "rearLed", false);
    s.onlyRearIndicator = StoredBool(v, "onlyRearIndicator", false);
    s.freeze = StoredBool(v, "freeze", false);
    s.blackout = StoredBool(v, "blackout", false);
    s.testEnable = StoredBool(v, "testEnable", false);
    s.testType = StoredInt(v, "testType", 0);
    s.logMaxDuration = StoredInt(v, "logMaxDuration", s.logMaxDuration);
    s.logMaxSize = StoredInt(v, "logMaxSize", s.logMaxSize);
    s.brightness = StoredInt(v, "brightness", s.brightness);
    s.colorTemperature = StoredInt(v, "colorTemperature", s.colorTemperature);
    // A missing list reads as null and iterates as empty.
    for (const Json::Value& p : v["projects"]) {
        // An entry that is not an object ends the list, whereas an object with an unusable id
        // further down costs just that one entry.
        if (s.projects.size() >= kMaxProjects || !p.isObject())
            break;
        SSimProject sp;
        sp.id = tq::CanonicalGuidText(StoredText(p, "id"));
        if (sp.id.empty())
            continue;
        sp.name = StoredText(p, "name").substr(0, kMaxNameBytes);
        sp.year = StoredInt(p, "year", 2026);
        sp.month = StoredInt(p, "month", 1);
        sp.day = StoredInt(p, "day", 1);
        sp.hour = StoredInt(p, "hour", 0);
        sp.minute = StoredInt(p, "minute", 0);
        sp.second = StoredInt(p, "second", 0);
        s.projects.push_back(sp);
    }
    // A missing or malformed id becomes empty text, which stands for no open project.
    s.currentProject = tq::CanonicalGuidText(StoredText(v, "currentProject"));
    // Once the limit is reached the remaining lines are passed over. AddLog trims the list to the
    // same limit.
    for (const Json::Value& l : v["log"])
        if (s.log.size() < kMaxLogLines)
            if (l.isConvertibleTo(Json::stringValue))
                s.log.push_back(l.asString());
    for (const Json::Value& p : v["packs"]) {
        if (s.packs.size() >= kMaxPacks || !p.isObject())
            break;
        SSimPack pack;
        pack.id = StoredText(p, "id");
        // The decoding must come before the size tests, as they measure the decoded bytes. The
        // total covers the packs accepted so far, so one that is too large is skipped and a
        // smaller one after it can still fit.
        if (!IsSafeId(pack.id) || !BytesFromHex(StoredText(p, "data"), pack.data)
            || pack.data.size() > kMaxPackBytes || PackBytes(s.packs) + pack.data.size() > kMaxPackTotalBytes)
            continue;
        s.packs.push_back(pack);
    }
    // Not compared with the list of packs. An id without a matching pack means that ParamPacks
    // reports no first pack.
    s.firstPack = StoredText(v, "firstPack");
    const Json::Value& g = v["genlock"];
    // Taken when exactly seven entries are present, since a value's meaning lies in its position.
    // An entry that does not convert keeps its default.
    if (g.isArray() && g.size() == 7)
        for (Json::ArrayIndex i = 0; i < 7; ++i)
            if (g[i].isConvertibleTo(Json::intValue))
                s.genlock[i] = g[i].asInt();
    for (const Json::Value& p : v["presets"]) {
        if (s.presets.size() >= kMaxPresets || !p.isObject())
            break;
        const int index = StoredInt(p, "index", -1);
        // Skips a preset with a missing or wrong index, as the fallback of -1 fails the test. When
        // an index appears twice, the later name wins.
        if (index >= 0 && index < int(kMaxPresets))
            s.presets[index] = StoredText(p, "name").substr(0, kMaxNameBytes);
    }
    s.blackoutFadeMs = StoredInt(v, "blackoutFadeMs", 0);
    // Size and checksum belong together: if either is missing or of the wrong kind, neither is
    // taken.
    if (v["canvasLayoutBytes"].isInt64() && v["canvasLayoutCrc"].isUInt()) {
        const int64_t bytes = v["canvasLayoutBytes"].asInt64();
        // The test for a positive value comes first because the cast would turn a negative size
        // into a huge one.
        if (bytes > 0 && uint64_t(bytes) <= kMaxCanvasLayoutBytes) {
            s.canvasLayoutBytes = bytes;
            s.canvasLayoutCrc = v["canvasLayoutCrc"].asUInt();
        }
    }
    // The stored input is a position in the list from Inputs(). Reordering that list would attach
    // stored adjustments to other inputs.
    const size_t inputCount = CSimPictureCommands::Inputs().size();
    for (const Json::Value& a : v["signalColorAdjust"]) {
        // An entry without all four values is skipped whole, while a single value that is not an
        // integer becomes 0 below.
        if (!a.isObject() || !a["input"].isInt() || !a["values"].isArray() || a["values"].size() != 4)
            continue;
        const int32_t input = a["input"].asInt();
        if (input < 0 || size_t(input) >= inputCount)
            continue;
        std::array<int32_t, 4> values{};
        for (Json::ArrayIndex i = 0; i < 4; ++i)
            values[i] = a["values"][i].isInt() ? a["values"][i].asInt() : 0;
        s.signalColorAdjust[input] = values;
    }
    s.health.FromJson(v["health"]);
    s.receivers.FromJson(v["receivers"]);
    s.picture.FromJson(v["picture"]);
    s.upgrade.FromJson(v["upgrade"]);
    m_screen.FromJson(v["screen"]);
    // The commit point. An earlier return must not have changed a member, so a new check that can
    // fail belongs above the screen's FromJson.
    m_state = s;
    return true;
}

// The keys must match those in Load: a key renamed on one side reads as missing and falls back to
// its default without an error.
bool CSimProcessor::Save()
{
    // A state held in memory counts as saved, so callers need not tell the two kinds apart.
    if (m_dataFolder.empty())
        return true;
    const SSimState& s = m_state;
    Json::Value v(Json::objectValue);
    v["id"] = IdentityText();
    v["port"] = int(s.port);
    v["modelType"] = s.modelType;
    v["name"] = s.name;
    v["dhcp"] = s.dhcp;
    v["ip"] = s.ip;
    v["mask"] = s.mask;
    v["gateway"] = s.gateway;
    v["rearLed"] = s.rearLed;
    v["onlyRearIndicator"] = s.onlyRearIndicator;
    v["freeze"] = s.freeze;
    v["blackout"] = s.blackout;
    v["testEnable"] = s.testEnable;
    v["testType"] = s.testType;
    v["logMaxDuration"] = s.logMaxDuration;
    v["logMaxSize"] = s.logMaxSize;
    v["brightness"] = s.brightness;
    v["colorTemperature"] = s.colorTemperature;
    Json::Value projects(Json::arrayValue);
    for (const SSimProject& p : s.projects) {
        Json::Value j(Json::objectValue);
        j["id"] = p.id;
        j["name"] = p.name;
        j["year"] = p.year;
        j["month"] = p.month;
        j["day"] = p.day;
        j["hour"] = p.hour;
        j["minute"] = p.minute;
        j["second"] = p.second;
        projects.append(j);
    }
    v["projects"] = projects;
    v["currentProject"] = s.currentProject;
    Json::Value log(Json::arrayValue);
    for (const std::string& l : s.log)
        log.append(l);
    v["log"] = log;
    Json::Value packs(Json::arrayValue);
    for (const SSimPack& p : s.packs) {
        Json::Value j(Json::objectValue);
        j["id"] = p.id;
        j["data"] = HexText(p.data);
        packs.append(j);
    }
    v["packs"] = packs;
    v["firstPack"] = s.firstPack;
    Json::Value genlock(Json::arrayValue);
    for (int32_t g : s.genlock)
        genlock.append(g);
    v["genlock"] = genlock;
    Json::Value presets(Json::arrayValue);
    for (const auto& p : s.presets) {
        Json::Value j(Json::objectValue);
        j["index"] = p.first;
        j["name"] = p.second;
        presets.append(j);
    }
    v["presets"] = presets;
    v["blackoutFadeMs"] = s.blackoutFadeMs;
    // Left out while no layout was imported, which Load reads as none.
    if (s.canvasLayoutBytes > 0) {
        v["canvasLayoutBytes"] = Json::Int64(s.canvasLayoutBytes);
        v["canvasLayoutCrc"] = Json::UInt(s.canvasLayoutCrc);
    }
    Json::Value adjust(Json::arrayValue);
    for (const auto& [input, values] : s.signalColorAdjust) {
        Json::Value a(Json::objectValue);
        // The first append turns the still absent "values" entry into an array.
        a["input"] = input;
        for (int32_t value : values)
            a["values"].append(value);
        adjust.append(a);
    }
    v["signalColorAdjust"] = adjust;
    v["health"] = s.health.ToJson();
    v["receivers"] = s.receivers.ToJson();
    v["picture"] = s.picture.ToJson();
    v["upgrade"] = s.upgrade.ToJson();
    v["screen"] = m_screen.ToJson();

    Json::StreamWriterBuilder w;
    w["indentation"] = "  ";
    // The newline is part of the text that is measured, so the size tested here is the size Load
    // will count.
    const std::string text = Json::writeString(w, v) + "\n";
    // A file the loader would refuse is not written: the previous state
    // stays readable instead of the next start coming up as a new identity.
    if (text.size() > kMaxStateFileBytes) {
        std::fprintf(stderr, "velmora_sim: state of %zu bytes not saved (at most %zu)\n", text.size(),
                     kMaxStateFileBytes);
        return false;
    }
    const std::string file = m_dataFolder + kStateFile;
    return WriteFileWhole(file, file + ".new", text.data(), text.size());
}

void CSimProcessor::AddLog(const std::string& line, SHandled& out)
{
    // Adds the line first and then drops the oldest one if there is one too many. Removing a
    // single line is enough because a call adds a single line.
    m_state.log.push_back(line);
    if (m_state.log.size() > kMaxLogLines)
        m_state.log.erase(m_state.log.begin());
    // The notification carries the new line alone, not the whole log.
    ResponseFrame::CRunLogChange n;
    n.add_history_log_infos(line);
    out.notifications.push_back({0x010601, MessageBytes(n)});
}

std::vector<uint8_t> CSimProcessor::ProjectFile(const SSimProject& project) const
{
    // An imported project keeps the file it came with.
    if (const std::vector<uint8_t>* imported = m_projectFiles.Get(project.id))
        return *imported;
    // Otherwise a small stand-in for the project archive: a header naming the
    // project; the current project's adds its screen and its other settings
    // (health, dynamic gamut, picture) as one line of JSON each.
    std::string text = "VelmoraSimProject\n" + project.id + "\n" + project.name + "\n";
    // m_screen is a single screen and holds no project id, so it is counted as the current
    // project's. A project that is not current gets the three header lines, which makes its
    // reported size depend on whether it is open. Callers therefore set or clear currentProject
    // before or after this call with care.
    if (project.id == m_state.currentProject) {
        text += m_screen.ProjectSection() + "\n";
        Json::Value settings(Json::objectValue);
        settings["health"] = m_state.health.ToJson();
        settings["picture"] = m_state.picture.ToJson();
        text += OneLineJson(settings) + "\n";
    }
    // With an archive builder installed, the file is the project archive
    // the text describes.
    SSimArchiveSource source;
    source.processorId = m_state.id;
    source.modelType = m_state.modelType;
    source.project = &project;
    // The source holds plain pointers to the project and the screen, so it must not outlive this
    // call. A null screen marks a project that is not current.
    source.screen = project.id == m_state.currentProject ? &m_screen.State() : nullptr;
    return m_archives.File(source, text);
}

// --- detection and status queries ---------------------------------------------

std::vector<uint8_t> CSimProcessor::BasicInfo() const
{
    DetectAnswer::AnswerDetectBasicInfo a;
    a.set_processor_id(IdentityText());
    a.set_processor_type(m_state.modelType);
    char mac[32];
    // The first byte, 02, marks a locally administered address. The last three come from the id,
    // so one identity reports the same address each time. The text takes 17 characters plus the
    // terminator.
    std::snprintf(mac, sizeof mac, "02:56:53:%02X:%02X:%02X", IdByte(m_state.id, 13), IdByte(m_state.id, 14),
                  IdByte(m_state.id, 15));
    a.set_mac_address(mac);
    a.set_is_simulator(true);
    a.set_pre_echo_view_address("");
    m_state.upgrade.FillFirmware(a, tq::NowMs());
    // The canvas and layer limits are repeated in ScreenContext and the preset limit in Command.
    // They have to change together, or the simulator would announce limits it does not apply.
    const bool large = m_state.modelType == kModelTypeLarge;
    a.set_signal_layer_max_count(large ? 16 : 8);
    a.set_preset_max_count(large ? 64 : 32);
    a.set_canvas_max_width(large ? 7680 : 3840);
    a.set_canvas_max_height(large ? 4320 : 2160);
    a.set_canvas_max_framerate(240);
    a.set_canvas_max_pixel(large ? 7680 * 4320 : 3840 * 2160);
    for (int r : {60000, 50000, 120000})
        a.add_canvas_support_list(r);
    a.set_support_hdr(true);
    a.set_support_10bit(true);
    a.set_support_12bit(large);
    a.set_support_genlock(true);
    a.set_support_3dlut(true);
    a.set_support_lowlatency(true);
    a.set_support_gamma(true);
    a.set_support_scaler(true);
    a.set_support_osd(true);
    a.set_support_vrax(true);
    a.set_support_prismora(true);
    a.set_support_colorcurve(true);
    a.set_support_colorreplace(true);
    a.set_work_time(3600);
    a.set_crypto_status(0);
    a.set_vsync_framerate(m_screen.VsyncFramerate());
    // Calling the mutable accessor is enough to make the submessage present in the answer, though
    // empty.
    a.mutable_prj_check_info();
    return MessageBytes(a);
}

std::vector<uint8_t> CSimProcessor::StatusInfo() const
{
    const SSimState& s = m_state;
    DetectAnswer::AnswerDetectStatusInfo a;
    a.set_processor_name(s.name);
    DetectAnswer::STemperatureInfo* t = a.add_temperatures();
    t->set_slot_number(0);
    t->set_board_type(1);
    t->set_temp_valid(true);
    t->set_temperature(415);
    a.set_current_project_id(s.currentProject);
    // Builds the content of each project to learn its size, so the cost of this query grows with
    // the number and size of the projects.
    for (const SSimProject& p : s.projects)
        FillProjectInfo(*a.add_project_infos(), p, int64_t(ProjectFile(p).size()));
    DetectAnswer::SNetworkParam* n = a.mutable_network_param();
    n->set_is_from_dhcp(s.dhcp);
    n->set_ip_address(s.ip);
    n->set_subnet_mask(s.mask);
    n->set_default_gateway(s.gateway);
    a.set_is_cabinet_rearled(s.rearLed);
    a.set_is_only_rear_indicator(s.onlyRearIndicator);
    a.set_is_screen_freezed(s.freeze);
    a.set_is_screen_blackout(s.blackout);
    a.set_is_testpattern_enable(s.testEnable);
    a.set_testpattern_type(s.testType);
    a.set_log_max_duration(s.logMaxDuration);
    a.set_log_max_save_size(s.logMaxSize);
    s.health.FillCustomGamut(*a.mutable_custom_color_gamut());
    a.set_is_other_software_connect(false);
    DetectAnswer::SGenlockSource* gs = a.mutable_current_genock_source();
    // The seven positions follow the order in which the genlock command stores them and Load reads
    // them.
    gs->set_genlock_source(s.genlock[0]);
    gs->set_slot_number(s.genlock[1]);
    gs->set_board_type(s.genlock[2]);
    gs->set_same_board_index(s.genlock[3]);
    gs->set_signal_index(s.genlock[4]);
    gs->set_signal_type(s.genlock[5]);
    gs->set_internal_framerate(s.genlock[6]);
    DetectAnswer::SCabinetRealMaxBright* b = a.add_current_max_bright();
    b->set_type_id(1);
    // Multiplies in 64 bits and then clamps to the field's range, as the brightness command sets
    // no upper limit. 500 gives 5000; 300,000,000 would give 3,000,000,000 and is reported as
    // 2,147,483,647.
    b->set_max_bright(int32_t(std::clamp<int64_t>(int64_t(s.brightness) * 10, 0, INT32_MAX)));
    return MessageBytes(a);
}

std::vector<uint8_t> CSimProcessor::InputSignals() const
{
    return m_state.picture.InputAnswer();
}

std::vector<uint8_t> CSimProcessor::OutputPorts() const
{
    // Starts from the bare ports and lets the screen add the backups. ScreenContext needs the list
    // without them, which is why the two steps are separate.
    DetectAnswer::AnswerDetectOutputPort a = BareOutputPorts();
    m_screen.AddBackups(a);
    return MessageBytes(a);
}

// Describes fixed hardware: ports 0 and 1 are connected with a rate of 10, ports 2 and 3 are not
// and report 0, and neither fibre is connected.
DetectAnswer::AnswerDetectOutputPort CSimProcessor::BareOutputPorts() const
{
    DetectAnswer::AnswerDetectOutputPort a;
    for (int i = 0; i < 4; ++i) {
        DetectAnswer::SPortInfo* p = a.add_port_infos();
        p->set_slot_number(2);
        p->set_board_type(4);
        p->set_global_port_index(i);
        p->set_port_type(1);
        p->set_is_connected(i < 2);
        p->set_port_transmit_rate(i < 2 ? 10 : 0);
    }
    for (int i = 0; i < 2; ++i) {
        DetectAnswer::SFiberInfo* f = a.add_fiber_infos();
        f->set_slot_number(2);
        f->set_board_type(4);
        f->set_global_port_index(i);
        f->set_is_connected(false);
    }
    return a;
}

// Gives the screen commands the model's limits and ports by value, so m_screen needs no link back
// to this object. The numbers must equal those in BasicInfo.
SScreenContext CSimProcessor::ScreenContext() const
{
    SScreenContext c;
    const bool large = m_state.modelType == kModelTypeLarge;
    c.canvasMaxWidth = large ? 7680 : 3840;
    c.canvasMaxHeight = large ? 4320 : 2160;
    c.signalLayerMax = large ? 16 : 8;
    c.ports = BareOutputPorts();
    return c;
}

// Reports the complete project file and not just the difference, so it has to be called after the
// change was stored. Nothing is sent while no project is open.
void CSimProcessor::CurrentProjectChanged(SHandled& out) const
{
    auto it = FindProject(m_state.projects, m_state.currentProject);
    // An imported project's file stays the one imported: nothing new to report.
    if (it == m_state.projects.end() || m_projectFiles.Get(it->id))
        return;
    ResponseFrame::CCurPrjChange c;
    c.set_current_project_id(it->id);
    const std::vector<uint8_t> file = ProjectFile(*it);
    c.add_project_file_info(std::string(file.begin(), file.end()));
    out.notifications.push_back({0x010701, MessageBytes(c)});
}

std::vector<uint8_t> CSimProcessor::Receivers() const
{
    return m_state.receivers.DetectionAnswer(m_state.id);
}

// With no project open the answer is a valid message that holds no file.
std::vector<uint8_t> CSimProcessor::CurrentProject() const
{
    DetectAnswer::AnswerDetectProject a;
    for (const SSimProject& p : m_state.projects) {
        if (p.id == m_state.currentProject) {
            const std::vector<uint8_t> file = ProjectFile(p);
            a.add_project_file_info(std::string(file.begin(), file.end()));
        }
    }
    return MessageBytes(a);
}

// The packs appear in list order, which the z-order command sets. The first pack's data is sent
// twice, once in the list and once in its own field.
std::vector<uint8_t> CSimProcessor::ParamPacks() const
{
    DetectAnswer::AnswerDetectCabinetPacks a;
    for (const SSimPack& p : m_state.packs) {
        a.add_package_infos()->add_pack_file_info(std::string(p.data.begin(), p.data.end()));
        if (p.id == m_state.firstPack)
            a.add_cabinet_first_pack(std::string(p.data.begin(), p.data.end()));
    }
    return MessageBytes(a);
}

std::vector<uint8_t> CSimProcessor::HistoryLog() const
{
    DetectAnswer::AnswerDetectHistoryLog a;
    for (const std::string& l : m_state.log)
        a.add_history_log_infos(l);
    return MessageBytes(a);
}

std::vector<uint8_t> CSimProcessor::TranscInfo() const
{
    DetectAnswer::AnswerDetectTranscInfo a;
    DetectAnswer::STranscFirmInfo* t = a.add_transceiver_info();
    t->set_is_sender(true);
    t->set_slot_number(2);
    t->set_board_type(4);
    // Both lanes report fixed values, with the issued and received counts equal.
    for (int lane = 0; lane < 2; ++lane) {
        DetectAnswer::SSerDesInfo* s = t->add_serdes_info();
        s->set_serdes_num(lane);
        s->set_tx_pll(true);
        s->set_link_status(true);
        s->set_issued_pack(1000);
        s->set_received_pack(1000);
    }
    return MessageBytes(a);
}

// --- requests -----------------------------------------------------------------

SHandled CSimProcessor::Handle(uint32_t commandId, uint16_t mode, const uint8_t* message, size_t length)
{
    // The checks run from general to specific: unknown ids, refused ids, status queries, then
    // Command. A payload is prepared whether or not the sender waits for it, and the answer flag
    // says whether it counts.
    SHandled out;
    const bool awaits = mode == 1;
    if (!IsKnownCommand(commandId)) {
        out.answer = awaits;
        out.payload = SyncAnswer(commandId, kOpUnknownCommand);
        return out;
    }
    // Looks for the full id, so refusing one command does not affect its neighbours in the same
    // family.
    if (m_refused.count(commandId)) {
        out.answer = awaits;
        out.payload = SyncAnswer(commandId, kOpRefused);
        return out;
    }

    // Detection and status queries: the request carries nothing we use, but it must decode.
    if ((commandId >> 16) == 0x01) {
        // One message type serves for all queries, because protobuf passes over fields it does not
        // know. What fails here is data that is not well formed.
        Detect::CPrcCurrentProject probe;
        if (!DecodeMessage(message, length, probe)) {
            out.answer = awaits;
            out.payload = SyncAnswer(commandId, kOpUndecodable);
            return out;
        }
        out.answer = awaits;
        switch (commandId) {
        case 0x010100: out.payload = BasicInfo(); break;
        case 0x010200: out.payload = StatusInfo(); break;
        case 0x010300: out.payload = InputSignals(); break;
        case 0x010400: out.payload = OutputPorts(); break;
        case 0x010500: out.payload = Receivers(); break;
        case 0x010600: out.payload = CurrentProject(); break;
        case 0x010700: out.payload = ParamPacks(); break;
        case 0x010800: out.payload = HistoryLog(); break;
        case 0x010900: out.payload = TranscInfo(); break;
        // Reached by ids such as 0x010101, which the table accepts because it does not look at the
        // low byte of this family.
        default: out.payload = SyncAnswer(commandId, kOpUnknownCommand); break;
        }
        return out;
    }

    bool known = true;
    const int32_t result = Command(commandId, message, length, out, known);
    // Dropping the answer does not drop the notifications that Command queued. If an answer is
    // awaited, a payload set by Command stays when the result is kOpOk, as with an export;
    // otherwise the general answer takes its place. An export of an unknown project thus answers
    // with kOpBadArgument.
    if (!awaits) {
        out.answer = false;
    } else if (!out.answer || result != kOpOk) {
        out.answer = true;
        out.payload = SyncAnswer(commandId, known ? result : kOpUnknownCommand);
    }
    // Failed commands are not saved, and queries never reach this point.
    if (result == kOpOk)
        Save();
    return out;
}

// The cases follow one pattern: decode, check, change the state, queue notifications, return. The
// checks must come before the first change, because a failing result skips Save but undoes nothing
// in memory. Since s refers to m_state, methods called from here see changes at once.
int32_t CSimProcessor::Command(uint32_t id, const uint8_t* msg, size_t n, SHandled& out, bool& known)
{
    SSimState& s = m_state;
    switch (id) {
    case 0x020100: {
        PrcStatuSet::CPrcName m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (m.name().empty() || m.name().size() > kMaxNameBytes)
            return kOpBadArgument;
        s.name = m.name();
        ResponseFrame::CPrcNameChange c;
        c.set_processor_name(s.name);
        out.notifications.push_back({0x010201, MessageBytes(c)});
        AddLog("processor renamed to " + s.name, out);
        return kOpOk;
    }
    case 0x020200: {
        PrcStatuSet::CPrcNetwork m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.dhcp = m.is_from_dhcp();
        s.ip = m.static_ip();
        s.mask = m.subnet_mask();
        s.gateway = m.defalut_gateway();
        AddLog("network settings changed", out);
        return kOpOk;
    }
    case 0x020300: {
        PrcStatuSet::CPrcRcvsRearLedlight m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.rearLed = m.is_turn_on();
        return kOpOk;
    }
    case 0x020400: {
        PrcStatuSet::CPrcRestoreFactory m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // A full copy is needed because s refers to m_state, which OpenInMemory overwrites.
        const SSimState old = s;
        const std::string folder = m_dataFolder;
        // Has to run while m_projectFiles still knows its folder, which OpenInMemory takes away.
        m_projectFiles.Clear();
        OpenInMemory(s.port, s.modelType, s.id);
        // OpenInMemory emptied the folder. Without this line Save would report success and write
        // nothing.
        m_dataFolder = folder;
        m_projectFiles.SetFolder(folder);
        // OpenInMemory adds a project and opens it, whereas a restored processor starts without
        // any. The current id goes with the list, so it does not name a project that is gone.
        s.projects.clear();
        s.currentProject.clear();
        if (m.save_ip()) {
            s.dhcp = old.dhcp;
            s.ip = old.ip;
            s.mask = old.mask;
            s.gateway = old.gateway;
        }
        ResponseFrame::CPrcSetFactory f;
        f.set_processor_name(s.name);
        f.mutable_network_param()->set_is_from_dhcp(s.dhcp);
        f.mutable_network_param()->set_ip_address(s.ip);
        f.mutable_network_param()->set_subnet_mask(s.mask);
        f.mutable_network_param()->set_default_gateway(s.gateway);
        f.set_is_cabinet_rearled(s.rearLed);
        f.set_is_only_rear_indicator(s.onlyRearIndicator);
        f.set_log_max_duration(s.logMaxDuration);
        f.set_log_max_save_size(s.logMaxSize);
        out.notifications.push_back({0x010206, MessageBytes(f)});
        AddLog("factory settings restored", out);
        // Runs after AddLog so that the log line is delayed as well: the factory report and the
        // log line both carry 300 ms.
        for (SNotification& note : out.notifications)
            note.delayMs = kFactoryReportDelayMs;
        return kOpOk;
    }
    case 0x020500: {
        PrcStatuSet::CPrcTestpattern m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.testEnable = m.is_enable();
        s.testType = m.select_item();
        ResponseFrame::CPrcTestModel c;
        c.set_is_testpattern_enable(s.testEnable);
        c.set_testpattern_type(s.testType);
        out.notifications.push_back({0x010205, MessageBytes(c)});
        return kOpOk;
    }
    case 0x020600: {
        PrcStatuSet::CPrcFreezeout m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.freeze = m.is_turn_on();
        ResponseFrame::CPrcScrFreeze c;
        c.set_is_screen_freezed(s.freeze);
        out.notifications.push_back({0x010203, MessageBytes(c)});
        return kOpOk;
    }
    case 0x020700: {
        PrcStatuSet::CPrcBlackout m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.blackout = m.is_turn_on();
        ResponseFrame::CPrcScrBlackout c;
        c.set_is_screen_blackout(s.blackout);
        out.notifications.push_back({0x010204, MessageBytes(c)});
        return kOpOk;
    }
    case 0x020800: {
        PrcStatuSet::CPrcTimeInfo m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // A plain range test: the day is compared with 31 whatever the month.
        if (m.month() < 1 || m.month() > 12 || m.day() < 1 || m.day() > 31)
            return kOpBadArgument;
        return kOpOk;  // the simulator runs on the PC's clock
    }
    case 0x020A00: {
        PrcStatuSet::CPrcPushrule m;
        return DecodeMessage(msg, n, m) ? kOpOk : kOpUndecodable;
    }
    case 0x020B00: {
        PrcStatuSet::CPrcResetTranscInfo m;
        return DecodeMessage(msg, n, m) ? kOpOk : kOpUndecodable;
    }

    // Projects.
    case 0x030100: {
        ProjectManage::COpenProject m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // The canonical form lets an id match however it was written. Malformed text gives an
        // empty id, which no stored project has, so it ends as a bad argument.
        const std::string pid = tq::CanonicalGuidText(m.project_id());
        auto it = FindProject(s.projects, pid);
        if (it == s.projects.end())
            return kOpBadArgument;
        // Set before ProjectFile is called, because the file includes the screen and settings just
        // for the current project.
        s.currentProject = pid;
        ResponseFrame::CProjectOpen o;
        o.set_current_project_id(pid);
        const std::vector<uint8_t> file = ProjectFile(*it);
        o.add_project_file_info(std::string(file.begin(), file.end()));
        out.notifications.push_back({0x010704, MessageBytes(o)});
        return kOpOk;
    }
    case 0x030200: {
        ProjectManage::CCloseCurProject m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        auto it = FindProject(s.projects, s.currentProject);
        if (it == s.projects.end())
            return kOpBadArgument;
        ResponseFrame::CProjectClose c;
        // Measured before the current id is cleared. Afterwards ProjectFile would leave out the
        // screen and report a smaller size.
        FillProjectInfo(c, *it, int64_t(ProjectFile(*it).size()));
        s.currentProject.clear();
        out.notifications.push_back({0x010703, MessageBytes(c)});
        return kOpOk;
    }
    case 0x030300: {
        ProjectManage::CAddNewProject m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SSimProject p;
        p.id = tq::CanonicalGuidText(m.project_id());
        if (p.id.empty() || m.project_name().size() > kMaxNameBytes || s.projects.size() >= kMaxProjects)
            return kOpBadArgument;
        // A second project under the same id is refused here, whereas the import command replaces
        // the existing one.
        if (FindProject(s.projects, p.id) != s.projects.end())
            return kOpBadArgument;
        p.name = m.project_name();
        Now(p);
        s.projects.push_back(p);
        // The new project is the open one, with its first layer and canvas.
        s.currentProject = p.id;
        // The new screen and the current id must be in place before the report below, since the
        // size in it comes from ProjectFile.
        m_screen.Reset();
        m_screen.FromJson(NewProjectScreen(m));
        ResponseFrame::CProjectNew c;
        FillProjectInfo(c, p, int64_t(ProjectFile(p).size()));
        out.notifications.push_back({0x010702, MessageBytes(c)});
        return kOpOk;
    }
    case 0x030400: {
        ProjectManage::CDeleteProject m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        const std::string pid = tq::CanonicalGuidText(m.project_id());
        auto it = FindProject(s.projects, pid);
        if (it == s.projects.end())
            return kOpBadArgument;
        s.projects.erase(it);
        // Imported files and archives are kept by id. Left in place, the old imported file would
        // be returned for a project added later under the same id.
        m_projectFiles.Drop(pid);
        m_archives.Forget(pid);
        if (s.currentProject == pid)
            s.currentProject.clear();
        ResponseFrame::CProjectDelete c;
        c.set_current_project_id(pid);
        out.notifications.push_back({0x010705, MessageBytes(c)});
        return kOpOk;
    }
    case 0x030500: {
        ProjectManage::CImportProject m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        SSimProject p;
        p.id = tq::CanonicalGuidText(m.project_id());
        // The file may arrive in several parts. The total is worked out first, so an empty or
        // oversized import is turned down before anything is copied.
        size_t bytes = 0;
        for (const std::string& d : m.file_datas())
            bytes += d.size();
        if (p.id.empty() || s.projects.size() >= kMaxProjects || bytes == 0 || !m_projectFiles.Fits(p.id, bytes))
            return kOpBadArgument;
        std::vector<uint8_t> content;
        content.reserve(bytes);
        for (const std::string& d : m.file_datas())
            content.insert(content.end(), d.begin(), d.end());
        // Stored before the project list changes, so a failure here leaves the list as it was. It
        // also has to come before ProjectFile below, which then returns the imported bytes and
        // thereby their true size.
        if (!m_projectFiles.Put(p.id, std::move(content)))
            return kOpRefused;
        p.name = m.file_name().substr(0, kMaxNameBytes);
        Now(p);
        // A project with the same id is replaced, and the new entry goes to the end of the list.
        // Importing does not open the project.
        s.projects.erase(std::remove_if(s.projects.begin(), s.projects.end(),
                                        [&](const SSimProject& q) { return q.id == p.id; }),
                         s.projects.end());
        s.projects.push_back(p);
        // Two reports go out together: 50 percent with status 0, then 100 percent with status 1.
        for (int progress : {50, 100}) {
            ResponseFrame::CTaskProgress t;
            t.set_task_type(2);
            t.set_cur_status(progress == 100 ? 1 : 0);
            t.set_cur_progress(progress);
            out.notifications.push_back({0x010A01, MessageBytes(t)});
        }
        ResponseFrame::CProjectNew c;
        FillProjectInfo(c, p, int64_t(ProjectFile(p).size()));
        out.notifications.push_back({0x010702, MessageBytes(c)});
        return kOpOk;
    }
    case 0x030600: {
        ProjectManage::CExportProject m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        const std::string pid = tq::CanonicalGuidText(m.project_id());
        auto it = FindProject(s.projects, pid);
        if (it == s.projects.end())
            return kOpBadArgument;
        ProjectManage::CExportProjectData a;
        const std::vector<uint8_t> file = ProjectFile(*it);
        a.add_file_datas(std::string(file.begin(), file.end()));
        // Sets its own payload, which Handle sends in place of the general answer because the
        // result is kOpOk.
        out.answer = true;
        out.payload = MessageBytes(a);
        return kOpOk;
    }
    case 0x030700: {
        ProjectManage::CRenameProject m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        const std::string pid = tq::CanonicalGuidText(m.project_id());
        auto it = FindProject(s.projects, pid);
        if (it == s.projects.end() || m.project_name().empty() || m.project_name().size() > kMaxNameBytes)
            return kOpBadArgument;
        // Changes the stored name but not the modification time. An imported project's file keeps
        // its content, as ProjectFile returns it unchanged.
        it->name = m.project_name();
        ResponseFrame::CProjectRename c;
        c.set_current_project_id(pid);
        c.set_project_name(it->name);
        out.notifications.push_back({0x010706, MessageBytes(c)});
        return kOpOk;
    }
    case 0x030800: {
        ProjectManage::CSaveCurProject m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // There is nothing left to store here, since Handle saves after each successful command.
        // The command just requires an open project.
        return s.currentProject.empty() ? kOpBadArgument : kOpOk;
    }
    case 0x030900: {
        // Save as: the current project is stored again under a new id and
        // name, and the copy becomes the current project.
        ProjectManage::CSaveAsCurProject m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        auto current = FindProject(s.projects, s.currentProject);
        SSimProject p;
        p.id = tq::CanonicalGuidText(m.new_project_id());
        if (current == s.projects.end() || p.id.empty() || m.file_name().empty()
            || m.file_name().size() > kMaxNameBytes || s.projects.size() >= kMaxProjects)
            return kOpBadArgument;
        if (FindProject(s.projects, p.id) != s.projects.end())
            return kOpBadArgument;
        // An imported project's content lives in m_projectFiles under its id, so the copy needs an
        // entry of its own. Put gets a separate copy of the bytes and not the stored buffer
        // itself.
        if (const std::vector<uint8_t>* imported = m_projectFiles.Get(current->id)) {
            if (!m_projectFiles.Fits(p.id, imported->size()))
                return kOpBadArgument;
            if (!m_projectFiles.Put(p.id, std::vector<uint8_t>(*imported)))
                return kOpRefused;
        }
        p.name = m.file_name();
        Now(p);
        // The iterator to the former project may be invalid from here on and must not be used
        // again.
        s.projects.push_back(p);
        s.currentProject = p.id;
        // Built after the new id became current, so it includes the screen. The same bytes give
        // the size in the first report and the content in the second.
        const std::vector<uint8_t> file = ProjectFile(p);
        ResponseFrame::CProjectNew c;
        FillProjectInfo(c, p, int64_t(file.size()));
        out.notifications.push_back({0x010702, MessageBytes(c)});
        ResponseFrame::CProjectOpen o;
        o.set_current_project_id(p.id);
        o.add_project_file_info(std::string(file.begin(), file.end()));
        out.notifications.push_back({0x010704, MessageBytes(o)});
        return kOpOk;
    }
    case 0x030A00: {
        // A canvas layout file for the current project: kept as its size and
        // checksum (no query hands it back).
        ProjectManage::CImportCanvasLayout m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        size_t bytes = 0;
        for (const std::string& d : m.file_datas())
            bytes += d.size();
        if (s.currentProject.empty() || bytes == 0 || bytes > kMaxCanvasLayoutBytes)
            return kOpBadArgument;
        // Overwrites the values of an earlier import; the layout's content itself is not kept.
        s.canvasLayoutBytes = int64_t(bytes);
        s.canvasLayoutCrc = PartsCrc32(m.file_datas());
        AddLog("canvas layout imported (" + std::to_string(bytes) + " bytes)", out);
        CurrentProjectChanged(out);
        return kOpOk;
    }

    // Cabinet parameter packs.
    case 0x040100: {
        CabinetParamManage::CImportCabinetParamPack m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // The count is tested before the first part is read, as an empty list has no element 0.
        // Further parts are ignored.
        if (!IsSafeId(m.package_id()) || m.file_datas_size() < 1 || m.file_datas(0).size() > kMaxPackBytes)
            return kOpBadArgument;
        SSimPack p;
        p.id = m.package_id();
        p.data.assign(m.file_datas(0).begin(), m.file_datas(0).end());
        // The limits are checked against the list without the pack being replaced. With 64 packs
        // stored, importing an existing id leaves 63 others and passes, while a new id leaves 64
        // and is refused. The stored list stays untouched until then, and a replaced pack moves to
        // the end.
        std::vector<SSimPack> others = s.packs;
        others.erase(std::remove_if(others.begin(), others.end(), [&](const SSimPack& q) { return q.id == p.id; }),
                     others.end());
        if (others.size() >= kMaxPacks || PackBytes(others) + p.data.size() > kMaxPackTotalBytes)
            return kOpBadArgument;
        s.packs = std::move(others);
        s.packs.push_back(p);
        ResponseFrame::CCabiParamPackAdd c;
        c.add_file_datas(m.file_datas(0));
        out.notifications.push_back({0x010901, MessageBytes(c)});
        return kOpOk;
    }
    case 0x040200: {
        CabinetParamManage::CExportCabinetParamPack m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        auto it = std::find_if(s.packs.begin(), s.packs.end(), [&](const SSimPack& p) { return p.id == m.package_id(); });
        if (it == s.packs.end())
            return kOpBadArgument;
        CabinetParamManage::CExportCabinetParamPackData a;
        a.add_file_datas(std::string(it->data.begin(), it->data.end()));
        out.answer = true;
        out.payload = MessageBytes(a);
        return kOpOk;
    }
    case 0x040500: {
        // Back to the pack the processor came with: every other pack is deleted.
        CabinetParamManage::CRestoreDefaultParamPack m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // Reports the removal of all packs, including the default one if it is there, because it
        // is announced again below. With two packs stored, the receiver sees two deletions, one
        // addition and a log line.
        for (const SSimPack& p : s.packs) {
            ResponseFrame::CCabiParamPackDelete c;
            c.set_package_id(p.id);
            out.notifications.push_back({0x010902, MessageBytes(c)});
        }
        const SSimPack pack = DefaultPack(s.port);
        s.packs = {pack};
        s.firstPack = pack.id;
        ResponseFrame::CCabiParamPackAdd c;
        c.add_file_datas(std::string(pack.data.begin(), pack.data.end()));
        out.notifications.push_back({0x010901, MessageBytes(c)});
        AddLog("cabinet parameter packs restored to the default", out);
        return kOpOk;
    }
    case 0x040300: {
        CabinetParamManage::CDeleteCabinetParamPack m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        auto it = std::find_if(s.packs.begin(), s.packs.end(), [&](const SSimPack& p) { return p.id == m.package_id(); });
        if (it == s.packs.end())
            return kOpBadArgument;
        s.packs.erase(it);
        // Keeps the first pack from naming one that no longer exists. No other pack takes its
        // place.
        if (s.firstPack == m.package_id())
            s.firstPack.clear();
        ResponseFrame::CCabiParamPackDelete c;
        c.set_package_id(m.package_id());
        out.notifications.push_back({0x010902, MessageBytes(c)});
        return kOpOk;
    }
    case 0x040400: {
        CabinetParamManage::CSetCabinetParamPackZOrder m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        auto it = std::find_if(s.packs.begin(), s.packs.end(), [&](const SSimPack& p) { return p.id == m.package_id(); });
        if (it == s.packs.end() || m.zorder() < 0)
            return kOpBadArgument;
        // Copied before the erase, which makes the iterator invalid.
        SSimPack p = *it;
        s.packs.erase(it);
        // The position counts after the pack was taken out. With A, B, C, moving A to 1 gives B,
        // A, C. A position of 9 is limited to 2, the size of the shortened list, and puts it last.
        s.packs.insert(s.packs.begin() + std::min<ptrdiff_t>(m.zorder(), ptrdiff_t(s.packs.size())), p);
        return kOpOk;
    }
    case 0x040401: {
        CabinetParamManage::CSetCabinetParamFirstPack m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (std::none_of(s.packs.begin(), s.packs.end(), [&](const SSimPack& p) { return p.id == m.package_id(); }))
            return kOpBadArgument;
        // Independent of the list order: choosing the first pack does not move it, and moving
        // packs does not change the choice.
        s.firstPack = m.package_id();
        return kOpOk;
    }

    // Colour of the current project.
    case 0x050901: {
        ProjectOperate::GlobalColor::CSetGlobalBrightness m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (m.brightness() < 0)
            return kOpBadArgument;
        s.brightness = m.brightness();
        ResponseFrame::CCurPrjBright c;
        c.set_brightness(s.brightness);
        out.notifications.push_back({0x010802, MessageBytes(c)});
        return kOpOk;
    }
    case 0x050902: {
        ProjectOperate::GlobalColor::CSetGlobalColorTemperature m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        s.colorTemperature = m.color_temperature();
        ResponseFrame::CCurPrjColorTemperature c;
        c.set_color_temperature(s.colorTemperature);
        out.notifications.push_back({0x010803, MessageBytes(c)});
        return kOpOk;
    }
    case 0x050105: {
        ProjectOperate::InputSignal::CSetSignalColorAdjust m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        const std::vector<SSimSignalKey> inputs = CSimPictureCommands::Inputs();
        const SSimSignalKey key{m.slot_number(), m.board_type(), m.same_board_index(), m.signal_index(),
                                m.signal_type()};
        // All five parts of the key must match an input the simulator has.
        const auto input = std::find(inputs.begin(), inputs.end(), key);
        if (input == inputs.end())
            return kOpBadArgument;
        // Stored by position, so the third input has key 2. The four values have no names in the
        // state file, so their order must stay the same.
        s.signalColorAdjust[int32_t(input - inputs.begin())] = {m.blacklevel(), m.contrast(), m.hue(),
                                                                m.saturation()};
        ResponseFrame::CCurPrjSignalColorAdjust c;
        c.set_slot_number(m.slot_number());
        c.set_board_type(m.board_type());
        c.set_same_board_index(m.same_board_index());
        c.set_signal_index(m.signal_index());
        c.set_signal_type(m.signal_type());
        c.set_blacklevel(m.blacklevel());
        c.set_contrast(m.contrast());
        c.set_hue(m.hue());
        c.set_saturation(m.saturation());
        out.notifications.push_back({0x010805, MessageBytes(c)});
        return kOpOk;
    }
    case 0x050801: {
        ProjectOperate::Blackout::CSetBlackoutFadeTime m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (m.fade_time() < 0)
            return kOpBadArgument;
        s.blackoutFadeMs = m.fade_time();
        return kOpOk;
    }
    case 0x050A03: {
        ProjectOperate::Network::CSetGenlockSource m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // This order defines the meaning of the stored positions. StatusInfo reads them by index,
        // and Load expects exactly seven.
        const int32_t g[7] = {m.genlock_source(), m.slot_number(), m.board_type(), m.same_board_index(),
                              m.signal_index(), m.signal_type(), m.internal_framerate()};
        std::copy(g, g + 7, s.genlock);
        ResponseFrame::CCurPrjGenlock c;
        c.set_genlock_source(g[0]);
        c.set_slot_number(g[1]);
        c.set_board_type(g[2]);
        c.set_same_board_index(g[3]);
        c.set_signal_index(g[4]);
        c.set_signal_type(g[5]);
        c.set_internal_framerate(g[6]);
        out.notifications.push_back({0x010804, MessageBytes(c)});
        return kOpOk;
    }
    case 0x051101: {
        ProjectOperate::PresetsParam::CCancelPreset m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // Erasing by index returns the number removed, so a preset that does not exist gives 0 and
        // becomes a bad argument.
        return s.presets.erase(m.preset_index()) ? kOpOk : kOpBadArgument;
    }
    case 0x051102:
    case 0x051103: {
        int32_t index = -1;
        std::string name;
        // The two commands use different messages, but index and name are all that is kept from
        // either.
        if (id == 0x051102) {
            ProjectOperate::PresetsParam::CSetPresetName m;
            if (!DecodeMessage(msg, n, m))
                return kOpUndecodable;
            index = m.preset_index();
            name = m.preset_name();
        } else {
            ProjectOperate::PresetsParam::CSetPresetConfig m;
            if (!DecodeMessage(msg, n, m))
                return kOpUndecodable;
            index = m.preset_index();
            name = m.preset_name();
        }
        // The same limits as BasicInfo announces. Index 40 is accepted on the large model and
        // refused on the small one.
        const int32_t limit = s.modelType == kModelTypeLarge ? 64 : 32;
        if (index < 0 || index >= limit || name.size() > kMaxNameBytes)
            return kOpBadArgument;
        // Creates the preset or replaces the name of an existing one; an empty name is allowed.
        s.presets[index] = name;
        return kOpOk;
    }
    case 0x051104: {
        ProjectOperate::PresetsParam::CLoadPreset m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        if (!s.presets.count(m.preset_index()))
            return kOpBadArgument;
        auto it = FindProject(s.projects, s.currentProject);
        if (it == s.projects.end())
            return kOpBadArgument;
        // Loading changes no settings: the report carries the current project's file as it stands,
        // which is why a project has to be open.
        ResponseFrame::CPresetLoad c;
        const std::vector<uint8_t> file = ProjectFile(*it);
        c.add_project_file_info(std::string(file.begin(), file.end()));
        out.notifications.push_back({0x010801, MessageBytes(c)});
        AddLog("preset " + std::to_string(m.preset_index()) + " loaded", out);
        return kOpOk;
    }
    default: {
        // Families kept in files of their own.
        std::vector<std::string> log;
        // The handlers are asked in turn. An empty result means the id is not theirs and the next
        // one is tried, while any value, including an error, ends the search. Their log lines are
        // collected and enter the log after success alone.
        std::optional<int32_t> result = s.health.Handle(id, msg, n, CSimPictureCommands::Inputs(), out, log);
        if (!result) {
            // Cabinets of the current project's layout name the card at their port and string index.
            auto layout = [this](const std::string& cabinet, int32_t& port, int32_t& index) {
                // When no cabinet matches, port and index keep the values the caller gave them, so
                // the return value has to be checked.
                for (const SScreenCabinet& c : m_screen.State().cabinets) {
                    if (c.id == cabinet) {
                        port = c.port;
                        index = c.stringIndex;
                        return true;
                    }
                }
                return false;
            };
            result = s.receivers.Handle(s.id, id, msg, n, out, log, layout);
        }
        if (!result)
            result = s.picture.Handle(id, msg, n, out, log);
        if (!result)
            result = s.upgrade.Handle(id, msg, n, tq::NowMs(), out, log);
        if (result) {
            if (*result == kOpOk) {
                for (const std::string& line : log)
                    AddLog(line, out);
                // Limited to the two families whose state goes into ProjectFile. Receiver and
                // upgrade commands do not change that file.
                if (CSimHealthCommands::Owns(id) || CSimPictureCommands::Owns(id))
                    CurrentProjectChanged(out);  // settings of the current project
            }
            return *result;
        }
        // The screen of the current project: layout, ports, splicing, network, view.
        bool screen = false;
        // The flag says whether the screen took the command; the returned result has a meaning
        // just when it is set.
        const int32_t screenResult = m_screen.Handle(id, msg, n, ScreenContext(), out, screen);
        if (screen) {
            if (screenResult == kOpOk)
                CurrentProjectChanged(out);
            return screenResult;
        }
        // A command of the tables that the simulator takes without keeping
        // anything: accepted, as a processor without that feature's state would.
        known = true;
        // Reached by ids that pass IsKnownCommand but that no case or handler claims. Handle
        // answers them with success and saves the unchanged state.
        return kOpOk;
    }
    }
}

} // namespace velmorasim

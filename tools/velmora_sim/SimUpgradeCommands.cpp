/*
 * Answers the upgrade commands on a fixed table of chips, with the clock passed in by the caller
 * instead of a timer or thread. An import only accumulates a byte count, and that count being
 * above zero is what unlocks the pack list and a selection. A selection computes its whole
 * schedule at once: start and end times go into the chips, and progress reports are queued with
 * delays. A new version takes effect lazily, when later code looks at a chip whose end time has
 * passed. Handling a command settles the stored chips this way, while the const readers settle
 * copies.
 */
#include "SimUpgradeCommands.h"

#include "SimProcessor.h"
#include "SimWire.h"

#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/PrcStatuSet.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace velmorasim {

namespace {

// The six command ids must stay contiguous, because Owns tests them as a range. kTaskProgress lies
// outside it: it is only sent, as the id of import notifications.
constexpr uint32_t kImportWhole = 0x020900;
constexpr uint32_t kAskPacks = 0x020901;
constexpr uint32_t kSelect = 0x020902;
constexpr uint32_t kCancel = 0x020903;
constexpr uint32_t kAskProgress = 0x020904;
constexpr uint32_t kImportPart = 0x020905;
constexpr uint32_t kTaskProgress = 0x010A01;
constexpr size_t kMaxChipName = 64;

// Leaves chipIndex at 0, so every chip built here has index 0.
SSimChip Chip(int32_t slot, int32_t boardType, int32_t boardIndex, int32_t chipType, int32_t major, int32_t minor,
              int32_t svn, const char* name)
{
    SSimChip c;
    c.slot = slot;
    c.boardType = boardType;
    c.boardIndex = boardIndex;
    c.chipType = chipType;
    c.major = major;
    c.minor = minor;
    c.svn = svn;
    c.name = name;
    return c;
}

// The version a pack brings: one minor version up (99 rolls over to the next major).
void NextVersion(const SSimChip& c, int32_t& major, int32_t& minor)
{
    // Minor versions stay within 0 to 99: 1.5 gives 1.6, and 2.99 gives 3.0.
    major = c.minor >= 99 ? c.major + 1 : c.major;
    minor = c.minor >= 99 ? 0 : c.minor + 1;
}

// Slot and board index are left out on purpose: the two XC7K160T chips in slots 24 and 25 count as
// one kind, so the six default chips yield five packs.
bool SameKind(const SSimChip& a, const SSimChip& b)
{
    return a.boardType == b.boardType && a.chipType == b.chipType && a.chipIndex == b.chipIndex && a.name == b.name;
}

// Queues one progress report under the selection command's id. The delay counts from the handling
// of the request, not from the chip's own start.
void BoardReport(const SSimChip& c, int32_t progress, int32_t status, int64_t delayMs, SHandled& out)
{
    ResponseFrame::CPrcUpgradeAsyncReq r;
    r.set_slot_number(c.slot);
    r.set_board_type(c.boardType);
    r.set_board_index(c.boardIndex);
    r.set_program_type(c.chipType);
    r.set_program_index(c.chipIndex);
    r.set_cur_progress(progress);
    r.set_cur_status(status);
    SNotification note{kSelect, MessageBytes(r)};
    note.delayMs = delayMs;
    out.notifications.push_back(std::move(note));
}

} // namespace

// The order of this table matters for stored state: FromJson pairs entries with chips by position
// and then checks the name.
CSimUpgradeCommands::CSimUpgradeCommands()
    : m_chips{
          Chip(0, 240, 0, 2, 1, 5, 1234, "RK3568"), Chip(0, 240, 0, 5, 1, 2, 0, "STM32F4"),
          Chip(1, 241, 0, 1, 2, 3, 77, "XC7A100T"), Chip(16, 17, 0, 1, 2, 1, 0, "XC7A50T"),
          Chip(24, 128, 0, 1, 3, 0, 0, "XC7K160T"), Chip(25, 128, 1, 1, 3, 0, 0, "XC7K160T"),
      }
{
}

bool CSimUpgradeCommands::Owns(uint32_t commandId)
{
    return commandId >= kImportWhole && commandId <= kImportPart;
}

// Applies the version fixed at selection once the end time is reached; before that, or with no
// upgrade running, it does nothing. It is const because it touches only the chip passed in, which
// lets const methods call it on copies. The svn number restarts at 0, so 1.5.1234 becomes 1.6.0.
void CSimUpgradeCommands::Finish(SSimChip& chip, int64_t nowMs) const
{
    if (!chip.upgrading || nowMs < chip.doneMs)
        return;
    chip.major = chip.newMajor;
    chip.minor = chip.newMinor;
    chip.svn = 0;
    chip.upgrading = false;
}

std::optional<int32_t> CSimUpgradeCommands::Handle(uint32_t id, const uint8_t* msg, size_t n, int64_t nowMs,
                                                   SHandled& out, std::vector<std::string>& log)
{
    if (!Owns(id))
        return std::nullopt;
    // Runs before any command is looked at, so the cases below can take `upgrading` to mean still
    // running at nowMs.
    for (SSimChip& c : m_chips)
        Finish(c, nowMs);

    switch (id) {
    case kImportWhole:
    case kImportPart: {
        // Accepted whole or in parts; the processor then reports the import
        // as a task, done with status 4.
        int64_t bytes = 0;
        // A whole file counts as a single part that is both first and last, so both commands share
        // the code below.
        bool last = true;
        bool first = true;
        if (id == kImportWhole) {
            PrcStatuSet::CImportPrcUpgradeFile m;
            if (!DecodeMessage(msg, n, m))
                return kOpUndecodable;
            for (const std::string& d : m.file_datas())
                bytes += int64_t(d.size());
        } else {
            PrcStatuSet::CPartImportUpgradeFile m;
            if (!DecodeMessage(msg, n, m))
                return kOpUndecodable;
            // Part indexes start at 0: with a pack_sum of 3, indexes 0 to 2 are accepted and index
            // 2 is the last.
            if (m.pack_sum() <= 0 || m.pack_index() < 0 || m.pack_index() >= m.pack_sum())
                return kOpBadArgument;
            for (const std::string& d : m.file_datas())
                bytes += int64_t(d.size());
            last = m.pack_index() + 1 == m.pack_sum();
            first = m.pack_index() == 0;
        }
        // The first part restarts the count, so a new import replaces the previous one instead of
        // adding to it.
        if (first)
            m_fileBytes = 0;
        // The count is reported in a 32-bit field: it stops at the largest value.
        m_fileBytes = int32_t(std::min<int64_t>(int64_t(m_fileBytes) + bytes, INT32_MAX));
        if (last) {
            // Progress 100 here still carries status 0; only the closing report below has
            // kImportDone and the byte count.
            for (int progress : {50, 100}) {
                ResponseFrame::CTaskProgress t;
                t.set_task_type(1);
                t.set_cur_status(0);
                t.set_cur_progress(progress);
                out.notifications.push_back({kTaskProgress, MessageBytes(t)});
            }
            ResponseFrame::CTaskProgress done;
            done.set_task_type(1);
            done.set_cur_status(kImportDone);
            done.set_cur_progress(100);
            done.set_add_param_1(m_fileBytes);
            out.notifications.push_back({kTaskProgress, MessageBytes(done)});
            log.push_back("upgrade file imported (" + std::to_string(m_fileBytes) + " bytes)");
        }
        return kOpOk;
    }
    case kAskPacks: {
        PrcStatuSet::CAskForUpgradePack m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // One pack per kind of chip, only once a file was imported.
        PrcStatuSet::CAskForUpgradePackAns a;
        std::vector<const SSimChip*> kinds;
        for (const SSimChip& c : m_chips) {
            // Without a file the list stays empty, but the request still succeeds and gets an
            // answer.
            if (!FileImported())
                break;
            if (std::any_of(kinds.begin(), kinds.end(), [&](const SSimChip* k) { return SameKind(*k, c); }))
                continue;
            kinds.push_back(&c);
            int32_t major = 0, minor = 0;
            NextVersion(c, major, minor);
            PrcStatuSet::SUpgradeProgram* p = a.add_program_infos();
            p->set_board_type(c.boardType);
            p->set_program_type(c.chipType);
            p->set_program_index(c.chipIndex);
            p->set_main_version(major);
            p->set_sub_version(minor);
            p->set_pcb_version(c.name);
        }
        out.answer = true;
        out.payload = MessageBytes(a);
        return kOpOk;
    }
    case kSelect: {
        PrcStatuSet::CPrcUpgradeSelect m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // An empty selection passes even without a file; it starts nothing and returns kOpOk.
        if (m.select_items_size() > 0 && !FileImported())
            return kOpRefused;
        // Every item must name a chip that is not upgrading yet.
        std::vector<SSimChip*> chosen;
        // All items are checked before any chip is changed, so one bad item leaves every chip as
        // it was.
        for (const PrcStatuSet::SUpgradeChipInfo& item : m.select_items()) {
            auto it = std::find_if(m_chips.begin(), m_chips.end(), [&](const SSimChip& c) {
                return c.slot == item.slot_number() && c.boardType == item.board_type() &&
                       c.boardIndex == item.board_index() && c.chipType == item.program_type() &&
                       c.chipIndex == item.program_index();
            });
            // The search in `chosen` catches a chip named twice in one request, since `upgrading`
            // is set only in the next loop.
            if (it == m_chips.end() || it->upgrading ||
                std::find(chosen.begin(), chosen.end(), &*it) != chosen.end())
                return kOpBadArgument;
            chosen.push_back(&*it);
        }
        // One chip after the other; the reports go out when their time comes.
        int64_t start = 0;
        // `start` is the offset of each chip's turn. With two chips selected at nowMs 1000, the
        // first runs from 1000 to 1120 with reports delayed by 0, 60 and 120 ms, the second from
        // 1120 to 1240 with delays of 120, 180 and 240 ms.
        for (SSimChip* c : chosen) {
            c->upgrading = true;
            c->startMs = nowMs + start;
            c->doneMs = c->startMs + kChipUpgradeMs;
            NextVersion(*c, c->newMajor, c->newMinor);
            BoardReport(*c, 0, kStatusUpgrading, start, out);
            BoardReport(*c, 50, kStatusUpgrading, start + kChipUpgradeMs / 2, out);
            BoardReport(*c, 100, kStatusDone, start + kChipUpgradeMs, out);
            start += kChipUpgradeMs;
        }
        if (!chosen.empty())
            log.push_back("firmware upgrade of " + std::to_string(chosen.size()) + " chips started");
        return kOpOk;
    }
    case kCancel: {
        PrcStatuSet::CPrcUpgradeFileImportCancel m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        // Forgets the file, so packs are no longer listed and new selections are refused until
        // another import. Chips already upgrading carry on.
        m_fileBytes = 0;
        return kOpOk;
    }
    case kAskProgress: {
        PrcStatuSet::CAskForUpgradeProcess m;
        if (!DecodeMessage(msg, n, m))
            return kOpUndecodable;
        PrcStatuSet::CAnswerForUpgradeProcess a;
        for (const SSimChip& c : m_chips) {
            // Finished chips were cleared at the top of Handle, so only running and waiting ones
            // are listed.
            if (!c.upgrading)
                continue;
            PrcStatuSet::CPrcUpgradeTarget* t = a.add_upgrade_targets();
            t->set_slot_number(c.slot);
            t->set_board_type(c.boardType);
            t->set_board_index(c.boardIndex);
            t->set_program_type(c.chipType);
            t->set_program_index(c.chipIndex);
            // A chip still waiting for its turn has a negative elapsed time, which the clamp turns
            // into 0. After 90 ms of 120 the result is 90 * 100 / 120 = 75.
            const int64_t done = std::clamp<int64_t>(nowMs - c.startMs, 0, kChipUpgradeMs);
            t->set_cur_progress(int32_t(done * 100 / kChipUpgradeMs));
            t->set_cur_status(kStatusUpgrading);
        }
        out.answer = true;
        out.payload = MessageBytes(a);
        return kOpOk;
    }
    // Reached only if the range in Owns grows without a matching case here.
    default:
        return kOpUnknownCommand;
    }
}

void CSimUpgradeCommands::FillFirmware(DetectAnswer::AnswerDetectBasicInfo& a, int64_t nowMs) const
{
    // The loop takes copies, so a due upgrade shows its new version even if no command has arrived
    // since, and the stored chips stay unchanged.
    for (SSimChip c : m_chips) {
        Finish(c, nowMs);
        DetectAnswer::SFirmwareInfo* f = a.add_firmware_infos();
        f->set_slot_number(c.slot);
        f->set_board_type(c.boardType);
        f->set_same_board_index(c.boardIndex);
        f->set_chip_index(c.chipIndex);
        f->set_chip_type(c.chipType);
        f->set_version_main(c.major);
        f->set_version_sub(c.minor);
        f->set_version_svn(c.svn);
        f->set_pcb_version(c.name);
        f->set_sw_version(std::to_string(c.major) + "." + std::to_string(c.minor) + "." + std::to_string(c.svn));
    }
}

Json::Value CSimUpgradeCommands::ToJson() const
{
    Json::Value chips(Json::arrayValue);
    for (SSimChip c : m_chips) {
        // The largest possible time makes every pending upgrade count as over: a chip going from
        // 3.0 to 3.1 is stored as 3.1. Working on a copy keeps the live upgrade running.
        Finish(c, INT64_MAX);
        Json::Value v(Json::objectValue);
        v["name"] = c.name;
        v["major"] = c.major;
        v["minor"] = c.minor;
        v["svn"] = c.svn;
        chips.append(v);
    }
    Json::Value v(Json::objectValue);
    v["chips"] = chips;
    return v;
}

void CSimUpgradeCommands::FromJson(const Json::Value& v)
{
    const Json::Value& chips = v["chips"];
    // A list of another length is ignored as a whole, because entries are matched by position.
    if (!chips.isArray() || chips.size() != m_chips.size())
        return;
    for (Json::ArrayIndex i = 0; i < chips.size(); ++i) {
        SSimChip& c = m_chips[i];
        // A chip whose stored name differs keeps its current version, while the other entries are
        // still read.
        if (JsonText(chips[i], "name", kMaxChipName) != c.name)
            continue;
        // A missing or non-integer field falls back to the current value. Limiting minor to 99
        // keeps it in the range NextVersion expects: a stored 150 becomes 99, and the next upgrade
        // rolls over to the next major.
        c.major = std::clamp(JsonInt(chips[i], "major", c.major), 0, 999);
        c.minor = std::clamp(JsonInt(chips[i], "minor", c.minor), 0, 99);
        c.svn = std::max(0, JsonInt(chips[i], "svn", c.svn));
    }
}

} // namespace velmorasim

#include "CardSimTestSupport.h"

#include "hvnnic/HvnNic.h"
#include "hvnnic/NicCardSimLink.h"
#include "link/DeviceChainIOPcap.h"
#include "manager/CmdParam.h"
#include "manager/Transaction.h"
#include "processor/base/CmdAnalysisProtocolNic.h"
#include "tqcommon/ByteReader.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace cardsimtest {
namespace {

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Bytes Head(uint8_t kind, uint16_t card, uint8_t command, size_t size)
{
    Bytes p(size, 0);
    p[cardpack::kKind] = kind;
    tq::StoreU16BE(p.data() + cardpack::kCardIndexBE, card);
    p[cardpack::kCommand] = command;
    return p;
}

} // namespace

CardSimChild::~CardSimChild()
{
    Kill();
    if (m_stdin >= 0)
        ::close(m_stdin);
}

bool CardSimChild::Start(const std::string& name, const std::vector<std::string>& extra)
{
    int in[2];
    if (::pipe(in) != 0)
        return false;
    std::vector<std::string> args = {VELMORA_CARDSIM_PATH, "--name=" + name};
    args.insert(args.end(), extra.begin(), extra.end());
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(in[0], 0);
        ::close(in[0]);
        ::close(in[1]);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    m_stdin = in[1];
    if (m_pid < 0)
        return false;
    const std::string folder = hvnnic::CardSimRootFolder() + name + "/";
    const int64_t end = NowMs() + 5000;
    while (NowMs() < end) {
        const int fd = hvnnic::ConnectCardSim(folder);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int CardSimChild::Wait(int timeoutMs)
{
    const int64_t end = NowMs() + timeoutMs;
    while (m_pid > 0 && NowMs() < end) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

int CardSimChild::Stop()
{
    if (m_stdin >= 0)
        ::close(m_stdin);
    m_stdin = -1;
    return Wait(3000);
}

void CardSimChild::Kill()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

bool AdapterListed(const std::string& name)
{
    int32_t count = 0;
    if (Nic_GetNetAdapterCount(&count, 1) != 0)
        return false;
    for (int i = 0; i < count; ++i) {
        char adapter[NIC_ADAPTER_TEXT_SIZE] = {};
        char description[NIC_ADAPTER_TEXT_SIZE] = {};
        uint16_t state = 0;
        if (Nic_GetNetAdapterInfo(i, adapter, sizeof adapter, description, sizeof description, &state) >= 0
            && std::string(adapter) == hvnnic::kCardSimAdapterPrefix + name)
            return true;
    }
    return false;
}

Bytes CardQueryPack(uint16_t card)
{
    return Head(cardpack::kKindQuery, card, 0, cardpack::kQueryPackSize);
}

Bytes ModuleStateQueryPack()
{
    Bytes p = Head(cardpack::kKindQuery, cardpack::kAllCards, 0xFF, cardpack::kQueryPackSize);
    p[6] = 0x01;
    p[7] = 0x00;
    std::memcpy(p.data() + cardpack::kQuickSignature, cardpack::kQuerySignature, 4);
    p[cardpack::kQuickRequestCode] = cardpack::kQuickModuleState;
    p[cardpack::kQuickList] = 1;   // mode 1, then four zero bytes
    return p;
}

Bytes RegisterReadPack(uint16_t card, uint32_t address, uint32_t count)
{
    Bytes p = Head(cardpack::kKindMemoryAccess, card, cardpack::kRegisterRead, 128);
    tq::StoreU32BE(p.data() + cardpack::kRegisterAddressBE, address);
    tq::StoreU32BE(p.data() + cardpack::kRegisterCountBE, count);
    return p;
}

Bytes RegisterWritePack(uint16_t card, uint32_t address, const Bytes& value)
{
    Bytes p = Head(cardpack::kKindMemoryAccess, card, cardpack::kRegisterWrite,
                   std::max<size_t>(128, value.size() + 18));
    tq::StoreU32BE(p.data() + cardpack::kRegisterAddressBE, address);
    tq::StoreU32BE(p.data() + cardpack::kRegisterCountBE, uint32_t(value.size()));
    std::copy(value.begin(), value.end(), p.begin() + cardpack::kRegisterBody);
    return p;
}

Bytes ParamPack(uint16_t card, uint8_t command, uint8_t block, uint8_t page, const Bytes& body, uint8_t option)
{
    Bytes p = Head(cardpack::kKindParamShort, card, command, std::max<size_t>(128, body.size() + 10));
    p[cardpack::kParamOption] = option;
    p[cardpack::kParamBlock] = block;
    p[cardpack::kParamPage] = page;
    std::copy(body.begin(), body.end(), p.begin() + cardpack::kParamBody);
    return p;
}

Bytes TestModePack(uint16_t card, uint8_t mode, uint32_t ticks)
{
    Bytes p = Head(cardpack::kKindMarks, card, cardpack::kTestMode, 267);
    p[6] = mode;
    p[8] = uint8_t(ticks >> 16);
    p[9] = uint8_t(ticks >> 8);
    p[10] = uint8_t(ticks);
    return p;
}

Exchange RunCommand(uint32_t command, const Bytes& pack, int32_t timeoutMs, int32_t capacity)
{
    static CDeviceChainIOPcap chain;
    CCmdAnalysisProtocolNic analyser(0, "", 0);
    SCmdParam param;
    const int32_t target = 0;
    param.cmd = command;
    param.pID = &target;
    param.count = 1;
    param.pData = pack.data();
    param.dataLen = int32_t(pack.size());
    param.param3 = uint16_t(capacity / 1024);
    STransaction t;
    Exchange e;
    if (!analyser.BuildRequest(param, &t) && command != cardpack::kCmdNoReply) {
        e.result = -1;
        return e;
    }
    t.SetTimeout(timeoutMs);
    const int64_t start = NowMs();
    chain.Execute(&t);
    e.elapsedMs = NowMs() - start;
    analyser.AnalyzeReply(&t);
    e.result = t.GetResult();
    for (int i = 0; i < t.GetReplyCount(); ++i) {
        Bytes reply;
        if (t.GetReply(i, reply))
            e.replies.push_back(reply);
    }
    return e;
}

} // namespace cardsimtest

/* An outside program of the flat interface, in C11: it loads the shared
 * device library with dlopen and drives it through the flat functions
 * alone, with a companion library (linked to the same device library) for
 * what only GetHwDeviceManager offers.
 *
 *   flat_program cards      raw-Ethernet processor on the card simulator's adapter,
 *                           its four cards and the layout manager through the
 *                           receiving-card functions
 *   flat_program processor  a simulated Pelorin processor on 127.0.0.1 (needs its
 *                           own network namespace: exit 77, a skip, under
 *                           TQ_TEST_NO_NETNS)
 *   flat_program vchain     a chain of three V processors (flat_vchain) on
 *                           127.0.0.1, reached by its address
 *   flat_program vnet       the V processor velmora_vsim on the test network
 *                           (run by flat_vnet), found by a plain search
 *   flat_program emulation  a copy of the program in a folder of its own exports
 *                           the emulation bench (the template lies beside the
 *                           library only) and runs it in ghdl to its last frame
 *                           (exit 77, a skip, without ghdl)
 *
 * Each run has a temporary HOME of its own (removed at the end) and starts
 * its simulator as a child whose standard input it holds: closing it stops
 * the child. Exit status 0 when every check held. */
#define _POSIX_C_SOURCE 200809L
#define _XOPEN_SOURCE 700
#include <dlfcn.h>
#include <errno.h>
#include <math.h>
#include <ftw.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "TQHVNDevice/HVNFlatApi.h"
#include "TQHVNDevice/SearchModes.h"

#define NO_OBJECT ((int)0xE0830040u)
#define SKIP_STATUS 77

static int g_checks;
static int g_failures;

#define CHECK(cond)                                                                    \
    do {                                                                               \
        ++g_checks;                                                                    \
        if (!(cond)) {                                                                 \
            ++g_failures;                                                              \
            fprintf(stderr, "flat_program: %s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
        }                                                                              \
    } while (0)

#define CHECK_INT(actual, expected)                                                               \
    do {                                                                                          \
        const long long a_ = (long long)(actual), e_ = (long long)(expected);                     \
        ++g_checks;                                                                               \
        if (a_ != e_) {                                                                           \
            ++g_failures;                                                                         \
            fprintf(stderr, "flat_program: %s:%d: %s is %lld (0x%llX), expected %lld (0x%llX)\n", \
                    __FILE__, __LINE__, #actual, a_, (unsigned long long)a_ & 0xFFFFFFFFull, e_,   \
                    (unsigned long long)e_ & 0xFFFFFFFFull);                                      \
        }                                                                                         \
    } while (0)

/* ---- the library's functions, found with dlsym ---- */

typedef IDeviceManager* (*ManagerFn)(void);
typedef int (*IntFn)(void);
typedef int (*IntPtrFn)(int*);
typedef unsigned char (*ByteFn)(void);
typedef void* (*IndexFn)(int);
typedef int (*ThresholdFn)(unsigned int*, int, SZColorCubeSThreshold);
typedef void* (*HelperManagerFn)(void);
typedef int (*HelperModeFn)(int);
typedef int (*HelperSenderFn)(const char*, int);
typedef int (*HelperReachFn)(int);
typedef const void* (*RecordFn)(unsigned int);
typedef int (*CountFn)(unsigned int);
typedef int (*VNameFn)(unsigned int, SVSetName);
typedef int (*VListFn)(const unsigned int*, int);
typedef int (*SByteFn)(int, int);
typedef void (*TypeTextFn)(unsigned int, char*, int*);
typedef void (*HelperFlagFn)(int);
typedef int (*HelperExportFn)(int, int, const char*, unsigned char*, int*, int);
typedef int (*HelperEmulationFn)(int);
typedef int (*KeyFn)(unsigned int);

static struct {
    ManagerFn GetHwDeviceManager;
    IntFn HVNSearchAllDevice;
    IntFn HVNGetDeviceCounts;
    IntPtrFn HVNGetDeviceClass;
    ByteFn HVNGetDeviceIsNetConnected;
    IntPtrFn HVNGetCurDeviceIp;
    IntPtrFn HVNGetAllDeviceIp;
    IntFn HVNDisconnectAllDevice;
    IntFn HVNProcessorSDetectAll;
    IntFn HVNProcessorZDetectAll;
    IndexFn HVNProcessorSGetInfo;
    IndexFn HVNProcessorZGetInfo;
    ThresholdFn HVNProcessorZSetColorCubeSThreshold;
    HelperManagerFn FlatHelperManager;
    HelperModeFn FlatHelperSetSearchMode;
    HelperSenderFn FlatHelperStartSender;
    HelperReachFn FlatHelperReachByAddress;
    IntFn HVNProcessorVDetectAll;
    RecordFn HVNProcessorVGetProcessorBasicInfo;
    CountFn HVNProcessorVGetPortCount;
    VNameFn HVNProcessorVSetName;
    VListFn HVNProcessorVSaveSettings;
    SByteFn HVNProcessorSSetScreenLocked;
    TypeTextFn HVNProcessorVGetTypeNameAndVersion;
    HelperFlagFn FlatHelperSetAltClassFlag;
    KeyFn HVNProcessorVDetectBasicInfo;
    HelperExportFn FlatHelperExport;
    HelperEmulationFn FlatHelperExportEmulation;
} g_lib;

/* Every receiving-card and module function, found by its plain name. */
#define FLAT_RCV_FUNCTIONS(X) \
    X(HVNModuleDetectStateInfo) \
    X(HVNModuleDetectMonitorInfo) \
    X(HVNModuleGetStateInfo) \
    X(HVNModuleGetStateInfoEx) \
    X(HVNModuleGetMonitorInfo) \
    X(HVNModuleGetMonitorInfoEx) \
    X(HVNModuleGetCount) \
    X(HVNModuleGetCountEx) \
    X(HVNModuleSendLabel) \
    X(HVNModuleClearLabel) \
    X(HVNModuleReadLabel) \
    X(HVNModuleSendOrSaveCaliCoef) \
    X(HVNModuleReadbackCaliCoef) \
    X(HVNReceiverDefaultDetectAll) \
    X(HVNReceiverDetectAll) \
    X(HVNReceiverDetectOne) \
    X(HVNReceiverGetCount) \
    X(HVNReceiverGetCountEx) \
    X(HVNReceiverGetInfo) \
    X(HVNReceiverGetInfoEx) \
    X(HVNReceiverGetTypeNameAndVersion) \
    X(HVNReceiverIsAllSupportVirtualCali) \
    X(HVNReceiverDetectModuleStateInfos) \
    X(HVNReceiverKorvishDetectModuleStateInfos) \
    X(HVNReceiverGetName) \
    X(HVNReceiverSetName) \
    X(HVNReceiverMarkPositionEnable) \
    X(HVNReceiverMarkNumberEnable) \
    X(HVNReceiverGetColorGamutCoef) \
    X(HVNReceiverSetColorGamutCoef) \
    X(HVNReceiverGetEnableCorrect) \
    X(HVNReceiverSetEnableCorrect) \
    X(HVNReceiverGetCaliCoefFrom) \
    X(HVNReceiverSetCaliCoefFrom) \
    X(HVNReceiverGetEnableSeamCorrect) \
    X(HVNReceiverSetEnableSeamCorrect) \
    X(HVNReceiverGetLowBrightCompensationCaliEnable) \
    X(HVNReceiverSetLowBrightCompensationCaliEnable) \
    X(HVNReceiverGetChipLowBrightCaliEnable) \
    X(HVNReceiverSetChipLowBrightCaliEnable) \
    X(HVNReceiverGetDoubleCaliEnable) \
    X(HVNReceiverSetDoubleCaliEnable) \
    X(HVNReceiverVirtualCaliSetShowMode) \
    X(HVNReceiverVirtualCaliGetShowMode) \
    X(HVNReceiverCaliInit) \
    X(HVNReceiverVirtualCaliInit) \
    X(HVNReceiverReadbackCaliCoef) \
    X(HVNReceiverReadbackVirtualCaliCoef) \
    X(HVNReceiverSendOrSaveCaliCoef) \
    X(HVNReceiverSendOrSaveVirtualCaliCoef) \
    X(HVNReceiverCaliGetSizeFromCoefFile) \
    X(HVNReceiverCaliGetSizeFromVirtualCoefFile) \
    X(HVNReceiverCaliLoadCoefFromFile) \
    X(HVNReceiverCaliLoadVirtualChromaCoefFromFile) \
    X(HVNReceiverCaliLoadVirtualBrightCoefFromFile) \
    X(HVNReceiverCaliSaveCoefToFile) \
    X(HVNReceiverCaliSaveVirtualChromaCoefToFile) \
    X(HVNReceiverCaliSaveVirtualBrightCoefToFile) \
    X(HVNReceiverReadbackSeamCoef) \
    X(HVNReceiverSetSeamCoef) \
    X(HVNReceiverReadbackRegionSeamCoef) \
    X(HVNReceiverSetRegionSeamCoef) \
    X(HVNReceiverSaveSeamCoef) \
    X(HVNReceiverSaveBasicParamFromFile) \
    X(HVNReceiverSaveRcvLayoutFromFile) \
    X(HVNReceiverReadbackRcvBasicParam) \
    X(HVNReceiverSavePortArea) \
    X(HVNReceiverWriteKorVishParamToModule) \
    X(HVNReceiverWriteKorVishReadModuleParam) \
    X(HVNReceiverWriteKorVishDataGroupParam) \
    X(HVNReceiverWriteKorVishParamFinish) \
    X(HVNReceiverWriteKorVishAutoOrder) \
    X(HVNReceiverSendKorvishModuleInfo) \
    X(HVNReceiverClearKorvishModuleInfo) \
    X(HVNReceiverRcvParamInitFromFile) \
    X(HVNReceiverSaveBasicParamToFile) \
    X(HVNReceiverInitParamFromShutterSyncFile) \
    X(HVNReceiverRcvParamSetResistance) \
    X(HVNReceiverRcvParamSaveToDevice) \
    X(HVNReceiverGetRcvBasicParam) \
    X(HVNReceiverSetCabinetSettingParam) \
    X(HVNReceiverEnableSmartSettingDataSwap) \
    X(HVNReceiverGetCommandFromFile) \
    X(HVNReceiverGetShutterSyncData) \
    X(HVNReceiverGetSendCMDData) \
    X(HVNReceiverGetSaveCMDData) \
    X(HVNReceiverGetCaliSwitchCMDData) \
    X(HVNReceiverGetGammaCaliCMDData) \
    X(HVNReceiverGetGradixSwitchCMDData) \
    X(HVNReceiverGetSeamSwitchCMDData) \
    X(HVNReceiverGetShutterSyncSwitchCMDData) \
    X(HVNReceiverSetGammaSeperateFlag) \
    X(HVNReceiverRcvLayoutInitFromRcv) \
    X(HVNReceiverRcvLayoutInitFromFile) \
    X(HVNReceiverRcvLayoutGetRcvCount) \
    X(HVNReceiverRcvLayoutGetRcvInfo) \
    X(HVNReceiverRcvLayoutInit) \
    X(HVNReceiverRcvLayoutSetSenderInfo) \
    X(HVNReceiverRcvLayoutSetRcvInfo) \
    X(HVNReceiverRcvLayoutSaveToDevice) \
    X(HVNReceiverRcvLayoutSaveToFile) \
    X(HVNReceiverGetUpgradeCmdData)

#define FLAT_RCV_MEMBER(name) __typeof__(&name) name;
static struct {
    FLAT_RCV_FUNCTIONS(FLAT_RCV_MEMBER)
} g_rcv;
#undef FLAT_RCV_MEMBER

/* What the functions that must not touch their pointers get. */
static unsigned char g_scratch[16384] __attribute__((aligned(16)));

static void* Symbol(void* library, const char* name)
{
    void* symbol = dlsym(library, name);
    if (!symbol)
        fprintf(stderr, "flat_program: %s not found: %s\n", name, dlerror());
    return symbol;
}

#define FIND(library, member, name) (*(void**)&g_lib.member = Symbol(library, name)) != NULL

static int LoadReceiverFunctions(void* device)
{
    int found = 1;
#define FLAT_RCV_FIND(name) found = (*(void**)&g_rcv.name = Symbol(device, #name)) != NULL && found;
    FLAT_RCV_FUNCTIONS(FLAT_RCV_FIND)
#undef FLAT_RCV_FIND
    return found;
}

static int LoadLibraries(void)
{
    void* device = dlopen(DEVICE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!device) {
        fprintf(stderr, "flat_program: %s\n", dlerror());
        return 0;
    }
    void* helper = dlopen(HELPER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!helper) {
        fprintf(stderr, "flat_program: %s\n", dlerror());
        return 0;
    }
    return FIND(device, GetHwDeviceManager, "GetHwDeviceManager") &&
           FIND(device, HVNSearchAllDevice, "HVNSearchAllDevice") &&
           FIND(device, HVNGetDeviceCounts, "HVNGetDeviceCounts") &&
           FIND(device, HVNGetDeviceClass, "HVNGetDeviceClass") &&
           FIND(device, HVNGetDeviceIsNetConnected, "HVNGetDeviceIsNetConnected") &&
           FIND(device, HVNGetCurDeviceIp, "HVNGetCurDeviceIp") &&
           FIND(device, HVNGetAllDeviceIp, "HVNGetAllDeviceIp") &&
           FIND(device, HVNDisconnectAllDevice, "HVNDisconnectAllDevice") &&
           FIND(device, HVNProcessorSDetectAll, "HVNProcessorSDetectAll") &&
           FIND(device, HVNProcessorZDetectAll, "HVNProcessorZDetectAll") &&
           FIND(device, HVNProcessorSGetInfo, "HVNProcessorSGetInfo") &&
           FIND(device, HVNProcessorZGetInfo, "HVNProcessorZGetInfo") &&
           FIND(device, HVNProcessorZSetColorCubeSThreshold,
                "_Z35HVNProcessorZSetColorCubeSThresholdPji21SZColorCubeSThreshold") &&
           FIND(helper, FlatHelperManager, "FlatHelperManager") &&
           FIND(helper, FlatHelperSetSearchMode, "FlatHelperSetSearchMode") &&
           FIND(helper, FlatHelperStartSender, "FlatHelperStartSender") &&
           FIND(helper, FlatHelperReachByAddress, "FlatHelperReachByAddress") &&
           FIND(device, HVNProcessorVDetectAll, "HVNProcessorVDetectAll") &&
           FIND(device, HVNProcessorVGetProcessorBasicInfo, "HVNProcessorVGetProcessorBasicInfo") &&
           FIND(device, HVNProcessorVGetPortCount, "HVNProcessorVGetPortCount") &&
           FIND(device, HVNProcessorVSetName, "HVNProcessorVSetName") &&
           FIND(device, HVNProcessorVSaveSettings, "HVNProcessorVSaveSettings") &&
           FIND(device, HVNProcessorSSetScreenLocked, "HVNProcessorSSetScreenLocked") &&
           FIND(device, HVNProcessorVGetTypeNameAndVersion, "_Z34HVNProcessorVGetTypeNameAndVersionjPcRi") &&
           FIND(helper, FlatHelperSetAltClassFlag, "FlatHelperSetAltClassFlag") &&
           FIND(helper, FlatHelperExport, "FlatHelperExport") &&
           FIND(helper, FlatHelperExportEmulation, "FlatHelperExportEmulation") &&
           FIND(device, HVNProcessorVDetectBasicInfo, "HVNProcessorVDetectBasicInfo") &&
           LoadReceiverFunctions(device);
}

/* ---- the simulator child ---- */

static pid_t g_child = -1;
static int g_childInput = -1;

static long long NowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static void SleepMs(long ms)
{
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

static FILE* g_childOutput;

/* With `readOutput` the child's standard output comes to g_childOutput. */
static int StartChildReading(char* const argv[], int readOutput)
{
    int input[2];
    int output[2] = {-1, -1};
    if (pipe(input) != 0)
        return 0;
    if (readOutput && pipe(output) != 0)
        return 0;
    g_child = fork();
    if (g_child == 0) {
        dup2(input[0], 0);
        close(input[0]);
        close(input[1]);
        if (readOutput) {
            dup2(output[1], 1);
            close(output[0]);
            close(output[1]);
        }
        execv(argv[0], argv);
        _exit(127);
    }
    close(input[0]);
    g_childInput = input[1];
    if (readOutput) {
        close(output[1]);
        g_childOutput = fdopen(output[0], "r");
    }
    return g_child > 0;
}

static int StartChild(char* const argv[]) { return StartChildReading(argv, 0); }

static int ChildRunning(void)
{
    int status = 0;
    if (g_child > 0 && waitpid(g_child, &status, WNOHANG) == g_child) {
        fprintf(stderr, "flat_program: the simulator ended early (status %d)\n", status);
        g_child = -1;
    }
    return g_child > 0;
}

/* Closes the child's standard input and waits up to 3 s; then kills it. */
static void StopChild(void)
{
    if (g_childInput >= 0)
        close(g_childInput);
    g_childInput = -1;
    if (g_childOutput)
        fclose(g_childOutput);
    g_childOutput = NULL;
    const long long end = NowMs() + 3000;
    while (g_child > 0 && NowMs() < end) {
        if (waitpid(g_child, NULL, WNOHANG) == g_child)
            g_child = -1;
        else
            SleepMs(10);
    }
    if (g_child > 0) {
        kill(g_child, SIGKILL);
        waitpid(g_child, NULL, 0);
        g_child = -1;
    }
}

/* ---- the temporary HOME ---- */

static char g_home[64];

static int RemoveEntry(const char* path, const struct stat* st, int flag, struct FTW* ftw)
{
    (void)st;
    (void)flag;
    (void)ftw;
    remove(path);
    return 0;
}

static int MakeHome(void)
{
    snprintf(g_home, sizeof g_home, "/tmp/flat-program-XXXXXX");
    if (!mkdtemp(g_home))
        return 0;
    setenv("HOME", g_home, 1);
    unsetenv("XDG_CONFIG_HOME");
    return 1;
}

static void RemoveHome(void)
{
    if (g_home[0])
        nftw(g_home, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

/* ---- the two runs ---- */

static void CheckNoSOrZ(void)
{
    unsigned int all = 0xFFFFFFFFu;
    SZColorCubeSThreshold threshold = {1, 2};
    CHECK_INT(g_lib.HVNProcessorSDetectAll(), NO_OBJECT);
    CHECK_INT(g_lib.HVNProcessorZDetectAll(), NO_OBJECT);
    CHECK(g_lib.HVNProcessorSGetInfo(0) == NULL);
    CHECK(g_lib.HVNProcessorZGetInfo(0) == NULL);
    CHECK_INT(g_lib.HVNProcessorZSetColorCubeSThreshold(&all, 1, threshold), NO_OBJECT);
}

/* Without card operations every card and module function gives its absent
 * result (the getters the answers of an empty card store), touching none of
 * its pointers. */
static void CheckNoCards(void)
{
    SModuleLabelRead read;
    memset(&read, 0x5A, sizeof read);
    CHECK_INT(g_rcv.HVNModuleReadLabel(&read), NO_OBJECT);
    CHECK(read.label[0] == 0x5A && read.label[511] == 0x5A);
    memset(g_scratch, 0x6B, sizeof g_scratch);
    CHECK_INT(g_rcv.HVNModuleDetectStateInfo(1, 1, (SDetectModuleStateParam*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNModuleDetectMonitorInfo(1, 1, 1, (SQuickDetectModuleMonitorParam*)g_scratch), NO_OBJECT);
    CHECK(g_rcv.HVNModuleGetStateInfo(1) == NULL);
    CHECK(g_rcv.HVNModuleGetStateInfoEx(1, 1, 1) == NULL);
    CHECK(g_rcv.HVNModuleGetMonitorInfo(1) == NULL);
    CHECK(g_rcv.HVNModuleGetMonitorInfoEx(1, 1, 1) == NULL);
    CHECK_INT(g_rcv.HVNModuleGetCount(), 0);
    CHECK_INT(g_rcv.HVNModuleGetCountEx(1, 1), 0);
    CHECK_INT(g_rcv.HVNModuleSendLabel((const SModuleLable*)g_scratch, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNModuleClearLabel((const SModuleLable*)g_scratch, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNModuleReadLabel((SModuleLabelRead*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNModuleSendOrSaveCaliCoef(1, 1, 1, 1, 1, 1, (const void*)g_scratch, 1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNModuleReadbackCaliCoef(1, 1, (void*)g_scratch, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverDefaultDetectAll(1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverDetectAll(1, 1, (SQuickDetectRcvsParam*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverDetectOne(1, 1, 1, (SRcvCardRecord*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverGetCount(), 0);
    CHECK_INT(g_rcv.HVNReceiverGetCountEx(1, 1), 0);
    CHECK(g_rcv.HVNReceiverGetInfo(1) == NULL);
    CHECK(g_rcv.HVNReceiverGetInfoEx(1, 1, 1) == NULL);
    /* The set's card store is there and empty: no card matches. */
    CHECK_INT(g_rcv.HVNReceiverGetTypeNameAndVersion(1, 1, 1, (char*)g_scratch, 1), (int)0x80004005u);
    CHECK_INT(g_rcv.HVNReceiverIsAllSupportVirtualCali(1, 1), 0);
    CHECK_INT(g_rcv.HVNReceiverDetectModuleStateInfos(1, 1, (SDetectModuleStateParam*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverKorvishDetectModuleStateInfos(1, 1, (SDetectModuleStateParam*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverGetName(1, 1, 1, (char*)g_scratch, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSetName(1, 1, 1, "x"), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverMarkPositionEnable(1, 1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverMarkNumberEnable(1, 1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverGetColorGamutCoef(1, 1, 1, (float*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSetColorGamutCoef(1, 1, 1, (const float*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverGetEnableCorrect(1, 1, 1), 0);
    CHECK_INT(g_rcv.HVNReceiverSetEnableCorrect(1, 1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverGetCaliCoefFrom(1, 1, 1, (unsigned char*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSetCaliCoefFrom(1, 1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverGetEnableSeamCorrect(1, 1, 1, (unsigned char*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSetEnableSeamCorrect(1, 1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverGetLowBrightCompensationCaliEnable(1, 1, 1, (unsigned char*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSetLowBrightCompensationCaliEnable(1, 1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverGetChipLowBrightCaliEnable(1, 1, 1, (unsigned char*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSetChipLowBrightCaliEnable(1, 1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverGetDoubleCaliEnable(1, 1, 1, (unsigned char*)g_scratch, (unsigned char*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSetDoubleCaliEnable(1, 1, 1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverVirtualCaliSetShowMode(1, 1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverVirtualCaliGetShowMode(1, 1, 1, (unsigned char*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverCaliInit(1, 1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverVirtualCaliInit(1, 1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverReadbackCaliCoef(1, 1, (void*)g_scratch, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverReadbackVirtualCaliCoef(1, 1, (void*)g_scratch, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSendOrSaveCaliCoef(1, 1, 1, 1, 1, 1, (const void*)g_scratch, 1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSendOrSaveVirtualCaliCoef(1, 1, 1, 1, 1, 1, (const void*)g_scratch, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverCaliGetSizeFromCoefFile("x", (int*)g_scratch, (int*)g_scratch, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverCaliGetSizeFromVirtualCoefFile("x", 1, (int*)g_scratch, (int*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverCaliLoadCoefFromFile("x", 1, 1, (void*)g_scratch, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverCaliLoadVirtualChromaCoefFromFile("x", 1, 1, (void*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverCaliLoadVirtualBrightCoefFromFile("x", 1, 1, (void*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverCaliSaveCoefToFile("x", 1, 1, 1, 1, 1, 1, (const void*)g_scratch, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverCaliSaveVirtualChromaCoefToFile("x", 1, 1, 1, 1, 1, 1, (const void*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverCaliSaveVirtualBrightCoefToFile("x", 1, 1, 1, 1, 1, 1, (const void*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverReadbackSeamCoef(1, 1, 1, (SSeamCoefFloatData*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSetSeamCoef(1, 1, 1, (SSeamCoefFloatData*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverReadbackRegionSeamCoef(1, 1, 1, (SSeamRegionData*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSetRegionSeamCoef(1, 1, 1, (const SSeamRegionData*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSaveSeamCoef(1, 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSaveBasicParamFromFile("x", 1, 1, (const int*)g_scratch, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSaveRcvLayoutFromFile("x", 1, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverReadbackRcvBasicParam(1, 1, 1, (SRcvBasicParamInfoEx*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSavePortArea(1, 1, 1, (const SPortAreaData*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverWriteKorVishParamToModule(1, 1, 1, (const void*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverWriteKorVishReadModuleParam(1, 1, 1, (const void*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverWriteKorVishDataGroupParam(1, 1, 1, (const SKorvishDataGroup*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverWriteKorVishParamFinish(1, 1, 1, (const void*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverWriteKorVishAutoOrder(1, 1, 1, (const unsigned short*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSendKorvishModuleInfo((const SKorvishModuleInfo*)g_scratch, 1, (SModuleLableOPParam*)g_scratch), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverClearKorvishModuleInfo((const SKorvishModuleInfo*)g_scratch, 1, (SModuleLableOPParam*)g_scratch), NO_OBJECT);
    size_t touched = 0;
    for (size_t i = 0; i < sizeof g_scratch; ++i)
        touched += g_scratch[i] != 0x6B;
    CHECK_INT(touched, 0);
}

/* The four simulated cards through the receiving-card functions, and the
 * layout manager through a file in the test's HOME. */
static void CheckCards(void)
{
    CHECK_INT(g_rcv.HVNReceiverDefaultDetectAll(-1, -1), 0);
    CHECK_INT(g_rcv.HVNReceiverGetCount(), 4);
    CHECK(g_rcv.HVNReceiverGetInfo(3) != NULL);
    CHECK(g_rcv.HVNReceiverGetInfo(4) == NULL);
    char text[64];
    CHECK_INT(g_rcv.HVNReceiverGetTypeNameAndVersion(0, 0, 1, text, (int)sizeof text), 0);
    CHECK_INT(g_rcv.HVNReceiverGetTypeNameAndVersion(0, 0, 9, text, (int)sizeof text), (int)0x80004005u);

    /* Card 1 as it was before card 2 changes. */
    char name1[20];
    memset(name1, 0x11, sizeof name1);
    CHECK_INT(g_rcv.HVNReceiverGetName(0, 0, 1, name1, (int)sizeof name1), 0);
    const int correct1 = g_rcv.HVNReceiverGetEnableCorrect(0, 0, 1);
    unsigned char first1 = 0x22, second1 = 0x22;
    CHECK_INT(g_rcv.HVNReceiverGetDoubleCaliEnable(0, 0, 1, &first1, &second1), 0);

    const char* name = "flat-card-two";
    CHECK_INT(g_rcv.HVNReceiverSetName(0, 0, 2, name), 0);
    char name2[20];
    memset(name2, 0x33, sizeof name2);
    CHECK_INT(g_rcv.HVNReceiverGetName(0, 0, 2, name2, (int)sizeof name2), 0);
    char expected[20] = {0};
    memcpy(expected, name, strlen(name));
    CHECK(memcmp(name2, expected, sizeof expected) == 0);
    CHECK_INT(g_rcv.HVNReceiverSetEnableCorrect(0, 0, 2, 2), 0);
    CHECK_INT(g_rcv.HVNReceiverGetEnableCorrect(0, 0, 2), 2);
    CHECK_INT(g_rcv.HVNReceiverSetDoubleCaliEnable(0, 0, 2, 1, 0), 0);
    unsigned char first = 0x44, second = 0x44;
    CHECK_INT(g_rcv.HVNReceiverGetDoubleCaliEnable(0, 0, 2, &first, &second), 0);
    CHECK_INT(first, 1);
    CHECK_INT(second, 0);

    char name1After[20];
    memset(name1After, 0x55, sizeof name1After);
    CHECK_INT(g_rcv.HVNReceiverGetName(0, 0, 1, name1After, (int)sizeof name1After), 0);
    CHECK(memcmp(name1, name1After, sizeof name1) == 0);
    CHECK_INT(g_rcv.HVNReceiverGetEnableCorrect(0, 0, 1), correct1);
    unsigned char first1After = 0x66, second1After = 0x66;
    CHECK_INT(g_rcv.HVNReceiverGetDoubleCaliEnable(0, 0, 1, &first1After, &second1After), 0);
    CHECK_INT(first1After, first1);
    CHECK_INT(second1After, second1);

    /* The layout manager: two ports, one sender port, three cards. */
    g_rcv.HVNReceiverRcvLayoutInit(2);
    const SLayoutSenderEntry sender = {0, 0, 0, 0, 256, 128};
    CHECK_INT(g_rcv.HVNReceiverRcvLayoutSetSenderInfo(&sender, 1), 1);
    const SRcvLayoutInfo regions[3] = {
        {0, 0, 0, 0, 0, 128, 64}, {0, 0, 1, 128, 0, 128, 64}, {0, 0, 2, 0, 64, 128, 64}};
    CHECK_INT(g_rcv.HVNReceiverRcvLayoutSetRcvInfo(regions, 3), 1);
    char path[128];
    snprintf(path, sizeof path, "%s/flat-layout.rcvl", g_home);
    CHECK_INT(g_rcv.HVNReceiverRcvLayoutSaveToFile(path), 0);
    g_rcv.HVNReceiverRcvLayoutInit(2);
    CHECK_INT(g_rcv.HVNReceiverRcvLayoutGetRcvCount(), 0);
    CHECK_INT(g_rcv.HVNReceiverRcvLayoutInitFromFile(path), 1);
    CHECK_INT(g_rcv.HVNReceiverRcvLayoutGetRcvCount(), 3);
    SRcvLayoutInfo back[4];
    memset(back, 0x77, sizeof back);
    int count = 4;
    CHECK_INT(g_rcv.HVNReceiverRcvLayoutGetRcvInfo(back, &count), 1);
    CHECK_INT(count, 3);
    CHECK(memcmp(back, regions, sizeof regions) == 0);
    memset(back, 0x77, sizeof back);
    count = 2;
    CHECK_INT(g_rcv.HVNReceiverRcvLayoutGetRcvInfo(back, &count), 0);
    CHECK_INT(count, 0);
    CHECK(back[0].sender == 0x77777777 && back[1].height == 0x77777777);

    /* A file that does not load leaves no layout: nothing to read, the
     * count 0; reading the layout from the cards needs a layout first. */
    char missing[160];
    snprintf(missing, sizeof missing, "%s/no-such-layout.rcvl", g_home);
    CHECK_INT(g_rcv.HVNReceiverRcvLayoutInitFromFile(missing), 0);
    count = 4;
    CHECK_INT(g_rcv.HVNReceiverRcvLayoutGetRcvInfo(back, &count), 0);
    CHECK_INT(count, 0);
    CHECK_INT(g_rcv.HVNReceiverRcvLayoutInitFromRcv(0, 0), (int)0xE0830001u);
}

/* ---- refusals, seen in the cards' state files ---- */

static int HexValue(char c);

#define BAD_ARG ((int)0xE0830000u)

/* What flat_cardstate prints for `what` (a card's index, or "journal") of
 * the chain: a string to free, NULL when it failed. */
static char* CardState(const char* chain, const char* what)
{
    char command[512];
    snprintf(command, sizeof command, "'%s' '%s' %s", CARDSTATE_PROGRAM, chain, what);
    FILE* out = popen(command, "r");
    if (!out)
        return NULL;
    size_t size = 0, room = 1 << 16;
    char* text = malloc(room);
    size_t n;
    while (text && (n = fread(text + size, 1, room - size - 1, out)) > 0) {
        size += n;
        if (room - size < 4096) {
            char* bigger = realloc(text, room * 2);
            if (!bigger) {
                free(text);
                text = NULL;
                break;
            }
            text = bigger;
            room *= 2;
        }
    }
    const int status = pclose(out);
    if (text)
        text[size] = 0;
    if (status != 0) {
        free(text);
        return NULL;
    }
    return text;
}

static char* CardStateOf(const char* chain, int card)
{
    char index[16];
    snprintf(index, sizeof index, "%d", card);
    return CardState(chain, index);
}

/* The frames of the chain's journal so far; -1 when it cannot be read. */
static long JournalFrames(const char* chain)
{
    char* text = CardState(chain, "journal");
    long frames = -1;
    if (text && sscanf(text, "journal %ld", &frames) != 1)
        frames = -1;
    free(text);
    return frames;
}

/* Names card `card` anew and waits (2 s at most) until its state file shows
 * the change: the simulator writes what it took in order, so every change
 * made before is in the state files too. */
static int NameAndWait(const char* chain, int card, const char* name)
{
    char* before = CardStateOf(chain, card);
    int changed = 0;
    if (before && g_rcv.HVNReceiverSetName(0, 0, card, name) == 0) {
        const long long end = NowMs() + 2000;
        while (!changed && NowMs() < end) {
            char* now = CardStateOf(chain, card);
            changed = now && strcmp(now, before) != 0;
            free(now);
            if (!changed)
                SleepMs(20);
        }
    }
    free(before);
    return changed;
}

/* The journal's frame count once it holds still for 300 ms (3 s at most). */
static long SettledJournal(const char* chain)
{
    long frames = JournalFrames(chain);
    const long long end = NowMs() + 3000;
    long long still = NowMs();
    while (NowMs() < end && NowMs() - still < 300) {
        SleepMs(50);
        const long now = JournalFrames(chain);
        if (now != frames) {
            frames = now;
            still = NowMs();
        }
    }
    return frames;
}

/* The bytes at `offset` of a state line "label HEX..." of flat_cardstate's
 * output; 1 when all `count` were there. */
static int StateBytes(const char* state, const char* label, size_t offset, unsigned char* out, size_t count)
{
    char prefix[32];
    snprintf(prefix, sizeof prefix, "\n%s ", label);
    const char* at = strstr(state, prefix);
    if (!at)
        return 0;
    at += strlen(prefix) + 2 * offset;
    for (size_t i = 0; i < count; ++i, at += 2) {
        if (HexValue(at[0]) < 0 || HexValue(at[1]) < 0)
            return 0;
        out[i] = (unsigned char)(HexValue(at[0]) * 16 + HexValue(at[1]));
    }
    return 1;
}

static long RecordInt(const unsigned char* record, size_t offset)
{
    return (long)((unsigned long)record[offset] | (unsigned long)record[offset + 1] << 8 |
                  (unsigned long)record[offset + 2] << 16 | (unsigned long)record[offset + 3] << 24);
}

/* Each card's serial number and firmware version read from its record at
 * the header's offsets are the ones its state file's information record
 * holds (serial at 0xBD, 16 bytes; firmware major and minor at 0x6D, 0x6E). */
static void CheckSerialAndFirmware(const char* chain)
{
    for (int k = 0; k < 4; ++k) {
        const unsigned char* record = (const unsigned char*)g_rcv.HVNReceiverGetInfoEx(0, 0, k);
        char* state = CardStateOf(chain, k);
        unsigned char serial[HVN_RCV_RECORD_SERIAL_SIZE];
        unsigned char firmware[2];
        CHECK(record != NULL && state != NULL);
        if (record && state && StateBytes(state, "detect", 0xBD, serial, sizeof serial) &&
            StateBytes(state, "detect", 0x6D, firmware, sizeof firmware)) {
            CHECK(memcmp(record + HVN_RCV_RECORD_SERIAL, serial, sizeof serial) == 0);
            CHECK(serial[0] != 0 && serial[0] != 0xFF);
            CHECK_INT(RecordInt(record, HVN_RCV_RECORD_FIRMWARE_MAJOR), firmware[0]);
            CHECK_INT(RecordInt(record, HVN_RCV_RECORD_FIRMWARE_MINOR), firmware[1]);
        } else {
            CHECK(!"the card's record and its state file's information record");
        }
        free(state);
    }
}

/* Bad arguments on the four cards: each refusal answers 0xE0830000 before
 * anything is sent (the journal takes no frame) and leaves every card's
 * state as it was; a good gamut write shows the state files see a change. */
static void CheckRefusals(const char* chain)
{
    char* before[4];
    for (int k = 0; k < 4; ++k) {
        before[k] = CardStateOf(chain, k);
        CHECK(before[k] != NULL);
    }
    const long framesBefore = SettledJournal(chain);
    CHECK(framesBefore > 0);

    const float nan = NAN;
    const float over[9] = {0.5f, 0.5f, 0.5f, 0.5f, 1.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const float two[9] = {2, 2, 2, 2, 2, 2, 2, 2, 2};
    const float negative[9] = {0, 0, 0, -0.25f, 0, 0, 0, 0, 0};
    const float notNumber[9] = {0, 0, 0, 0, 0, 0, 0, 0, nan};
    char path[160];
    snprintf(path, sizeof path, "%s/card-param.rcvp", g_home);
    CHECK_INT(g_rcv.HVNReceiverSetName(0, 0, 2, NULL), BAD_ARG);
    CHECK_INT(g_rcv.HVNReceiverSetColorGamutCoef(0, 0, 2, over), BAD_ARG);
    CHECK_INT(g_rcv.HVNReceiverSetColorGamutCoef(0, 0, 2, two), BAD_ARG);
    CHECK_INT(g_rcv.HVNReceiverSetColorGamutCoef(0, 0, 2, negative), BAD_ARG);
    CHECK_INT(g_rcv.HVNReceiverSetColorGamutCoef(0, 0, 2, notNumber), BAD_ARG);
    CHECK_INT(g_rcv.HVNReceiverSetColorGamutCoef(0, 0, 2, NULL), BAD_ARG);
    /* The keeper never loaded a set: its default one is not sent. */
    CHECK_INT(g_rcv.HVNReceiverRcvParamSaveToDevice(-1, 0, NULL, 0, 0), BAD_ARG);
    CHECK_INT(g_rcv.HVNReceiverRcvParamSaveToDevice(0, 0, NULL, 0, 1), BAD_ARG);
    CHECK_INT(g_rcv.HVNReceiverSaveBasicParamToFile(NULL, 0, 0, 1), BAD_ARG);
    struct stat st;
    CHECK(stat(path, &st) != 0);
    CHECK_INT(SettledJournal(chain), framesBefore);

    /* Card 3 renamed: once its state shows it, the others' would show any
     * change sent before. */
    CHECK(NameAndWait(chain, 3, "flat-barrier"));
    for (int k = 0; k < 3; ++k) {
        char* after = CardStateOf(chain, k);
        CHECK(after != NULL && before[k] != NULL && strcmp(after, before[k]) == 0);
        free(after);
    }

    /* A card that holds no parameter set says so, and no file is left. */
    CHECK_INT(g_rcv.HVNReceiverSaveBasicParamToFile(path, 0, 0, 1), (int)0xE0830010u);
    CHECK(stat(path, &st) != 0);

    /* The bounds are what the card's words hold: 0 and 1 are written, and
     * the state file sees the change. */
    const float bounds[9] = {0, 1, 0, 1, 0, 1, 0, 1, 0.5f};
    CHECK_INT(g_rcv.HVNReceiverSetColorGamutCoef(0, 0, 2, bounds), 0);
    float back[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    CHECK_INT(g_rcv.HVNReceiverGetColorGamutCoef(0, 0, 2, back), 0);
    for (int i = 0; i < 9; ++i)
        CHECK(back[i] > bounds[i] - 0.0001f && back[i] < bounds[i] + 0.0001f);
    CHECK(NameAndWait(chain, 3, "flat-barrier-2"));
    char* written = CardStateOf(chain, 2);
    CHECK(written != NULL && before[2] != NULL && strcmp(written, before[2]) != 0);
    free(written);
    for (int k = 0; k < 4; ++k)
        free(before[k]);
}

/* A raw-Ethernet processor reached through the card simulator's adapter. */
static int RunCards(void)
{
    char name[32];
    snprintf(name, sizeof name, "flat-%ld", (long)getpid());
    char nameOption[48];
    snprintf(nameOption, sizeof nameOption, "--name=%s", name);
    char* argv[] = {(char*)CARDSIM_PROGRAM, nameOption, (char*)"--cards=4", (char*)"--journal", NULL};
    if (!StartChild(argv))
        return 0;

    char adapter[64];
    snprintf(adapter, sizeof adapter, "velmora-cards-%s", name);
    CHECK_INT(g_lib.FlatHelperSetSearchMode(HVN_SEARCH_MODE_RAW_ETHERNET), 0);
    CHECK_INT(g_lib.FlatHelperStartSender(adapter, 5000), 0);
    CHECK(ChildRunning());

    CHECK_INT(g_lib.HVNSearchAllDevice(), 0);
    CHECK_INT(g_lib.HVNGetDeviceCounts(), 1);
    int family = -1;
    CHECK_INT(g_lib.HVNGetDeviceClass(&family), 0);
    CHECK_INT(family, 16);
    CHECK_INT(g_lib.HVNGetDeviceIsNetConnected(), 0);
    int addresses[4] = {-1, -1, -1, -1};
    CHECK_INT(g_lib.HVNGetAllDeviceIp(addresses), 1);
    CHECK_INT(addresses[0], 0);
    CHECK_INT(addresses[1], -1);
    CheckNoSOrZ();
    CHECK((void*)g_lib.GetHwDeviceManager() == g_lib.FlatHelperManager());
    CheckCards();
    CheckSerialAndFirmware(name);
    CheckRefusals(name);

    CHECK_INT(g_lib.HVNDisconnectAllDevice(), 0);
    family = -1;
    CHECK_INT(g_lib.HVNGetDeviceClass(&family), NO_OBJECT);
    CHECK_INT(family, -1);
    CHECK_INT(g_rcv.HVNReceiverGetCount(), 0);
    CHECK_INT(g_rcv.HVNReceiverSetName(0, 0, 2, "gone"), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSetEnableCorrect(0, 0, 2, 1), NO_OBJECT);
    CHECK_INT(g_rcv.HVNReceiverSetDoubleCaliEnable(0, 0, 2, 0, 1), NO_OBJECT);
    return 1;
}

/* A simulated Pelorin processor on 127.0.0.1, found by the search on 9099. */
static int RunProcessor(void)
{
    char* argv[] = {(char*)SIM_PROGRAM, (char*)"9099", NULL};
    if (!StartChild(argv))
        return 0;
    char marker[160];
    snprintf(marker, sizeof marker, "%s/Documents/Halvane/Velmora/Simulators/Processor/9099", g_home);
    const long long end = NowMs() + 10000;
    struct stat st;
    while (stat(marker, &st) != 0 && ChildRunning() && NowMs() < end)
        SleepMs(20);
    if (stat(marker, &st) != 0) {
        fprintf(stderr, "flat_program: the simulator did not get ready\n");
        return 0;
    }

    /* Its search reply names a TCP link: a Pelorin set without processor
     * operations. A loaded machine can miss a reply window, so search again
     * (three times at most) until the set is there. */
    int result = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        result = g_lib.HVNSearchAllDevice();
        if (g_lib.HVNGetAllDeviceIp(NULL) == 1)
            break;
    }
    CHECK_INT(result, NO_OBJECT);
    int addresses[2] = {-1, -1};
    CHECK_INT(g_lib.HVNGetAllDeviceIp(addresses), 1);
    const unsigned char loopback[4] = {0x7F, 0x00, 0x00, 0x01};
    CHECK(memcmp(&addresses[0], loopback, 4) == 0);
    int current = 0;
    CHECK_INT(g_lib.HVNGetCurDeviceIp(&current), 0);
    CHECK(memcmp(&current, loopback, 4) == 0);
    int family = -1;
    CHECK_INT(g_lib.HVNGetDeviceClass(&family), 0);
    CHECK_INT(family, 4);
    CHECK_INT(g_lib.HVNGetDeviceIsNetConnected(), 1);
    CHECK_INT(g_lib.HVNGetDeviceCounts(), 0);
    CheckNoSOrZ();
    CheckNoCards();
    CHECK((void*)g_lib.GetHwDeviceManager() == g_lib.FlatHelperManager());

    /* Exports of a project and a pack the processor does not hold: it
     * refuses them, a failure code comes back and the record keeps what it
     * held. */
    const char* ids[2] = {"{00000000-0000-0000-0000-0000000000AB}", "no-such-pack"};
    for (int pack = 0; pack < 2; ++pack) {
        unsigned char data[64];
        memset(data, 0x5A, sizeof data);
        int length = 16;
        CHECK_INT(g_lib.FlatHelperExport(9099, pack, ids[pack], data, &length, (int)sizeof data), (int)0xE0830035u);
        CHECK_INT(length, 16);
        size_t changed = 0;
        for (size_t i = 0; i < sizeof data; ++i)
            changed += data[i] != 0x5A;
        CHECK_INT(changed, 0);
    }
    CHECK_INT(g_lib.HVNDisconnectAllDevice(), 0);
    return 1;
}

/* ---- the V chain ---- */

#define MAX_FRAMES 8
#define MAX_FRAME 2048

static unsigned char g_frames[MAX_FRAMES][MAX_FRAME];
static size_t g_frameLengths[MAX_FRAMES];

static int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/* Asks the chain for the frames it took; the number read (at most
 * MAX_FRAMES), or -1 when it did not answer. */
static int ReadFrames(void)
{
    if (dprintf(g_childInput, "frames\n") < 0)
        return -1;
    static char line[2 * MAX_FRAME + 8];
    int count = 0;
    while (fgets(line, sizeof line, g_childOutput)) {
        if (strncmp(line, "end", 3) == 0)
            return count;
        if (count >= MAX_FRAMES)
            continue;
        size_t n = 0;
        for (const char* p = line; HexValue(p[0]) >= 0 && HexValue(p[1]) >= 0 && n < MAX_FRAME; p += 2)
            g_frames[count][n++] = (unsigned char)(HexValue(p[0]) * 16 + HexValue(p[1]));
        g_frameLengths[count++] = n;
    }
    return -1;
}

/* Until the chain took `count` frames (3 s at most); the number it took. */
static int WaitForFrames(int count)
{
    const long long end = NowMs() + 3000;
    int taken = ReadFrames();
    while (taken >= 0 && taken < count && NowMs() < end) {
        SleepMs(20);
        taken = ReadFrames();
    }
    return taken;
}

static unsigned Word(const unsigned char* bytes) { return bytes[0] | (unsigned)bytes[1] << 8; }

/* Three V processors behind one UDP link on 127.0.0.1, reached by the
 * address of their search responder. */
static int RunVChain(void)
{
    char* argv[] = {(char*)VCHAIN_PROGRAM, NULL};
    if (!StartChildReading(argv, 1) || !g_childOutput)
        return 0;
    unsigned port = 0;
    char line[64];
    if (!fgets(line, sizeof line, g_childOutput) || sscanf(line, "port %u", &port) != 1 || port == 0) {
        fprintf(stderr, "flat_program: the V chain did not start\n");
        return 0;
    }

    /* A loaded machine can miss a reply window: reach the chain again (three
     * times at most) until its device set is there. */
    int reached = -1;
    for (int attempt = 0; attempt < 3 && g_lib.HVNGetAllDeviceIp(NULL) != 1; ++attempt)
        reached = g_lib.FlatHelperReachByAddress((int)port);
    CHECK_INT(reached, 0);
    CHECK_INT(g_lib.HVNGetAllDeviceIp(NULL), 1);
    int family = -1;
    CHECK_INT(g_lib.HVNGetDeviceClass(&family), 0);
    CHECK_INT(family, 4);

    const int detected = g_lib.HVNProcessorVDetectAll();
    CHECK(detected >= 0);
    CHECK_INT(g_lib.HVNGetDeviceCounts(), 3);
    char text[64];
    memset(text, 'x', sizeof text);
    int length = (int)sizeof text;
    g_lib.HVNProcessorVGetTypeNameAndVersion(0, text, &length);
    CHECK(strcmp(text, "HN-1 1. 5") == 0);
    CHECK_INT(length, (int)strlen("HN-1 1. 5"));
    CHECK(g_lib.HVNProcessorVGetProcessorBasicInfo(1) != NULL);
    CHECK_INT(g_lib.HVNProcessorVGetPortCount(0), 12);

    /* The chain takes its commands in order: the empty list read back after
     * "clear" means the frames sent from here on are the ones it keeps. */
    CHECK(dprintf(g_childInput, "clear\n") > 0);
    CHECK_INT(ReadFrames(), 0);
    SVSetName name;
    memset(&name, 0, sizeof name);
    for (size_t i = 0; i < sizeof name.name; ++i)
        name.name[i] = (char)('A' + i % 26);
    CHECK_INT(g_lib.HVNProcessorVSetName(0, name), 0);
    const unsigned int all = 0xFFFFFFFFu;
    CHECK_INT(g_lib.HVNProcessorVSaveSettings(&all, 1), 0);
    CHECK_INT(g_lib.HVNProcessorSSetScreenLocked(0, 1), NO_OBJECT);

    /* One name frame to processor 0 with the 64 name bytes, one save frame
     * to every processor, nothing for the S function. */
    const int frames = WaitForFrames(2);
    CHECK_INT(frames, 2);
    if (frames == 2) {
        const unsigned char* f = g_frames[0];
        CHECK_INT(Word(f), 0x11);
        CHECK_INT(g_frameLengths[0], 16 + 64);
        CHECK_INT(Word(f + 3), 16 + 64);
        CHECK_INT(Word(f + 7), 0);
        CHECK(g_frameLengths[0] == 16 + 64 && memcmp(f + 16, name.name, 64) == 0);
        f = g_frames[1];
        CHECK_INT(Word(f), 0x50);
        CHECK_INT(g_frameLengths[1], 16);
        CHECK_INT(Word(f + 7), 0xFFFF);
    }
    CHECK_INT(g_lib.HVNDisconnectAllDevice(), 0);
    return 1;
}

/* ---- the V processor of the test network ---- */

/* 192.0.2.2 as HVNGetCurDeviceIp writes it: first octet in the lowest byte. */
#define VSIM_ADDRESS 0x020200C0u
#define VSIM_PORTS 4
#define VSIM_CHAIN_PORT 1
#define VSIM_CARDS 3

/* A plain search, again (three times at most) until it holds one device:
 * a loaded machine can miss a reply window. */
static int SearchOneDevice(void)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        g_lib.HVNSearchAllDevice();
        if (g_lib.HVNGetAllDeviceIp(NULL) == 1)
            return 1;
    }
    return 0;
}

/* The processor's key found as the header tells: the device's address,
 * then positions 0 to 31; 0xFFFFFFFF when none is held. */
static unsigned int FindVKey(void)
{
    int address = 0;
    if (g_lib.HVNGetCurDeviceIp(&address) == 0 &&
        g_lib.HVNProcessorVGetProcessorBasicInfo((unsigned int)address) != NULL)
        return (unsigned int)address;
    for (unsigned int position = 0; position < 32; ++position) {
        if (g_lib.HVNProcessorVGetProcessorBasicInfo(position) != NULL)
            return position;
    }
    return 0xFFFFFFFFu;
}

/* The absent answers of the type text: no text, length 0. */
static void CheckNoTypeText(unsigned int key)
{
    char text[32];
    memset(text, 'k', sizeof text);
    int length = (int)sizeof text;
    g_lib.HVNProcessorVGetTypeNameAndVersion(key, text, &length);
    CHECK_INT(length, 0);
    CHECK(text[0] == 'k' && text[sizeof text - 1] == 'k');
}

/* The processor under `key` with its information, port count and cards;
 * each of the `count` keys of `absent` answers as for no processor. */
static void CheckVProcessor(unsigned int key, const unsigned int* absent, int count)
{
    CHECK(g_lib.HVNProcessorVGetProcessorBasicInfo(key) != NULL);
    CHECK_INT(g_lib.HVNProcessorVGetPortCount(key), VSIM_PORTS);
    CHECK_INT(g_lib.HVNProcessorVDetectBasicInfo(key), 0);
    char text[64];
    memset(text, 'x', sizeof text);
    int length = (int)sizeof text;
    g_lib.HVNProcessorVGetTypeNameAndVersion(key, text, &length);
    CHECK(length > 0 && length < (int)sizeof text && text[length] == 0 && (int)strlen(text) == length);

    CHECK_INT(g_rcv.HVNReceiverDefaultDetectAll((int)key, VSIM_CHAIN_PORT), 0);
    CHECK_INT(g_rcv.HVNReceiverGetCountEx((int)key, VSIM_CHAIN_PORT), VSIM_CARDS);
    CHECK(g_rcv.HVNReceiverGetInfoEx((int)key, VSIM_CHAIN_PORT, VSIM_CARDS - 1) != NULL);
    CHECK(g_rcv.HVNReceiverGetInfoEx((int)key, VSIM_CHAIN_PORT, VSIM_CARDS) == NULL);

    for (int i = 0; i < count; ++i) {
        const int failures = g_failures;
        CHECK(g_lib.HVNProcessorVGetProcessorBasicInfo(absent[i]) == NULL);
        CHECK_INT(g_lib.HVNProcessorVGetPortCount(absent[i]), 0);
        CHECK_INT(g_lib.HVNProcessorVDetectBasicInfo(absent[i]), NO_OBJECT);
        CheckNoTypeText(absent[i]);
        /* In the card look-ups -1 (0xFFFFFFFF) matches every sending card. */
        if (absent[i] != 0xFFFFFFFFu)
            CHECK_INT(g_rcv.HVNReceiverGetCountEx((int)absent[i], VSIM_CHAIN_PORT), 0);
        if (g_failures != failures)
            fprintf(stderr, "flat_program: (the checks above for key 0x%X, not held)\n", absent[i]);
    }
}

/* velmora_vsim at 192.0.2.2 found by a plain search, first with the
 * manager's defaults (alternative class codes on: the lone processor is
 * held under its address), then with the alternative class codes off (held
 * under its position 0). */
static int RunVNet(void)
{
    if (!getenv("FLAT_VSIM_HOME")) {
        fprintf(stderr, "flat_program: the vnet run is started by flat_vnet\n");
        return 0;
    }
    /* Before any search: the absent answer. */
    CheckNoTypeText(0);

    CHECK(SearchOneDevice());
    int family = -1;
    CHECK_INT(g_lib.HVNGetDeviceClass(&family), 0);
    CHECK_INT(family, 4);
    unsigned int key = FindVKey();
    CHECK_INT(key, VSIM_ADDRESS);
    const unsigned int absentByAddress[] = {0, 1, 31, 0xFFFFFFFFu};
    CheckVProcessor(VSIM_ADDRESS, absentByAddress, 4);

    CHECK_INT(g_lib.HVNDisconnectAllDevice(), 0);
    g_lib.FlatHelperSetAltClassFlag(0);
    CHECK(SearchOneDevice());
    key = FindVKey();
    CHECK_INT(key, 0);
    const unsigned int absentByPosition[] = {1, 31, 0xFFFFFFFFu, VSIM_ADDRESS};
    CheckVProcessor(0, absentByPosition, 4);
    CHECK_INT(g_lib.HVNDisconnectAllDevice(), 0);
    return 1;
}

/* ---- the emulation bench ---- */

/* Copies the file `from` to `to` with the mode `mode`; 1 when whole. */
static int CopyFile(const char* from, const char* to, mode_t mode)
{
    FILE* in = fopen(from, "rb");
    FILE* out = in ? fopen(to, "wb") : NULL;
    int whole = in && out;
    char buffer[65536];
    size_t n;
    while (whole && (n = fread(buffer, 1, sizeof buffer, in)) > 0)
        whole = fwrite(buffer, 1, n, out) == n;
    if (in && ferror(in))
        whole = 0;
    if (in)
        fclose(in);
    if (out && fclose(out) != 0)
        whole = 0;
    return whole && chmod(to, mode) == 0;
}

/* The number of the bench's last frame: the N of its "elsif y >= N then"
 * line; -1 when there is none. */
static long LastFrame(const char* path)
{
    FILE* in = fopen(path, "r");
    if (!in)
        return -1;
    static char line[1 << 20];
    long last = -1;
    while (last < 0 && fgets(line, sizeof line, in)) {
        const char* at = strstr(line, "elsif y >= ");
        if (at && sscanf(at, "elsif y >= %ld", &last) != 1)
            last = -1;
    }
    fclose(in);
    return last;
}

/* Whether the file `path` holds the text `what`. */
static int FileHolds(const char* path, const char* what)
{
    FILE* in = fopen(path, "r");
    if (!in)
        return 0;
    static char line[4096];
    int found = 0;
    while (!found && fgets(line, sizeof line, in))
        found = strstr(line, what) != NULL;
    fclose(in);
    return found;
}

/* Run by the copy of the program in a folder without the template. */
static int RunEmulationHere(void)
{
    const char* home = getenv("HOME");
    char path[512];
    snprintf(path, sizeof path, "%s/Documents", home);
    CHECK(mkdir(path, 0700) == 0 || errno == EEXIST);
    CHECK_INT(g_lib.FlatHelperExportEmulation(0), 0);
    snprintf(path, sizeof path, "%s/Documents/Halvane/TANDREL/WallSetup/data_emu.vhd", home);
    struct stat st;
    CHECK(stat(path, &st) == 0 && st.st_size > 0);
    const long last = LastFrame(path);
    CHECK(last > 77);
    if (system("command -v ghdl >/dev/null 2>&1") != 0) {
        printf("flat_program: ghdl is not installed (scripts/install-deps.sh installs it): the bench is not run\n");
        return g_failures == 0 ? SKIP_STATUS : 1;
    }
    /* One byte clock of 8 ns, 1400 clocks a frame: stop one frame after
     * the last one began. */
    const long long stopNs = (long long)(last + 2) * 1400 * 8;
    char command[2048];
    snprintf(command, sizeof command,
             "mkdir -p '%s/ghdl' && cd '%s/ghdl' && ghdl -a --std=93 '%s' > ghdl.log 2>&1 && "
             "ghdl -e --std=93 data_emu >> ghdl.log 2>&1 && "
             "ghdl -r --std=93 data_emu --stop-time=%lldns > run.log 2>&1",
             home, home, path, stopNs);
    const int ran = system(command);
    CHECK_INT(ran, 0);
    snprintf(path, sizeof path, "%s/ghdl/run.log", home);
    CHECK(FileHolds(path, "every frame sent"));
    if (ran != 0) {
        snprintf(command, sizeof command, "cat '%s/ghdl/ghdl.log' '%s/ghdl/run.log' >&2", home, home);
        if (system(command) != 0)
            fprintf(stderr, "flat_program: no ghdl log\n");
    }
    return 1;
}

/* Copies the program into a folder of its own in the temporary HOME and
 * runs the copy there; its status. */
static int RunEmulation(void)
{
    char folder[160], copy[192];
    snprintf(folder, sizeof folder, "%s/elsewhere", g_home);
    snprintf(copy, sizeof copy, "%s/flat_program", folder);
    if (mkdir(folder, 0700) != 0 || !CopyFile("/proc/self/exe", copy, 0700)) {
        fprintf(stderr, "flat_program: cannot copy the program to %s\n", folder);
        return 1;
    }
    const pid_t child = fork();
    if (child == 0) {
        execl(copy, copy, "emulation-here", (char*)NULL);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 1;
    return WEXITSTATUS(status);
}

int main(int argc, char** argv)
{
    const int cards = argc == 2 && strcmp(argv[1], "cards") == 0;
    const int processor = argc == 2 && strcmp(argv[1], "processor") == 0;
    const int vchain = argc == 2 && strcmp(argv[1], "vchain") == 0;
    const int vnet = argc == 2 && strcmp(argv[1], "vnet") == 0;
    if (argc == 2 && strcmp(argv[1], "emulation-here") == 0) {
        if (!LoadLibraries())
            return 1;
        const int status = RunEmulationHere();
        printf("flat_program emulation: %d checks, %d failed\n", g_checks, g_failures);
        return g_failures != 0 ? 1 : status == SKIP_STATUS ? SKIP_STATUS : 0;
    }
    if (argc == 2 && strcmp(argv[1], "emulation") == 0) {
        if (!MakeHome())
            return 1;
        const int status = RunEmulation();
        RemoveHome();
        return status;
    }
    if (!cards && !processor && !vchain && !vnet) {
        fprintf(stderr, "usage: flat_program cards|processor|vchain|vnet|emulation\n");
        return 2;
    }
    if (processor && getenv("TQ_TEST_NO_NETNS")) {
        printf("flat_program: skipped: the processor run needs a network namespace of its own\n");
        return SKIP_STATUS;
    }
    signal(SIGPIPE, SIG_IGN);
    if (!MakeHome()) {
        fprintf(stderr, "flat_program: no temporary HOME: %s\n", strerror(errno));
        return 1;
    }
    int ran = LoadLibraries();
    if (ran)
        ran = cards ? RunCards() : processor ? RunProcessor() : vchain ? RunVChain() : RunVNet();
    StopChild();
    RemoveHome();
    if (!ran)
        ++g_failures;
    printf("flat_program %s: %d checks, %d failed\n", argv[1], g_checks, g_failures);
    return g_failures == 0 ? 0 : 1;
}

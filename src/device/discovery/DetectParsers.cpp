#include "discovery/DetectParsers.h"

#include <atomic>

namespace {
std::atomic<SDetectReplyParser> g_sParser{nullptr};
std::atomic<ZDetectReplyParser> g_zParser{nullptr};
} // namespace

void SetSDetectReplyParser(SDetectReplyParser parser) { g_sParser.store(parser); }
void SetZDetectReplyParser(ZDetectReplyParser parser) { g_zParser.store(parser); }
SDetectReplyParser GetSDetectReplyParser() { return g_sParser.load(); }
ZDetectReplyParser GetZDetectReplyParser() { return g_zParser.load(); }

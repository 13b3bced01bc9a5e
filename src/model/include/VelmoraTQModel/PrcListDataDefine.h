#pragma once
// The nodes of the processor list: a root per tree, groups, processors. They
// cross library boundaries by value, so every library compiles them from
// this one header-only declaration; field order, widths and defaults are a
// contract between the libraries.
//
// Node ids are QUuid and are ordered as QUuid orders them (the null id
// first). Their text form has 35 characters: the 16 bytes in upper-case hex,
// grouped 8-4-4-16.
#include <cstdint>
#include <cstdio>
#include <string>

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QUuid>

#include "tqcommon/Guid.h"

enum EnProcType : uint32_t {
    enProcEnvalid = 0,
    enProcAllNode = 1,
    enProcGroupNode = 2,
    enProcessorNode = 3,
    enProcInfoNode = 4,
};

// The 35-character text of an identity ("00000000-0000-0000-0000000000000000"
// for the null id).
inline std::string GuidToText(const QUuid& id)
{
    char text[36];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X%02X%02X%02X%02X%02X%02X", id.data1, id.data2, id.data3,
                  id.data4[0], id.data4[1], id.data4[2], id.data4[3], id.data4[4], id.data4[5], id.data4[6],
                  id.data4[7]);
    return std::string(text, 35);
}

// Scans the 35-character text one two-digit hex field at a time (either
// case) and stops at the first character that does not fit; bytes not
// scanned stay 0. Never fails: a malformed text gives a partly zero id.
inline QUuid GuidFromText(const std::string& text)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    uint8_t b[16] = {};
    size_t pos = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8) {
            if (pos >= text.size() || text[pos] != '-')
                break;
            ++pos;
        }
        if (pos + 2 > text.size())
            break;
        const int hi = hex(text[pos]), lo = hex(text[pos + 1]);
        if (hi < 0 || lo < 0)
            break;
        b[i] = static_cast<uint8_t>(hi * 16 + lo);
        pos += 2;
    }
    return QUuid(static_cast<uint>(b[0]) << 24 | static_cast<uint>(b[1]) << 16 | static_cast<uint>(b[2]) << 8 | b[3],
                 static_cast<ushort>(b[4] << 8 | b[5]), static_cast<ushort>(b[6] << 8 | b[7]), b[8], b[9], b[10],
                 b[11], b[12], b[13], b[14], b[15]);
}

// The same identity in the model's 16-byte record and back.
inline GUID ToGuid(const QUuid& id)
{
    GUID g;
    g.Data1 = id.data1;
    g.Data2 = id.data2;
    g.Data3 = id.data3;
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = id.data4[i];
    return g;
}
inline QUuid ToQUuid(const GUID& g)
{
    return QUuid(g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
                 g.Data4[6], g.Data4[7]);
}

// Where a processor is reached: IPv4 with the first octet in the high byte,
// TCP port, UDP port.
struct SPrcAddress {
    int32_t ip = 2130706433;  // 127.0.0.1
    int32_t port = 9999;
    int32_t udpPort = 9099;
};

inline bool operator==(const SPrcAddress& a, const SPrcAddress& b)
{
    return a.ip == b.ip && a.port == b.port && a.udpPort == b.udpPort;
}
inline bool operator!=(const SPrcAddress& a, const SPrcAddress& b) { return !(a == b); }

// Dotted-decimal form of an address field.
inline QString IpText(int32_t ip)
{
    const uint32_t u = static_cast<uint32_t>(ip);
    return QStringLiteral("%1.%2.%3.%4").arg(u >> 24).arg((u >> 16) & 0xFF).arg((u >> 8) & 0xFF).arg(u & 0xFF);
}

// A "Group N" name (or the Chinese word for group): the number, or -1 when
// the name is not of that form; a number too large for an int counts as 0.
inline int GroupNumberOf(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^(\u7EC4|Group)\\s(\\d+)$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return -1;
    bool ok = false;
    const int n = m.captured(2).toInt(&ok, 10);
    return ok ? n : 0;
}

struct SNode {
    explicit SNode(EnProcType k = enProcEnvalid) : kind(k) {}
    SNode(const SNode&) = default;
    // Assignment copies the shown state; the kind stays.
    SNode& operator=(const SNode& o)
    {
        bExpand = o.bExpand;
        name = o.name;
        return *this;
    }
    virtual bool Filter(const QString& text) { return false; }
    virtual ~SNode() = default;

    bool bExpand = false;
    QString name;
    EnProcType kind;
};

struct SProcessorNode : SNode {
    SProcessorNode() : SNode(enProcessorNode) {}
    SProcessorNode(const SProcessorNode&) = default;
    SProcessorNode& operator=(const SProcessorNode& o)
    {
        SNode::operator=(o);
        id = o.id;
        groupId = o.groupId;
        type = o.type;
        modelText = o.modelText;
        address = o.address;
        bOnline = o.bOnline;
        state = o.state;
        infoText = o.infoText;
        return *this;
    }

    // Empty text: a match, folded. A match in the model text or the address
    // (lines shown under the processor) unfolds the node; a match in the
    // name folds it.
    bool Filter(const QString& text) override
    {
        if (text.isEmpty()) {
            bExpand = false;
            return true;
        }
        if (modelText.contains(text, Qt::CaseInsensitive)) {
            bExpand = true;
            return true;
        }
        if (name.contains(text, Qt::CaseInsensitive)) {
            bExpand = false;
            return true;
        }
        if (IpText(address.ip).contains(text, Qt::CaseSensitive)) {
            bExpand = true;
            return true;
        }
        bExpand = false;
        return false;
    }

    QUuid id;
    QUuid groupId;
    int32_t type = 12;
    QString modelText;
    SPrcAddress address;
    bool bOnline = false;
    int32_t state = 0;
    QString infoText;
};

// Processor order: the first field that differs decides.
inline bool operator<(const SProcessorNode& a, const SProcessorNode& b)
{
    if (a.name != b.name)
        return a.name < b.name;
    if (a.address.ip != b.address.ip)
        return a.address.ip < b.address.ip;
    if (a.address.port != b.address.port)
        return a.address.port < b.address.port;
    if (a.address.udpPort != b.address.udpPort)
        return a.address.udpPort < b.address.udpPort;
    if (a.bExpand != b.bExpand)
        return !a.bExpand;
    if (a.id != b.id)
        return a.id < b.id;
    if (a.groupId != b.groupId)
        return a.groupId < b.groupId;
    if (a.type != b.type)
        return a.type < b.type;
    if (a.modelText != b.modelText)
        return a.modelText < b.modelText;
    if (a.bOnline != b.bOnline)
        return !a.bOnline;
    if (a.state != b.state)
        return a.state < b.state;
    return a.infoText < b.infoText;
}

struct SProcessorGroupNode : SNode {
    SProcessorGroupNode() : SNode(enProcGroupNode) { name = QStringLiteral("Group 1"); }
    SProcessorGroupNode(const SProcessorGroupNode&) = default;
    SProcessorGroupNode& operator=(const SProcessorGroupNode& o)
    {
        SNode::operator=(o);
        id = o.id;
        processors = o.processors;
        return *this;
    }

    // A name match keeps the group's flag; a match of one of its processors
    // (tested on copies, the stored nodes keep their flags) unfolds it.
    bool Filter(const QString& text) override
    {
        if (name.contains(text, Qt::CaseInsensitive))
            return true;
        for (const SProcessorNode& p : processors) {
            SProcessorNode copy = p;
            if (copy.Filter(text)) {
                bExpand = true;
                return true;
            }
        }
        return false;
    }

    QUuid id;
    QList<SProcessorNode> processors;
};

// Group order: empty names first, "Group N" names by number, others
// ignoring case.
inline bool operator<(const SProcessorGroupNode& a, const SProcessorGroupNode& b)
{
    if (a.name == b.name)
        return false;
    if (a.name.isEmpty() != b.name.isEmpty())
        return a.name.isEmpty();
    const int na = GroupNumberOf(a.name), nb = GroupNumberOf(b.name);
    if (na >= 0 && nb >= 0)
        return na < nb;
    return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
}

struct SProcessorAllNode : SNode {
    SProcessorAllNode() : SNode(enProcAllNode) { name = QStringLiteral("All processors"); }
    SProcessorAllNode(const SProcessorAllNode&) = default;
    // Assignment takes the flag and both lists; the root's name stays.
    SProcessorAllNode& operator=(const SProcessorAllNode& o)
    {
        bExpand = o.bExpand;
        groups = o.groups;
        processors = o.processors;
        return *this;
    }

    QList<SProcessorGroupNode> groups;
    QList<SProcessorNode> processors;
};

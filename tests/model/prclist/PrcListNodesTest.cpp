#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "VelmoraTQModel/PrcListDataDefine.h"

namespace {
SProcessorNode NamedProcessor(const char* name, int32_t ip = 2130706433)
{
    SProcessorNode p;
    p.name = QString::fromUtf8(name);
    p.address.ip = ip;
    return p;
}
SProcessorGroupNode NamedGroup(const QString& name)
{
    SProcessorGroupNode g;
    g.name = name;
    return g;
}
int32_t NodeIp(int a, int b, int c, int d) { return static_cast<int32_t>(uint32_t(a) << 24 | b << 16 | c << 8 | d); }
} // namespace

// Fresh nodes carry the defaults every library relies on.
TEST(PrcListNodes, Defaults)
{
    const SProcessorNode p;
    EXPECT_TRUE(p.name.isEmpty());
    EXPECT_FALSE(p.bExpand);
    EXPECT_EQ(p.kind, enProcessorNode);
    EXPECT_TRUE(p.id.isNull() && p.groupId.isNull());
    EXPECT_EQ(p.type, 12);
    EXPECT_EQ(p.address, (SPrcAddress{2130706433, 9999, 9099}));
    EXPECT_FALSE(p.bOnline);
    EXPECT_EQ(p.state, 0);
    EXPECT_TRUE(p.modelText.isEmpty() && p.infoText.isEmpty());
    EXPECT_EQ(SProcessorGroupNode().name, "Group 1");
    EXPECT_EQ(SProcessorGroupNode().kind, enProcGroupNode);
    EXPECT_EQ(SProcessorAllNode().name, "All processors");
    EXPECT_EQ(SProcessorAllNode().kind, enProcAllNode);
}

// Assignment keeps the target's kind, and a root keeps its name.
TEST(PrcListNodes, AssignmentKeepsKindAndRootName)
{
    SNode base(enProcInfoNode);
    SProcessorNode p = NamedProcessor("P");
    static_cast<SNode&>(base) = p;
    EXPECT_EQ(base.kind, enProcInfoNode);
    EXPECT_EQ(base.name, "P");
    SProcessorAllNode root;
    SProcessorAllNode other;
    other.name = "Other";
    other.bExpand = true;
    other.processors.append(p);
    root = other;
    EXPECT_EQ(root.name, "All processors");
    EXPECT_TRUE(root.bExpand);
    EXPECT_EQ(root.processors.size(), 1);
    const SProcessorAllNode copy(other);
    EXPECT_EQ(copy.name, "Other");
}

// Processor filter: model text before name, address case-sensitive, the
// expand flag set only for lines shown under the processor.
TEST(PrcListNodes, ProcessorFilter)
{
    struct Case {
        const char* text;
        bool match;
        bool expand;
    };
    SProcessorNode p = NamedProcessor("Stage left", NodeIp(192, 168, 0, 10));
    p.modelText = "W7m stage";
    const Case cases[] = {
        {"", true, false},      {"STAGE", true, true},  // model text first
        {"left", true, false},  {"168.0.1", true, true},
        {"w7M", true, true},    {"right", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        p.bExpand = !c.expand;
        EXPECT_EQ(p.Filter(QString::fromUtf8(c.text)), c.match);
        EXPECT_EQ(p.bExpand, c.expand);
    }
}

// Group filter: a name match leaves the flag; a processor match (tested on
// copies) unfolds the group but not the stored processors.
TEST(PrcListNodes, GroupFilter)
{
    SProcessorGroupNode g = NamedGroup("Front");
    g.processors.append(NamedProcessor("A", NodeIp(10, 0, 0, 1)));
    g.processors.append(NamedProcessor("B", NodeIp(10, 0, 0, 77)));
    EXPECT_TRUE(g.Filter(""));
    EXPECT_FALSE(g.bExpand);
    EXPECT_TRUE(g.Filter("FRO"));
    EXPECT_FALSE(g.bExpand);
    EXPECT_TRUE(g.Filter(".77"));
    EXPECT_TRUE(g.bExpand);
    EXPECT_FALSE(g.processors[1].bExpand);
    g.bExpand = false;
    EXPECT_FALSE(g.Filter("nothing"));
    EXPECT_FALSE(g.bExpand);
    SNode plain;
    EXPECT_FALSE(plain.Filter(""));
    EXPECT_FALSE(SProcessorAllNode().Filter(""));
}

// Group order: empty names first, Group N by number, other names ignoring
// case (so "Group 3" and "group 3" tie).
TEST(PrcListNodes, GroupOrder)
{
    struct Case {
        QString a, b;
        bool less, greater;
    };
    const Case cases[] = {
        {"Group 9", "Group 10", true, false},
        {"Group 3", "group 3", false, false},
        {"", "Alpha", true, false},
        {"alpha", "Beta", true, false},
        {QString::fromUtf8("\xE7\xBB\x84 2"), "Group 10", true, false},
        {"Group 2147483648", "Group 1", true, false},  // too large: counts as 0
        {"Same", "Same", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toStdString() + " / " + c.b.toStdString());
        EXPECT_EQ(NamedGroup(c.a) < NamedGroup(c.b), c.less);
        EXPECT_EQ(NamedGroup(c.b) < NamedGroup(c.a), c.greater);
    }
}

// Processor order: names by code unit (B before a), addresses as signed
// numbers, the null id first; nodes equal in every key are one key.
TEST(PrcListNodes, ProcessorOrder)
{
    EXPECT_LT(NamedProcessor("B"), NamedProcessor("a"));
    EXPECT_LT(NamedProcessor("X", NodeIp(192, 168, 0, 10)), NamedProcessor("X", NodeIp(10, 0, 0, 1)));
    SProcessorNode withId = NamedProcessor("X");
    withId.id = QUuid::createUuid();
    EXPECT_LT(NamedProcessor("X"), withId);
    SProcessorNode expanded = NamedProcessor("X");
    expanded.bExpand = true;
    EXPECT_LT(NamedProcessor("X"), expanded);
    SProcessorNode a = NamedProcessor("X"), b = NamedProcessor("X");
    a.kind = enProcInfoNode;  // the kind takes no part
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    SProcessorNode info = NamedProcessor("X");
    info.infoText = "project";
    EXPECT_LT(NamedProcessor("X"), info);
}

// Identity texts: 35 characters, null id all zeros, a lenient scan that
// stops at the first character that does not fit.
TEST(PrcListNodes, IdentityText)
{
    EXPECT_EQ(GuidToText(QUuid()), "00000000-0000-0000-0000000000000000");
    EXPECT_TRUE(GuidFromText("00000000-0000-0000-0000000000000000").isNull());
    EXPECT_TRUE(GuidFromText("").isNull());
    const QUuid id("{12345678-9abc-def0-0102-030405060708}");
    EXPECT_EQ(GuidToText(id), "12345678-9ABC-DEF0-0102030405060708");
    EXPECT_EQ(GuidFromText("12345678-9abc-DEF0-0102030405060708"), id);
    // The usual 36-character form keeps bytes 0 to 9 only.
    EXPECT_EQ(GuidToText(GuidFromText("12345678-9ABC-DEF0-0102-030405060708")),
              "12345678-9ABC-DEF0-0102000000000000");
    EXPECT_EQ(GuidToText(GuidFromText("1234zz78-9ABC-DEF0-0102030405060708")),
              "12340000-0000-0000-0000000000000000");
    EXPECT_EQ(GuidToText(GuidFromText("12345")), "12340000-0000-0000-0000000000000000");
    const GUID g = ToGuid(id);
    EXPECT_EQ(tq::GuidToText(g), GuidToText(id));
    EXPECT_EQ(ToQUuid(g), id);
}

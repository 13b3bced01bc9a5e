// Output and fibre ports: list replacement, global indexes, fixed backup
// ports reached through their owner, fibre backups carried to their ports.
#include <gtest/gtest.h>

#include "features/OutputPort.h"

namespace {

// Exercises COutputPort through its public calls, with a fresh object for each test or table row,
// so no state passes between them. Lists go in first through SetOutputPortList or
// SetFiberPortList, because the per-port and per-fibre setters refuse masks that are not held.
// Many calls are made twice in a row, since the bool result for rates, colours and backup settings
// separates a real change from a repeat. The later tests follow a setting from one record to
// another: from a fixed backup to its owner, and from a fibre to its ports.
SOutputMask PortMask(int32_t board, int32_t index, int32_t global)
{
    return SOutputMask{1, board, index, global};
}

// Fields other than the mask keep their defaults, which the tests rely on: transmit rate 1.0, port
// type 0.
SOutputPortInfo Port(const SOutputMask& mask)
{
    SOutputPortInfo p;
    p.sPortMask = mask;
    return p;
}

// The order of the ports is kept, and the fibre backup test depends on it because ports are paired
// by position.
SFiberPortInfo Fiber(const SOutputMask& mask, std::vector<SOutputMask> ports)
{
    SFiberPortInfo f;
    f.sFiberMask = mask;
    f.ports = std::move(ports);
    return f;
}

} // namespace

// Replacing the port list: the map's order, the rate tolerance, operator
// settings in the list, duplicate masks and empty lists.
TEST(OutputPortTest, PortListReplacement)
{
    COutputPort ports;
    // An empty list on an empty model changes nothing, so the answer is false; the same call at
    // the end of this test empties a filled model and answers true.
    EXPECT_FALSE(ports.SetOutputPortList({}));
    const OutputPortList list = {Port(PortMask(1, 0, 0)), Port(PortMask(1, 1, 1)), Port(PortMask(2, 0, 2))};
    EXPECT_TRUE(ports.SetOutputPortList(list));
    EXPECT_FALSE(ports.SetOutputPortList(list));
    EXPECT_FALSE(ports.SetOutputPortList({list[2], list[0], list[1]}));

    OutputPortList rate = list;
    // The rate becomes 1.0000005, which is within the tolerance. The getter must still answer
    // exactly 1.0, so a list judged equal is not stored.
    rate[1].dTransmitRate += 5e-7;
    EXPECT_FALSE(ports.SetOutputPortList(rate));
    EXPECT_EQ(ports.GetPortTransmitRate(PortMask(1, 1, 1)), 1.0);

    OutputPortList colour = list;
    colour[0].sColor.g = 1;
    EXPECT_TRUE(ports.SetOutputPortList(colour));
    EXPECT_EQ(ports.GetNetworkPortColor(PortMask(1, 0, 0)).g, 1);

    OutputPortList duplicate = {Port(PortMask(1, 0, 0)), Port(PortMask(1, 0, 0))};
    // Both entries share one mask but have types 0 and 9. The first one wins: the count is 1 and
    // the type reads 0.
    duplicate[1].portType = 9;
    EXPECT_TRUE(ports.SetOutputPortList(duplicate));
    EXPECT_EQ(ports.GetPortMaskCount(), 1);
    EXPECT_EQ(ports.GetPortType(PortMask(1, 0, 0)), 0);

    EXPECT_TRUE(ports.SetOutputPortList({}));
    EXPECT_EQ(ports.GetPortMaskCount(), 0);
}

// The next free global index is past the largest held and never below the count.
TEST(OutputPortTest, NextGlobalPortIndex)
{
    struct Case {
        std::vector<int32_t> globals;
        int32_t next;
    };
    // For 0, 1, 7 the largest plus one is 8, which beats the count of 3. For two ports at -1 the
    // largest plus one is 0, so the count of 2 decides.
    const Case cases[] = {{{0, 1, 7}, 8}, {{0, 1}, 2}, {{}, 0}, {{-1, -1}, 2}};
    for (const Case& c : cases) {
        COutputPort ports;
        OutputPortList list;
        int32_t i = 0;
        // The running index keeps the masks distinct even when the global indexes repeat;
        // otherwise the two -1 ports would merge into one and the count would be 1.
        for (int32_t g : c.globals)
            list.push_back(Port(PortMask(1, i++, g)));
        ports.SetOutputPortList(list);
        EXPECT_EQ(ports.GetNextGlobalPortIndex(), c.next);
    }
}

// A fixed backup port is reached through the port it belongs to.
TEST(OutputPortTest, FixedBackupThroughItsOwner)
{
    COutputPort ports;
    SOutputPortInfo owner = Port(PortMask(1, 0, 0));
    owner.bHasFixedBackup = true;
    // The backup mask is not an entry of the list itself; it is known only through this field of
    // its owner.
    owner.sFixedBackupMask = PortMask(1, 8, 8);
    ports.SetOutputPortList({owner, Port(PortMask(1, 1, 1))});
    const SOutputMask backup = PortMask(1, 8, 8);

    EXPECT_FALSE(ports.IsPortConnected(backup));
    EXPECT_TRUE(ports.SetPortConnected(backup, true));
    // A repeat still answers true here, unlike the rate setter below: the result says that the
    // mask was found, not that the value changed.
    EXPECT_TRUE(ports.SetPortConnected(backup, true));
    EXPECT_TRUE(ports.IsPortConnected(backup));
    EXPECT_FALSE(ports.IsPortConnected(PortMask(1, 0, 0)));
    EXPECT_TRUE(ports.SetPortTransmitRate(backup, 2.5));
    EXPECT_FALSE(ports.SetPortTransmitRate(backup, 2.5));
    // Not every setter follows a backup mask to its owner: the rate is accepted, the colour is
    // refused.
    EXPECT_FALSE(ports.SetNetworkPortColor(backup, SPortColor{1, 2, 3, 4}));

    SOutputPortInfo info;
    EXPECT_TRUE(ports.GetOutputPortInfo(backup, info));
    // Asking with the backup mask returns the owner's record, so sPortMask is the owner's and the
    // backup's rate is in its own field.
    EXPECT_EQ(info.sPortMask, PortMask(1, 0, 0));
    EXPECT_EQ(info.dFixedBackupTransmitRate, 2.5);
    // The lookup covers fixed backups too: 8 is found only as a backup mask, 1 as a listed port,
    // and 5 matches neither, which gives global index -1.
    EXPECT_EQ(ports.GetPortMaskByGlobalIndex(8), backup);
    EXPECT_EQ(ports.GetPortMaskByGlobalIndex(1), PortMask(1, 1, 1));
    EXPECT_EQ(ports.GetPortMaskByGlobalIndex(5).globalPortIndex, -1);
}

// Fibre B backing up fibre A makes B's ports back up A's, position by
// position; a port past A's list keeps its primary. Clearing keeps primaries.
TEST(OutputPortTest, FiberBackupCarriesToPorts)
{
    COutputPort ports;
    const SOutputMask a1 = PortMask(1, 0, 0), a2 = PortMask(1, 1, 1);
    const SOutputMask b1 = PortMask(2, 0, 2), b2 = PortMask(2, 1, 3), b3 = PortMask(2, 2, 4);
    SOutputPortInfo thirdPort = Port(b3);
    // This primary equals no other mask in the test, so the check on b3 can tell a kept value from
    // an overwritten or cleared one.
    thirdPort.sPrimaryMask = PortMask(7, 7, 7);
    ports.SetOutputPortList({Port(a1), Port(a2), Port(b1), Port(b2), thirdPort});
    const SOutputMask fiberA = PortMask(10, 0, 0), fiberB = PortMask(10, 1, 1);
    EXPECT_TRUE(ports.SetFiberPortList({Fiber(fiberA, {a1, a2}), Fiber(fiberB, {b1, b2, b3})}));

    // Ports pair as b1 with a1 and b2 with a2. b3 is third and fibre A has only two ports, so it
    // gets the backup flag but no new primary.
    EXPECT_TRUE(ports.SetFiberBackup(fiberB, true, fiberA));
    EXPECT_FALSE(ports.SetFiberBackup(fiberB, true, fiberA));
    EXPECT_TRUE(ports.IsFiberBackup(fiberB));
    EXPECT_EQ(ports.GetFiberPrimary(fiberB), fiberA);
    EXPECT_TRUE(ports.IsPortBackup(b1));
    EXPECT_EQ(ports.GetPortPrimary(b1), a1);
    EXPECT_EQ(ports.GetPortPrimary(b2), a2);
    EXPECT_TRUE(ports.IsPortBackup(b3));
    EXPECT_EQ(ports.GetPortPrimary(b3), PortMask(7, 7, 7));
    EXPECT_FALSE(ports.IsPortBackup(a1));

    EXPECT_TRUE(ports.SetFiberBackup(fiberB, false, fiberA));
    EXPECT_FALSE(ports.IsPortBackup(b1));
    // The primary outlives the backup flag, so a primary mask alone does not mean that the port is
    // a backup.
    EXPECT_EQ(ports.GetPortPrimary(b1), a1);

    // With the last argument false the fibre changes but its ports do not, so a1 stays unflagged;
    // the calls above that leave it out do reach the ports.
    EXPECT_TRUE(ports.SetFiberBackup(fiberA, true, fiberB, false));
    EXPECT_FALSE(ports.IsPortBackup(a1));
    EXPECT_EQ(ports.GetFiberMaskByIndex(1), fiberB);
}

// Masks not held: none mask, defaults, refusals, nothing created.
TEST(OutputPortTest, AbsentMasksAnswerDefaults)
{
    COutputPort ports;
    ports.SetOutputPortList({Port(PortMask(1, 0, 0))});
    const SOutputMask absent = PortMask(5, 5, 5);
    for (int32_t index : {-1, 1, 100})
        EXPECT_EQ(ports.GetPortMaskAt(index), SOutputMask()) << index;
    EXPECT_EQ(ports.GetNetworkPortColor(absent), (SPortColor{0, 0, 0, 255}));
    EXPECT_EQ(ports.GetPortTransmitRate(absent), 1.0);
    EXPECT_EQ(ports.GetPortType(absent), 0);
    EXPECT_EQ(ports.GetPortPrimary(absent), SOutputMask());
    EXPECT_FALSE(ports.GetNetworkPortOrder(absent));
    EXPECT_EQ(ports.GetFiberMaskByIndex(0), SOutputMask());
    EXPECT_EQ(ports.GetFiberPortInfo(absent).sFiberMask, SOutputMask());
    EXPECT_EQ(ports.GetFiberPrimary(absent), SOutputMask());

    SOutputPortInfo untouched;
    // The value 77 is a marker: a failed lookup leaves the caller's record as it was, so callers
    // must check the result before reading it.
    untouched.portType = 77;
    EXPECT_FALSE(ports.GetOutputPortInfo(absent, untouched));
    EXPECT_EQ(untouched.portType, 77);
    EXPECT_FALSE(ports.SetPortType(absent, 1));
    EXPECT_FALSE(ports.SetPortConnected(absent, true));
    EXPECT_FALSE(ports.SetPortBackup(absent, true, PortMask(1, 0, 0)));
    EXPECT_FALSE(ports.SetNetworkPortColor(absent, SPortColor{}));
    EXPECT_FALSE(ports.SetNetworkPortOrder(absent, true));
    EXPECT_FALSE(ports.SetPortTransmitRate(absent, 2.0));
    EXPECT_FALSE(ports.SetFiberConnected(absent, true));
    EXPECT_FALSE(ports.SetFiberBackup(absent, true, PortMask(1, 0, 0)));
    EXPECT_EQ(ports.GetPortMaskCount(), 1);
}

// Operator settings and their reset.
TEST(OutputPortTest, OperatorSettingsAndReset)
{
    COutputPort ports;
    ports.SetOutputPortList({Port(PortMask(1, 0, 0)), Port(PortMask(1, 1, 1))});
    EXPECT_TRUE(ports.SetPortBackup(PortMask(1, 1, 1), true, PortMask(1, 0, 0)));
    EXPECT_FALSE(ports.SetPortBackup(PortMask(1, 1, 1), true, PortMask(1, 0, 0)));
    EXPECT_TRUE(ports.SetNetworkPortOrder(PortMask(1, 0, 0), true));
    EXPECT_TRUE(ports.SetNetworkPortColor(PortMask(1, 0, 0), SPortColor{1, 2, 3, 4}));
    EXPECT_FALSE(ports.SetNetworkPortColor(PortMask(1, 0, 0), SPortColor{1, 2, 3, 4}));

    // Despite its name, this call also clears the order and backup flags. Ports stay in the list
    // and keep their primaries.
    ports.ResetPortColors();
    EXPECT_EQ(ports.GetNetworkPortColor(PortMask(1, 0, 0)), (SPortColor{193, 203, 206, 255}));
    EXPECT_FALSE(ports.GetNetworkPortOrder(PortMask(1, 0, 0)));
    EXPECT_FALSE(ports.IsPortBackup(PortMask(1, 1, 1)));
    EXPECT_EQ(ports.GetPortPrimary(PortMask(1, 1, 1)), PortMask(1, 0, 0));
    std::vector<SOutputMask> masks;
    ports.GetPortMaskList(masks);
    EXPECT_EQ(masks, (std::vector<SOutputMask>{PortMask(1, 0, 0), PortMask(1, 1, 1)}));
}

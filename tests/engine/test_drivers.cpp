// The output drivers: how each expression's lists are wired, and the
// transfer functions they produce checked by numbers against a direct
// solution of the circuit (test::ProbeResponse).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "determinant_circuit.h"
#include "driver_lists.h"
#include "expression_evaluator.h"
#include "nodal_reference.h"
#include "reader.h"
#include "run.h"
#include "script_run.h"

namespace vorlan {
namespace {

NodeLabel L(int node) { return LabelOfNode(node); }

std::string Nodes(std::initializer_list<NodeLabel> nodes) {
    std::string s;
    for (NodeLabel n : nodes) s.push_back(static_cast<char>(n));
    return s;
}

// "name[n1n2n3n4]weight" per record, blank-separated: a list at a glance.
std::string Describe(const FourTerminalList& four) {
    std::string s;
    for (const FourTerminal& f : four) {
        if (!s.empty()) s += ' ';
        s += f.name + "[" + Nodes({f.n1, f.n2, f.n3, f.n4}) + "]" + std::to_string(f.weight);
    }
    return s;
}

std::string Describe(const TwoTerminalList& two) {
    std::string s;
    for (const TwoTerminal& t : two) {
        if (!s.empty()) s += ' ';
        s += t.name + "[" + Nodes({t.n1, t.n2}) + "]";
    }
    return s;
}

TwoTerminal Two(const char* name, int n1, int n2) { return {L(n1), L(n2), 1, name}; }
FourTerminal Four(const char* name, int n1, int n2, int n3, int n4, int weight = kWeightControlled) {
    return {L(n1), L(n2), L(n3), L(n4), weight, name};
}
FourTerminal Ideal(const char* name, int n1, int n2) { return Four(name, n1, n2, n1, n2, kWeightIdeal); }

// ---- main analysis -------------------------------------------------------

class MainWiring : public ::testing::Test {
protected:
    TwoTerminalList two_ = {Two("R1", 1, 2), Two("g2", 2, 0)};
    // F1 and H1 sense the current of (3, 4), F2 that of (5, 6); G1's output
    // and K1's control lie over (7, 0) but short nothing.
    FourTerminalList four_ = {Ideal("E1", 1, 0), Four("F1", 2, 0, 3, 4), Four("H1", 3, 0, 4, 3),
                              Ideal("J1", 2, 0),  Four("F2", 1, 0, 5, 6), Four("G1", 7, 0, 1, 2),
                              Four("K1", 1, 2, 0, 7)};
    TwoTerminalList probes_ = {Two("U1", 2, 0), Two("I1", 3, 4), Two("I2", 5, 6), Two("I3", 7, 0)};
};

TEST_F(MainWiring, TheCallersTablesStayAsTheyAre) {
    const std::string two = Describe(two_), four = Describe(four_), probes = Describe(probes_);
    DeterminantLists(two_, four_, probes_);
    for (std::size_t probe = 0; probe < probes_.size(); ++probe) {
        NumeratorLists(two_, four_, probes_, probe);
        DenominatorLists(two_, four_, probes_, probe);
    }
    EXPECT_EQ(Describe(two_), two);
    EXPECT_EQ(Describe(four_), four);
    EXPECT_EQ(Describe(probes_), probes);
}

TEST_F(MainWiring, DeterminantShortsEOpensJAndShortsCurrentProbes) {
    const PreparedLists lists = DeterminantLists(two_, four_, probes_);
    EXPECT_EQ(Describe(lists.two), "R1[12] g2[20]");
    // I1 and I2 are the shorts of F1, H1 and F2 already.
    EXPECT_EQ(Describe(lists.four), "1[1010]-1 F1[2034]1 H1[3043]1 F2[1056]1 G1[7012]1 K1[1207]1 1[7070]-1");
}

TEST_F(MainWiring, VoltageProbeNumeratorTurnsOnlyTheSourceControls) {
    const PreparedLists lists = NumeratorLists(two_, four_, probes_, 0);
    EXPECT_EQ(Describe(lists.two), "R1[12] g2[20]");
    EXPECT_EQ(Describe(lists.four),
              "E1[1002]999 F1[2034]1 H1[3043]1 J1[2002]999 F2[1056]1 G1[7012]1 K1[1207]1 1[7070]-1");
}

TEST_F(MainWiring, CurrentProbeNumeratorDropsFAndShortsHItControls) {
    // I1 over (3, 4) controls F1 (3, 4) and H1 (4, 3); F2 is I2's.
    const PreparedLists lists = NumeratorLists(two_, four_, probes_, 1);
    EXPECT_EQ(Describe(lists.four), "E1[1043]999 1[3030]-1 J1[2043]999 F2[1056]1 G1[7012]1 K1[1207]1 1[7070]-1");
}

TEST_F(MainWiring, CurrentProbeNumeratorLeavesAnotherProbeOnItsPairOpenWhereItSteersASource) {
    // I5 sits in I4's branch: its short would short the branch I4 measures.
    const FourTerminalList four = {Ideal("E1", 3, 0), Four("F2", 4, 0, 5, 6)};
    const TwoTerminalList probes = {Two("I4", 2, 1), Two("I5", 1, 2), Two("I6", 7, 0)};
    EXPECT_EQ(Describe(NumeratorLists(two_, four, probes, 0).four), "E1[3012]999 F2[4056]1 1[7070]-1");
    EXPECT_EQ(Describe(NumeratorLists(two_, four, probes, 2).four), "E1[3007]999 F2[4056]1 1[2121]-1");
    // Without a source that the probe steers, the other probe stays a short.
    const FourTerminalList unsteered = {Four("F2", 4, 0, 5, 6)};
    EXPECT_EQ(Describe(NumeratorLists(two_, unsteered, probes, 0).four), "F2[4056]1 1[1212]-1 1[7070]-1");
}

TEST_F(MainWiring, DenominatorShortsEveryCurrentProbeNotShortedAlready) {
    const std::string inert = "1[1010]-1 F1[2034]1 H1[3043]1 F2[1056]1 G1[7012]1 K1[1207]1 1[7070]-1";
    for (std::size_t probe = 0; probe < probes_.size(); ++probe)
        EXPECT_EQ(Describe(DenominatorLists(two_, four_, probes_, probe).four), inert) << probe;
    // Two probes over one pair make one short; the probe's own comes last.
    const TwoTerminalList probes = {Two("I4", 2, 1), Two("I5", 1, 2)};
    EXPECT_EQ(Describe(DenominatorLists(two_, {Ideal("J1", 2, 0)}, probes, 0).four), "1[1212]-1");
    EXPECT_EQ(Describe(DenominatorLists(two_, {Ideal("J1", 2, 0)}, probes, 1).four), "1[2121]-1");
    EXPECT_EQ(Describe(DeterminantLists(two_, {}, probes).four), "1[2121]-1");
}

// ---- flagged analysis ----------------------------------------------------

TEST(FreshLabels, SkipCircuitNodesSNodesAndReservedBytes) {
    const TwoTerminalList two = {Two("R1", 52, 54)};
    const FourTerminalList four = {Four("G1", 0, 1, 56, 57)};
    const NodeLabel sNodes[] = {0, L(55)};
    FreshLabels fresh(two, four, 1, sNodes, L(52));
    EXPECT_EQ(fresh.next(), L(53));
    EXPECT_EQ(fresh.next(), L(58));
    EXPECT_EQ(fresh.next(), L(59));

    FreshLabels high({}, {}, 0, sNodes, 0xEE);
    EXPECT_EQ(high.next(), 0xEE);
    EXPECT_EQ(high.next(), 0xF0);  // the visited mark is no label
    FreshLabels wrap({}, {}, 0, sNodes, 0xFF);
    EXPECT_EQ(wrap.next(), 0xFF);
    EXPECT_EQ(wrap.next(), 0x01);  // nor is the byte 0
}

class FlaggedWiring : public ::testing::Test {
protected:
    // Marked: R1 (slot 0) read by the voltmeter V1 (slot 3), F1 (slot 2)
    // read by the ammeter A1 (slot 4) over F1's own control pair, which
    // reads the current of that short: the short moves to (5, m) with m a
    // fresh node and the ammeter goes in series, over (m, 6). Node 53
    // ("e") is a circuit node.
    TwoTerminalList two_ = {Two("g2", 1, 0), Two("R3", 2, 53)};
    FourTerminalList four_ = {Four("R1", 1, 2, 1, 2), Ideal("E1", 1, 0), Four("F1", 2, 0, 5, 6),
                              Ideal("U1", 2, 0), Ideal("I1", 5, 6), Ideal("J1", 2, 0)};
    const std::vector<int> flagged_ = {0, 2};
    const std::vector<MeterItem> meters_ = {{3, "U1"}, {4, "I1"}};
    const NodeLabel sNodes_[2] = {0, 0};
};

TEST_F(FlaggedWiring, TheCallersTablesStayAsTheyAre) {
    const std::string two = Describe(two_), four = Describe(four_);
    FlaggedDeterminantLists(two_, four_, flagged_, meters_, 0, sNodes_);
    for (std::size_t element = 0; element < flagged_.size(); ++element) {
        const PreparedLists shared = FlaggedResponseLists(two_, four_, flagged_, meters_, element, 0, sNodes_);
        FlaggedNumeratorLists(shared, flagged_[element]);
        FlaggedDenominatorLists(shared, flagged_[element]);
    }
    EXPECT_EQ(Describe(two_), two);
    EXPECT_EQ(Describe(four_), four);
}

TEST_F(FlaggedWiring, DeterminantSteersEachMarkedElementByItsMeter) {
    const PreparedLists lists = FlaggedDeterminantLists(two_, four_, flagged_, meters_, 0, sNodes_);
    // Fresh nodes start after "d", and "e" is R3's: the ammeter's series
    // node is "f", the voltmeter's fresh node "g".
    EXPECT_EQ(Describe(lists.two), "g2[10] R3[2e]");
    EXPECT_EQ(Describe(lists.four), "1[122g]-1 1[1010]-1 1[20f6]-1 1[g0g0]-1 1[5f5f]-1");
}

TEST_F(FlaggedWiring, ResponseWiresTheReceiverAndSteersMetersAndSources) {
    // Response of R1 (the voltmeter's element): the ammeter's series node
    // is "d", so the receiver pair is (2, f).
    const PreparedLists shared = FlaggedResponseLists(two_, four_, flagged_, meters_, 0, 0, sNodes_);
    EXPECT_EQ(Describe(shared.four),
              "R1[1212]1 E1[102f]999 1[20d6]-1 U1[f0f2]999 I1[d62f]999 J1[202f]999 1[5d5d]-1");
    EXPECT_EQ(Describe(FlaggedNumeratorLists(shared, 0).four),
              "1[1212]-1 E1[102f]999 1[20d6]-1 U1[f0f2]999 I1[d62f]999 J1[202f]999 1[5d5d]-1");
    EXPECT_EQ(Describe(FlaggedDenominatorLists(shared, 0).four),
              "E1[102f]999 1[20d6]-1 U1[f0f2]999 I1[d62f]999 J1[202f]999 1[5d5d]-1");

    // Response of F1, read by the ammeter in series with its control: the
    // receiver pair is (d, 6), R1 is steered by the voltmeter with its
    // fresh node "f", and every meter's control is the receiver pair.
    const PreparedLists f1 = FlaggedResponseLists(two_, four_, flagged_, meters_, 1, 0, sNodes_);
    EXPECT_EQ(Describe(f1.four), "1[122f]-1 E1[10d6]999 F1[205d]1 U1[f06d]999 I1[d6d6]999 J1[20d6]999");
    EXPECT_EQ(Describe(FlaggedNumeratorLists(f1, 2).four),
              "1[122f]-1 E1[10d6]999 F1[205d]0 U1[f06d]999 I1[d6d6]999 J1[20d6]999");
    EXPECT_EQ(Describe(FlaggedDenominatorLists(f1, 2).four),
              "1[122f]-1 E1[10d6]999 1[205d]-1 U1[f06d]999 I1[d6d6]999 J1[20d6]999");
}

TEST(FlaggedWiringKinds, AdmittanceAndSourceElements) {
    const FourTerminalList four = {Four("g1", 1, 2, 1, 2), Ideal("E1", 1, 0), Ideal("I1", 1, 2),
                                   Ideal("J1", 2, 0)};
    const NodeLabel sNodes[2] = {0, 0};
    const std::vector<MeterItem> meters = {{2, "I1"}, {2, "I1"}};
    const PreparedLists g1 = FlaggedResponseLists({}, four, {0}, meters, 0, 0, sNodes);
    EXPECT_EQ(Describe(FlaggedNumeratorLists(g1, 0).four), "E1[1012]999 I1[1212]999 J1[2012]999");
    EXPECT_EQ(Describe(FlaggedDenominatorLists(g1, 0).four), "1[1212]-1 E1[1012]999 I1[1212]999 J1[2012]999");

    // A marked E: released in the numerator (another ideal element stays,
    // so it is shorted), and in the denominator a unit element on its four
    // nodes with the other ideal elements made inert.
    const PreparedLists e1 = FlaggedResponseLists({}, four, {1}, meters, 0, 0, sNodes);
    EXPECT_EQ(Describe(FlaggedNumeratorLists(e1, 1).four), "g1[1212]1 1[1010]-1 I1[1212]999 J1[2012]999");
    EXPECT_EQ(Describe(FlaggedDenominatorLists(e1, 1).four), "g1[1212]1 1[1012]-1");
}

// ---- transfer functions by numbers -------------------------------------

struct TransferCase {
    const char* name;
    const char* netlist;  // one source (E1 or J1), one probe
    const char* probe;
};

// Netlist letters: R resistance, g and r conductance, C and L impedances, c
// and l admittances; G K F H controlled sources over (n1 n2) steered by (n3 n4).
const TransferCase kTransferCases[] = {
    {"rc ladder, voltage", "t\nE1 1 0 1\nR1 1 2 1\nc2 2 0 1\nL3 2 3 1\ng4 3 0 1\nU1 3 0\n.end\n", "U1"},
    {"rc ladder, current", "t\nE1 1 0 1\nR1 1 2 1\nc2 2 0 1\nL3 2 3 1\nI1 3 4\ng4 4 0 1\n.end\n", "I1"},
    {"ladder from a current source",
     "t\nJ1 0 1 1\ng1 1 0 1\nR2 1 2 1\nl3 2 0 1\nC4 2 3 1\nR5 3 0 1\nU1 3 0\n.end\n", "U1"},
    {"ladder from a current source, current",
     "t\nJ1 0 1 1\ng1 1 0 1\nR2 1 2 1\nl3 2 0 1\nC4 2 3 1\nI1 3 0\n.end\n", "I1"},
    {"bridge, voltage",
     "t\nE1 1 0 1\nR1 1 2 1\nR2 1 3 1\ng3 2 0 1\nR4 3 0 1\nR5 2 3 1\nU1 2 3\n.end\n", "U1"},
    {"bridge, current",
     "t\nE1 1 0 1\nR1 1 2 1\nR2 1 3 1\ng3 2 0 1\nR4 3 0 1\nR5 2 4 1\nI1 4 3\n.end\n", "I1"},
    {"bridge from a current source",
     "t\nJ1 0 1 1\nR1 1 2 1\nR2 1 3 1\ng3 2 0 1\nR4 3 0 1\nR5 2 3 1\nR6 1 0 1\nU1 3 2\n.end\n", "U1"},
    {"transconductance stage",
     "t\nE1 1 0 1\nR1 1 2 1\ng2 2 0 1\nG1 3 0 2 0 1\nR3 3 0 1\nR4 3 2 1\nU1 3 0\n.end\n", "U1"},
    {"voltage amplifier",
     "t\nE1 1 0 1\nR1 1 2 1\nR2 2 0 1\nK1 3 0 2 0 1\nR3 3 4 1\nR4 4 0 1\nR5 4 1 1\nU1 4 0\n.end\n",
     "U1"},
    {"current amplifier",
     "t\nJ1 0 1 1\nR1 1 2 1\nR2 5 0 1\nF1 3 0 2 5 1\nR3 3 0 1\nR6 3 1 1\nU1 3 0\n.end\n", "U1"},
    {"transresistance stage, current",
     "t\nE1 1 0 1\nR1 1 2 1\nR2 5 0 1\nH1 3 0 2 5 1\nR3 3 6 1\nI1 6 0\nR4 3 1 1\n.end\n", "I1"},
    {"F steered by the probed current",
     "t\nE1 1 0 1\nR1 1 2 1\nI1 2 5\nR2 5 0 1\nF1 3 0 2 5 1\nR3 3 0 1\nR4 3 2 1\n.end\n", "I1"},
    {"G driving the probed short",
     "t\nE1 1 0 1\nR1 1 2 1\nG1 3 0 1 0 1\nR2 1 0 1\nR3 2 3 1\nI1 3 0\nR4 3 0 1\n.end\n", "I1"},
    {"K reading over the probed short",
     "t\nE1 1 0 1\nR1 1 2 1\nK1 4 0 2 0 1\nR2 4 2 1\nR3 2 0 1\nI1 2 0\n.end\n", "I1"},
    {"H steered by the probed current",
     "t\nJ1 0 1 1\nR1 1 2 1\nI1 2 5\nR2 5 0 1\nH1 3 0 5 2 1\nR3 3 1 1\nR4 3 0 1\n.end\n", "I1"},
    // A nullor over one pair both ways is a short: the probe reads its
    // current, whichever way its pairs run.
    {"probe on a nullor's short",
     "t\nE1 1 0 1\nR1 1 2 1\nN1 2 3 2 3\nR2 3 0 1\nR3 2 0 1\nI1 2 3\n.end\n", "I1"},
    {"probe on a nullor's short, one pair turned",
     "t\nJ1 0 1 1\nR1 1 0 1\nR2 1 2 1\nN1 2 0 0 2\nI1 2 0\n.end\n", "I1"},
};

std::string SourceOf(const TransferCase& c) {
    return std::string(c.netlist).find("\nE1") != std::string::npos ? "E1" : "J1";
}

std::size_t ProbeIndex(const NetlistTables& tables, const std::string& probe) {
    for (std::size_t i = 0; i < tables.ProbeList.size(); ++i)
        if (tables.ProbeList[i].name == probe) return i;
    ADD_FAILURE() << "no probe " << probe;
    return 0;
}

// Random values for the elements of the tables, a controlled source's gain
// of either sign.
test::ValueMap RandomValues(const NetlistTables& tables, std::mt19937& random) {
    test::ValueMap values = test::RandomListValues(tables.MainTwoTerminals, tables.MainFourTerminals, random);
    for (const FourTerminal& f : tables.MainFourTerminals)
        if (f.weight == kWeightControlled && random() % 2) values[f.name] = -values[f.name];
    return values;
}

// Checks numerator / denominator against the direct solution of the
// circuit, sign included.
void ExpectTransfer(const TransferCase& c, const NetlistTables& tables, const test::ValueMap& values,
                    long double n, long double d) {
    ASSERT_GT(std::fabs(d), 1e-9L) << c.name;
    const std::optional<long double> expected =
        test::ProbeResponse(tables.MainTwoTerminals, tables.MainFourTerminals, tables.ProbeList,
                            ProbeIndex(tables, c.probe), values);
    ASSERT_TRUE(expected.has_value()) << c.name;
    ASSERT_GT(std::fabs(*expected), 1e-9L) << c.name;
    EXPECT_NEAR(static_cast<double>((n / d) / *expected), 1.0, 1e-9) << c.name;
}

// The wiring alone, with the nodal reference in place of the expansion.
TEST(TransferWiring, NumeratorOverDenominatorIsTheTransferFunction) {
    std::mt19937 random(7);
    for (const TransferCase& c : kTransferCases) {
        const NetlistTables tables = test::ReadTables(c.netlist);
        ASSERT_EQ(tables.ProbeList.size(), 1u) << c.name;
        for (int draw = 0; draw < 4; ++draw) {
            const test::ValueMap values = RandomValues(tables, random);
            const PreparedLists num = NumeratorLists(tables.MainTwoTerminals, tables.MainFourTerminals,
                                                     tables.ProbeList, 0);
            const PreparedLists den = DenominatorLists(tables.MainTwoTerminals, tables.MainFourTerminals,
                                                       tables.ProbeList, 0);
            ExpectTransfer(c, tables, values, test::NodalDeterminant(num.two, num.four, values).value,
                           test::NodalDeterminant(den.two, den.four, values).value);
        }
    }
}

// The probe's quotient is the circuit's transfer function, and the
// denominator equals the circuit's determinant, for `draws` random draws.
void ExpectQuotientByNumbers(const TransferCase& c, const std::string& numerator, const std::string& denominator,
                             const std::string& determinant, std::mt19937& random, int draws) {
    const NetlistTables tables = test::ReadTables(c.netlist);
    for (int draw = 0; draw < draws; ++draw) {
        const test::ValueMap values = RandomValues(tables, random);
        const long double d = test::EvaluateExpression(denominator, values).value;
        ExpectTransfer(c, tables, values, test::EvaluateExpression(numerator, values).value, d);
        EXPECT_NEAR(static_cast<double>(test::EvaluateExpression(determinant, values).value / d), 1.0, 1e-12)
            << c.name << " " << c.probe << "\n" << determinant;
    }
}

class TransferFunctions : public test::ScriptRun {};

TEST_F(TransferFunctions, QuotientIsTheCircuitsTransferFunction) {
    std::mt19937 random(20240611);
    for (const TransferCase& c : kTransferCases) {
        const std::string script = Run(c.netlist);
        const auto [numerator, denominator] = test::Quotient(script, c.probe);
        ASSERT_FALSE(numerator.empty()) << c.name << "\n" << script;
        SCOPED_TRACE(numerator + "\n/\n" + denominator);
        EXPECT_NE(numerator.find(SourceOf(c)), std::string::npos) << c.name;
        // With a single probe the circuit's determinant is the denominator.
        ExpectQuotientByNumbers(c, numerator, denominator, test::Determinant(script), random, 4);
    }
}

// Several probes in one netlist: each current probe stays a short in every
// other probe's quotient and in the determinant, so each quotient is the
// transfer function of the circuit with those shorts in place.
TEST_F(TransferFunctions, EveryProbeOfANetlistWithTheOtherCurrentProbesShorted) {
    const TransferCase cases[] = {
        {"bridge with three probes",
         "t\nE1 1 0 1\nR1 1 2 1\nR2 1 3 1\ng3 2 0 1\nR4 3 5 1\nI2 5 0\nR5 2 4 1\nI1 4 3\nU1 2 3\n.end\n", ""},
        {"amplifier with three probes",
         "t\nJ1 0 1 1\ng1 1 0 1\nR1 1 2 1\nG1 3 0 2 0 1\nR3 3 4 1\nI1 4 0\nR4 3 2 1\nU1 3 0\nI2 2 5\n"
         "R2 5 0 1\n.end\n",
         ""},
        {"two current probes in one branch",
         "t\nE1 1 0 1\nR1 1 2 1\nI1 2 3\nI2 3 2\nR2 3 0 1\nR3 2 0 1\nR4 1 3 1\nU1 3 0\n.end\n", ""},
        // A current source alone steered by the probe's pair, which the other
        // probe shares.
        {"two current probes on one pair with a current source",
         "T\nR1 1 0 1\nR2 1 2 1\nJ1 2 0 1\nI1 1 2\nI2 2 1\n.end\n", ""},
    };
    std::mt19937 random(99);
    for (const TransferCase& c : cases) {
        const std::string script = Run(c.netlist);
        const std::string determinant = test::Determinant(script);
        ASSERT_FALSE(determinant.empty()) << script;
        for (const TwoTerminal& each : test::ReadTables(c.netlist).ProbeList) {
            const std::string probe = each.name;
            const auto [numerator, denominator] = test::Quotient(script, probe);
            ASSERT_FALSE(numerator.empty()) << c.name << " " << probe << "\n" << script;
            ExpectQuotientByNumbers(TransferCase{c.name, c.netlist, probe.c_str()}, numerator, denominator, determinant,
                                    random, 3);
        }
    }
}

}  // namespace
}  // namespace vorlan

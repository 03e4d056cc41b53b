// The flagged analysis by numbers: "detdia" and each marked element's
// response "x = -(N)/(D)" against the flagged circuit solved directly, the
// marked elements unknowns and the meters the conditions that fix them
// (flagged_circuit.h): detdia is its determinant up to one sign, each -N/D
// the value the solution gives its element, sign included, and the
// circuit with every marked element at -N/D has each meter read its value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "case_name.h"
#include "driver_lists.h"
#include "expansion_harness.h"
#include "expression_evaluator.h"
#include "flagged_circuit.h"
#include "flagged_reference.h"
#include "random_netlist.h"
#include "reader.h"
#include "script_run.h"

namespace vorlan {
namespace {

struct FlaggedCase {
    const char* name;
    const char* body;    // element, meter and S lines, each with its "\n"
    const char* detdia;  // the expression as written, where its form matters
    // A marked element and its value, worked out by hand, at the values
    // the netlist gives (nullptr: none).
    const char* element = nullptr;
    double value = 0;
};

const FlaggedCase kFlaggedCases[] = {
    {"voltage and current meters", "E1 1 0 1\nR1? 1 2 10\nR2 2 3 5\ng3? 3 0 2\nV1 2 0 1\nA2 3 0 1\n", nullptr},
    {"controlled sources marked", "J1 0 1 1\ng1 1 0 1\nG2? 2 0 1 0 1\nR3 2 0 1\nH4? 3 0 2 0 1\nR4 3 0 1\n"
                                  "V1 3 0 1\nA2 2 0 1\n", nullptr},
    {"over an S line", "E1 1 0 1\nR1? 1 2 1\ng2 2 3 1\nR3 3 0 1\nV1 3 0 1\nS 2 3\n", nullptr},
    // Opening J1 leaves node 2 with nothing.
    {"node held only by a current source", "R1? 1 0 1\ng2 1 0 1\nJ1 2 0 1\nV1 1 0 1\n", "0"},
    // J1 drives 1 into node 1; the ammeter's 5 over (2, 0) is the current
    // through R1 into the short that an F or H senses there, or a unit
    // element holds: R1 = R2 * (J1 - I1) / I1.
    {"ammeter over the pair an F senses", "J1 0 1 1\nR2 1 0 2\nR1? 1 2 3\nF1 3 0 2 0 4\nR3 3 0 1\nA1 2 0 5\n",
     nullptr, "R1", -1.6},
    {"ammeter over the pair an H senses", "J1 0 1 1\nR2 1 0 2\nR1? 1 2 3\nH1 3 0 2 0 4\nR3 3 0 1\nA1 2 0 5\n",
     nullptr, "R1", -1.6},
    {"ammeter over a unit element's short", "J1 0 1 1\nR2 1 0 2\nR1? 1 2 3\nN1 2 0 2 0\nA1 2 0 5\n", nullptr, "R1",
     -1.6},
    {"ammeter over a unit element's short turned", "J1 0 1 1\nR2 1 0 2\nR1? 1 2 3\nN1 0 2 2 0\nA1 2 0 5\n", nullptr,
     "R1", -1.6},
    // F1 senses the 5 through R1, which puts node 1 at 15, and drives
    // 5 * F1 from node 3 to node 0; R4 feeds node 3 back into node 1. KCL
    // at node 1 puts node 3 at 26.5, and at node 3 F1 = -38 / 5.
    {"marked F reading its own sensed pair",
     "J1 0 1 1\nR2 1 0 2\nR1 1 2 3\nF1? 3 0 2 0 4\nR3 3 0 1\nR4 3 1 1\nA1 2 0 5\n", nullptr, "F1", -7.6},
    // R1 carries 1 from node 1 to node 0: J1 drives -1 that way.
    {"marked current source", "J1? 1 0 1\nR1 1 0 1\nV1 1 0 1\n", nullptr, "J1", -1},
    // R1 and R2 halve the voltage E1 holds node 1 at above node 0.
    {"marked voltage source", "E1? 0 1 1\nR1 1 2 1\nR2 2 0 1\nV1 2 0 1\n", nullptr, "E1", 2},
};

// The values the script's value lines "name=value;" give.
test::ValueMap ScriptValues(const std::string& script) {
    test::ValueMap values;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0 || !line.ends_with(";")) continue;
        const std::string value = line.substr(eq + 1, line.size() - eq - 2);
        char* end = nullptr;
        const long double v = std::strtold(value.c_str(), &end);
        if (!value.empty() && *end == '\0') values[line.substr(0, eq)] = v;
    }
    return values;
}

void PrintTo(const FlaggedCase& c, std::ostream* os) { *os << c.name; }

class FlaggedNetlists : public test::ScriptRun, public ::testing::WithParamInterface<FlaggedCase> {};

// The block between "detdia = (" and its ")".
std::string FlaggedDeterminant(const std::string& script) {
    const std::string head = "\ndetdia = \n(\n";
    const std::size_t start = script.find(head);
    if (start == std::string::npos) return {};
    const std::size_t end = script.find("\n);", start);
    return test::WithoutBlanks(script.substr(start + head.size(), end - start - head.size()));
}

TEST_P(FlaggedNetlists, DeterminantAndResponsesAreTheCircuits) {
    const FlaggedCase& c = GetParam();
    const std::string netlist = std::string("t\n") + c.body + ".end\n";
    const std::string script = Run(netlist);
    const std::string detdia = FlaggedDeterminant(script);
    ASSERT_FALSE(detdia.empty()) << script;
    if (c.detdia) {
        EXPECT_EQ(detdia, c.detdia);
    }
    const NetlistTables t = test::ReadTables(netlist);
    std::vector<test::FlaggedResponse> responses;
    for (const int index : t.FlaggedIndices) {
        const std::string name = t.FlaggedFourTerminals[index].name;
        const auto [n, d] = test::Quotient(script, name, "-");
        // An empty flagged determinant writes no responses.
        EXPECT_EQ(n.empty(), detdia == "0") << name << "\n" << script;
        responses.push_back({name, n, d});
    }
    EXPECT_EQ(test::FlaggedMismatch(t, detdia, responses), "") << netlist << "detdia= " << detdia;
    if (c.element) {
        const auto [n, d] = test::Quotient(script, c.element, "-");
        const test::ValueMap values = ScriptValues(script);
        const long double x = -test::EvaluateExpression(n, values).value / test::EvaluateExpression(d, values).value;
        EXPECT_NEAR(static_cast<double>(x), c.value, 1e-12) << c.element << " = -(" << n << ")/(" << d << ")\n"
                                                            << script;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlaggedNetlists, ::testing::ValuesIn(kFlaggedCases),
                         [](const ::testing::TestParamInfo<FlaggedCase>& info) {
                             return test::CaseName(info.param.name);
                         });

// Netlists drawn at random: nodes joined by resistors, one to three
// marked elements (passive, controlled or ideal), a few more elements, now
// and then a unit element shorting one pair both ways round and an S line;
// every pair of an element over two distinct nodes. Each marked element is
// read by a meter over a pair of its own: a random one, or one that a
// four-terminal uses (an output or control pair, a unit element's short,
// another meter's pair), either way round; over a short an ammeter, across
// an E a voltmeter. Of a few such draws of the meters the first that fixes
// the marked elements is taken, else the last: many netlists are singular
// whatever the meters, and are checked so too. The flagged determinant and
// the responses are expanded as the drivers prepare them, in both choice
// orders.
class RandomFlagged {
public:
    using Pair = std::pair<int, int>;  // netlist nodes

    explicit RandomFlagged(std::mt19937& random) : random_(random) {}

    // The element lines of a netlist and how many of them are marked.
    std::pair<std::string, int> Elements() {
        nodes_ = Pick(2, 5);
        std::string body = test::JoiningResistors(random_, nodes_);
        const int marked = Pick(1, 3);
        for (int i = 1; i <= marked; ++i) body += Line("RgCcLlRgGKFHEJ", std::to_string(i) + "?");
        for (int i = Pick(0, 3); i > 0; --i) body += Line("RrgCcLlGKFHEJN", std::to_string(10 + i));
        if (Pick(0, 1)) body += Line("EJ", "9");
        if (Pick(0, 3) == 0) {
            const Pair pair = Distinct();
            body += "N8" + Text(pair) + Text(Pick(0, 1) ? pair : Pair{pair.second, pair.first}) + "\n";
        }
        return {body, marked};
    }

    // Meter lines V1/A1 .. for `marked` elements of a netlist whose
    // flagged four-terminals are `four`.
    std::string Meters(const FourTerminalList& four, int marked) {
        std::vector<Pair> pairs;
        for (const FourTerminal& f : four) {
            pairs.push_back({f.n1 - LabelOfNode(0), f.n2 - LabelOfNode(0)});
            pairs.push_back({f.n3 - LabelOfNode(0), f.n4 - LabelOfNode(0)});
        }
        // The shorts the four-terminals hold over a pair, and whether an E
        // lies across it.
        auto shorts = [&](Pair p) {
            return std::ranges::count_if(four, [&](const FourTerminal& f) {
                return test::HoldsShortOver(f, LabelOfNode(p.first), LabelOfNode(p.second));
            });
        };
        auto acrossE = [&](Pair p) {
            return std::ranges::any_of(four, [&](const FourTerminal& f) {
                return f.kind() == 'E' && test::SamePair(f.n1, f.n2, LabelOfNode(p.first), LabelOfNode(p.second));
            });
        };
        auto among = [](const std::vector<Pair>& list, Pair p) {
            return std::ranges::any_of(list, [&](Pair q) { return q == p || q == Pair{p.second, p.first}; });
        };
        std::vector<Pair> metered, ammeters;
        std::string lines;
        for (int i = 1; i <= marked; ++i) {
            Pair pair = Pick(0, 2) ? pairs[Pick(0, static_cast<int>(pairs.size()) - 1)] : Distinct();
            for (int tries = 0; tries < 10 && (pair.first == pair.second || among(metered, pair)); ++tries)
                pair = Distinct();
            if (Pick(0, 1)) std::swap(pair.first, pair.second);
            // An ammeter fixes nothing across an E, over two shorts or
            // beside another ammeter; a voltmeter over a short reads 0.
            const bool ammeter = !acrossE(pair) && shorts(pair) < 2 && !among(ammeters, pair) &&
                                 (shorts(pair) == 1 || Pick(0, 1));
            metered.push_back(pair);
            if (ammeter) ammeters.push_back(pair);
            pairs.push_back(pair);
            lines += (ammeter ? "A" : "V") + std::to_string(i) + Text(pair) + " 1\n";
        }
        if (Pick(0, 3) == 0) lines += "S" + Text({Pick(0, nodes_ - 1), Pick(0, nodes_ - 1)}) + "\n";
        return lines;
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    Pair Distinct() {
        const int a = Pick(0, nodes_ - 1);
        return {a, (a + Pick(1, nodes_ - 1)) % nodes_};
    }
    static std::string Text(Pair pair) {
        return " " + std::to_string(pair.first) + " " + std::to_string(pair.second);
    }
    // "<letter><tag> a b [c d] 1", the letter drawn from `letters`: two
    // nodes for the passive kinds, E and J, four for the others.
    std::string Line(std::string_view letters, const std::string& tag) {
        const char letter = letters[Pick(0, static_cast<int>(letters.size()) - 1)];
        const bool twoNodes = std::string_view("RrgCcLlEJ").find(letter) != std::string_view::npos;
        return letter + tag + Text(Distinct()) + (twoNodes ? "" : Text(Distinct())) + (letter == 'N' ? "\n" : " 1\n");
    }

    std::mt19937& random_;
    int nodes_ = 2;
};

// Whether the flagged circuit of `t` means something and fixes its marked
// elements for one random draw of the values.
bool FixesItsMarked(const NetlistTables& t, std::mt19937& random) {
    const test::SNetwork network(t.SNodeCount, t.SNodes.data());
    const test::FlaggedCircuit circuit(t, network.admittances());
    if (!circuit.Undefined().empty()) return false;
    test::ValueMap values = test::RandomListValues(t.FlaggedTwoTerminals, t.FlaggedFourTerminals, random);
    network.DrawValues(random, values);
    return !test::IsZeroValue(circuit.Determinant(values));
}

TEST(RandomFlaggedNetlists, DeterminantsAndResponsesAreTheCircuits) {
    std::mt19937 random(2028);
    RandomFlagged draw(random);
    constexpr int kNetlists = 3000;
    int failed = 0;
    int undefined = 0;
    int fixing = 0;
    std::string shown;
    for (int n = 0; n < kNetlists; ++n) {
        const auto [elements, marked] = draw.Elements();
        const FourTerminalList four = test::ReadTables("t\n" + elements + ".end\n").FlaggedFourTerminals;
        std::string body;
        NetlistTables t;
        for (int tries = 0; tries < 4; ++tries) {
            body = elements + draw.Meters(four, marked);
            t = test::ReadTables("t\n" + body + ".end\n");
            if (FixesItsMarked(t, random)) {
                ++fixing;
                break;
            }
        }
        if (!test::FlaggedCircuit(t).Undefined().empty()) {
            ++undefined;
            continue;
        }
        const int sourcesFirst = n % 2;
        auto expand = [&](PreparedLists lists) {
            return test::ExpandPreparedToText(std::move(lists), sourcesFirst, t.SNodeCount, t.SNodes.data());
        };
        const std::string detdia = expand(FlaggedDeterminantLists(t.FlaggedTwoTerminals, t.FlaggedFourTerminals,
                                                                  t.FlaggedIndices, t.MeterList, t.SNodeCount,
                                                                  t.SNodes.data()));
        std::vector<test::FlaggedResponse> responses;
        for (std::size_t i = 0; i < t.FlaggedIndices.size(); ++i) {
            const PreparedLists shared = FlaggedResponseLists(t.FlaggedTwoTerminals, t.FlaggedFourTerminals,
                                                              t.FlaggedIndices, t.MeterList, i, t.SNodeCount,
                                                              t.SNodes.data());
            const int index = t.FlaggedIndices[i];
            responses.push_back({t.FlaggedFourTerminals[index].name, expand(FlaggedNumeratorLists(shared, index)),
                                 expand(FlaggedDenominatorLists(shared, index))});
        }
        const std::string failures = test::FlaggedMismatch(t, detdia, responses);
        if (failures.empty()) continue;
        if (++failed <= 3)
            shown += "SourcesFirst=" + std::to_string(sourcesFirst) + "\nt\n" + body + ".end\ndetdia= " + detdia +
                     "\n" + failures;
    }
    // Most netlists mean something, and many fix their marked elements.
    EXPECT_LT(undefined, kNetlists / 10);
    EXPECT_GT(fixing, kNetlists / 3);
    EXPECT_EQ(failed, 0) << failed << " of " << kNetlists - undefined << " netlists fail, as\n" << shown;
}

}  // namespace
}  // namespace vorlan

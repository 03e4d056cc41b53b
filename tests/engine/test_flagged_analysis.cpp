// The flagged analysis by numbers: "detdia" against the nodal reference of
// the circuit with every marked element steered by its meter, and each
// marked element's response "x = -(N)/(D)" as the value of x at which its
// response circuit's determinant vanishes, sign included.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "case_name.h"
#include "expansion_harness.h"
#include "flagged_reference.h"
#include "random_netlist.h"
#include "reader.h"
#include "s_network.h"
#include "script_run.h"

namespace vorlan {
namespace {

// What is wrong with a flagged determinant and the responses `response`
// gives for each marked element (nothing when it is right): each checked
// by numbers.
template <typename Response>
std::string CheckFlagged(const NetlistTables& t, const std::string& detdia, Response response) {
    std::string failures;
    const PreparedLists circuit = test::FlaggedDeterminantCircuit(t);
    const std::string why = test::SNetwork(t.SNodeCount, t.SNodes.data()).Mismatch(detdia, circuit.two, circuit.four);
    if (!why.empty()) failures += "detdia= " + detdia + "\n  " + why + "\n";
    for (std::size_t i = 0; i < t.FlaggedIndices.size(); ++i) {
        const auto [name, numerator, denominator] = response(i);
        const std::string wrong = test::FlaggedResponseMismatch(numerator, denominator, t, i);
        if (!wrong.empty()) failures += name + " = -(" + numerator + ")/(" + denominator + ")\n  " + wrong + "\n";
    }
    return failures;
}

struct FlaggedCase {
    const char* name;
    const char* body;    // element, meter and S lines, each with its "\n"
    const char* detdia;  // the expression as written, where its form matters
};

const FlaggedCase kFlaggedCases[] = {
    {"voltage and current meters", "E1 1 0 1\nR1? 1 2 10\nR2 2 3 5\ng3? 3 0 2\nV1 2 0 1\nA2 3 0 1\n", nullptr},
    {"controlled sources marked", "J1 0 1 1\ng1 1 0 1\nG2? 2 0 1 0 1\nR3 2 0 1\nH4? 3 0 2 0 1\nR4 3 0 1\n"
                                  "V1 3 0 1\nA2 2 0 1\n", nullptr},
    {"over an S line", "E1 1 0 1\nR1? 1 2 1\ng2 2 3 1\nR3 3 0 1\nV1 3 0 1\nS 2 3\n", nullptr},
    // Opening J1 leaves node 2 with nothing.
    {"node held only by a current source", "R1? 1 0 1\ng2 1 0 1\nJ1 2 0 1\nV1 1 0 1\n", "0"},
};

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
    EXPECT_EQ(CheckFlagged(t, detdia,
                           [&](std::size_t i) {
                               const std::string name = t.FlaggedFourTerminals[t.FlaggedIndices[i]].name;
                               const auto [n, d] = test::Quotient(script, name, "-");
                               // An empty flagged determinant writes no responses.
                               EXPECT_EQ(n.empty(), detdia == "0") << name << "\n" << script;
                               return std::tuple{name, n, d};
                           }),
              "");
}

INSTANTIATE_TEST_SUITE_P(Cases, FlaggedNetlists, ::testing::ValuesIn(kFlaggedCases),
                         [](const ::testing::TestParamInfo<FlaggedCase>& info) {
                             return test::CaseName(info.param.name);
                         });

// Netlists drawn at random with one to three marked elements, each read by
// a meter; now and then an S line. Their flagged determinant and responses
// are expanded as the drivers prepare them, in both choice orders.
TEST(RandomFlaggedNetlists, DeterminantsAndResponsesAreTheCircuits) {
    std::mt19937 random(2028);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int failed = 0;
    std::string shown;
    for (int n = 0; n < 3000; ++n) {
        const int nodes = pick(2, 5);
        auto node = [&] { return " " + std::to_string(pick(0, nodes - 1)); };
        std::string body = test::JoiningResistors(random, nodes);
        const int marked = pick(1, 3);
        for (int i = 1; i <= marked; ++i)
            body += test::RandomElementLine(random, "RgCcLlRgGKFH", std::to_string(i) + "?", nodes);
        for (int i = pick(0, 3); i > 0; --i)
            body += test::RandomElementLine(random, "RrgCcLlGKFHEJN", std::to_string(10 + i), nodes);
        if (pick(0, 1)) body += std::string(pick(0, 1) ? "E9" : "J9") + node() + node() + " 1\n";
        for (int i = 1; i <= marked; ++i)
            body += std::string(pick(0, 1) ? "V" : "A") + std::to_string(i) + node() + node() + " 1\n";
        if (pick(0, 3) == 0) body += "S" + node() + node() + "\n";
        const NetlistTables t = test::ReadTables("t\n" + body + ".end\n");
        const int sourcesFirst = n % 2;
        auto expand = [&](PreparedLists lists) {
            return test::ExpandPreparedToText(std::move(lists), sourcesFirst, t.SNodeCount, t.SNodes.data());
        };
        const std::string detdia = expand(FlaggedDeterminantLists(t.FlaggedTwoTerminals, t.FlaggedFourTerminals,
                                                                  t.FlaggedIndices, t.MeterList, t.SNodeCount,
                                                                  t.SNodes.data()));
        const std::string failures = CheckFlagged(t, detdia, [&](std::size_t i) {
            const PreparedLists shared = FlaggedResponseLists(t.FlaggedTwoTerminals, t.FlaggedFourTerminals,
                                                              t.FlaggedIndices, t.MeterList, i, t.SNodeCount,
                                                              t.SNodes.data());
            const int index = t.FlaggedIndices[i];
            return std::tuple{shared.four[index].name, expand(FlaggedNumeratorLists(shared, index)),
                              expand(FlaggedDenominatorLists(shared, index))};
        });
        if (failures.empty()) continue;
        if (++failed <= 3)
            shown += "SourcesFirst=" + std::to_string(sourcesFirst) + "\nt\n" + body + ".end\n" + failures;
    }
    EXPECT_EQ(failed, 0) << failed << " of 3000 netlists fail, as\n" << shown;
}

}  // namespace
}  // namespace vorlan

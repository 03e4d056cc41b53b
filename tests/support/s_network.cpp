/*
 * Stands a small network in for the subcircuit of an S line, so that expressions with S-terms can
 * be checked by numbers. The constructor fixes the labels, the label pairs and their admittances
 * once, and every later method only reads them. Value builds a fresh circuit from a term's digits
 * and braces and takes its SemanticDeterminant. Mismatch compares an expression with
 * NodalDeterminant of the lists plus the network, and QuotientMismatch compares a quotient with
 * ProbeResponse. The admittance names built in Value match those in admittances_, so the values
 * drawn by DrawValues serve both sides.
 */
#include "s_network.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "determinant_circuit.h"
#include "node_rule.h"
#include "semantic_determinant.h"

namespace vorlan::test {
namespace {

// The braces of these kinds enter a term as pinned ideal elements; every other non-unit name gets
// weight -1.
bool IsIdealKind(char k) { return k == 'E' || k == 'J' || k == 'U' || k == 'I'; }

// Prefixes the term's text to the reason. Being noreturn, it lets Value's catch branch end without
// a return.
[[noreturn]] void Refuse(const STerm& term, const std::string& what) {
    throw EvaluationError("S-term \"" + term.text + "\": " + what);
}

}  // namespace

// Example: labels (a, b, a, c) give first = {1, 2, 4}, so the pairs are (1,2), (1,4) and (2,4),
// with admittances y#S1_2, y#S1_4 and y#S2_4 over a–b, a–c and b–c.
SNetwork::SNetwork(int sCount, const NodeLabel* sNodes) : sCount_(sCount) {
    if (sCount < 0 || sCount > 10) throw std::invalid_argument("S line of " + std::to_string(sCount) + " positions");
    for (int i = 1; i <= sCount; ++i) labels_.push_back(sNodes[i]);
    std::vector<int> first;  // first position of each distinct label
    for (int i = 1; i <= sCount; ++i) {
        bool seen = false;
        for (const int p : first) seen = seen || labels_[p - 1] == labels_[i - 1];
        if (!seen) first.push_back(i);
    }
    for (std::size_t a = 0; a < first.size(); ++a) {
        for (std::size_t b = a + 1; b < first.size(); ++b) {
            const Pair pair{first[a], first[b]};
            pairs_.push_back(pair);
            AddTwoTerminal(labels_[pair.p - 1], labels_[pair.q - 1], 1,
                           "y#S" + std::to_string(pair.p) + "_" + std::to_string(pair.q), admittances_);
        }
    }
}

// Each admittance's entry is set by name, overwriting any value already drawn under that name.
void SNetwork::DrawValues(std::mt19937& random, ValueMap& values) const {
    std::uniform_real_distribution<double> magnitude(0.5, 2.0);
    for (const TwoTerminal& y : admittances_) values[y.name] = magnitude(random);
}

// Only the two-terminal list grows; the four-terminals and the default orientation pass through
// unchanged.
ReferenceValue SNetwork::Determinant(const TwoTerminalList& two, const FourTerminalList& four,
                                     const ValueMap& values) const {
    TwoTerminalList all = two;
    all.insert(all.end(), admittances_.begin(), admittances_.end());
    return NodalDeterminant(all, four, values);
}

Evaluation SNetwork::Value(const STerm& term, const ValueMap& values) const {
    // Position 10 writes no digit of its own: nine digits for ten positions
    // leave it a terminal apart, which the digit ':' (10) stands for.
    std::string digits = term.digits;
    // '0' + 10 is ':', which isFirstPosition below reads as position 10.
    if (sCount_ == 10 && digits.size() == 9) digits.push_back(static_cast<char>('0' + 10));
    if (static_cast<int>(digits.size()) != sCount_)
        Refuse(term, std::to_string(digits.size()) + " digits for " + std::to_string(sCount_) + " S nodes");
    // A digit names the first position of its label, which carries itself.
    auto isFirstPosition = [&](char d) {
        // Digit d is accepted only where position d itself holds d. In "1131" the '3' at position
        // 4 passes because position 3 holds '3'.
        const int p = d - '0';
        return p >= 1 && p <= sCount_ && digits[p - 1] == d;
    };
    for (int i = 0; i < sCount_; ++i) {
        // A digit may not name a later position, so each node is named by its lowest position.
        if (!isFirstPosition(digits[i]) || digits[i] - '0' > i + 1)
            Refuse(term, "digit " + std::string(1, digits[i]) + " at position " + std::to_string(i + 1));
        // Merges join nodes and never split one.
        for (int j = 0; j < i; ++j)
            if (labels_[j] == labels_[i] && digits[j] != digits[i])
                Refuse(term, "positions " + std::to_string(j + 1) + " and " + std::to_string(i + 1) +
                                 " hold one S node");
    }

    TwoTerminalList two;
    for (const Pair& pair : pairs_) {
        // The term's nodes are the digit characters themselves. With labels (a, b, c) and digits
        // "112", pair (1,2) falls on one node and is dropped, while pairs (1,3) and (2,3) both
        // join '1' to '2' in parallel.
        const NodeLabel a = static_cast<NodeLabel>(digits[pair.p - 1]);
        const NodeLabel b = static_cast<NodeLabel>(digits[pair.q - 1]);
        if (a != b) AddTwoTerminal(a, b, 1, "y#S" + std::to_string(pair.p) + "_" + std::to_string(pair.q), two);
    }
    FourTerminalList four;
    for (const STerm::Element& e : term.elements) {
        if (e.digits.size() != 4) Refuse(term, "\"" + e.name + "\" without four S-node digits");
        for (const char d : e.digits)
            if (!isFirstPosition(d)) Refuse(term, "\"" + e.name + "\" on no S node of the term");
        // Each brace digit has already been checked to name a first position, so every element
        // lands on a node of the term.
        const int weight = e.name == "1" ? kWeightUnit : IsIdealKind(e.name[0]) ? kWeightPinnedIdeal : -1;
        AddFourTerminal(static_cast<NodeLabel>(e.digits[0]), static_cast<NodeLabel>(e.digits[1]),
                        static_cast<NodeLabel>(e.digits[2]), static_cast<NodeLabel>(e.digits[3]), weight, e.name,
                        four);
    }
    try {
        const ReferenceValue v = SemanticDeterminant(std::move(two), std::move(four), values);
        // The magnitude is at least the reference bound, so callers test zero against the bound
        // rather than against the value alone.
        return {v.value, std::fmax(std::fabs(v.value), v.scale)};
    } catch (const std::invalid_argument& error) {
        // The reference's refusal of a brace element becomes an error of the term.
        Refuse(term, error.what());
    }
}

Evaluation SNetwork::Evaluate(std::string_view expression, const ValueMap& values) const {
    // Every S-term of the expression is valued with the same values as its other names.
    return EvaluateExpression(expression, values, [&](const STerm& term) { return Value(term, values); });
}

ValueMap SNetwork::DrawAllValues(const TwoTerminalList& two, const FourTerminalList& four,
                                 std::mt19937& random) const {
    // The network draws come after the lists' draws from the same generator, so a fixed seed
    // repeats the whole set.
    ValueMap values = RandomListValues(two, four, random);
    DrawValues(random, values);
    return values;
}

std::string SNetwork::QuotientMismatch(std::string_view numerator, std::string_view denominator,
                                       const TwoTerminalList& two, const FourTerminalList& four,
                                       const TwoTerminalList& probes, std::size_t probe) const {
    // Without an ideal source nothing drives the circuit: the quotient
    // stands for no response.
    if (std::none_of(four.begin(), four.end(), IsIdealElement)) return {};
    // Nor has a node that no element reaches a voltage.
    const NodeSet held = HeldNodes(two, four);
    const TwoTerminal& p = probes.at(probe);
    if (p.kind() == 'U' && !(held[p.n1] && held[p.n2])) return {};
    // Nor does a current probe across an ideal E carry a current of its own.
    auto acrossE = [&](const FourTerminal& f) {
        return f.kind() == 'E' && f.weight == kWeightIdeal && SamePair(f.n1, f.n2, p.n1, p.n2);
    };
    if (p.kind() == 'I' && std::any_of(four.begin(), four.end(), acrossE)) return {};
    // The direct solution needs the network as elements; Evaluate reaches it only through Value's
    // own circuit.
    TwoTerminalList withNetwork = two;
    withNetwork.insert(withNetwork.end(), admittances_.begin(), admittances_.end());
    // A fixed seed gives every call the same four draws.
    std::mt19937 random(29);
    for (int draw = 1; draw <= 4; ++draw) {
        const ValueMap values = DrawAllValues(two, four, random);
        Evaluation n, d;
        try {
            n = Evaluate(numerator, values);
            d = Evaluate(denominator, values);
        } catch (const EvaluationError& error) {
            return error.what();
        }
        // A denominator that vanishes relative to its magnitude leaves no quotient to check in
        // this draw.
        if (std::fabs(d.value) <= 1e-9L * d.magnitude) continue;
        std::optional<long double> response;
        try {
            response = ProbeResponse(withNetwork, four, probes, probe, values);
        } catch (const std::invalid_argument& error) {
            return std::string("the direct solution refuses the circuit: ") + error.what();
        }
        if (!response)
            return "the circuit does not fix the response, but the denominator is " +
                   std::to_string(static_cast<double>(d.value)) + " in draw " + std::to_string(draw);
        // The values are of order one: so is a response, unless cancellation
        // in the numerator makes it larger.
        const long double quotient = n.value / d.value;
        // Example: with a response of 0.3 and n.magnitude / |d| = 50, the scale is 50 and the
        // tolerance 5e-7.
        const long double scale = std::fmax(std::fmax(1.0L, std::fabs(*response)), n.magnitude / std::fabs(d.value));
        if (std::fabs(quotient - *response) > 1e-8L * scale)
            return "quotient " + std::to_string(static_cast<double>(quotient)) + ", the circuit's response " +
                   std::to_string(static_cast<double>(*response)) + " in draw " + std::to_string(draw);
    }
    return {};
}

std::string SNetwork::Mismatch(std::string_view expression, const TwoTerminalList& two,
                               const FourTerminalList& four) const {
    std::mt19937 random(17);
    int sign = 0;
    for (int draw = 0; draw < 4; ++draw) {
        const ValueMap values = DrawAllValues(two, four, random);
        ReferenceValue reference;
        try {
            reference = Determinant(two, four, values);
        } catch (const std::invalid_argument& error) {
            return std::string("the reference refuses the circuit: ") + error.what();
        }
        Evaluation got;
        try {
            got = Evaluate(expression, values);
        } catch (const EvaluationError& error) {
            return error.what();
        }
        // When the reference is zero, the expression must be zero relative to max(magnitude, 1),
        // and the draw sets no sign.
        if (IsZeroValue(reference)) {
            if (std::fabs(got.value) > 1e-9L * std::fmax(got.magnitude, 1.0L))
                return "the determinant is zero, the expression gives " + std::to_string(static_cast<double>(got.value));
            continue;
        }
        const long double ratio = got.value / reference.value;
        // The first nonzero draw fixes the sign. Ratios -1 then -1 pass; -1 then +1 fail at the
        // second draw.
        if (sign == 0) sign = ratio < 0 ? -1 : 1;
        if (std::fabs(ratio - sign) > 1e-9L)
            return "ratio " + std::to_string(static_cast<double>(ratio)) + " to the determinant in draw " +
                   std::to_string(draw + 1);
    }
    return {};
}

}  // namespace vorlan::test

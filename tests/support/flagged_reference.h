// The flagged analysis by numbers: the circuit that "detdia" is the
// determinant of, and the test that a marked element's response is the
// value of that element at which the determinant of its response circuit
// vanishes.
#pragma once

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#include "determinant_circuit.h"
#include "driver_lists.h"
#include "reader.h"
#include "s_network.h"

namespace vorlan::test {

// The lists of "detdia" as the nodal reference takes them: an opened J or
// current meter leaves a conductance of value 0 behind, so that its nodes
// stay in the circuit.
inline PreparedLists FlaggedDeterminantCircuit(const NetlistTables& t) {
    TwoTerminalList two = t.FlaggedTwoTerminals;
    for (const FourTerminal& f : t.FlaggedFourTerminals)
        if (f.weight == kWeightIdeal && (f.kind() == 'J' || f.kind() == 'I'))
            AddTwoTerminal(f.n1, f.n2, 1, kOpenPrefix + f.name, two);
    return FlaggedDeterminantLists(two, t.FlaggedFourTerminals, t.FlaggedIndices, t.MeterList, t.SNodeCount,
                                   t.SNodes.data());
}

// The response of marked element `element` is written "x = -(N)/(D)": N
// and D are the determinant of its response circuit with x shorted and
// opened (an impedance), opened and shorted (an admittance), released and
// a nullor (a source), so -N/D is the value of x at which that determinant
// vanishes. Why the quotient is not that root for four random draws, sign
// included; empty when it is. Draws where N or D vanishes are passed over.
inline std::string FlaggedResponseMismatch(std::string_view numerator, std::string_view denominator,
                                           const NetlistTables& t, std::size_t element) {
    const SNetwork network(t.SNodeCount, t.SNodes.data());
    const PreparedLists shared = FlaggedResponseLists(t.FlaggedTwoTerminals, t.FlaggedFourTerminals, t.FlaggedIndices,
                                                      t.MeterList, element, t.SNodeCount, t.SNodes.data());
    const int index = t.FlaggedIndices.at(element);
    // The response circuit with x as the element it is.
    TwoTerminalList two = shared.two;
    FourTerminalList four;
    const FourTerminal& x = shared.four.at(static_cast<std::size_t>(index));
    for (std::size_t k = 0; k < shared.four.size(); ++k) {
        const FourTerminal& f = shared.four[k];
        if (static_cast<int>(k) == index && (IsImpedanceKind(f.kind()) || IsAdmittanceKind(f.kind())))
            AddTwoTerminal(f.n1, f.n2, 1, f.name, two);
        else
            four.push_back(f);
    }
    std::mt19937 random(41);
    for (int draw = 1; draw <= 4; ++draw) {
        ValueMap values = RandomListValues(two, four, random);
        network.DrawValues(random, values);
        Evaluation n, d;
        try {
            n = network.Evaluate(numerator, values);
            d = network.Evaluate(denominator, values);
        } catch (const EvaluationError& error) {
            return error.what();
        }
        if (std::fabs(d.value) <= 1e-9L * d.magnitude || std::fabs(n.value) <= 1e-9L * n.magnitude) continue;
        // The determinant is linear in x: its size at the drawn value bounds
        // it at the root too, where the matrix itself may all but vanish.
        const long double drawn = values[x.name];
        const long double root = -n.value / d.value;
        ReferenceValue before, at;
        try {
            before = network.Determinant(two, four, values);
            values[x.name] = root;
            at = network.Determinant(two, four, values);
        } catch (const std::invalid_argument& error) {
            return std::string("the reference refuses the circuit: ") + error.what();
        }
        const long double scale = std::fmax(at.scale, before.scale * std::fmax(1.0L, std::fabs(root / drawn)));
        if (std::fabs(at.value) > 1e-8L * scale)
            return x.name + " = " + std::to_string(static_cast<double>(values[x.name])) +
                   " leaves the determinant " + std::to_string(static_cast<double>(at.value)) + " (of at most " +
                   std::to_string(static_cast<double>(scale)) + ") in draw " + std::to_string(draw);
    }
    return {};
}

}  // namespace vorlan::test

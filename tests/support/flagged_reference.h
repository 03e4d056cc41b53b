// The flagged analysis by numbers: "detdia" and the responses
// "x = -(N)/(D)" of the marked elements against the flagged circuit solved
// directly (flagged_circuit.h), the S line's network put in, for four
// random draws of the values:
//   - detdia is the circuit's determinant with its sources inert, up to one
//     sign for all draws (and 0 where the circuit is singular);
//   - where the circuit is not singular, each -N/D is the value the
//     solution gives its element, sign included, compared by
//     cross-multiplication, so that a vanished D fails wherever the
//     element's value is finite;
//   - and with every marked element an ordinary element of value -N/D,
//     the circuit solved forward (ProbeResponse) has each meter read its
//     value.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "determinant_circuit.h"
#include "expression_evaluator.h"
#include "flagged_circuit.h"
#include "nodal_reference.h"
#include "reader.h"
#include "s_network.h"

namespace vorlan::test {

// The response of a marked element as written: "name = -(numerator) /
// (denominator)".
struct FlaggedResponse {
    std::string name;
    std::string numerator;
    std::string denominator;
};

namespace flagged {

inline std::string Shown(long double v) { return std::to_string(static_cast<double>(v)); }

inline bool Vanishes(const Evaluation& e) { return std::fabs(e.value) <= 1e-9L * std::fmax(e.magnitude, 1e-30L); }

// Why -n/d is not the value `value` that the circuit's solution gives the
// marked element, sign included; empty when it is, or when the solution
// leaves the value open.
inline std::string ResponseProblem(const Evaluation& n, const Evaluation& d, const MarkedValue& value,
                                   long double scale) {
    // The solved quantities are known to about this much.
    const long double error = 1e-12L * scale;
    const long double numerator = std::fabs(value.numerator) <= error ? 0 : value.numerator;
    const long double denominator = std::fabs(value.denominator) <= error ? 0 : value.denominator;
    if (numerator == 0 && denominator == 0) return {};
    const std::string circuit = "the circuit gives " + Shown(numerator) + "/" + Shown(denominator) +
                                (denominator == 0 ? "" : " = " + Shown(numerator / denominator));
    if (Vanishes(d)) {
        if (denominator != 0) return "the denominator vanishes, " + circuit;
        return {};
    }
    // x = -N/D as the circuit's numerator / denominator.
    const long double left = -n.value * denominator;
    const long double right = numerator * d.value;
    const long double bound =
        n.magnitude * (std::fabs(denominator) + error) + (std::fabs(numerator) + error) * d.magnitude;
    if (!(std::fabs(left - right) <= 1e-8L * bound)) return "-N/D = " + Shown(-n.value / d.value) + ", " + circuit;
    return {};
}

// `check(network, circuit, values, determinant, solution)` for four random
// draws: its first complaint, with the draw, or empty.
template <typename Check>
std::string OverDraws(const NetlistTables& t, Check check) {
    const SNetwork network(t.SNodeCount, t.SNodes.data());
    const FlaggedCircuit circuit(t, network.admittances());
    if (const std::string why = circuit.Undefined(); !why.empty()) return "the meters fix nothing: " + why;
    std::mt19937 random(41);
    for (int draw = 1; draw <= 4; ++draw) {
        ValueMap values = RandomListValues(t.FlaggedTwoTerminals, t.FlaggedFourTerminals, random);
        network.DrawValues(random, values);
        std::string problem;
        try {
            const ReferenceValue determinant = circuit.Determinant(values);
            // A circuit singular to the determinant's precision fixes no
            // value of its marked elements.
            const std::optional<FlaggedSolution> solution =
                IsZeroValue(determinant) ? std::nullopt : circuit.Solve(values);
            problem = check(network, circuit, values, determinant, solution);
        } catch (const std::invalid_argument& error) {
            return std::string("the flagged circuit refuses the netlist: ") + error.what();
        } catch (const EvaluationError& error) {
            return error.what();
        }
        if (!problem.empty()) return "in draw " + std::to_string(draw) + ":\n" + problem;
    }
    return {};
}

// Why the meters of the circuit with each marked element an ordinary
// element of value `value` (by its name) do not read their values; empty
// when they do, or when that circuit is singular and leaves the readings
// open (without a source to drive it, or with two current sources in
// series, say).
inline std::string ForwardProblem(const FlaggedCircuit& circuit, const ValueMap& drawn,
                                  const std::vector<long double>& value) {
    const ForwardCircuit forward = circuit.Forward();
    const std::vector<std::string> names = circuit.MarkedNames();
    ValueMap values = drawn;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A shorted impedance is no ordinary element.
        if (IsImpedanceKind(names[i][0]) && std::fabs(value[i]) < 1e-12L) return {};
        values[names[i]] = value[i];
    }
    NetlistTables tables;
    tables.MainTwoTerminals = forward.two;
    tables.MainFourTerminals = forward.four;
    tables.ProbeList = forward.probes;
    const DeterminantCircuit inert(tables);
    for (const TwoTerminal& t : inert.two)
        if (t.name.starts_with(kOpenPrefix)) values[t.name] = 0;
    if (IsZeroValue(NodalDeterminant(inert.two, inert.four, values))) return {};
    std::string problems;
    for (std::size_t j = 0; j < forward.probes.size(); ++j) {
        const std::string& meter = forward.probes[j].name;
        const std::optional<long double> reading = ProbeResponse(forward.two, forward.four, forward.probes, j, values);
        const long double wanted = values.at(meter);
        if (!reading)
            problems += "with the marked elements at -N/D, the circuit leaves " + meter + " open\n";
        else if (!(std::fabs(*reading - wanted) <= 1e-8L * std::fmax(1.0L, std::fabs(wanted))))
            problems += "with the marked elements at -N/D, " + meter + " reads " + Shown(*reading) + " instead of " +
                        Shown(wanted) + "\n";
    }
    return problems;
}

}  // namespace flagged

// Why "detdia" and the responses (one per marked element, in marking
// order) are not those of the netlist's flagged circuit; empty when they
// are.
inline std::string FlaggedMismatch(const NetlistTables& t, std::string_view detdia,
                                   const std::vector<FlaggedResponse>& responses) {
    if (responses.size() != t.FlaggedIndices.size())
        return std::to_string(responses.size()) + " responses for " + std::to_string(t.FlaggedIndices.size()) +
               " marked elements";
    int sign = 0;
    return flagged::OverDraws(t, [&](const SNetwork& network, const FlaggedCircuit& circuit, const ValueMap& values,
                                     const ReferenceValue& determinant,
                                     const std::optional<FlaggedSolution>& solution) {
        std::string problems;
        const Evaluation got = network.Evaluate(detdia, values);
        if (IsZeroValue(determinant)) {
            if (!flagged::Vanishes(got))
                problems += "detdia = " + flagged::Shown(got.value) + ", but the circuit is singular\n";
        } else {
            const long double ratio = got.value / determinant.value;
            if (sign == 0) sign = ratio < 0 ? -1 : 1;
            if (!(std::fabs(ratio - sign) <= 1e-9L))
                problems += "detdia = " + flagged::Shown(got.value) + ", the circuit's determinant " +
                            flagged::Shown(determinant.value) + "\n";
        }
        if (!solution) return problems;
        std::vector<long double> value;
        for (std::size_t i = 0; i < responses.size(); ++i) {
            const FlaggedResponse& r = responses[i];
            const Evaluation n = network.Evaluate(r.numerator, values);
            const Evaluation d = network.Evaluate(r.denominator, values);
            const std::string wrong = flagged::ResponseProblem(n, d, solution->marked[i], solution->scale);
            if (!wrong.empty())
                problems += r.name + " = -(" + r.numerator + ")/(" + r.denominator + "): " + wrong + "\n";
            if (!flagged::Vanishes(d)) value.push_back(-n.value / d.value);
        }
        if (problems.empty() && value.size() == responses.size())
            problems = flagged::ForwardProblem(circuit, values, value);
        return problems;
    });
}

// Why -(numerator)/(denominator) is not the value of marked element
// `element` that the netlist's flagged circuit fixes; empty when it is.
inline std::string FlaggedResponseMismatch(std::string_view numerator, std::string_view denominator,
                                           const NetlistTables& t, std::size_t element) {
    return flagged::OverDraws(t, [&](const SNetwork& network, const FlaggedCircuit&, const ValueMap& values,
                                     const ReferenceValue&, const std::optional<FlaggedSolution>& solution) {
        if (!solution) return std::string();
        return flagged::ResponseProblem(network.Evaluate(numerator, values), network.Evaluate(denominator, values),
                                        solution->marked.at(element), solution->scale);
    });
}

}  // namespace vorlan::test

// The flagged analysis solved directly: the circuit of a netlist's flagged
// tables in which every marked element is an unknown and every meter a
// condition, by modified nodal analysis. It is built from the tables alone,
// so that the checks of "detdia" and of the responses need nothing of the
// lists the output drivers prepare.
//
// Marked element i, over (n1, n2) with its control pair (n3, n4), is a
// norator over its output pair: a current unknown from n1 through it to n2,
// and no condition. A marked F or H keeps the short over its control pair
// whose current it senses. Meter i is the condition that fixes it:
//   voltmeter over (a, b)   V(a) - V(b) = its value;
//   ammeter over (a, b)     the current from a to b through the short over
//                           (a, b): the short that a four-terminal holds over
//                           the pair already (HoldsShortOver, the first in
//                           list order), or else a short of its own.
// Every other element is what the direct solution (ProbeResponse) takes it
// for: E and J at their values, G K F H in the expansion's orientation,
// unit elements as nullors; further two-terminals (the admittances of an S
// line's network) go in as they are.
//
// With every source inert (E shorted, J open, the meters' values 0) the
// matrix is the same and only the right-hand side is 0: its determinant is
// the flagged determinant up to one sign.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "expression_evaluator.h"
#include "nodal_reference.h"
#include "reader.h"
#include "tables.h"

namespace vorlan::test {

// The value of a marked element in a solution of its circuit, as the ratio
// of two solved quantities:
//   R z Z   V / I over its output pair (I from n1 through it to n2)
//   g y Y   I / V
//   G       I_out / V_ctrl      K  V_out / V_ctrl
//   F       I_out / I_ctrl      H  V_out / I_ctrl
//   E       the voltage of n2 above n1, over 1
//   J       the current from n1 through it to n2, over 1
// with V_ctrl = V(n3) - V(n4), I_ctrl the current from n3 to n4 through
// the control short and the denominator of G K F H times the kind's
// orientation sign. Both 0 (to rounding): the solution leaves the value
// open.
struct MarkedValue {
    long double numerator = 0;
    long double denominator = 0;
};

struct FlaggedSolution {
    std::vector<MarkedValue> marked;  // in marking order
    // The largest size of a solved unknown: a quantity far below it is 0.
    long double scale = 0;
};

// The circuit with each marked element an ordinary element of its own name
// and each meter a probe over its pair (a U probe for a voltmeter, an I
// probe for an ammeter), for ProbeResponse: the element's value is given
// under its name.
struct ForwardCircuit {
    TwoTerminalList two;
    FourTerminalList four;
    TwoTerminalList probes;  // in meter order
};

class FlaggedCircuit {
public:
    // The flagged tables of `t` and the two-terminals `extra`.
    explicit FlaggedCircuit(const NetlistTables& t, TwoTerminalList extra = {});

    // Why the meters leave the circuit without a meaning (empty when they
    // do not): a marked element without a meter or a meter without one, an
    // ammeter across an E, two ammeters over one pair, or an ammeter over
    // a pair that two four-terminals hold shorted.
    std::string Undefined() const;

    // The determinant with every source inert, normalised like
    // NodalDeterminant: the product of the impedance values of the
    // two-terminals, times det, times (-1) to the number of current
    // unknowns. Every element but the marked ones needs a value; so does
    // every meter, by its name (U1, I2, ...), which the determinant does
    // not depend on.
    ReferenceValue Determinant(const ValueMap& values) const;

    // The solution with the sources and the meters at their values;
    // nullopt when the system is singular.
    std::optional<FlaggedSolution> Solve(const ValueMap& values) const;

    // The names of the marked elements, in marking order.
    std::vector<std::string> MarkedNames() const;

    ForwardCircuit Forward() const;

private:
    struct Built;
    Built Build(const ValueMap& values) const;

    TwoTerminalList two_;
    FourTerminalList four_;
    std::vector<int> marked_;  // index in four_ of each marked element
    std::vector<int> meters_;  // index in four_ of each meter
};

}  // namespace vorlan::test

// A numeric reference for circuit determinants: modified nodal analysis of
// the element records, independent of the symbolic expansion.
//
// The value is normalised so that it equals the expansion's polynomial:
//   (product of the impedance values R, z, Z)
//   x det(modified nodal matrix with the first node's row and column removed)
//   x (-1)^(number of branch-current unknowns).
// A circuit of admittances and impedances gives the nodal determinant, each
// admittance (g, y, Y) entering with its value and each impedance with one
// over it. A unit element "1" over (n1, n2, n3, n4) is a nullor: a current
// unknown entering at n1 and leaving at n2, and the constraint
// V(n3) - V(n4) = 0; over (a, b, a, b) it is a short.
//
// Controlled sources, with the current of an output pair flowing through the
// element from n1 to n2 and c the gain times the kind's orientation sign:
//   G  current c * (V(n3) - V(n4)) leaves n1 and enters n2;
//   K  V(n1) - V(n2) = c * (V(n3) - V(n4));
//   F  the control pair is a short carrying i from n3 to n4, and the current
//      c * i leaves n1 and enters n2;
//   H  the control pair is such a short and V(n1) - V(n2) = c * i.
// Ideal elements (E, U, J, I of weight 999 or -999) enter by superposition:
// the sum over them of value x orientation sign x the determinant with that
// element a nullor over its pairs and every other one neutralised (E and U
// shorted over their output pair, J and I removed; the nodes of a removed
// element stay in the circuit, floating if nothing else holds them).
#pragma once

#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "expression_evaluator.h"
#include "tables.h"

namespace vorlan::test {

// Orientation sign per kind letter (G K F H E J U I): the sign by which the
// expansion's gain enters the conventions above. Kinds not listed count +1.
using OrientationMap = std::map<char, int>;

// The orientation of the expansion's kinds, fixed once from each kind's
// smallest circuit.
const OrientationMap& ExpansionOrientation();

struct ReferenceValue {
    long double value = 0;
    // A bound on |value| (Hadamard's bound on the matrix of the sizes of
    // the stamps, times the normalisation): a value far below it is a zero
    // determinant, also where stamps of opposite signs cancel.
    long double scale = 0;
};

// The normalised determinant of the circuit; every element name except the
// unit elements' "1" must have a value. Throws std::invalid_argument for a
// record the reference does not model.
ReferenceValue NodalDeterminant(const TwoTerminalList& two, const FourTerminalList& four,
                                const ValueMap& values,
                                const OrientationMap& orientation = ExpansionOrientation());

// Whether (x, y) and (a, b) are one pair of nodes, either way round.
inline bool SamePair(NodeLabel x, NodeLabel y, NodeLabel a, NodeLabel b) {
    return (x == a && y == b) || (x == b && y == a);
}

// Whether four-terminal f holds the pair (a, b) shorted: the sensing pair
// of an F or H, or a unit element over one pair both ways. A current probe
// over such a pair reads the current of that short.
inline bool HoldsShortOver(const FourTerminal& f, NodeLabel a, NodeLabel b) {
    if (f.kind() == 'F' || f.kind() == 'H') return SamePair(f.n3, f.n4, a, b);
    return IsUnitElement(f) && SamePair(f.n1, f.n2, a, b) && SamePair(f.n3, f.n4, a, b);
}

// Whether a reference value is zero, relative to its bound.
inline bool IsZeroValue(const ReferenceValue& a) { return std::fabs(a.value) <= 1e-9L * std::fmax(a.scale, 1e-30L); }

// The response of probe `probe` of a circuit as read (the main tables and
// the probe lines), solved directly by modified nodal analysis: the voltage
// over a U probe's pair, or the current through an I probe's short from
// its first node to its second. Every ideal E holds its second node at its
// value above its first, every ideal J drives its value from its first node
// through itself to its second, and every current probe is a short (the one
// already over its pair where the circuit holds one, HoldsShortOver). Controlled sources are
// taken in the orientation given. nullopt when the circuit does not fix the
// response: a singular system, or a voltage probe on a node that no element
// reaches.
std::optional<long double> ProbeResponse(const TwoTerminalList& two, const FourTerminalList& four,
                                         const TwoTerminalList& probes, std::size_t probe, const ValueMap& values,
                                         const OrientationMap& orientation = ExpansionOrientation());

// The determinant of a square matrix by LU decomposition with partial
// pivoting (row-major, n x n; n = 0 gives 1).
long double MatrixDeterminant(std::vector<long double> matrix, int n);

}  // namespace vorlan::test

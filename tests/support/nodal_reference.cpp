/*
 * Provides the modified nodal reference. MnaBuilder collects stamps as (row, column, value)
 * entries plus source terms, and sums them into a dense row-major matrix only when Determinant or
 * Solve is called. Both then run Gaussian elimination with partial pivoting on that matrix. Size
 * refuses a builder whose current unknowns and constraint rows differ in number. NodalDeterminant
 * expands a circuit with ideal elements into a weighted sum of plain determinants, one per ideal
 * element taken as a nullor. ProbeResponse solves the circuit with its sources at their values and
 * reads one probe.
 */
#include "nodal_reference.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "nodal_builder.h"

namespace vorlan::test {
namespace {

bool IsIdealKind(char k) { return k == 'E' || k == 'U' || k == 'J' || k == 'I'; }
bool IsIdeal(const FourTerminal& f) {
    return IsIdealKind(f.kind()) && (f.weight == kWeightIdeal || f.weight == kWeightPinnedIdeal);
}

// Gaussian elimination with partial pivoting of the n x n row-major `m` to
// upper triangular form, the right-hand side `b` (if any) carried along;
// gives the determinant, 0 as soon as a column has no pivot.
long double Eliminate(std::vector<long double>& m, int n, std::vector<long double>* b) {
    auto at = [&](int r, int c) -> long double& { return m[static_cast<std::size_t>(r) * n + c]; };
    long double det = 1;
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int r = k + 1; r < n; ++r)
            if (std::fabs(at(r, k)) > std::fabs(at(pivot, k))) pivot = r;
        const long double p = at(pivot, k);
        // An exact zero pivot ends the elimination at once, leaving m and b half eliminated; Solve
        // then reports the matrix singular.
        if (p == 0) return 0;
        if (pivot != k) {
            for (int c = 0; c < n; ++c) std::swap(at(pivot, c), at(k, c));
            if (b) std::swap((*b)[pivot], (*b)[k]);
            det = -det;
        }
        det *= p;
        for (int r = k + 1; r < n; ++r) {
            const long double f = at(r, k) / p;
            if (f == 0) continue;
            // Starting at column k is enough, because the columns left of k are already zero below
            // row k.
            for (int c = k; c < n; ++c) at(r, c) -= f * at(k, c);
            if (b) (*b)[r] -= f * (*b)[k];
        }
    }
    return det;
}

// Hadamard's bound on |det| of the n x n row-major `m`.
long double HadamardBound(const std::vector<long double>& m, int n) {
    long double bound = 1;
    for (int r = 0; r < n; ++r) {
        long double s = 0;
        for (int c = 0; c < n; ++c) s += m[static_cast<std::size_t>(r) * n + c] * m[static_cast<std::size_t>(r) * n + c];
        // The bound is the product of the rows' Euclidean lengths; for example, rows (3, 4) and
        // (0, 1) give 5 x 1 = 5 against a determinant of 3.
        bound *= std::sqrt(s);
    }
    return bound;
}

}  // namespace

long double ValueOf(const std::string& name, const ValueMap& values) {
    const auto it = values.find(name);
    if (it == values.end()) throw std::invalid_argument("no value for element \"" + name + "\"");
    return it->second;
}

int SignOf(char kind, const OrientationMap& orientation) {
    const auto it = orientation.find(kind);
    return it == orientation.end() ? 1 : it->second;
}

MnaBuilder::MnaBuilder(const TwoTerminalList& two, const FourTerminalList& nodesOf) {
    auto note = [&](NodeLabel n) {
        // The first nonzero label seen becomes the reference node, which gets no row. Later new
        // labels get rows 0, 1, ... in order of first appearance, so labels 3, 5, 7 give reference
        // 3, index_[5] = 0 and index_[7] = 1. Label 0 never gets a row.
        if (n != 0 && index_[n] < 0 && n != reference_) {
            if (reference_ == 0)
                reference_ = n;
            else
                index_[n] = nodes_++;
        }
    };
    // index_ starts zeroed and 0 is a valid row, so it is filled with -1 before the labels are
    // noted.
    index_.fill(-1);
    ForEachCircuitLabel(two, nodesOf, note);
}

int MnaBuilder::Size() const {
    // Every current unknown needs exactly one constraint row; otherwise the matrix is not square.
    if (rows_ != extra_) throw std::logic_error("unbalanced modified nodal matrix");
    return nodes_ + extra_;
}

std::vector<long double> MnaBuilder::Matrix(bool magnitudes) const {
    const int n = Size();
    std::vector<long double> m(static_cast<std::size_t>(n) * n, 0.0L);
    // Entries stamped at the same position add up. With magnitudes, their absolute values add
    // instead, so stamps that cancel still raise the bound.
    for (const Entry& e : entries_) m[static_cast<std::size_t>(e.row) * n + e.col] += magnitudes ? std::fabs(e.v) : e.v;
    return m;
}

long double MnaBuilder::Bound() const { return HadamardBound(Matrix(true), Size()); }

ReferenceValue MnaBuilder::Determinant(long double normalisation) const {
    const int n = Size();
    const long double bound = Bound();
    // Each current unknown contributes a factor of -1. For example, one E (one unknown) and one H
    // (two) give three unknowns and a sign of -1.
    const long double sign = (extra_ % 2 == 0) ? 1 : -1;
    return {sign * normalisation * MatrixDeterminant(Matrix(), n), std::fabs(normalisation) * bound};
}

std::optional<std::vector<long double>> MnaBuilder::Solve() const {
    const int n = Size();
    std::vector<long double> m = Matrix();
    const long double bound = Bound();
    std::vector<long double> b(static_cast<std::size_t>(n), 0.0L);
    for (const Entry& e : sources_) b[e.row] += e.v;
    // Singular up to rounding only: a nearly singular circuit still
    // fixes its response, however large.
    const long double det = std::fabs(Eliminate(m, n, &b));
    // The threshold is relative to Hadamard's bound, so scaling every entry alike does not change
    // the verdict. An Eliminate result of exactly 0 also ends here, before back substitution would
    // divide by a zero pivot.
    if (det <= 1e-14L * bound) return std::nullopt;
    auto at = [&](int r, int c) { return m[static_cast<std::size_t>(r) * n + c]; };
    std::vector<long double> x(static_cast<std::size_t>(n));
    for (int k = n - 1; k >= 0; --k) {
        long double sum = b[k];
        for (int c = k + 1; c < n; ++c) sum -= at(k, c) * x[c];
        x[k] = sum / at(k, k);
    }
    return x;
}

long double StampTwoTerminals(MnaBuilder& mna, const TwoTerminalList& two, const ValueMap& values) {
    long double normalisation = 1;
    for (const TwoTerminal& t : two) {
        const long double v = ValueOf(t.name, values);
        // An impedance enters as admittance 1/v, and its value multiplies the normalisation, which
        // clears that 1/v from the determinant. For example, one R of 2 between two nodes gives
        // the 1 x 1 matrix [0.5] and a normalised determinant of 1.
        if (IsImpedanceKind(t.kind())) {
            normalisation *= v;
            mna.StampAdmittance(t.n1, t.n2, 1 / v);
        } else if (IsAdmittanceKind(t.kind())) {
            mna.StampAdmittance(t.n1, t.n2, v);
        } else {
            throw std::invalid_argument("two-terminal of unknown kind \"" + t.name + "\"");
        }
    }
    return normalisation;
}

void StampFourTerminal(MnaBuilder& mna, const FourTerminal& f, bool asNullor, const ValueMap& values,
                       const OrientationMap& orientation) {
    const char kind = f.kind();
    if (asNullor || IsUnitElement(f)) {
        const int io = mna.AddUnknown();
        mna.StampBranchColumn(f.n1, f.n2, io, 1);
        mna.StampVoltageRow(mna.AddRow(), f.n3, f.n4, 1);
        // When both pairs coincide, the element is a short. It is noted so that a later ammeter or
        // current probe over that pair reads its current instead of adding another short.
        if (SamePair(f.n1, f.n2, f.n3, f.n4)) mna.NoteShort(f.n1, f.n2, io);
        return;
    }
    // A non-unit four-terminal of ideal or non-positive weight throws; ideal ones go through the
    // nullor path above or through StampIdealSource.
    if (f.weight <= 0 || f.weight == kWeightIdeal)
        throw std::invalid_argument("four-terminal \"" + f.name + "\" of weight " + std::to_string(f.weight));
    const long double c = SignOf(kind, orientation) * ValueOf(f.name, values);
    switch (kind) {
    // G: a current c (V(n3) - V(n4)) leaves n1 and enters n2, stamped straight into the node rows
    // without any unknown.
    case 'G':
        mna.Add(mna.Node(f.n1), mna.Node(f.n3), c);
        mna.Add(mna.Node(f.n1), mna.Node(f.n4), -c);
        mna.Add(mna.Node(f.n2), mna.Node(f.n3), -c);
        mna.Add(mna.Node(f.n2), mna.Node(f.n4), c);
        break;
    // K: a current unknown through the output pair, with the row V(n1) - V(n2) - c (V(n3) - V(n4))
    // = 0.
    case 'K': {
        const int io = mna.AddUnknown();
        mna.StampBranchColumn(f.n1, f.n2, io, 1);
        const int row = mna.AddRow();
        mna.StampVoltageRow(row, f.n1, f.n2, 1);
        mna.StampVoltageRow(row, f.n3, f.n4, -c);
        break;
    }
    case 'F': {
        // F: the output current is c times the control short's current, so the short's column is
        // reused in the output rows and the output needs no unknown or row.
        const int ic = mna.AddShort(f.n3, f.n4);
        mna.StampBranchColumn(f.n1, f.n2, ic, c);
        break;
    }
    case 'H': {
        // H: the row V(n1) - V(n2) - c times the control current = 0.
        const int ic = mna.AddShort(f.n3, f.n4);
        const int io = mna.AddUnknown();
        mna.StampBranchColumn(f.n1, f.n2, io, 1);
        const int row = mna.AddRow();
        mna.StampVoltageRow(row, f.n1, f.n2, 1);
        mna.Add(row, ic, -c);
        break;
    }
    default:
        throw std::invalid_argument("four-terminal of unknown kind \"" + f.name + "\"");
    }
}

void StampIdealSource(MnaBuilder& mna, const FourTerminal& f, const ValueMap& values) {
    const long double v = ValueOf(f.name, values);
    if (f.kind() == 'E') {
        const int io = mna.AddUnknown();
        mna.StampBranchColumn(f.n1, f.n2, io, 1);
        const int row = mna.AddRow();
        mna.StampVoltageRow(row, f.n1, f.n2, 1);
        // The row reads V(n1) - V(n2) = -v, which holds n2 at v above n1.
        mna.AddSource(row, -v);
    } else if (f.kind() == 'J') {
        // A J is only a right-hand side: v leaves n1 and enters n2. A node without a row (the
        // reference or label 0) drops its term.
        mna.AddSource(mna.Node(f.n1), -v);
        mna.AddSource(mna.Node(f.n2), v);
    } else {
        throw std::invalid_argument("\"" + f.name + "\" is no source");
    }
}

namespace {

// One circuit without ideal elements; `nullor` (or -1) is the index of a
// four-terminal to be taken as a unit element whatever its kind. The nodes
// are those of `two` and `nodesOf`.
ReferenceValue PlainDeterminant(const TwoTerminalList& two, const FourTerminalList& four,
                                const FourTerminalList& nodesOf, const ValueMap& values,
                                const OrientationMap& orientation, int nullor) {
    // The nodes come from nodesOf, not from four, so sources that NodalDeterminant opens still
    // keep their nodes; a node held only by them floats and gives a determinant of 0.
    MnaBuilder mna(two, nodesOf);
    const long double normalisation = StampTwoTerminals(mna, two, values);
    for (std::size_t i = 0; i < four.size(); ++i)
        StampFourTerminal(mna, four[i], static_cast<int>(i) == nullor, values, orientation);
    return mna.Determinant(normalisation);
}

}  // namespace

const OrientationMap& ExpansionOrientation() {
    static const OrientationMap kOrientation = {
        {'G', 1}, {'K', -1}, {'F', 1}, {'H', -1}, {'E', 1}, {'U', 1}, {'J', 1}, {'I', 1},
    };
    return kOrientation;
}

ReferenceValue NodalDeterminant(const TwoTerminalList& two, const FourTerminalList& four, const ValueMap& values,
                                const OrientationMap& orientation) {
    std::vector<int> ideal;
    for (std::size_t i = 0; i < four.size(); ++i)
        if (IsIdeal(four[i])) ideal.push_back(static_cast<int>(i));
    if (ideal.empty()) return PlainDeterminant(two, four, four, values, orientation, -1);

    ReferenceValue total;
    for (const int chosen : ideal) {
        FourTerminalList rest;
        int nullor = -1;
        for (int i = 0; i < static_cast<int>(four.size()); ++i) {
            const FourTerminal& f = four[i];
            if (i == chosen) {
                nullor = static_cast<int>(rest.size());
                rest.push_back(f);
            } else if (IsIdeal(f)) {
                if (f.kind() == 'E' || f.kind() == 'U') AddUnitOverPair(f.n1, f.n2, rest);
            } else {
                rest.push_back(f);
            }
        }
        const long double gain = SignOf(four[chosen].kind(), orientation) * ValueOf(four[chosen].name, values);
        const ReferenceValue part = PlainDeterminant(two, rest, four, values, orientation, nullor);
        total.value += gain * part.value;
        // The scales add with the same weights in absolute value, so the total's scale bounds each
        // part's contribution to the total.
        total.scale += std::fabs(gain) * part.scale;
    }
    return total;
}

std::optional<long double> ProbeResponse(const TwoTerminalList& two, const FourTerminalList& four,
                                         const TwoTerminalList& probes, std::size_t probe, const ValueMap& values,
                                         const OrientationMap& orientation) {
    // A current probe's short reaches its nodes.
    FourTerminalList nodesOf = four;
    for (const TwoTerminal& p : probes)
        if (p.kind() == 'I') AddUnitOverPair(p.n1, p.n2, nodesOf);
    MnaBuilder mna(two, nodesOf);
    StampTwoTerminals(mna, two, values);
    for (const FourTerminal& f : four) {
        if (IsIdealElement(f))
            StampIdealSource(mna, f, values);
        else
            StampFourTerminal(mna, f, false, values, orientation);
    }
    // The short of a current probe, shared with any short over its pair:
    // its column and the sign of its current from a to b.
    std::pair<int, int> probeShort{-1, 0};
    // Every current probe gets its short, not only the one being read, so the circuit is the same
    // whichever probe is asked for. CurrentThroughShort reuses a short that a four-terminal
    // already noted over the pair.
    for (std::size_t j = 0; j < probes.size(); ++j) {
        if (probes[j].kind() != 'I') continue;
        const std::pair<int, int> s = mna.CurrentThroughShort(probes[j].n1, probes[j].n2);
        if (j == probe) probeShort = s;
    }
    const TwoTerminal& p = probes.at(probe);
    // A probe end that no element reaches, or label 0, gives no reading.
    if (!mna.Holds(p.n1) || !mna.Holds(p.n2)) return std::nullopt;
    const std::optional<std::vector<long double>> x = mna.Solve();
    if (!x) return std::nullopt;
    if (p.kind() == 'I') return probeShort.second * (*x)[probeShort.first];
    return mna.Voltage(*x, p.n1, p.n2);
}

long double MatrixDeterminant(std::vector<long double> m, int n) { return Eliminate(m, n, nullptr); }

}  // namespace vorlan::test

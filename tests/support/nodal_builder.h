// The modified nodal matrix that the nodal reference and the flagged
// circuit are built on, and the stamps of the element records. Internal to
// the test support: the checks themselves go through nodal_reference.h and
// flagged_circuit.h.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expression_evaluator.h"
#include "nodal_reference.h"
#include "tables.h"

namespace vorlan::test {

// The value of element `name`; throws std::invalid_argument without one.
long double ValueOf(const std::string& name, const ValueMap& values);

// The orientation sign of `kind` (+1 for a kind not listed).
int SignOf(char kind, const OrientationMap& orientation);

// The modified nodal matrix of one circuit, grown as the records are
// stamped: a row per node but the first, then one constraint row per
// current unknown.
class MnaBuilder {
public:
    // The nodes are those of `two` and `nodesOf`: a neutralised element
    // leaves its nodes in the circuit.
    MnaBuilder(const TwoTerminalList& two, const FourTerminalList& nodesOf);

    // A new current unknown: its column index.
    int AddUnknown() {
        ++extra_;
        return nodes_ + extra_ - 1;
    }
    // A new constraint row: its row index.
    int AddRow() {
        ++rows_;
        return nodes_ + rows_ - 1;
    }

    void Add(int row, int col, long double v) {
        if (row < 0 || col < 0) return;
        entries_.push_back({row, col, v});
    }
    int Node(NodeLabel n) const { return n == 0 ? -1 : index_[n]; }
    // Whether an element of the circuit reaches node n.
    bool Holds(NodeLabel n) const { return n != 0 && (n == reference_ || index_[n] >= 0); }
    // The voltage of node n (relative to the first node) in a solution.
    long double Voltage(const std::vector<long double>& x, NodeLabel n) const {
        return Node(n) < 0 ? 0 : x[Node(n)];
    }
    // V(a) - V(b) in a solution.
    long double Voltage(const std::vector<long double>& x, NodeLabel a, NodeLabel b) const {
        return Voltage(x, a) - Voltage(x, b);
    }
    // A source term v in row `row` (a node's row: a current v entering it).
    void AddSource(int row, long double v) {
        if (row < 0) return;
        sources_.push_back({row, 0, v});
    }

    void StampAdmittance(NodeLabel a, NodeLabel b, long double y) {
        Add(Node(a), Node(a), y);
        Add(Node(b), Node(b), y);
        Add(Node(a), Node(b), -y);
        Add(Node(b), Node(a), -y);
    }
    // Column `col` carries a current that leaves node a and enters node b
    // (times v).
    void StampBranchColumn(NodeLabel a, NodeLabel b, int col, long double v) {
        Add(Node(a), col, v);
        Add(Node(b), col, -v);
    }
    // Row `row` holds v * (V(a) - V(b)).
    void StampVoltageRow(int row, NodeLabel a, NodeLabel b, long double v) {
        Add(row, Node(a), v);
        Add(row, Node(b), -v);
    }

    // A short over (a, b): a current unknown from a to b and the row
    // V(a) - V(b) = 0. Gives the current's column.
    int AddShort(NodeLabel a, NodeLabel b) {
        const int io = AddUnknown();
        StampBranchColumn(a, b, io, 1);
        StampVoltageRow(AddRow(), a, b, 1);
        NoteShort(a, b, io);
        return io;
    }
    // Column `col` is the current from a to b of a short over (a, b).
    void NoteShort(NodeLabel a, NodeLabel b, int col) { shorts_.push_back({a, b, col}); }
    // The current from a to b through the short over (a, b): the first
    // noted over that pair either way round, else a new one. Gives its
    // column and the sign of that current in it.
    std::pair<int, int> CurrentThroughShort(NodeLabel a, NodeLabel b) {
        for (const Short& s : shorts_)
            if (SamePair(s.a, s.b, a, b)) return {s.column, s.a == a ? 1 : -1};
        return {AddShort(a, b), 1};
    }

    // The normalised determinant: normalisation x det x (-1)^(current
    // unknowns).
    ReferenceValue Determinant(long double normalisation) const;

    // The unknowns (node voltages, then currents) with the source terms as
    // the right-hand side; nullopt when the matrix is singular.
    std::optional<std::vector<long double>> Solve() const;

private:
    struct Entry {
        int row, col;
        long double v;
    };
    struct Short {
        NodeLabel a, b;
        int column;
    };

    int Size() const;
    // The matrix, or with `magnitudes` the sum of the sizes of what each
    // entry was stamped with.
    std::vector<long double> Matrix(bool magnitudes = false) const;
    // Hadamard's bound on |det| from the stamps' sizes: a determinant far
    // below it is zero, stamps that cancel in an entry included.
    long double Bound() const;

    std::array<int, 256> index_{};
    NodeLabel reference_ = 0;
    int nodes_ = 0;
    int extra_ = 0;
    int rows_ = 0;
    std::vector<Entry> entries_;
    std::vector<Entry> sources_;
    std::vector<Short> shorts_;
};

// The admittances and impedances; gives the product of the impedances.
long double StampTwoTerminals(MnaBuilder& mna, const TwoTerminalList& two, const ValueMap& values);

// One four-terminal that is no ideal element, or with `asNullor` a unit
// element whatever its kind. The shorts it holds (the sensing pair of an F
// or H, a unit element over one pair both ways) are noted in `mna`.
void StampFourTerminal(MnaBuilder& mna, const FourTerminal& f, bool asNullor, const ValueMap& values,
                       const OrientationMap& orientation);

// An ideal E or J at its value: E holds its second node at its value above
// its first, J drives its value from its first node through itself to its
// second.
void StampIdealSource(MnaBuilder& mna, const FourTerminal& f, const ValueMap& values);

}  // namespace vorlan::test
